#include "platform/RuntimeClasses.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/events/InvokeEvent.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/utils/Timer.h"

namespace platform {

void registerRuntimeClasses() {
    auto& registry = lang::ClassRegistry::instance();
    for (const lang::ClassInfo* info :
         {&display::Stage::staticClassInfo(), &desktop::NativeApplication::staticClassInfo(),
          &utils::Timer::staticClassInfo(), &events::InvokeEvent::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform
