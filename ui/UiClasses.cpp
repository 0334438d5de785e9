#include "ui/UiClasses.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "ui/controls/ScreenNavigator.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/TokenList.h"
#include "ui/core/UIControl.h"
#include "ui/core/ValidationQueue.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"
#include "ui/events/ExclusiveTouch.h"
#include "ui/textures/Scale9Textures.h"

namespace ui {

void registerUiClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    core::TokenList::registerClass();
    core::UIControl::registerClass();
    display::Scale9Image::registerClass();
    controls::ScreenNavigator::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    for (const platform::lang::ClassInfo* info : {
             &controls::ScreenNavigator::staticClassInfo(),
             &core::PropertyProxy::staticClassInfo(),
             &core::TokenList::staticClassInfo(),
             &core::UIControl::staticClassInfo(),
             &core::ValidationQueue::staticClassInfo(),
             &data::ListCollection::staticClassInfo(),
             &display::Scale9Image::staticClassInfo(),
             &events::ExclusiveTouch::staticClassInfo(),
             &textures::Scale9Textures::staticClassInfo(),
         })
        registry.add(*info);
}

} // namespace ui
