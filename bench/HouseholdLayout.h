#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BodyView.h"
#include "platform/geom/Point.h"
#include "platform/lang/Array.h"
#include "scene/display/DisplayObject.h"

#include <string>
#include <vector>

namespace bench {

// The household lesson laid on a bench as a student lays it: the student
// supply at 216 V, in the main line the domestic energy meter (or a closed
// switch in its place), three 15 W, 220 V lamps in parallel, each behind its
// own closed switch, every wire end dropped on its post's centre.
class HouseholdLayout {
  public:
    using ShellPtr = laboratory::view::equipment::EquipmentShellPtr;
    static constexpr const char* PREFIX = "experimentalApparatus.Electricity::";
    static constexpr double VOLTS = 216;

    struct Options {
        // The supply's lower (alternating) row, else its upper (direct) row,
        // held at the same voltage.
        bool alternating = true;
        // The energy meter in the main line, else a closed switch.
        bool meter = true;
        // The supply switched on.
        bool powered = true;
    };

    // `stage` is what the posts' places are measured in: the stage the bench is on.
    HouseholdLayout(laboratory::view::BodyView& body, scene::display::DisplayObject& stage, Options options)
        : mBody(body), mStage(stage) {
        namespace el = circuit::experimentalapparatus::electricity;
        supplyShell = add("ElecPowerStudent", 60, 120);
        mainShell = add(options.meter ? "InlandElecEnergy" : "ElecSinglePloeSingleThrowSwitch", 900, 80);
        ShellPtr switches[3], lamps[3];
        for (int i = 0; i < 3; ++i) {
            switches[i] = add("ElecSinglePloeSingleThrowSwitch", 250 + 500 * i, 700);
            lamps[i] = add("ElecLamp", 350 + 500 * i, 1100);
            part<el::ElecLamp>(lamps[i]).deassignData(platform::lang::Value(
                platform::lang::Array::make({platform::lang::Value(15), platform::lang::Value(220)})));
        }
        // The upper row's posts bind to the output's terminals, the rows swapped.
        wire(supplyShell, options.alternating ? "bposter0" : "bposter2", mainShell, "bposter0");
        for (int i = 0; i < 3; ++i) {
            wire(mainShell, "bposter1", switches[i], "bposter0");
            wire(switches[i], "bposter1", lamps[i], "lightPoster0");
            if (i < 2) wire(lamps[i], "lightPoster1", lamps[i + 1], "lightPoster1");
        }
        wire(lamps[2], "lightPoster1", supplyShell, options.alternating ? "bposter1" : "bposter3");
        auto& s = supply();
        if (s.power_mode != (options.alternating ? 1 : 0)) problem = "the supply is on the wrong row";
        s.now_ro = s.rangle_arr[0] * VOLTS / 240;
        s.open_jiao();
        // The direct row's knob stops at 20 V: held at the same voltage here.
        if (!options.alternating) s.setValidPower(VOLTS);
        if (options.powered) {
            s.power_open = true;
            s.bar1_->isBreak = false;
            s.timerHandle();
        }
        if (!options.meter) part<el::ElecSinglePloeSingleThrowSwitch>(mainShell).updata(0);
        for (const auto& sw : switches)
            part<el::ElecSinglePloeSingleThrowSwitch>(sw).updata(0);
    }

    template <typename T> static T& part(const ShellPtr& shell) {
        return dynamic_cast<T&>(*shell->component());
    }
    circuit::experimentalapparatus::electricity::ElecPowerStudent& supply() {
        return part<circuit::experimentalapparatus::electricity::ElecPowerStudent>(supplyShell);
    }
    // Null when a switch stands in the meter's place.
    circuit::experimentalapparatus::electricity::ElecEnergyMeter* meter() {
        return dynamic_cast<circuit::experimentalapparatus::electricity::ElecEnergyMeter*>(
            mainShell->component().get());
    }
    // Kept swinging, as a drag keeps them, until every wire hangs between its
    // posts: the ends were dropped straight on them, which no finger does.
    void swingWires() {
        for (auto* w : wires)
            w->followLinkObj();
    }

    ShellPtr supplyShell, mainShell;
    std::vector<circuit::experimentalapparatus::electricity::ElecWire*> wires;
    // Empty, or what went wrong in the laying.
    std::string problem;

  private:
    ShellPtr add(const std::string& kind, double x, double y) {
        ShellPtr shell = mBody.addEquipmentShell(PREFIX + kind);
        shell->setX(x);
        shell->setY(y);
        return shell;
    }
    void wire(const ShellPtr& a, const char* from, const ShellPtr& b, const char* to) {
        auto& w = part<circuit::experimentalapparatus::electricity::ElecWire>(add("ElecWire", 0, 0));
        bind(w, *w.h1_mc, a, from);
        bind(w, *w.h2_mc, b, to);
        wires.push_back(&w);
    }
    void bind(circuit::experimentalapparatus::electricity::ElecWire& w,
              circuit::experimentalapparatus::utils::DynamicMovieClip& end, const ShellPtr& target,
              const char* post) {
        const auto b = part<circuit::experimentalapparatus::BASEElectricity>(target)
                           .posterMember(post)
                           .sprite->getBounds(&mStage);
        const auto local = w.globalToLocal(platform::geom::Point(b.x + b.width / 2, b.y + b.height / 2));
        end.setX(local.x);
        end.setY(local.y);
        end.isNearToBinding = end.bindinger.lock()->nearToBinding();
        if (!*end.isNearToBinding) problem = std::string("a wire end missed ") + post;
    }

    laboratory::view::BodyView& mBody;
    scene::display::DisplayObject& mStage;
};

} // namespace bench
