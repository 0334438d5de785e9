/*
 * Turns one screen definition into a display object, whether it is held as a class, a function or
 * a ready object, then sets the definition's properties on the result.
 */
#include "ui/controls/ScreenNavigatorItem.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "scene/display/DisplayObject.h"

namespace ui::controls {

using platform::lang::ObjectPtr;
using platform::lang::Value;
using scene::display::DisplayObject;

// Null events or properties become new empty objects, so lookups need no null check after
// construction.
ScreenNavigatorItem::ScreenNavigatorItem(Value screen, ObjectPtr events, ObjectPtr properties)
    : screen(std::move(screen)), events(events ? std::move(events) : platform::lang::Object::make()),
      properties(properties ? std::move(properties) : platform::lang::Object::make()) {}

ScreenNavigatorItem::ScreenNavigatorItem(const platform::lang::ClassInfo& screenClass, ObjectPtr events,
                                         ObjectPtr properties)
    : ScreenNavigatorItem(Value(), std::move(events), std::move(properties)) {
    // Only the address is kept, so the class info must outlive this item; screen stays an empty
    // value.
    this->screenClass = &screenClass;
}

bool ScreenNavigatorItem::makesScreens() const {
    return screenClass || screen.isFunction();
}

scene::display::DisplayObjectPtr ScreenNavigatorItem::getScreen() const {
    static constexpr const char* notAScreen =
        "ScreenNavigatorItem \"screen\" must be a Class, a Function, or a SceneDriver display object.";
    scene::display::DisplayObjectPtr result;
    // The class wins when both screenClass and screen are set.
    if (screenClass) {
        if (!screenClass->factory()) throw platform::lang::IllegalOperationError(notAScreen);
        result = std::dynamic_pointer_cast<DisplayObject>(screenClass->factory()());
    } else if (screen.isFunction()) {
        result = screen.asFunction()->call().asNative<DisplayObject>();
    } else {
        result = screen.asNative<DisplayObject>();
    }
    if (!result) throw platform::lang::IllegalOperationError(notAScreen);
    // Properties are written again on each call, so a reused display object gets back any listed
    // value changed since. The null test covers the public field being reset.
    if (properties)
        for (const auto& [name, value] : properties->members())
            result->setProperty(name, value);
    return result;
}

} // namespace ui::controls
