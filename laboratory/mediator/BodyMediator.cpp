/*
 * Stands between the notification system and the bench view: an incoming notification becomes a
 * call on the bench, and takeSnapshot sends the resulting state out for the undo history to
 * record. onRegister has to run first, since it fetches the history's proxy, stores the two shared
 * panels in setDict and registers the mediators of the tool bar and the toolbox. Property panels
 * are picked from setDict, and the bench's minSet remembers which one was shown last. When the
 * screen leaves the stage its contents are kept in equipmentShellDataArray, and they are handed
 * back when it returns.
 */
#include "laboratory/mediator/BodyMediator.h"

#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/mediator/EquipmentToolMediator.h"
#include "laboratory/mediator/SettingToolMediator.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "laboratory/view/property/MinPropertySet.h"
#include "laboratory/view/property/PanelPlacement.h"
#include "laboratory/view/property/PropertySet.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "scene/display/DisplayObject.h"
#include "shell/AppStr.h"
#include "shell/interfaces/ICustomPropertySet.h"
#include "shell/interfaces/IPropertySet.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/TextInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace laboratory::mediator {

using platform::lang::Value;
using shell::AppStr;
using shell::interfaces::IPropertySet;
using view::equipment::EquipmentShell;
using view::equipment::EquipmentShellPtr;

namespace {

// Marks a coordinate that is not known. NaN survives addition, so showPanel can add the shell's
// position first and still recognise the missing value with isnan afterwards.
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The panel's own display object: every panel is one.
std::shared_ptr<scene::display::DisplayObject> panelObject(const std::shared_ptr<IPropertySet>& panel) {
    // A null panel gives null, which showPanel relies on the first time, when no panel has been
    // shown yet.
    return std::dynamic_pointer_cast<scene::display::DisplayObject>(panel);
}

// Where the shell keeps its apparatus's panel state; none (all members NaN or
// empty) while the shell holds no apparatus.
const EquipmentShell::ShellPropertySetData* panelState(EquipmentShell& shell) {
    // The address of what the shell returns, not a copy: use it within the call and do not store
    // it.
    return shell.child() ? &shell.panelState() : nullptr;
}

// A body an observer may rely on: absent members and other types read as none.
std::optional<platform::geom::Point> pointOf(const Value& v) {
    // Only a body that is no object at all is refused; each coordinate then goes through toNumber
    // on its own, without a further check.
    if (!v.isObject()) return std::nullopt;
    return platform::geom::Point(v.get("x").toNumber(), v.get("y").toNumber());
}

} // namespace

BodyMediator::BodyMediator(Value viewComponent) : Mediator(std::string(NAME), std::move(viewComponent)) {}

BodyMediator::~BodyMediator() = default;

platform::lang::ClassInfo& BodyMediator::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::BodyMediator",
                                          &shell::mvc::Mediator::staticClassInfo());
    return info;
}

void BodyMediator::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    using platform::lang::NativeObject;
    // The cast is unchecked, so these entries may only be run on a BodyMediator.
    auto self = [](const NativeObject& o) -> const BodyMediator& {
        return static_cast<const BodyMediator&>(o);
    };
    // A mediator made by name starts with a null view component, so view() gives null and the
    // methods that need the bench return early.
    info.setFactory([] { return std::make_shared<BodyMediator>(); });
    // Reached by name from the layers above: the screen, and the kept bench the sign-out drops.
    info.addProperty("view", [self](const NativeObject& o) {
        auto bench = self(o).view();
        return bench ? Value(bench) : Value::null();
    });
    info.addProperty(
        "equipmentShellDataArray",
        [self](const NativeObject& o) {
            const auto& kept = self(o).equipmentShellDataArray;
            return kept ? Value(kept) : Value::null();
        },
        [](NativeObject& o, const Value& v) {
            // Assigning anything but an array drops the kept bench, so the next entry to the stage
            // hands the view null instead of old records.
            static_cast<BodyMediator&>(o).equipmentShellDataArray = v.isArray() ? v.asArray() : nullptr;
        });
    // Unlike the property above, which gives the bench as it was kept when the screen left the
    // stage, this reads the bench as it stands now.
    info.addMethod("getEquipmentShellDataArray", [](NativeObject& o, std::span<const Value>) {
        auto snapshot = static_cast<BodyMediator&>(o).getEquipmentShellDataArray();
        return snapshot ? Value(snapshot) : Value::null();
    });
}

std::shared_ptr<view::BodyView> BodyMediator::view() const {
    // Looked up anew at each call rather than stored, so callers test the result for null each
    // time.
    return viewComponent.asNative<view::BodyView>();
}

