#pragma once

namespace account {

// The account layer's class list: enters its commands (with factories, so the
// application's command table binds them by name), views and mediators into
// the class registry, and offers the login popup's hiding to the model's
// social sign-in hook. Called once at start-up, after the lists of the layers
// below; later calls do nothing new.
void registerAccountClasses();

} // namespace account
