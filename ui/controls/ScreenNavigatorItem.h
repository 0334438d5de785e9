#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"
#include "scene/display/Forward.h"

#include <memory>

namespace ui::controls {

// One screen definition of a navigator: how to obtain the screen, which of its
// events (or signals) lead where, and the properties set on it when obtained.
// `screen` is a function returning the screen or the screen's display object
// itself; a class to instantiate is held apart in `screenClass`, since a class is
// not a value here.
class ScreenNavigatorItem {
  public:
    explicit ScreenNavigatorItem(platform::lang::Value screen = {},
                                 platform::lang::ObjectPtr events = nullptr,
                                 platform::lang::ObjectPtr properties = nullptr);
    ScreenNavigatorItem(const platform::lang::ClassInfo& screenClass,
                        platform::lang::ObjectPtr events = nullptr,
                        platform::lang::ObjectPtr properties = nullptr);

    static std::shared_ptr<ScreenNavigatorItem> make(platform::lang::Value screen = {},
                                                     platform::lang::ObjectPtr events = nullptr,
                                                     platform::lang::ObjectPtr properties = nullptr) {
        return std::make_shared<ScreenNavigatorItem>(std::move(screen), std::move(events),
                                                     std::move(properties));
    }

    // A new screen per call for a class or a function, the same object otherwise.
    scene::display::DisplayObjectPtr getScreen() const;
    // Whether the navigator made the screens of this definition (and so disposes them).
    bool makesScreens() const;

    const platform::lang::ClassInfo* screenClass = nullptr;
    platform::lang::Value screen;
    platform::lang::ObjectPtr events;
    platform::lang::ObjectPtr properties;
};

using ScreenNavigatorItemPtr = std::shared_ptr<ScreenNavigatorItem>;

} // namespace ui::controls
