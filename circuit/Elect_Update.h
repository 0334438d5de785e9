#pragma once

#include "circuit/experimentalapparatus/ApparatusKind.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"
#include "solver/ElecCore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace circuit {

// The circuit solver's driver: on every change it resets the whole bench,
// prunes what cannot carry current, splits the rest into connected groups,
// numbers nodes and branches per group, solves each group and hands potentials
// to the terminals and branch voltages and currents to the apparatus, all
// inside the call. Kinds are told apart by their tag and reached through the
// members the base declares, so a new kind plugs in without touching this.
//
// Everything a recompute builds (lists, groups, node and branch records) lives
// in buffers kept from one recompute to the next: a warm recompute allocates
// nothing. Apparatus and terminals are only pointed at; the stored groups that
// a capacitor's charging step re-solves also hold each apparatus's life token,
// so a group with a destroyed member is never touched.
class Elect_Update : public circuit::experimentalapparatus::interfaces::ICircuitSolver {
  public:
    using Elem = circuit::experimentalapparatus::BASEElectricity;
    using Terminal = circuit::experimentalapparatus::electricity::Terminal;
    using Kind = circuit::experimentalapparatus::ApparatusKind;

    struct Node {
        Terminal* bindinger = nullptr;
        int32_t number = 0;
        bool isWire = false;
        std::weak_ptr<void> life; // of the terminal's body
    };

    struct Branch {
        int32_t branchFlag = 0;
        int32_t startNodeFlag = 0;
        int32_t endNodeFlag = 0;
        double resistance = 0;
        double voltageSource = 0;
        double currentSource = 0;
        Elem* elecComp = nullptr;
        std::weak_ptr<void> life; // of elecComp
    };

    struct GroupRecord {
        std::vector<Node> nodeArr;
        std::vector<Branch> branchArr;
    };

    // The terminal records of one member, at most four.
    struct Terminals {
        std::array<Terminal*, 4> items{};
        size_t count = 0;
        void push(Terminal* t) {
            if (t && count < items.size()) items[count++] = t;
        }
        Terminal* const* begin() const { return items.data(); }
        Terminal* const* end() const { return items.data() + count; }
    };

    Elect_Update();

    // Posters of a member the solver reads: wire ends, bposter0-3,
    // lightPoster0-1, slidPoster0-4.
    static constexpr size_t kPosts = 13;

    // Full recompute after a change of `x_com`; nothing happens unless the
    // bench that placed it still holds it.
    void checkAllChanged(Elem* x_com) override;
    // Re-solve of the stored group that holds `x_com`, with its present Power
    // as its branch's source (a capacitor's charging step).
    void update_power(Elem* x_com, bool hasSetCoilPower = false) override;
    void hold() override;
    void release() override;
    bool solving() const override { return mBusy; }

    // Steps of the recompute, in calling order.
    void clear_up();
    void cacu_AllElecComp();
    void getAll_comp(std::vector<Elem*>& out);
    void cacu();
    void caculate_huiArr();
    void cacu_node_branch(GroupRecord& record);

    // Reduction and grouping.
    void suojian();
    void cac_huilu();
    bool checkValueBindinger(const Terminal* bindinger_) const;
    // The apparatus terminal a wire end sits on; null for an end that sits on
    // no apparatus.
    static Terminal* endPost(const Terminal* end);

    // Nodes and branches of group `group` (an index into huiArr).
    void createNode(size_t group, std::vector<Node>& out);
    void createBranch(size_t group, const std::vector<Node>& nodeArr, std::vector<Branch>& out);

    // What the last recompute left, for tests and traces.
    Elem* Com() const { return mCom; }
    bool isFir_cacu() const { return mIsFirCacu; }
    const std::vector<Elem*>& allCompArr() const { return mAllCompArr; }
    const std::vector<Elem*>& delCompArr() const { return mDelCompArr; }
    const std::vector<Elem*>& elecAndArr() const { return mElecAndArr; }
    const std::vector<Elem*>& CapacitanceArr() const { return mCapacitanceArr; }
    const std::vector<Elem*>& ElecPowerStudentArr() const { return mElecPowerStudentArr; }
    const std::vector<Elem*>& zuheCompArr() const { return mZuheCompArr; }
    size_t huiCount() const { return mHuiCount; }
    const std::vector<Elem*>& hui(size_t i) const { return mHuiArr[i]; }
    // Passes of the last recompute: one, or with gates on the bench as many as
    // their inputs needed to settle.
    size_t passCount() const { return mPasses; }
    size_t node_branch_count() const { return mRecordCount; }
    const GroupRecord& node_branch(size_t i) const { return mRecords[i]; }
    solver::ElecCore& eleCore() { return mEleCore; }
    // Recomputes of a bench run so far.
    size_t recomputeCount() const { return mRecomputes; }

