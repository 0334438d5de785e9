#include "app/StartupHooks.h"

#include "account/AccountHooks.h"
#include "app/ToolBarSharePopup.h"
#include "laboratory/view/SettingToolView.h"

namespace app {

void installStartupHooks() {
    // The account layer answers the model's and the prompt service's hooks; the
    // tool bar's share popup stands on the laboratory's interface, which no
    // layer but the program sees beside the popups.
    account::AccountHooks::install();
    laboratory::view::SettingToolView::installHooks(
        {.sharePopupFactory = [] { return std::make_shared<ToolBarSharePopup>(); }});
}

} // namespace app
