#pragma once

namespace ui {

// Fills the class tables of the UI layer and enters its classes in the registry;
// called once at start-up after the lower layers' registrations.
void registerUiClasses();

} // namespace ui