    // Stage timings of the last recompute, in nanoseconds, for the benchmark.
    struct Timings {
        int64_t reset = 0, collect = 0, reduce = 0, group = 0, build = 0, solve = 0;
    };
    const Timings& timings() const { return mTimings; }
    void setTimed(bool on) { mTimed = on; }

  private:
    enum class Outcome { Keep, Remove, Pruned };

    void recompute(Elem* x_com);
    void updateGroupOf(Elem* x_com);
    // Tells the apparatus of `handed` that the results handed out are final.
    static void showResults(circuit::experimentalapparatus::interfaces::IApparatusBench* handed);

    // The bench that placed Com and holds it; null off the bench.
    circuit::experimentalapparatus::interfaces::IApparatusBench* bench() const;
    static circuit::experimentalapparatus::interfaces::IApparatusBench* benchOf(const Elem* e);
    template <typename Visit> void visitBench(Visit&& visit);

    // Membership of collected elements, by position in the collection.
    void indexCollection();
    int32_t indexOf(const Elem* e) const;
    bool inAll(const Elem* e) const;
    bool inGroup(const Elem* e, size_t group) const;
    void removeFromAll(Elem* e);

    // One pass over the list, gates or the rest; true when it took anything out.
    bool sweep(bool gates);
    Outcome reduceOne(Elem* m);
    Outcome reduceGate(Elem* gate);
    // A wire whose ends sit on two terminals of one apparatus: the two close a
    // loop without any other member.
    static bool bridgesOne(const Elem* wire);
    bool anyBridge(const std::vector<Elem*>& members) const;

    // What a gate joins its output to: bit 0 its first input, bit 1 its
    // second. Each input's level, above the lowest potential of the group it
    // was solved in, is read after every pass; an input no group with a
    // source reached is not live and counts as low.
    struct GateState {
        Elem* gate = nullptr;
        uint8_t joined = 0;
        bool live[2] = {false, false};
        double level[2] = {0, 0};
        size_t wires[2] = {0, 0}; // valid wires of each input
    };
    GateState& gateState(Elem* gate);
    GateState* findGateState(const Elem* gate);
    bool joinedAtHub(const Terminal* t) const;
    void noteGateLevels(const GroupRecord& record);
    bool decideGates();
    // Whether a gate leaves an input alone that has a single wire.
    bool lonelyInputs();
    bool terminalConnected(Elem* m, std::string_view poster) const;
    size_t validWires(const Terminal* t) const;
    size_t validWiresInGroup(const Terminal* t, size_t group) const;
    Elem* firstValidWire(const Terminal* t) const;
    void neighbours(Elem* item);

    // Whether a member has a poster and its terminal record, looked up once a
    // pass for members of the collection (by name otherwise).
    struct PostSlot {
        Terminal* terminal = nullptr;
        bool resolved = false;
        bool present = false;
    };
    const PostSlot* postSlot(const Elem* m, std::string_view poster) const;
    Terminal* term(const Elem* m, std::string_view poster) const;
    bool present(const Elem* m, std::string_view poster) const;
    Terminals terminalsOf(Elem* item) const;

    static Terminal* terminalOf(const Elem* m, std::string_view poster);
    static Terminal* terminalOfMember(const Elem::PosterMember& member);
    static bool posterPresent(const Elem* m, std::string_view poster);
    static Elem* endOwner(const Terminal* end);
    static Elem* studentSupplyOf(Elem* e);
    static bool inMode1(Elem* supply);

    void addNode(std::vector<Node>& out, Terminal* t, bool isWire);
    const Terminal* wireOfGroupOn(const Terminal* b, size_t group) const;
    static bool hasNode(const std::vector<Node>& nodes, const Terminal* poster);
    static int32_t nodeOf(const std::vector<Node>& nodes, const Terminal* t);
    static int32_t wireNodeOf(const std::vector<Node>& nodes, const Terminal* t);
    static int32_t wireEndNode(const Terminal* t, const std::vector<Node>& nodes);
    static int32_t getFNum(const Terminal* t, const std::vector<Node>& nodes, bool isWire);
    void addBranch(std::vector<Branch>& out, Elem* m, const Terminal* start, const Terminal* end, bool isWire,
                   const std::vector<Node>& nodes, double resistance, double voltageSource);
    void branchesOf(Elem* m, size_t group, const std::vector<Node>& nodes, std::vector<Branch>& out);

    // One nodal solve of the record's rows; null when it has none.
    const solver::ElecSolution* solveRows(const GroupRecord& record);
    // Solves the record until its diodes settle; null without rows.
    const solver::ElecSolution* settle(GroupRecord& record);
    // A solve whose potentials only tell the gates their input levels.
    void measureGroup(GroupRecord& record);
    void buildGroups(bool measuring);
    bool switchDiodes(GroupRecord& record, const solver::ElecSolution& solution, bool apply);
    void writePotentials(GroupRecord& record, const solver::ElecSolution& solution);
    void handOutResults(GroupRecord& record, const solver::ElecSolution& solution);
    void callCompoundOwners(const GroupRecord& record);
    void endCapacitorPass();
    static bool holdsCapacitor(const GroupRecord& record);
    // The alternating output's halves cancel over the frames a capacitor
    // takes to charge: its group's measuring solve leaves that output out.
    bool quietsSupplies(const GroupRecord& record) const;
    bool unsolved(const Elem* capacitor) const;

    // A branch as a capacitor's measuring solve sees it, the sources that
    // move on their own (the capacitors', the alternating output) left out.
    struct MeasuredRow {
        int32_t start = 0;
        int32_t end = 0;
        double resistance = 0;
        double voltageSource = 0;
        double currentSource = 0;
        const Elem* elecComp = nullptr;
        bool operator==(const MeasuredRow&) const = default;
    };
    static MeasuredRow measuredRow(const Branch& b);
    // A capacitor's circuit as its charge last started, and the recompute
    // that last started or resumed that charge (0: none).
    struct ChargeRecord {
        const Elem* capacitor = nullptr;
        std::weak_ptr<void> life;
        size_t started = 0;
        std::vector<MeasuredRow> rows;
    };
    ChargeRecord& chargeRecordOf(Elem* capacitor);
    const GroupRecord* recordOf(const Elem* e) const;
    static bool sameCircuit(const ChargeRecord& charge, const GroupRecord& record);
    static void keepCircuit(ChargeRecord& charge, const GroupRecord* record);
    static bool alive(const GroupRecord& record);

    Elem* mCom = nullptr;
    solver::ElecCore mEleCore;
    bool mIsFirCacu = false;
    // True while a recompute solves: capacitors then measure their targets
    // and start charging afterwards; false for their charging steps.
    bool mCapacitorPass = false;

    std::vector<Elem*> mAllCompArr;
    std::vector<Elem*> mDelCompArr;
    std::vector<Terminal*> mSuojianDelBindingerArr;
    std::vector<Elem*> mElecAndArr;
    std::vector<Elem*> mCapacitanceArr;
    std::vector<Elem*> mElecPowerStudentArr;
    std::vector<Elem*> mZuheCompArr;
    // Capacitors whose group could not be solved: they do not start charging.
    std::vector<Elem*> mUnsolvedCapacitors;
    std::vector<ChargeRecord> mCharges;
    std::vector<GateState> mGateStates;
    // The gates keep what they join: the pass that runs now is the last.
    bool mGatesSettled = false;
    size_t mPasses = 0;
    // Whether the last solve had a source in any of its branches.
    bool mSolvedWithSource = false;
    // True while a pass only measures the gates' input levels.
    bool mGateMeasuring = false;

    // The collection of this pass and, per element, its flags.
    std::vector<Elem*> mCollected;
    mutable std::vector<PostSlot> mPosts; // kPosts a member, by collection position
    std::vector<uint8_t> mInAll;
    std::vector<uint8_t> mCandidate;
    std::vector<uint8_t> mSeen;
    std::vector<int32_t> mGroupOf;

    std::vector<std::vector<Elem*>> mHuiArr; // groups in use: the first mHuiCount
    size_t mHuiCount = 0;
    std::vector<Elem*> mQueue;
    std::vector<Elem*> mOneHui;
    std::vector<Elem*> mNeighbours;

    std::vector<GroupRecord> mRecords; // in use: the first mRecordCount
    size_t mRecordCount = 0;
    std::vector<uint8_t> mNodeUsed;
    std::vector<Elem*> mOwners;
    std::vector<Elem*> mGroupWires;

    Timings mTimings;
    bool mTimed = false;
    bool mBusy = false;
    int mHolds = 0;
    size_t mRecomputes = 0;
    bool mPending = false;
    Elem* mPendingElem = nullptr;
    std::weak_ptr<void> mPendingCom;
};

} // namespace circuit
