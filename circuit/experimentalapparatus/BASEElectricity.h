#pragma once

#include "circuit/experimentalapparatus/EABase.h"
#include "platform/media/Forward.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace circuit::experimentalapparatus {

namespace interfaces {
class IApparatusBench;
class ICircuitSolver;
} // namespace interfaces

// The base of every electrical apparatus, of the wire and of the parts of
// compound apparatus: terminals, the option list, the change notification that
// re-solves the circuit, burn-out and repair, removal from the bench and the
// base of the saved form.
//
// The members the bench and the solver reach "by name" are typed here. Where
// only some kinds declare a member, `declares` answers for its presence and the
// operation's default does nothing, so an absent and an inert member behave
// alike wherever presence does not matter.
//
// Ownership: the apparatus owns its terminals (`bPsArr`); post sprites and
// `owenBindingers` only point at them.
class BASEElectricity : public EABase {
  public:
    // The solver that re-solves the circuit when this changes, handed over by the
    // bench that places it, as the bench hands over its container.
    void setSolver(interfaces::ICircuitSolver* solver) { mSolver = solver; }
    // The solver a change goes to: the one handed over; none off the stage or
    // for an apparatus no bench placed.
    interfaces::ICircuitSolver* solver() const;
    // The bench that placed this, handed over with the solver; the solver reads
    // the bench through it. Null for an apparatus no bench placed, or once the
    // bench is gone or the apparatus is taken off it.
    void setBench(std::weak_ptr<interfaces::IApparatusBench> bench) { mBench = std::move(bench); }
    interfaces::IApparatusBench* bench() const;

    // Members that only some kinds declare.
    enum class Member {
        setWorkPower,
        setWorkElec,
        setWorkEnergy,
        setWorkRes,
        setDef,
        caculateBranchOver,
        reContent,
        startCharge,
        stopCharge,
        bindWire,
        showResults,
    };

