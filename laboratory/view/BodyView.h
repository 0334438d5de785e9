#pragma once

#include "circuit/experimentalapparatus/interfaces/IApparatusBench.h"
#include "laboratory/view/equipment/ApparatusMarks.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment/ReachArea.h"
#include "platform/geom/Point.h"
#include "platform/lang/Array.h"
#include "platform/lang/Value.h"
#include "platform/media/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "shell/base/BaseSprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell::base {
class BaseEquipment;
}
namespace shell::interfaces {
class IPropertySet;
}

namespace circuit::experimentalapparatus::interfaces {
class ICircuitSolver;
}

namespace laboratory::view {

class CircuitDiagramView;
class SettingToolView;
namespace equipment_tool {
class EquipmentToolView;
}

// The laboratory screen: the bench, with the blackboard, the toolbox and the
// tool bar over it, all clipped to the stage. The bench is one shell per placed apparatus in
// `equipmentContainer`, the operations the controller changes it by (add by
// class name, delete, rebuild from a snapshot, snapshot, empty) and the touch
// handling that picks, raises, drags and drops apparatus and leaves one undo
// snapshot at the end of every touch on the bench.
//
// The shell being dragged is held weakly: a shell deleted, merged or rebuilt
// away during a touch leaves nothing to follow.
class BodyView : public shell::base::BaseSprite,
                 public circuit::experimentalapparatus::interfaces::IApparatusBench {
  public:
    // The placement sound.
    static constexpr const char* ADD_SOUND = "tuo_chu_dong_xi";

    // The screen's left edge to the toolbox's, and how long the blackboard slides.
    static constexpr double TOOLBOX_X = 1574;
    static constexpr double BLACKBOARD_SLIDE_SECONDS = 0.2;
    // How near a loose wire end may lie to a post before it looks plugged in.
    static constexpr double POST_REACH = equipment::ApparatusMarks::POST_REACH;

    // The whole screen, listening for touches on the scene root's bottom layer.
    BodyView();
    // The bench alone, hearing no touches until its owner hands them to
    // `thisTouch`: for work on the bench without the start-up atlases.
    struct BenchOnly {};
    explicit BodyView(BenchOnly);
    ~BodyView() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Null when the class names no apparatus kind, and when the apparatus,
    // dropped from the toolbox onto another, went into it (a lamp into a holder).
    equipment::EquipmentShellPtr
    addEquipmentShell(const std::string& classType,
                      std::optional<platform::geom::Point> footholdGlobalPoint = {},
                      double dragDistance = -1);
    // What a rebuild does with what the apparatus did by themselves since
    // their step was taken (an energy meter's count, its disc's turn): each
    // is made as its record holds it (an opened experiment, the screen coming
    // back), or, for an undo or redo, an apparatus the step leaves on the
    // bench runs on from where it stood (`equipment::StayingApparatus`).
    enum class OwnMotion { asRecorded, runsOn };
    void updateEquipmentContainer(const platform::lang::Value& equipmentShellDataArray,
                                  OwnMotion ownMotion = OwnMotion::asRecorded);
    // The shells in bench order, backmost first.
    platform::lang::ArrayPtr getEquipmentShellArray() const;
    // The bench snapshot: each shell's item, backmost first.
    platform::lang::ArrayPtr getEquipmentShellDataArray() const;
    // A shell, or an apparatus inside one. False when it was not on the bench.
    bool deleteEquipment(const scene::display::DisplayObjectPtr& equ);
    void equipmentRemoveChildren();

    // Slides the blackboard into view below the header (true) or up out of
    // view (false), from wherever it stands.
    void hideCircuitDiagramView(bool boo);

    // The touch handler of the bottom display layer; the screen registers it there.
    void thisTouch(const scene::events::EventPtr& e);

    // Follows the stage's height `H` of now: the backdrop and the clip cover
    // the new stage and the toolbox reaches its bottom edge. The screen calls
    // it on every resize of the scene stage.
    void fitStageHeight();

    // None on a bench-only screen.
    std::shared_ptr<SettingToolView> settingToolView;
    std::shared_ptr<equipment_tool::EquipmentToolView> equipmentToolView;
    std::shared_ptr<CircuitDiagramView> circuitDiagramView;

    // The property panel last put on the bench; the controller sets it.
    std::shared_ptr<shell::interfaces::IPropertySet> minSet;

    const std::shared_ptr<shell::base::BaseEquipment> equipmentContainer;
    platform::media::SoundPtr addEquipmentShellSound;

    std::weak_ptr<equipment::EquipmentShell> currentSelectEquipmentShell;
    bool isDragEquipmentShell = false;
    double dragOffX = 0;
    double dragOffY = 0;

    // The circuit solver every electrical apparatus placed here is handed.
    void setSolver(circuit::experimentalapparatus::interfaces::ICircuitSolver* solver) { mSolver = solver; }
    // The bench as the solver reads it: the apparatus in equipmentContainer.
    int apparatusCount() const override;
    circuit::experimentalapparatus::BASEElectricity* apparatusAt(int topmostFirst) const override;
    bool holds(const circuit::experimentalapparatus::BASEElectricity& apparatus) const override;
    // Clear of the header bar, the tool bar, the shown toolbox and blackboard,
    // inside the window: see `reachArea`.
    platform::geom::Point moveIntoReach(const platform::geom::Rectangle& r) const override;

  private:
    circuit::experimentalapparatus::interfaces::ICircuitSolver* mSolver = nullptr;

    equipment::EquipmentShellPtr getMouseUpper(const platform::geom::Point& touchP);
    // The picking rules for an apparatus (not a wire's end) under the touch:
    // the shell to drag, raised where the rules say, or null.
    equipment::EquipmentShellPtr pickApparatus(const equipment::EquipmentShellPtr& shell);
    // In front of every other apparatus, under the wires.
    void upToTop(equipment::EquipmentShell& omc);
    void dragStep(equipment::EquipmentShell& shell, const scene::events::Touch& touch);
    // Where a finger reaches every post and a reading can be seen: inside the
    // window, below the header bar, clear of the tool bar and, each while it
    // is shown, of the toolbox and the blackboard, as each stands at rest.
    equipment::ReachArea reachArea() const;
    // Laid out as it will be drawn, whether every post and read-out of an
    // apparatus is in reach (`BenchPlacement::standsInReach`).
    bool standsInReach(equipment::EquipmentShell& shell);
    // Moves an apparatus the shortest way into reach, its bound wire ends with
    // it, clear of the others where the bench has room
    // (`BenchPlacement::clearMove`); `pending` (to be placed after it) are not
    // counted where they stand. Records nothing: a drop records itself, and a
    // resize is no step of the student's.
    void placeClear(equipment::EquipmentShell& shell,
                    const std::vector<equipment::EquipmentShell*>& pending = {});
    // A drop that put the apparatus into another one (a lamp into an empty
    // holder): its own shell leaves the bench. False when it stays.
    bool mergeDropped(equipment::EquipmentShell& shell);
    // A wire new on the bench, moved whole to where no loose end looks
    // plugged in (`BenchPlacement::newWireMove`).
    void placeNewWire(equipment::EquipmentShell& shell);
    // An apparatus at rest out of reach is placed clear; of a wire, each end
    // bound to nothing comes into reach.
    void keepInSight(equipment::EquipmentShell& shell);
    // The same for everything on the bench but what a finger holds now.
    void keepAllInSight();

    void stageResized(const scene::events::EventPtr& e);
    void toolboxSlidingIn(const scene::events::EventPtr& e);

    platform::geom::Point mLocal;
    std::shared_ptr<scene::display::Quad> mBackdrop;
    // The shell under the finger from the touch's beginning to its end: it is
    // brought into reach only once let go.
    std::weak_ptr<equipment::EquipmentShell> mHeld;
    // Whether the blackboard is, or is sliding, in view.
    bool mBoardShown = true;
};

} // namespace laboratory::view
