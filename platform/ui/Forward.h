/*
 * Lets headers name these types by pointer or reference without their definitions.
 */
#pragma once

namespace platform::ui {

struct KeyLocation;
struct Keyboard;
class Mouse;
struct MouseCursor;
class Multitouch;
struct MultitouchInputMode;

} // namespace platform::ui
