#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "scene/display/MovieClip.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>
#include <string>

namespace circuit::experimentalapparatus::electricity {

class ApparatusAtlas;

// What the bare lamp, the lamp holder and the lamp in its holder share: the
// rating and its label, the bulb that shows the ratio of the voltage to the
// rating, the burst above `over_power` times it with its tap hint, the repair,
// and the bulb's part of the saved form. The kinds differ only where their
// `Differences` say so.
class ElecLampBase : public BASEElectricity {
  public:
    ~ElecLampBase() override;

    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;
    bool declaresField(Field f) const override { return f == Field::myR; }
    double field(Field f) const override { return f == Field::myR ? myR : 0; }
    void setField(Field f, double value) override {
        if (f == Field::myR) myR = value;
    }

    // A burst still playing on the lamp is recorded at its last frame, where
    // it stops.
    platform::lang::ObjectPtr getData() override;
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    // Watts and volts, each above 0, whose resistance is a finite number.
    bool acceptsRating(const platform::lang::Value& values) const override;
    void broken_animation(const platform::lang::Value& x_animation_arr) override;
    void repairE() override;
    scene::display::DisplayObjectPtr burntHint() const override;
    void reContent() override {}
    void setWorkPower(double x_U) override;
    void showResults() override;
    // Applies option `index` of the option list, option 0's when that one
    // does not fit; nothing without an option list.
    virtual void initData(int32_t index);

    double myP = 0.75;
    double myU = 2.5;
    double myR;
    std::shared_ptr<scene::display::MovieClip> lamp;
    std::shared_ptr<scene::display::MovieClip> animation;
    std::shared_ptr<shell::base::ZvLabel> label;
    uint32_t numIndex = 0;
    std::shared_ptr<scene::display::Image> tisi;

    // The seven ratings of a lamp, {label, data: [watts, volts]}, then the
    // index element 0: a new list on every call.
    static platform::lang::Value lampOptions();

  protected:
    struct Differences {
        bool burstAlwaysPlays = false;     // else only when the last record says whole
        bool soundAlwaysPlays = false;     // else only when the last record says whole
        bool deafWhileTapHint = false;     // voltages are ignored while the tap hint shows
        bool bulbShownByFrame = false;     // setting a frame shows the bulb
        bool secondEndTurns = true;        // a wire end on terminal 1 shows frame 4
        bool ratingSetsResistance = false; // `Resistance` follows the rating
    };

    ElecLampBase(Differences differences, double unratedR);

    // The bulb strip "lamp0" and the burst "animation" of the kind's atlas.
    void makeBulb(const ApparatusAtlas& atlas);
    // The tap hint, pivoted at the middle of its bottom edge.
    void makeTapHint(const std::string& image);
    void removed(const scene::events::EventPtr& e) override;

    // The rating `data` saved under "numIndex", option 0's when the record does
    // not fit the option list; null without a usable option list.
    platform::lang::Value savedRating(const platform::lang::Value& obj) const;
    // The `data` of option `savedIndex`, else of option 0, when the lamp
    // accepts it; null otherwise.
    platform::lang::Value usableRating(const platform::lang::Value& savedIndex) const;
    // The holders' restore: rating, bulb, `initData` and the burst.
    void restoreHolder(const platform::lang::Value& obj);
    // Puts a saved burst back on top at its saved frame (clamped to the strip).
    void restoreBurst(const platform::lang::Value& obj);
    void leaveJuggler();
    // Whether the burst shows on the lamp and plays on towards its last frame.
    bool burstPlaysOn() const;

  private:
    void lampComplete();
    // A lamp with no record yet counts as whole: it bursts as a fresh one.
    bool recordSaysWhole() const;

    Differences mDiff;
    // The bulb's frame from a solve still under way; -1 when none waits.
    int32_t mPendingFrame = -1;
};

} // namespace circuit::experimentalapparatus::electricity
