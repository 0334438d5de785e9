#pragma once

#include "laboratory/view/equipment/EquipmentShell.h"
#include "platform/lang/Value.h"
#include "platform/media/Forward.h"
#include "scene/events/Forward.h"
#include "shell/base/BaseSprite.h"
#include "shell/base/ZvLabel.h"
#include "shell/interfaces/IPropertySet.h"
#include "tween/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene::display {
class Image;
class Sprite;
} // namespace scene::display

namespace ui::controls {
class Button;
class TextInput;
} // namespace ui::controls

namespace ui::core {
class ITextEditor;
}

namespace laboratory::view::property {

class BubblePointer;
class StringicStepper;

// The pop-up beside a tapped apparatus that has an option list. Its first page
// steps through the options (applied at once) under delete, repair and edit;
// its editor page takes one or two typed values, which OK writes into the
// option in use. One panel serves every apparatus in turn; it closes on a
// touch that begins outside it.
//
// The apparatus is held weakly: a shell deleted or rebuilt away leaves the
// panel acting as one without an apparatus.
class PropertySet : public shell::base::BaseSprite, public shell::interfaces::IPropertySet {
  public:
    static constexpr double EDITOR_PAGE_X = -376;
    // Typed digits in the white of the panel's captions: a grey reads as a
    // hint, as if nothing had been typed.
    static constexpr uint32_t FIELD_COLOR = 0xFFFFFF;
    // The digits keep clear of the well's edges.
    static constexpr double FIELD_PADDING = 10;

    PropertySet();
    ~PropertySet() override;

    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The panels' number field editor: the native text field in the note font.
    static std::shared_ptr<ui::core::ITextEditor> getEditor();

    scene::display::DisplayObjectContainer* parent() const override { return BaseSprite::parent(); }
    void setCurrentEquipmentShell(const platform::lang::Value& shell) override;
    platform::lang::Value currentEquipmentShell() const override;
    double x() const override { return BaseSprite::x(); }
    void setX(double value) override { BaseSprite::setX(value); }
    double y() const override { return BaseSprite::y(); }
    void setY(double value) override { BaseSprite::setY(value); }
    double bgW() override;
    double bgH() override;
    void direction(bool boo) override;
    void pointAt(double x) override;
    void killTween();

    // The shell shown, null without one or once its apparatus is gone.
    equipment::EquipmentShellPtr shell() const;
    // Whether `field` shows that OK was refused for its value; typing in it,
    // new values and another apparatus clear it.
    bool fieldShowsWrong(const ui::controls::TextInput& field) const;

    std::shared_ptr<shell::base::ZvLabel> delBtn, editBtn, repairBtn, okBtn, cancelBtn;
    std::shared_ptr<StringicStepper> stepper;
    std::shared_ptr<ui::controls::Button> leftBtn, rightBtn;
    std::shared_ptr<scene::display::Sprite> propertyOverlay0;
    std::shared_ptr<scene::display::Sprite> propertyOverlay;
    std::shared_ptr<scene::display::Image> bg;
    std::unique_ptr<BubblePointer> pointer;
    double textInputW = 250;
    tween::FullTweenPtr tween;
    std::shared_ptr<ui::controls::TextInput> textInput1, textInput2;
    std::shared_ptr<shell::base::ZvLabel> label1, label2;
    platform::media::SoundPtr repairSound;

  private:
    // The bubble's lower edge, where the pointer is laid.
    static constexpr double BUBBLE_EDGE_Y = 195;
    std::shared_ptr<shell::base::ZvLabel> textButton(const char* key, uint32_t color = 0xFFFFFF);
    std::shared_ptr<ui::controls::TextInput> numberField();
    void placeOnCreation(const std::shared_ptr<shell::base::ZvLabel>& label);
    // The captions of both pages side by side, none over another.
    void layoutCaptions();
    void setRepairShown(bool shown);
    void initListener();
    void checkIsDamage();
    void stepperChangeHandler(const scene::events::EventPtr& e);
    void applyValues(const platform::lang::Value& values);
    void updateTextInput(const std::vector<double>& values);
    void leftClickHandler(const scene::events::EventPtr& e);
    void rightClickHandler(const scene::events::EventPtr& e);
    void tweenFun(double n);
    void editBtnClick();
    void textInputCHANGE(const scene::events::EventPtr& e);
    void okBtnClick();
    void cancelBtnClick();
    void repairBtnClick();
    void delClick();
    void thisTouch(const scene::events::EventPtr& e);
    void addToStageHandler(const scene::events::EventPtr& e);
    void stageTouchHandler(const scene::events::EventPtr& e);
    void removeStageHandler(const scene::events::EventPtr& e);
    void checkMarker();
    void showWrong(ui::controls::TextInput& field, bool wrong);

    std::weak_ptr<equipment::EquipmentShell> _currentEquipmentShell;
    std::weak_ptr<equipment::EquipmentShell> _prewEquipmentShell;
    std::weak_ptr<scene::display::Stage> mStage;
    uint32_t mMarkerTimer = 0;
    // The fields' background and the one that marks a refused value.
    platform::lang::Value mFieldSkin;
    platform::lang::Value mWrongSkin;
};

} // namespace laboratory::view::property