void BodyMediator::onRegister() {
    auto bench = view();
    // Without a screen the rest of the registration still runs; the two inner mediators then
    // receive null as their view.
    if (bench) {
        bench->addEventListener("addedToStage",
                                platform::lang::Function::bind(this, &BodyMediator::addToStageHandler));
        bench->addEventListener("removedFromStage",
                                platform::lang::Function::bind(this, &BodyMediator::removeStageHandler));
    }
    // Stays null when no such proxy is registered; the methods that use it test for that.
    physicsDataProxy = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        facade->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    // One panel object per key serves every shell, which is why showPanel has to reset its
    // contents at each showing. Both are stored here with a ready object, so neither key is ever
    // looked up as a class name.
    addCustomPropertySet(DEFAULT_PROPERTY_SET, std::make_shared<view::property::MinPropertySet>());
    addCustomPropertySet(ELEC_PROPERTY_SET, std::make_shared<view::property::PropertySet>());
    headerMediator = facade->retrieveMediator("HeaderMediator");
    const Value toolBar = bench && bench->settingToolView ? Value(bench->settingToolView) : Value::null();
    facade->registerMediator(std::make_shared<SettingToolMediator>(toolBar));
    // Read back from the facade, so that the field holds the very mediator the facade answers with
    // under that name.
    settingToolMediator =
        std::dynamic_pointer_cast<SettingToolMediator>(facade->retrieveMediator(SettingToolMediator::NAME));
    const Value toolbox = bench && bench->equipmentToolView ? Value(bench->equipmentToolView) : Value::null();
    facade->registerMediator(std::make_shared<EquipmentToolMediator>(toolbox));
    equipmentToolMediator = std::dynamic_pointer_cast<EquipmentToolMediator>(
        facade->retrieveMediator(EquipmentToolMediator::NAME));
}

std::vector<std::string> BodyMediator::listNotificationInterests() {
    // A name needs both an entry here and a branch in handleNotification; with only one of the two
    // the notification has no effect.
    return {AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL,
            AppStr::REDO_UNDO_DATE_UPDATE,
            AppStr::SHOW_PROPERTYSET,
            AppStr::SHOW_COMMON_PROPERTYSET,
            AppStr::DEL_ONE_EQUIPMENT,
            AppStr::EQUIPMENT_PROPERTY_CHANGE,
            AppStr::PLAY_SOUNDS,
            AppStr::NEW_PROJECT_NOTIFICATION,
            AppStr::CLEAR_PROJECT_NOTIFICATION,
            AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION,
            AppStr::LOGO_BUTTON_TRIGGERED,
            AppStr::LOGIN_OUT};
}

void BodyMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    auto bench = view();
    // Without a bench every notification is dropped, including the sound switch, which would
    // otherwise change the shared volume.
    if (!bench) return;
    const std::string& name = notification->getName();
    // Held to the end of the call: a shell deleted or rebuilt away meanwhile stays alive until then.
    const Value body = notification->getBody();
    if (name == AppStr::EQUIPMENT_PROPERTY_CHANGE) {
        // The change has already been made by the time this arrives, so a single snapshot
        // afterwards is enough.
        takeSnapshot();
    } else if (name == AppStr::DEL_ONE_EQUIPMENT) {
        // The bench before it as well, so that undo brings back the apparatus
        // with its wires even where the history does not hold them yet; where
        // it does, the history keeps no copy, and the deletion is one step.
        takeSnapshot();
        // The second snapshot is taken only if the bench reports that something was deleted; a
        // body that is no display object is passed on as null.
        if (bench->deleteEquipment(body.asNative<scene::display::DisplayObject>())) takeSnapshot();
    } else if (name == AppStr::SHOW_PROPERTYSET) {
        show_propertyset(body.asNative<EquipmentShell>());
    } else if (name == AppStr::SHOW_COMMON_PROPERTYSET) {
        show_propertyset1(body.asNative<EquipmentShell>());
    } else if (name == AppStr::PLAY_SOUNDS) {
        // A body loosely equal to 1 turns the sound on, anything else mutes it. The shared value
        // must be set before equipmentVolume, which reads it from there.
        AppStr::VOLUME = body.looseEquals(Value(1)) ? 1.0 : 0.0;
        equipmentVolume();
    } else if (name == AppStr::REDO_UNDO_DATE_UPDATE) {
        const auto& type = notification->getType();
        // Only an undo or a restore brings a bench to be shown. Any other type, or none, refreshes
        // the two buttons alone, so the bench is not rebuilt when the history merely answers a
        // snapshot request.
        if (type && (*type == AppStr::RESTORE || *type == AppStr::UNDO))
            bench->updateEquipmentContainer(body.isArray() ? body : Value::null(),
                                            laboratory::view::BodyView::OwnMotion::runsOn);
        updateUndoButtonAndRestoreButtonEnabled();
    } else if (name == AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL) {
        // Each part of the body is checked separately: a missing name becomes an empty string, a
        // missing drop point nullopt and a missing distance NaN, and the bench is still asked to
        // add the shell.
        const Value definition = body.isObject() ? body.get("definitionName") : Value();
        const Value distance = body.isObject() ? body.get("dragDistance") : Value();
        bench->addEquipmentShell(definition.isString() ? definition.toString() : std::string(),
                                 body.isObject() ? pointOf(body.get("footholdGlobalPoint")) : std::nullopt,
                                 distance.isNumber() ? distance.toNumber() : NOT_A_NUMBER);
        takeSnapshot();
    } else if (name == AppStr::NEW_PROJECT_NOTIFICATION) {
        platform::trace("新建按钮点击");
        clearAndNewProjectHandler(AppStr::NEW_PROJECT_NOTIFICATION);
    } else if (name == AppStr::CLEAR_PROJECT_NOTIFICATION) {
        platform::trace("清除按钮点击");
        clearAndNewProjectHandler(AppStr::CLEAR_PROJECT_NOTIFICATION);
    } else if (name == AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION) {
        // Shows the bench given in the body without asking the history for a snapshot; a body that
        // is no array is passed on as null.
        bench->updateEquipmentContainer(body.isArray() ? body : Value::null());
        updateUndoButtonAndRestoreButtonEnabled();
    } else if (name == AppStr::LOGO_BUTTON_TRIGGERED) {
        // Only a boolean true counts as true here; a number 1 gives false.
        bench->hideCircuitDiagramView(body.isBoolean() && body.toBoolean());
    } else if (name == AppStr::LOGIN_OUT) {
        // Empties the bench without a snapshot, so unlike clearAsStep this asks for no step in the
        // history.
        bench->equipmentRemoveChildren();
    }
}

platform::lang::ArrayPtr BodyMediator::getEquipmentShellDataArray() {
    auto bench = view();
    return bench ? bench->getEquipmentShellDataArray() : nullptr;
}

void BodyMediator::addCustomPropertySet(const std::string& className, std::shared_ptr<IPropertySet> pset) {
    // The first panel under a key stays: a later call with the same key changes nothing, even if
    // it brings another panel.
    if (setDict.count(className)) return;
    if (!pset) {
        const platform::lang::ClassInfo& type = platform::lang::getDefinitionByName(className);
        // A class without a factory and a class whose objects are no property panel end in the
        // same TypeError. It is thrown before anything is stored, so a failed key is tried afresh
        // next time.
        platform::lang::NativePtr made = type.factory() ? type.factory()() : nullptr;
        pset = std::dynamic_pointer_cast<IPropertySet>(made);
        if (!pset)
            throw platform::lang::TypeError("Error #1034: Type Coercion failed: cannot convert " + className +
                                                " to cn.com.zelvor.physics.interfaces.IPropertySet.",
                                            1034);
    }
    setDict.emplace(className, std::move(pset));
}

std::shared_ptr<IPropertySet> BodyMediator::getCustomPropertySet(const std::string& className) {
    // An empty name means the default key. A key that was never stored gives null; nothing is made
    // here.
    auto found = setDict.find(className.empty() ? std::string(DEFAULT_PROPERTY_SET) : className);
    return found == setDict.end() ? nullptr : found->second;
}

void BodyMediator::show_propertyset(const EquipmentShellPtr& shell) {
    showPanel(shell, true);
}

void BodyMediator::show_propertyset1(const EquipmentShellPtr& shell1) {
    showPanel(shell1, false);
}

std::string BodyMediator::customPanelKey(EquipmentShell& shell) {
    // An empty shell takes this path too: the cast of a null child gives null, and the default
    // panel is used.
    auto* custom = dynamic_cast<shell::interfaces::ICustomPropertySet*>(shell.child().get());
    if (!custom) return DEFAULT_PROPERTY_SET;
    std::string key;
    try {
        key = custom->getPropertySetClassName();
    } catch (const platform::lang::Error&) {
        // One more try; an error of the second is the caller's.
        key = custom->getPropertySetClassName();
    }
    // The result is never empty, so it can serve directly as a key of setDict.
    return key.empty() ? std::string(DEFAULT_PROPERTY_SET) : key;
}

