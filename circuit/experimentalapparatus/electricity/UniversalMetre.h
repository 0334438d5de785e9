#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/IPowerTerminals.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Function.h"
#include "scene/text/Forward.h"
#include "ui/controls/Label.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <array>
#include <cstdint>
#include <string>

namespace scene::display {
class Image;
class Sprite;
} // namespace scene::display

namespace circuit::experimentalapparatus::electricity {

// The multimeter: a knob of twenty positions picks volts, amperes or ohms and a
// range; the position's kind is the measuring mode the solver models it by,
// and the read-out prints what the solver hands back, scaled to the position's
// unit, in that unit's colour. It never burns out.
class UniversalMetre : public BASEElectricity, public IPowerTerminals {
  public:
    // A knob position: its table angle, range, unit factor, kind and unit.
    struct Position {
        bool next = false; // the one entry no position selects
        double angle = 0;
        double range = 0;
        double factor = 0;
        const char* kind = "";
        const char* unit = "";
    };
    static const std::array<Position, 21>& ro_arr();
    // The measuring mode of a position's kind.
    static int modeOf(const Position& p);

    UniversalMetre();
    ~UniversalMetre() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::UniversalMetre; }
    std::span<const RaisedControl> raisedControls() const override { return mRaised; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;
    bool declaresField(Field f) const override { return f == Field::mode || f == Field::alternating; }
    double field(Field f) const override;
    void setField(Field f, double value) override;

    scene::display::DisplayObjectPtr get_anode() override { return bposter1; }
    scene::display::DisplayObjectPtr get_negative() override { return bposter0; }
    bool is_reverse(const scene::display::DisplayObject* x_from, const scene::display::DisplayObject* x_to,
                    const std::string& x_type = "") const;

    void change_type();
    void change_mode(int n);
    platform::lang::Value textRendererFactory();
    void rotationButtonTouch(const scene::events::EventPtr& e);

    void setWorkPower(double n) override;
    void setWorkElec(double n) override;
    void setWorkRes(double n) override;
    void setDef() override;
    void reContent() override;

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    int mode = 0;
    double angle = 352;
    double mytype = 0;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr rotationButton;
    std::shared_ptr<scene::display::Sprite> miaoshu;
    std::shared_ptr<scene::text::TextField> mstext;
    double angle_average = 18;
    double offset = 90;
    std::shared_ptr<ui::controls::Label> textOutput;
    double prew_angle = 0;
    uint32_t sett = 0;
    uint32_t sett1 = 0;
    scene::text::BitmapFontPtr bf;
    ui::text::BitmapFontTextFormatPtr bitmapFontTextFormat;
    uint32_t font_color = 0xFFFF00;

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    void qvr_add(const scene::events::EventPtr& e);
    void qvr_remove2(const scene::events::EventPtr& e);
    void print(double n);
    // Whether the knob stands on an alternating-volt position.
    bool onAlternatingVolts() const;
    void show(const std::string& text);
    void cancelTimers();
    // The range bubble drawn wholly on the case at the knob's position.
    void keepRangeOnCase();

    platform::lang::FunctionPtr mFactory;
    platform::lang::FunctionPtr mAdded;
    double mReadoutSize = 28;
    // The solver's results come from the supply's alternating output.
    bool mAlternating = false;
    std::shared_ptr<scene::display::Image> mBubble;
    std::array<RaisedControl, 1> mRaised;
    // How far the bubble's far edge stands out from the knob's centre at most.
    double mBubbleRise = 0;
    platform::geom::Rectangle mCase;
};

} // namespace circuit::experimentalapparatus::electricity
