/*
 * Enters the shell's command, signal, event and control types in the shared class registry, after
 * the ui and util layers have entered theirs. Each type is passed as a template argument, so its
 * full header is included above. The function has no guard of its own against a second call:
 * running it again repeats every entry.
 */
#include "shell/ShellClasses.h"
#include "ui/UiClasses.h"
#include "util/UtilClasses.h"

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
    // The layers this one stands on first (its line of the layer table).
    ui::registerUiClasses();
    util::registerUtilClasses();

    // Held by reference, so the entries land in the shared registry itself and not in a local
    // copy.
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<mvc::SimpleCommand>();
    registry.enter<mvc::MacroCommand>();
    // Interfaces are entered beside the concrete NativeSignal and Slot, so a lookup can name
    // either kind.
    registry.enter<signals::IOnceSignal>();
    registry.enter<signals::ISignal>();
    registry.enter<signals::IPrioritySignal>();
    registry.enter<signals::INativeDispatcher>();
    registry.enter<signals::NativeSignal>();
    registry.enter<signals::Slot>();
    registry.enter<events::PreLoadEvent>();
    // The preset controls.
    registry.enter<base::BaseButton>();
    registry.enter<base::BaseToggleButton>();
    registry.enter<base::BaseScale9Image>();
    registry.enter<base::BaseSprite>();
    registry.enter<base::ZvLabel>();
    registry.enter<base::BaseEquipment>();
    registry.enter<base::BaseTouchMethods>();
    registry.enter<view::PixelMaskDisplayObject>();
    registry.enter<base::BasePanelScreen>();
}

} // namespace shell
