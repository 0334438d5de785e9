#pragma once

#include "platform/Trace.h"

namespace test {

// The trace prints only when asked for: a test that reads what it prints turns
// it on for its own length with one of these.
class TraceOn {
  public:
    TraceOn() : mWas(platform::traceEnabled()) { platform::setTraceEnabled(true); }
    ~TraceOn() { platform::setTraceEnabled(mWas); }
    TraceOn(const TraceOn&) = delete;
    TraceOn& operator=(const TraceOn&) = delete;

  private:
    bool mWas;
};

} // namespace test