    BASEElectricity();
    ~BASEElectricity() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::BASEElectricity; }
    virtual bool declares(Member member) const;

    // Numbers of some kinds that the solver reads or writes; flags read as 0
    // or 1. `declaresField` answers for presence; the defaults hold nothing.
    enum class Field {
        isElecTwo,   // the diode
        resMin,      // the diode's conducting resistance
        resMax,      // the diode's blocking resistance
        mode,        // the multimeter: 0 voltage, 1 current, 2 resistance
        type,        // the double-throw switch: 0 open, 1 or 2 the pole joined
        myR,         // the lamp's resistance
        Vu,          // the capacitor's target voltage
        has_set_Vu,  // the capacitor's target is measured
        resistance0, // a gate: hub to bposter0
        resistance1, // a gate: hub to bposter1
        resistance2, // a gate: hub to bposter2
        power_mode,  // the student supply: 1 alternating output
        alternating, // the energy meters: the results come from an alternating output
    };
    virtual bool declaresField(Field) const { return false; }
    virtual double field(Field) const { return 0; }
    virtual void setField(Field, double) {}
    // The slide rheostat's six branch resistances; null for other kinds.
    virtual const std::vector<double>* link_resistanceArr() const { return nullptr; }
    // The capacitor's charging steps and the student supply's alternating
    // output, stopped before a recompute and started after it.
    virtual void startCharge() {}
    virtual void stopCharge() {}
    // Lets the charge that the last stopCharge interrupted run on towards its
    // target then, as if never stopped; false when there is none to resume.
    // The solver asks only of a charge it started or resumed in the recompute
    // before, in a circuit left as it was.
    virtual bool resumeCharge() { return false; }
    virtual void start_jp() {}
    virtual void stop_jp() {}

    // The qualified class name ("pkg::Class") the bench re-creates it from.
    std::string classType() const;

    platform::geom::Point proSet;
    bool isBreak = false;
    double Resistance = 0.000001;
    std::vector<std::shared_ptr<electricity::Terminal>> bPsArr;
    // Terminals by the display name of their post sprite; not owning.
    std::unordered_map<std::string, electricity::Terminal*> owenBindingers;
    double Power = 0;
    bool send_AC = false;
    bool valid = false;
    // The solver's position of this member in the recompute that last
    // collected it; the solver checks it against its own list before use.
    int32_t solverSlot = -1;
    double over_power = 1.2;
    bool isDamage = false;
    // N option records {label, data} and then the index in force; null without options.
    platform::lang::Value numerical = platform::lang::Value::null();
    std::string classTypeId;
    double volume = 1.0;
    platform::lang::Value objectData = platform::lang::Value::null();

    bool hasNumerical() const override { return true; }
    // Deep copies of the option list, for snapshots: a saved record never
    // shares the live list, in either direction.
    platform::lang::Value numericalSnapshot() const;
    void restoreNumerical(const platform::lang::Value& saved);
    // Whether `values` is a rating this kind works with. The property panel's
    // editor asks before it takes typed values and a restore asks of a saved
    // option, so what one lets in the other reads back unchanged. Every rating
    // is a magnitude (volts, watts, ohms, a range): each of the kind's values
    // must be a finite number above 0.
    virtual bool acceptsRating(const platform::lang::Value& values) const;

    // The post sprite of a terminal the kind declares by that name ("bposter0",
    // "h1_mc", ...); `declared` false when the kind has no such member. Answered
    // from the members named with `namePoster`; allocates nothing.
    struct PosterMember {
        bool declared = false;
        scene::display::DisplayObjectPtr sprite;
    };
    virtual PosterMember posterMember(std::string_view name) const;

    // A point where a post of the kind stood before it was moved onto the
    // post its picture draws, in the coordinates of the post's parent. Wire
    // ends saved bound to that post lie there; an end lying there, dropped or
    // opened, binds as if it lay on the post, so the move leaves every saved
    // experiment wired as it was.
    struct FormerPost {
        std::string_view post;
        platform::geom::Point at;
    };
    virtual std::span<const FormerPost> formerPosts() const { return {}; }

    // The parts that show a reading or a rating (a meter's face and range, a
    // digital read-out, a counter, a rating label): the bench keeps other
    // apparatus off them, as off the posts. None for a kind without one.
    virtual std::vector<const scene::display::DisplayObject*> readOuts() const { return {}; }

    // Compound apparatus: true with parts, which the solver turns into branches.
    virtual bool isZuHe() const { return false; }
    // A reference, so the solver's recompute copies nothing.
    virtual const std::vector<BASEElectricity*>& zuheCompArr() const {
        static const std::vector<BASEElectricity*> none;
        return none;
    }

    virtual bool bindEquipment() { return false; }
    virtual void bindWire(electricity::Terminal* bindPoster, utils::DynamicMovieClip* wireHead);
    // Error "must override" in the base.
    virtual void deassignData(const platform::lang::Value& dat, bool forData = false);
    void diyChanged();
    void update_power(BASEElectricity* x_com_ = nullptr, bool hasSetCoilPower = false);
    void update_res() { diyChanged(); }
    virtual void qvr_remove(const scene::events::EventPtr& e);
    void break_wai();
    virtual void broken(const platform::lang::Value& x_animation_arr = platform::lang::Value::null());
    virtual void broken_animation(const platform::lang::Value& x_animation_arr);
    virtual void repairE();
    // The tap hint a burnt-out apparatus shows over itself; null for kinds that
    // cannot burn out or have none made.
    virtual scene::display::DisplayObjectPtr burntHint() const { return nullptr; }

    // Result callbacks of the solver; inert unless the kind declares them.
    virtual void setWorkPower(double U);
    virtual void setWorkElec(double I);
    virtual void setWorkEnergy(double value);
    virtual void setWorkRes(double R);
    virtual void setDef();
    virtual void caculateBranchOver();
    virtual void reContent();
    // The recompute or charging step that handed out results is over: a kind
    // that shows its results only once they are final shows them now.
    virtual void showResults() {}

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    void dragIng() override;

    // The re-solves scheduled by burn-outs and not yet run.
    size_t pendingBurnSolves() const { return mBurnTimers.size(); }

  protected:
    uint32_t dataIndex(const std::string& la);
    // The `data` of the saved option `savedIndex` when `acceptsRating` takes it;
    // else option 0's when it takes that; else null. A saved file is outside
    // input, so a bad index or option restores the default instead of failing.
    platform::lang::Value savedOptionData(const platform::lang::Value& savedIndex) const;
    // True when `values` is an array whose first `count` elements are finite
    // numbers above 0.
    static bool positiveValues(const platform::lang::Value& values, uint32_t count);
    std::shared_ptr<electricity::Terminal> addBinPoster(const scene::display::DisplayObjectPtr& bindPoster,
                                                        const std::string& namestr,
                                                        BASEElectricity* bodyObj = nullptr);
    std::shared_ptr<electricity::Terminal>
    addBinWirePoster(const scene::display::DisplayObjectPtr& bindPoster, const std::string& namestr);
    void playSound();
    // Names a terminal's post sprite for `posterMember`; `nameTerminal` also
    // names it for the layout string. Constructors name before `updateXY`.
    template <class T> void namePoster(std::string_view name, const std::shared_ptr<T>& member) {
        mPosterMembers.add(name, member);
    }
    template <class T> void nameTerminal(std::string_view name, const std::shared_ptr<T>& member) {
        namePoster(name, member);
        nameLayout(name, member);
    }
    void removed(const scene::events::EventPtr& e) override;
    void cancelBurnSolves();

    platform::media::SoundPtr burnSound;

  private:
    void onQvrRemove(const scene::events::EventPtr& e) { qvr_remove(e); }

    interfaces::ICircuitSolver* mSolver = nullptr;
    std::weak_ptr<interfaces::IApparatusBench> mBench;

    MemberTable mPosterMembers;
    std::vector<uint32_t> mBurnTimers;
};

} // namespace circuit::experimentalapparatus
