#include "shell/ShellClasses.h"
#include "ui/UiClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseEquipment.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/base/BaseSprite.h"
#include "shell/base/BaseToggleButton.h"
#include "shell/base/BaseTouchMethods.h"
#include "shell/base/ZvLabel.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/mvc/MacroCommand.h"
#include "shell/mvc/SimpleCommand.h"
#include "shell/signals/INativeDispatcher.h"
#include "shell/signals/NativeSignal.h"
#include "shell/signals/Slot.h"
#include "shell/view/PixelMaskDisplayObject.h"

namespace shell {

void registerShellClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The layers below first: a program enters its top layer and has them all.
    ui::registerUiClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    mvc::SimpleCommand::registerClass();
    registry.add(mvc::SimpleCommand::staticClassInfo());
    mvc::MacroCommand::registerClass();
    registry.add(mvc::MacroCommand::staticClassInfo());
    signals::IOnceSignal::registerClass();
    registry.add(signals::IOnceSignal::staticClassInfo());
    signals::ISignal::registerClass();
    registry.add(signals::ISignal::staticClassInfo());
    signals::IPrioritySignal::registerClass();
    registry.add(signals::IPrioritySignal::staticClassInfo());
    signals::INativeDispatcher::registerClass();
    registry.add(signals::INativeDispatcher::staticClassInfo());
    registry.add(signals::NativeSignal::staticClassInfo());
    signals::Slot::registerClass();
    registry.add(signals::Slot::staticClassInfo());
    registry.add(events::PreLoadEvent::staticClassInfo());
    // The preset controls; their tables are filled once, however often this runs.
    static const bool presetsFilled = [] {
        base::BaseButton::registerClass();
        base::BaseToggleButton::registerClass();
        return true;
    }();
    (void)presetsFilled;
    registry.add(base::BaseButton::staticClassInfo());
    registry.add(base::BaseToggleButton::staticClassInfo());
    registry.add(base::BaseScale9Image::staticClassInfo());
    registry.add(base::BaseSprite::staticClassInfo());
    registry.add(base::ZvLabel::staticClassInfo());
    base::BaseEquipment::registerClass();
    registry.add(base::BaseEquipment::staticClassInfo());
    registry.add(base::BaseTouchMethods::staticClassInfo());
    view::PixelMaskDisplayObject::registerClass();
    registry.add(view::PixelMaskDisplayObject::staticClassInfo());
    base::BasePanelScreen::registerClass();
    registry.add(base::BasePanelScreen::staticClassInfo());
}

} // namespace shell
