#pragma once

namespace app {

// Lower layers reach a few things of higher ones (the account popups, the share
// popup, the network prompt) through hooks their owners keep private and take
// together in one installHooks call each; this is the one call that hands over
// every hook, at start-up, next to the class lists (main, the gallery, the
// start-up benchmark and the application tests call it). A program that skips
// it finds out at the first use of a hook, in debug builds and tests.
void installStartupHooks();

} // namespace app
