/*
 * Adds the class descriptions of the stage, application, timer and invoke event, and of the
 * language's Date, RegExp, XML and XMLList, to the one shared class registry.
 */
#include "platform/RuntimeClasses.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/events/InvokeEvent.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Date.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "platform/utils/Timer.h"

namespace platform {

void registerRuntimeClasses() {
    auto& registry = lang::ClassRegistry::instance();
    // The list holds pointers because an initializer list copies its elements and cannot hold
    // references.
    for (const lang::ClassInfo* info :
         {&display::Stage::staticClassInfo(), &desktop::NativeApplication::staticClassInfo(),
          &utils::Timer::staticClassInfo(), &events::InvokeEvent::staticClassInfo(),
          &lang::Date::staticClassInfo(), &lang::RegExp::staticClassInfo(), &lang::XML::staticClassInfo(),
          &lang::XMLList::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform
