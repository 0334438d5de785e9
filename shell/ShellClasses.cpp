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
    registry.add(mvc::SimpleCommand::staticClassInfo());
    registry.add(mvc::MacroCommand::staticClassInfo());
    registry.add(signals::IOnceSignal::staticClassInfo());
    registry.add(signals::ISignal::staticClassInfo());
    registry.add(signals::IPrioritySignal::staticClassInfo());
    registry.add(signals::INativeDispatcher::staticClassInfo());
    registry.add(signals::NativeSignal::staticClassInfo());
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
    registry.add(base::BasePanelScreen::staticClassInfo());
}

} // namespace shell
