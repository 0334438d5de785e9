/*
 * Swaps the trace channel's sink for one that appends to a process-wide list of lines while a spy
 * lives; destruction puts the previous sink back.
 */
#include "support/util/TraceSpy.h"

namespace testsupport {

namespace {

std::vector<std::string>& captured() {
    static std::vector<std::string> lines;
    return lines;
}

void capture(std::string_view line) {
    captured().emplace_back(line);
}

} // namespace

TraceSpy::TraceSpy() : _previous(util::TraceChannel::sink()) {
    // The list outlives each spy, so it is emptied before capturing starts.
    captured().clear();
    util::TraceChannel::setSink(&capture);
}

TraceSpy::~TraceSpy() {
    util::TraceChannel::setSink(_previous);
}

const std::vector<std::string>& TraceSpy::lines() const {
    return captured();
}

void TraceSpy::clear() {
    captured().clear();
}

} // namespace testsupport
