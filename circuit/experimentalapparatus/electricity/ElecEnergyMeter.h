#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/Function.h"
#include "shell/base/ZvLabel.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace circuit::experimentalapparatus::electricity {

// What the energy meters share: a 1e-6 ohm branch whose voltage turns a
// disc, seen edge-on as a mark crossing a window, one frame step per frame;
// every ten whole turns of the disc's travel advance a six-digit counter. Each face is a subclass that
// names its pictures, places and small differences. On direct current the
// disc turns with the sign of the current; on the supply's alternating output
// (the solver says so through `Field::alternating`) voltage and current change
// sign together on every frame, the energy flows one way, and the disc turns
// forwards at the current's magnitude.
class ElecEnergyMeter : public BASEElectricity {
  public:
    // The differences between the faces.
    struct Face {
        const char* atlasKey;
        const char* embedded;
        const char* layout;
        const char* terminal0;
        const char* terminal1;
        const char* mark;
        double counterX, counterY;
        const char* digit;       // a counter digit's text at construction
        bool markStaysRight;     // the mark never goes left of its rest place
        bool startMarksTurned;   // starting to turn sets `energyIsHas`
        const char* body = "bg"; // the face's picture in the atlas
    };

    explicit ElecEnergyMeter(const Face& face);
    ~ElecEnergyMeter() override;

    bool declares(Member member) const override;
    bool declaresField(Field f) const override { return f == Field::alternating; }
    double field(Field f) const override { return f == Field::alternating && mAlternating ? 1 : 0; }
    void setField(Field f, double value) override {
        if (f == Field::alternating) mAlternating = value != 0;
    }

    void setWorkPower(double n) override { setWorkEnergy(n); }
    void setWorkEnergy(double x_P) override;
    void stop_animation();
    void start_animation(const scene::events::EventPtr& e = nullptr);
    // Builds the counter of `n` digits `gap` apart at (xx, yy) and returns it.
    std::shared_ptr<scene::display::Sprite> numericalValue(uint32_t n, double gap, double xx, double yy);

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    // The count with its digits, and where the disc has turned to: a meter
    // left on the bench by an undo or redo neither loses the turns it counted
    // since the step was taken nor jumps its mark back to rest.
    platform::lang::Value ownMotion() const override;
    void runOn(const platform::lang::Value& motion) override;

    std::array<double, 2> speed_arr{0, 290};
    double all_length = 0;
    double now_speed = NAN;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr speed_head;
    // The counter's digits, rightmost first.
    std::vector<std::shared_ptr<shell::base::ZvLabel>> arr;
    bool energyIsHas = false;
    double lap_n = 0;

  protected:
    bool turning() const { return mTurning; }

  private:
    void advanceDigit(shell::base::ZvLabel& digit, double steps);
    // The digits' texts, rightmost first, as the record holds them.
    platform::lang::ArrayPtr digitTexts() const;
    void setDigitTexts(const platform::lang::Value& texts);
    void onFrame(const scene::events::EventPtr& e);

    Face mFace;
    scene::display::DisplayObjectPtr mBody;
    // The frame listener stays; a flag starts and stops the disc, so that the
    // restart after every recompute allocates nothing.
    platform::lang::FunctionPtr mStep;
    bool mTurning = false;
    bool mAlternating = false;
};

} // namespace circuit::experimentalapparatus::electricity
