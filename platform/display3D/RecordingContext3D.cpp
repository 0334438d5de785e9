/*
 * Turns the base context's record calls into a searchable log, on top of a backend that draws
 * nothing.
 */
#include "platform/display3D/RecordingContext3D.h"

namespace platform::display3d {

// Delegates so that a single backend object reaches both the base class and mNull.
RecordingContext3D::RecordingContext3D(std::string profile, Stage3DHost* host)
    : RecordingContext3D(std::make_shared<NullBackend>(), std::move(profile), host) {}

RecordingContext3D::RecordingContext3D(std::shared_ptr<NullBackend> backend, std::string profile,
                                       Stage3DHost* host)
    : Context3D(backend, std::move(profile), host), mNull(std::move(backend)) {
    mRecording = true;
}

void RecordingContext3D::record(std::string_view name, std::initializer_list<lang::Value> args) {
    // The arguments are copied into a vector because an initializer_list's storage does not
    // outlast the call.
    mCalls.push_back(Call{std::string(name), std::vector<lang::Value>(args)});
}

std::vector<std::string> RecordingContext3D::callNames() const {
    std::vector<std::string> names;
    names.reserve(mCalls.size());
    for (const Call& c : mCalls)
        names.push_back(c.name);
    return names;
}

int RecordingContext3D::count(std::string_view name) const {
    int n = 0;
    for (const Call& c : mCalls)
        n += c.name == name;
    return n;
}

const RecordingContext3D::Call* RecordingContext3D::last(std::string_view name) const {
    // Searches from the newest entry back. The pointer returned goes stale once another call is
    // recorded or the log is cleared.
    for (auto it = mCalls.rbegin(); it != mCalls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

} // namespace platform::display3d