void BodyMediator::showPanel(const EquipmentShellPtr& shell, bool full) {
    auto bench = view();
    if (!shell || !bench) return;
    // The old panel has to leave the display before minSet is overwritten below, since minSet is
    // how it is found again. The same panel may be added straight back for another shell.
    if (auto shown = panelObject(bench->minSet); shown && shown->parent()) shown->removeFromParent();

    std::shared_ptr<IPropertySet> panel;
    if (full) {
        panel = getCustomPropertySet(ELEC_PROPERTY_SET);
    } else {
        const std::string key = customPanelKey(*shell);
        // An apparatus's own panel is made the first time it is needed and then reused for every
        // shell that names the same key.
        if (!getCustomPropertySet(key)) addCustomPropertySet(key);
        panel = getCustomPropertySet(key);
    }
    bench->minSet = panel;
    auto object = panelObject(panel);
    if (!object) return;

    // The shell is handed over before the panel is asked for it further down; that answer decides
    // whether the panel is fitted to the screen.
    panel->setCurrentEquipmentShell(Value(shell));
    bench->addChild(object);

    const auto* state = panelState(*shell);
    // The point the pointer's tip touches from above.
    double anchorX = (state ? state->propertySetX : NOT_A_NUMBER) + shell->x();
    // The stored position is relative to the shell: a propertySetY of -30 on a shell at y 200
    // gives 170. Without a stored position the sum stays NaN.
    double anchorY = (state ? state->propertySetY : NOT_A_NUMBER) + shell->y();
    if (!full && std::isnan(anchorX)) {
        // Without a panel position the panel stands centred over the apparatus.
        const platform::geom::Rectangle bounds = shell->getBounds(shell.get());
        // The bounds are in the shell's own coordinates, so its position is added. With the shell
        // at x 400, bounds.x of -20 and a width of 101, the halved width is 50 and the anchor
        // lands at 430. The y anchor is the top edge of the bounds.
        anchorX = shell->x() + bounds.x + (static_cast<int32_t>(bounds.width) >> 1);
        anchorY = shell->y() + bounds.y;
    }
    if (full) {
        if (auto* elec = dynamic_cast<view::property::PropertySet*>(panel.get())) {
            // A slide still running from the previous showing must stop first, or it could move
            // the overlay away from the position set next. The overlay and both texts are then
            // loaded from this shell's state, as the shared panel may still show another shell's
            // values.
            elec->killTween();
            elec->propertyOverlay->setX(state ? state->propertyOverlayX : NOT_A_NUMBER);
            elec->textInput1->setText(state ? state->textInput1Text : std::string());
            elec->textInput2->setText(state ? state->textInput2Text : std::string());
        }
    }

    auto current = panel->currentEquipmentShell().asNative<EquipmentShell>();
    // With no shell to measure, the panel goes to the bare anchor, and its direction and pointer
    // are left as they were.
    if (!current) {
        panel->setX(anchorX);
        panel->setY(anchorY);
        return;
    }
    // Above the apparatus, or below it where the panel would reach under the
    // header bar; held wholly on the screen, its pointer still at the apparatus.
    using view::property::PanelPlacement;
    // The pivot goes along with the background size because a panel's x and y place its pivot, not
    // necessarily its top left corner.
    const PanelPlacement::Panel size{object->pivotX(), object->pivotY(), panel->bgW(), panel->bgH()};
    // The lower edge used if the panel must go below: a shell at y 200 with a height of 80 gives
    // 280. For a wire the loop replaces it with the bottom of the end that contains the anchor; if
    // both ends contain it, the second one counts.
    double belowY = current->y() + current->height();
    // A wire's panel points at the end that was tapped: below, it stands under
    // that end, not under the whole wire, nor over the end from above it.
    if (auto* wire =
            dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(current->component().get()))
        for (const auto& end : {wire->h1_mc, wire->h2_mc})
            if (const auto box = end->getBounds(bench.get()); box.contains(anchorX, anchorY))
                belowY = box.bottom();
    const PanelPlacement::Target target{anchorX, anchorY, belowY};
    // The usable area starts under the header. With a header of 60 and H of 768 it begins at y 60
    // and is 708 high, so it ends at 768.
    const platform::geom::Rectangle screen(0, AppStr::HEADER_VIEW_HEIGHT, AppStr::WW,
                                           std::max(AppStr::H, 1) - AppStr::HEADER_VIEW_HEIGHT);
    // Position, side and pointer come from one calculation and belong together; applying only some
    // of them would leave the pointer off the apparatus.
    const PanelPlacement place = PanelPlacement::place(size, target, screen);
    panel->setX(place.x);
    panel->setY(place.y);
    panel->direction(place.above);
    panel->pointAt(place.pointerX);
}

