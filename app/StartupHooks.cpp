#include "app/StartupHooks.h"

#include "account/AccountHooks.h"

namespace app {

void installStartupHooks() {
    // The lower layers' hooks are all answered by the account layer, the top one
    // below the program.
    account::AccountHooks::install();
}

} // namespace app
