#pragma once

namespace app {

// Lower layers reach a few things of higher ones (the account popups, the share
// popup, the network prompt) through static hooks; this is their one owner. It
// sets every hook, once, at start-up, next to the class lists (main, the
// gallery, the start-up benchmark and the application tests call it).
void installStartupHooks();

} // namespace app
