#pragma once

#include "platform/display3D/Stage3DHost.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform::display3d {

// A Stage3DHost driven by hand, for tests and tools: posted work waits until
// runPending(); contexts come from a factory (recording fakes by default).
class ManualStage3DHost : public Stage3DHost {
  public:
    using Factory = std::function<std::shared_ptr<Context3D>(std::string_view profile, Stage3DHost& host)>;

    ManualStage3DHost();
    explicit ManualStage3DHost(Factory factory) : mFactory(std::move(factory)) {}

    void post(std::function<void()> task) override { mPending.push_back(std::move(task)); }
    std::shared_ptr<Context3D> createContext3D(std::string_view profile) override;
    void markPresented() override { ++mPresented; }
    void markUnchanged(Context3D&) override { ++mKept; }
    double contentsScaleFactor() const override { return mScale; }

    // Runs the posted work in order, including work posted meanwhile; returns how many ran.
    int runPending();
    size_t pending() const { return mPending.size(); }
    int presented() const { return mPresented; }
    int kept() const { return mKept; }
    // Without a GPU every request ends in the "error" event.
    void setGpuAvailable(bool available) { mAvailable = available; }
    void setContentsScaleFactor(double scale) { mScale = scale; }

  private:
    Factory mFactory;
    std::deque<std::function<void()>> mPending;
    int mPresented = 0;
    int mKept = 0;
    bool mAvailable = true;
    double mScale = 1.0;
};

} // namespace platform::display3d
