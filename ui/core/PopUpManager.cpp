/*
 * Gives static access to pop-up managers, one per scene dispatcher, made on first request and kept
 * in a weak-keyed table. The static pop-up calls find the manager of the current driver's
 * dispatcher and forward to it, so the same call can reach a different manager once the current
 * driver changes. Only the default factories work without looking up a manager.
 */
#include "ui/core/PopUpManager.h"

#include "platform/lang/Error.h"
#include "platform/utils/WeakMap.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/EventDispatcher.h"
#include "ui/core/DefaultPopUpManager.h"

namespace ui::core {

using platform::lang::ArgumentError;
using scene::core::CurrentDriver;

namespace {

platform::utils::WeakMap<platform::lang::NativeObject, IPopUpManagerPtr>& sceneToPopUpManager() {
    static platform::utils::WeakMap<platform::lang::NativeObject, IPopUpManagerPtr> map;
    return map;
}

// True when the root is the scene's stage itself or lies somewhere below it; false when the scene
// has no stage.
bool stageContains(scene::events::EventDispatcher& scene,
                   const scene::display::DisplayObjectContainer& root) {
    const auto stage = CurrentDriver::stage(scene);
    return stage && (stage.get() == &root || stage->contains(&root));
}

} // namespace

IPopUpManagerPtr PopUpManager::forSceneDriver(scene::events::EventDispatcher* scene) {
    if (!scene) throw ArgumentError(NO_SCENE_ERROR);
    auto key = scene->shared_from_this();
    if (IPopUpManagerPtr* found = sceneToPopUpManager().find(key)) return *found;
    IPopUpManagerPtr manager = popUpManagerFactory ? popUpManagerFactory() : defaultPopUpManagerFactory();
    if (!manager) throw ArgumentError("The pop-up manager factory made no manager.");
    auto root = manager->root();
    // A root chosen by the factory is kept only if it is on this scene's stage. Otherwise the
    // current driver's stage takes its place, as happens with the default factory, which passes no
    // root.
    if (!root || !stageContains(*scene, *root)) {
        auto current = CurrentDriver::dispatcher();
        manager->setRoot(current ? CurrentDriver::stage(*current) : nullptr);
    }
    // Stored only once the root is set, so if setRoot throws, no entry remains and the next call
    // makes a new manager.
    sceneToPopUpManager().set(key, manager);
    return manager;
}

IPopUpManagerPtr PopUpManager::defaultPopUpManagerFactory() {
    return DefaultPopUpManager::make();
}

scene::display::DisplayObjectPtr PopUpManager::defaultOverlayFactory() {
    return DefaultPopUpManager::defaultOverlayFactory();
}

const platform::lang::FunctionPtr& PopUpManager::defaultOverlayFactoryFunction() {
    return DefaultPopUpManager::defaultOverlayFactoryFunction();
}

// The shared_ptr returned by forSceneDriver ends with this statement; the reference stays valid
// because the table holds another. Without a current dispatcher the null scene raises
// NO_SCENE_ERROR, so the forwarding calls below throw too.
IPopUpManager& PopUpManager::current() {
    return *forSceneDriver(CurrentDriver::dispatcher().get());
}

const platform::lang::FunctionPtr& PopUpManager::overlayFactory() {
    return current().overlayFactory();
}

void PopUpManager::setOverlayFactory(platform::lang::FunctionPtr value) {
    current().setOverlayFactory(std::move(value));
}

std::shared_ptr<scene::display::DisplayObjectContainer> PopUpManager::root() {
    return current().root();
}

void PopUpManager::setRoot(const std::shared_ptr<scene::display::DisplayObjectContainer>& value) {
    current().setRoot(value);
}

scene::display::DisplayObjectPtr
PopUpManager::addPopUp(const scene::display::DisplayObjectPtr& popUp, bool isModal, bool isCentered,
                       const platform::lang::FunctionPtr& customOverlayFactory) {
    return current().addPopUp(popUp, isModal, isCentered, customOverlayFactory);
}

scene::display::DisplayObjectPtr PopUpManager::removePopUp(const scene::display::DisplayObjectPtr& popUp,
                                                           bool dispose) {
    return current().removePopUp(popUp, dispose);
}

bool PopUpManager::isPopUp(const scene::display::DisplayObject* popUp) {
    return current().isPopUp(popUp);
}

bool PopUpManager::isTopLevelPopUp(const scene::display::DisplayObject* popUp) {
    return current().isTopLevelPopUp(popUp);
}

void PopUpManager::centerPopUp(const scene::display::DisplayObjectPtr& popUp) {
    current().centerPopUp(popUp);
}

} // namespace ui::core
