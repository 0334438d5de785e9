#include "shell/ShellClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/BaseSprite.h"
#include "shell/base/ZvLabel.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/mvc/MacroCommand.h"
#include "shell/mvc/SimpleCommand.h"
#include "shell/signals/INativeDispatcher.h"
#include "shell/signals/NativeSignal.h"
#include "shell/signals/Slot.h"

namespace shell {

void registerShellClasses() {
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(mvc::SimpleCommand::staticClassInfo());
    registry.add(mvc::MacroCommand::staticClassInfo());
    registry.add(signals::IOnceSignal::staticClassInfo());
    registry.add(signals::ISignal::staticClassInfo());
    registry.add(signals::IPrioritySignal::staticClassInfo());
    registry.add(signals::INativeDispatcher::staticClassInfo());
    registry.add(signals::NativeSignal::staticClassInfo());
    registry.add(signals::Slot::staticClassInfo());
    registry.add(events::PreLoadEvent::staticClassInfo());
    registry.add(base::BaseSprite::staticClassInfo());
    registry.add(base::ZvLabel::staticClassInfo());
    registry.add(base::BasePanelScreen::staticClassInfo());
}

} // namespace shell
