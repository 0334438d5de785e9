/*
 * Declares runtime classes so headers can name them without including their definitions.
 */
#pragma once

namespace platform::runtime {

class Clock;
class InputRouter;
class KeyMap;
class RuntimeStage3DHost;
class Screenshot;
class TimerQueue;
class Window;

} // namespace platform::runtime
