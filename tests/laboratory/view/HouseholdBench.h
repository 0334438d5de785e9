#pragma once

// The household lesson on the student supply's alternating output, solved by
// the real driver on the bench: 216 V through `main` (an energy meter, or a
// switch where one would be) in the main line to three 15 W, 220 V lamps in
// parallel, each behind its own switch.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace labtest {

namespace el = circuit::experimentalapparatus::electricity;

constexpr const char* SUPPLY = "experimentalApparatus.Electricity::ElecPowerStudent";
constexpr double kVolts = 216;
constexpr double kLampOhms = 220.0 * 220.0 / 15;

class HouseholdBench : public LabBenchFixture {
  protected:
    HouseholdBench() { seat.solver = &real; }
    ~HouseholdBench() override { seat.solver = &solver; }

    template <typename T> static T& part(const EquipmentShellPtr& shell) {
        return dynamic_cast<T&>(*shell->component());
    }
    void wire(const EquipmentShellPtr& a, const char* from, const EquipmentShellPtr& b, const char* to) {
        EquipmentShellPtr shell = add(WIRE, 0, 0);
        auto& w = part<el::ElecWire>(shell);
        wires.push_back(&w);
        for (auto [end, owner, post] : {std::tuple{w.h1_mc, a, from}, std::tuple{w.h2_mc, b, to}})
            ASSERT_TRUE(apparatustest::layWireEnd(
                w, *end, part<circuit::experimentalapparatus::BASEElectricity>(owner), post))
                << post;
    }
    // The supply's lower row at 216 V, through `main` (a kind with posts
    // "bposter0" and "bposter1") to three lamps in parallel, each behind its
    // own open switch; the power on.
    void build(const char* main) {
        supply = add(SUPPLY, 60, 120);
        meter = add((std::string("experimentalApparatus.Electricity::") + main).c_str(), 900, 80);
        for (int i = 0; i < 3; ++i) {
            switches[i] = add(SWITCH, 250 + 500 * i, 700);
            lamps[i] = add(LAMP, 350 + 500 * i, 1100);
            part<el::ElecLamp>(lamps[i]).deassignData(
                Value(platform::lang::Array::make({Value(15), Value(220)})));
        }
        wire(supply, "bposter0", meter, "bposter0");
        for (int i = 0; i < 3; ++i) {
            wire(meter, "bposter1", switches[i], "bposter0");
            wire(switches[i], "bposter1", lamps[i], "lightPoster0");
            // A supply's post takes one wire: the lamps' returns join before it.
            if (i < 2) wire(lamps[i], "lightPoster1", lamps[i + 1], "lightPoster1");
        }
        wire(lamps[2], "lightPoster1", supply, "bposter1");
        if (HasFatalFailure()) return;
        powerOn();
    }
    // The supply, wired on its lower row, set to 216 V and switched on.
    void powerOn() {
        auto& s = part<el::ElecPowerStudent>(supply);
        ASSERT_EQ(s.power_mode, 1) << "wired on the alternating row";
        s.now_ro = s.rangle_arr[0] * kVolts / 240;
        s.open_jiao();
        ASSERT_EQ(s.validPower(), kVolts);
        s.power_open = true;
        s.bar1_->isBreak = false;
        s.timerHandle();
    }
    void close(int i) { part<el::ElecSinglePloeSingleThrowSwitch>(switches[i]).updata(0); }
    void frame() { driver->stage()->advanceTime(1.0 / 60); }
    // Frames until the wires, laid straight onto their posts, have swung
    // into their hang and rest; false when one still swings after 1000.
    bool settleWires() {
        const auto swinging = [&] {
            return std::any_of(wires.begin(), wires.end(),
                               [](const auto* w) { return w->redrawCycleRunning(); });
        };
        for (int f = 0; f < 1000 && swinging(); ++f)
            frame();
        return !swinging();
    }
    // The potential of an apparatus's first terminal over its second, as the
    // last solve left them.
    static double volts(const EquipmentShellPtr& shell) {
        const auto& posts = part<circuit::experimentalapparatus::BASEElectricity>(shell).bPsArr;
        return posts[0]->Un - posts[1]->Un;
    }

    // The meter on the bench now (a rebuild makes a new one).
    el::ElecEnergyMeter& currentMeter() const {
        for (int i = 0; i < body->equipmentContainer->numChildren(); ++i)
            if (auto* m = dynamic_cast<el::ElecEnergyMeter*>(shellAt(i)->component().get())) return *m;
        throw std::runtime_error("no meter on the bench");
    }
    // Turns counted over `frames` frames, the mark checked inside its window
    // at each: from its rest place across the front half, hidden on the back.
    double turnsOver(int frames) {
        el::ElecEnergyMeter& m = currentMeter();
        const double before = m.lap_n;
        const double rest = m.speed_head->xx;
        for (int f = 0; f < frames; ++f) {
            frame();
            const double x = m.speed_head->x();
            EXPECT_GE(x, rest) << "frame " << f;
            EXPECT_LT(x, rest + 290) << "frame " << f;
            if (m.speed_head->visible()) {
                EXPECT_LE(x, rest + 145) << "frame " << f;
            }
            if (HasFailure()) return m.lap_n - before;
        }
        return m.lap_n - before;
    }
    // The turns a hand solve gives for `lit` lamps: 2000 I / 900 a frame.
    static double handTurns(int lit, int frames) { return frames * 2000 * (lit * kVolts / kLampOhms) / 900; }

    circuit::Elect_Update real;
    EquipmentShellPtr supply, meter, switches[3], lamps[3];
    std::vector<el::ElecWire*> wires;
};

} // namespace labtest
