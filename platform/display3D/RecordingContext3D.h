#pragma once

#include "platform/display3D/Context3D.h"
#include "platform/display3D/NullBackend.h"

#include <string>
#include <vector>

namespace platform::display3d {

// The recording fake: a Context3D that checks and keeps state exactly as the
// real one does, logs every call with its arguments, and draws nothing.
// Arguments are logged as values: numbers, booleans and names as given, GPU
// objects as themselves, rectangles as their text, vectors and matrices as arrays.
class RecordingContext3D : public Context3D {
  public:
    struct Call {
        std::string name;
        std::vector<lang::Value> args;
    };

    explicit RecordingContext3D(std::string profile = "baseline", Stage3DHost* host = nullptr);
    static std::shared_ptr<RecordingContext3D> create(std::string profile = "baseline",
                                                      Stage3DHost* host = nullptr) {
        return std::make_shared<RecordingContext3D>(std::move(profile), host);
    }

    const std::vector<Call>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // The names of the calls in order, e.g. "setProgram", "drawTriangles".
    std::vector<std::string> callNames() const;
    int count(std::string_view name) const;
    // The most recent call of that name, or null.
    const Call* last(std::string_view name) const;
    NullBackend& nullBackend() { return *mNull; }

  protected:
    void record(std::string_view name, std::initializer_list<lang::Value> args) override;

  private:
    RecordingContext3D(std::shared_ptr<NullBackend> backend, std::string profile, Stage3DHost* host);

    std::shared_ptr<NullBackend> mNull;
    std::vector<Call> mCalls;
};

} // namespace platform::display3d