void BodyMediator::clearAndNewProjectHandler(const std::string& type) {
    if (type == AppStr::CLEAR_PROJECT_NOTIFICATION) {
        // One tap clears, with no question, so the clear is a step of the
        // history that one undo takes back; the experiment keeps its name and
        // a later save overwrites its file.
        clearAsStep();
        platform::trace("你触发了清空按钮");
        return;
    }
    // From here on the old steps are gone for good. The buttons are refreshed straight after, and
    // the bench is emptied without a snapshot, so the empty bench does not become a step of its
    // own.
    if (physicsDataProxy) physicsDataProxy->disposeRestoreArrayAndUndoArray();
    updateUndoButtonAndRestoreButtonEnabled();
    if (auto bench = view()) bench->equipmentRemoveChildren();
    if (type == AppStr::NEW_PROJECT_NOTIFICATION) {
        // Only a new project changes the name; another type reaching this point empties the bench
        // and the history but keeps it.
        model::data::ExperimentData::NAME() = model::data::ExperimentData::newName();
        platform::trace("你触发了新建按钮");
    }
}

void BodyMediator::clearAsStep() {
    auto bench = view();
    if (!bench) return;
    // An empty bench loses nothing: no step that changes nothing.
    if (bench->getEquipmentShellArray()->length() == 0) return;
    // takeSnapshot reads the bench at the moment of the call, so this one must come before the
    // removal and the other after it.
    takeSnapshot();
    bench->equipmentRemoveChildren();
    takeSnapshot();
}

void BodyMediator::updateUndoButtonAndRestoreButtonEnabled() {
    auto bench = view();
    // Callers need not check whether the tool bar or the history exists yet; without either the
    // buttons keep their state.
    if (!bench || !bench->settingToolView || !physicsDataProxy) return;
    // A missing list counts as an empty one, so its button is disabled.
    const auto& undo = physicsDataProxy->undoArray;
    const auto& restore = physicsDataProxy->restoreArray;
    bench->settingToolView->undoButtonAndRestoreButtonEnabled(undo && undo->length() > 0,
                                                              restore && restore->length() > 0);
}

void BodyMediator::equipmentVolume() {
    auto bench = view();
    if (!bench) return;
    const auto shells = bench->getEquipmentShellArray();
    for (uint32_t i = 0; i < shells->length(); ++i) {
        auto shell = shells->get(i).asNative<EquipmentShell>();
        // Entries that are no shell, and shells without an apparatus, are passed over.
        const auto& apparatus = shell ? shell->child() : nullptr;
        if (!apparatus) continue;
        // By name: a kind without a volume has nothing to set.
        if (const auto* volume = apparatus->classInfo().findProperty("volume"); volume && volume->set)
            volume->set(*apparatus, Value(AppStr::VOLUME));
    }
}

void BodyMediator::addToStageHandler(const Value&) {
    updateUndoButtonAndRestoreButtonEnabled();
    auto bench = view();
    if (!bench) return;
    // On the first entry nothing has been kept and null is passed; later it is the snapshot that
    // removeStageHandler stored.
    bench->updateEquipmentContainer(equipmentShellDataArray ? Value(equipmentShellDataArray) : Value::null());
    if (!bench->equipmentToolView) return;
    bench->equipmentToolView->setY(AppStr::HEADER_VIEW_HEIGHT);
    // Below the header the toolbox is that much shorter: drawn the stage's
    // height tall, its list would end below the window.
    bench->equipmentToolView->fitStageHeight();
}

void BodyMediator::removeStageHandler(const Value&) {
    auto bench = view();
    if (!bench) return;
    // The snapshot must come before the removal; the other way round an empty bench would be kept,
    // and the screen would come back bare.
    equipmentShellDataArray = bench->getEquipmentShellDataArray();
    bench->equipmentRemoveChildren();
}

void BodyMediator::takeSnapshot() {
    auto bench = view();
    if (!bench) return;
    // The history keeps it only where it shows a bench other than its last step.
    sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(bench->getEquipmentShellDataArray()),
                     std::string(AppStr::SAVE_RESTORE_UNDO));
}

} // namespace laboratory::mediator
