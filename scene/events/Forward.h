/*
 * Declares the event classes by name, so headers can refer to each other, and makes
 * std::shared_ptr the handle for four of them.
 */
#pragma once

#include <memory>

namespace scene::events {

class Event;
class EventDispatcher;
class EnterFrameEvent;
class KeyboardEvent;
class ResizeEvent;
class Touch;
class TouchEvent;
class TouchMarker;
class TouchPhase;
class TouchProcessor;

using EventPtr = std::shared_ptr<Event>;
using TouchPtr = std::shared_ptr<Touch>;
using TouchEventPtr = std::shared_ptr<TouchEvent>;
using TouchProcessorPtr = std::shared_ptr<TouchProcessor>;

} // namespace scene::events
