#pragma once

namespace util::event {

class TEvent;

} // namespace util::event
