#pragma once

// Small stand-in kinds for the solver: an apparatus tag, named terminal posts,
// the numbers the solver reads and writes, and a log of what it handed out.
// A bench of shells in a container, with wires joined terminal to terminal.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "scene/display/Sprite.h"
#include "support/circuit/ShellBench.h"
#include "support/circuit/SolverSeat.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace solvertest {

using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::EABasePtr;
using circuit::experimentalapparatus::electricity::Terminal;
using Member = BASEElectricity::Member;
using Field = BASEElectricity::Field;

class StandIn : public BASEElectricity {
  public:
    // Declares the result callbacks `members`; posts are named as given.
    StandIn(ApparatusKind kind, std::initializer_list<const char*> posts,
            std::initializer_list<Member> members = {Member::setWorkPower, Member::setWorkElec});

    ApparatusKind kind() const override { return mKind; }
    bool declares(Member member) const override;
    PosterMember posterMember(std::string_view name) const override;
    bool declaresField(Field f) const override { return fields.contains(f); }
    double field(Field f) const override;
    void setField(Field f, double value) override;
    const std::vector<double>* link_resistanceArr() const override {
        return links.empty() ? nullptr : &links;
    }
    bool isZuHe() const override { return zuHe; }
    const std::vector<BASEElectricity*>& zuheCompArr() const override { return parts; }

    void setWorkPower(double u) override;
    void setWorkElec(double i) override;
    void setWorkEnergy(double) override { ++energyCalls; }
    void setWorkRes(double r) override { R = r; }
    void setDef() override { ++defCalls; }
    void caculateBranchOver() override { ++overCalls; }
    void startCharge() override { ++startCharges; }
    void stopCharge() override { ++stopCharges; }
    bool resumeCharge() override {
        ++resumeCharges;
        return true;
    }
    void start_jp() override { ++startJp; }
    void stop_jp() override { ++stopJp; }

    // The terminal of a post, by name.
    Terminal& t(const std::string& post);
    scene::display::DisplayObjectPtr sprite(const std::string& post) const;
    void deassignData(const platform::lang::Value&, bool) override {}

    std::function<void(double)> onWorkPower; // runs inside setWorkPower
    double U = NAN;                          // last setWorkPower
    double I = NAN;                          // last setWorkElec
    double R = NAN;                          // last setWorkRes
    int powerCalls = 0, elecCalls = 0, energyCalls = 0, defCalls = 0, overCalls = 0;
    int startCharges = 0, stopCharges = 0, resumeCharges = 0, startJp = 0, stopJp = 0;
    std::map<Field, double> fields;
    std::vector<double> links;
    bool zuHe = false;
    std::vector<BASEElectricity*> parts;
    std::vector<std::shared_ptr<BASEElectricity>> ownedParts;

  private:
    ApparatusKind mKind;
    std::vector<Member> mMembers;
    std::vector<scene::display::DisplayObjectPtr> mSprites;
};

using StandInPtr = std::shared_ptr<StandIn>;

// A shell of the bench.
class Shell : public scene::display::Sprite,
              public circuit::experimentalapparatus::interfaces::IEquipmentShell {
  public:
    explicit Shell(EABasePtr held) : held(std::move(held)) {}
    EABasePtr component() const override { return held; }
    PropertySetData* propertySetData() override { return nullptr; }
    void deassignData(const platform::lang::Value&) override {}
    EABasePtr held;
};

// A bench container; apparatus go on top in the order added, handed the
// bench and the seat (no solver until a test seats one).
class Bench {
  public:
    Bench();
    ~Bench();
    StandInPtr add(StandInPtr apparatus);
    StandInPtr make(ApparatusKind kind, std::initializer_list<const char*> posts);
    StandInPtr cell(double volts, double ohms = 0); // DryBattery
    StandInPtr load(double ohms);                   // ElecResistance
    StandInPtr lamp(double ohms);                   // ElecLamp, lightPoster0/1
    StandInPtr wire();                              // ElecWire, h1_mc/h2_mc
    // A user wire from terminal a to terminal b.
    StandInPtr wire(Terminal& a, Terminal& b);

    // A real apparatus of any kind, in a shell on top.
    void addReal(const std::shared_ptr<BASEElectricity>& apparatus);

    SolverSeat seat;
    std::shared_ptr<ShellBench> container = std::make_shared<ShellBench>();
    std::vector<StandInPtr> items;
    std::vector<std::shared_ptr<BASEElectricity>> real;
};

// Puts `apparatus` in a new shell at (x, y), on top of `bench`, as the
// laboratory's bench does with what the user brings.
std::shared_ptr<Shell> place(const std::shared_ptr<ShellBench>& bench, const EABasePtr& apparatus, double x,
                             double y);

// Puts `end` at the point of `at`: every terminal there lists every other.
void join(Terminal& at, Terminal& end);

} // namespace solvertest
