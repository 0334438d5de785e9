#pragma once

#include <memory>

namespace scene::events {

class Event;
class EventDispatcher;
class EnterFrameEvent;
class KeyboardEvent;
class ResizeEvent;

using EventPtr = std::shared_ptr<Event>;

} // namespace scene::events
