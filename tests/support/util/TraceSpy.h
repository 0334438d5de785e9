#pragma once

#include "util/TraceChannel.h"

#include <string>
#include <vector>

namespace testsupport {

// Captures the trace channel for the lifetime of the spy.
class TraceSpy {
  public:
    TraceSpy();
    ~TraceSpy();
    TraceSpy(const TraceSpy&) = delete;
    TraceSpy& operator=(const TraceSpy&) = delete;

    const std::vector<std::string>& lines() const;
    void clear();

  private:
    util::TraceChannel::Sink _previous;
};

} // namespace testsupport
