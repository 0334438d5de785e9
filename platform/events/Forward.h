/*
 * Declares the event types by name only, so headers can pass EventPtr around without Event.h;
 * making or reading an event still needs its full header.
 */
#pragma once

#include <memory>

namespace platform::events {

class Event;
class IEventDispatcher;
class EventDispatcher;
class ErrorEvent;
class FocusEvent;
class HTTPStatusEvent;
class IOErrorEvent;
class KeyboardEvent;
class MouseEvent;
class ProgressEvent;
class SecurityErrorEvent;
class StatusEvent;
class TimerEvent;
class TouchEvent;
class UncaughtErrorEvent;

using EventPtr = std::shared_ptr<Event>;

} // namespace platform::events
