#pragma once

namespace app {

// The application's class list: enters the start-up commands (with factories)
// under their qualified names, so the facade's command table binds "START_UP".
// Call after every layer's list and before the facade is made; later calls do
// nothing new.
void registerAppClasses();

} // namespace app
