/*
 * Finds the mediator registered under BODY_MEDIATOR_NAME anew on each call and hands out its view
 * as a scene container. The other view accessors go through that one lookup, so no screen is kept
 * here between calls. Registering a command goes straight to the facade and does not need a view.
 */
#include "shell/utils/PhysicsBridge.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "scene/display/DisplayObjectContainer.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/IMediator.h"

namespace shell::utils {

using platform::lang::Value;
using scene::display::DisplayObjectContainer;

std::shared_ptr<DisplayObjectContainer> PhysicsBridge::getDiyMediatorView() {
    auto mediator = mvc::Facade::getInstance()->retrieveMediator(BODY_MEDIATOR_NAME);
    if (!mediator) return nullptr;
    // The laboratory's mediator names its screen `view`; a mediator without such
    // a member still has its view component.
    auto* object = dynamic_cast<platform::lang::NativeObject*>(mediator.get());
    Value view =
        object && object->hasProperty("view") ? object->getProperty("view") : mediator->getViewComponent();
    if (view.isNullish()) return nullptr;
    // A null view has already returned, so an empty cast means a view of the wrong type, which is
    // reported rather than passed off as an absent screen.
    auto container = view.asNative<DisplayObjectContainer>();
    if (!container)
        throw platform::lang::TypeError(
            "Error #1034: Type Coercion failed: cannot convert the view of BodyMediator to "
            "scene.display.DisplayObjectContainer.",
            1034);
    return container;
}

std::shared_ptr<DisplayObjectContainer> PhysicsBridge::getContainerView() {
    return getDiyMediatorView();
}

Value PhysicsBridge::getEquipmentShellArray() {
    auto view = getDiyMediatorView();
    if (!view) return Value(platform::lang::Array::make());
    // Called by name, since the view is known here only as a plain container.
    return view->callMethod("getEquipmentShellArray", {});
}

void PhysicsBridge::registerCommand(const std::string& str, const platform::lang::ClassInfo& command) {
    mvc::Facade::getInstance()->registerCommand(str, command);
}

} // namespace shell::utils
