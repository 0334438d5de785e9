#pragma once

#include "platform/display3D/Stage3DHost.h"

namespace platform {
class Runtime;
}

namespace platform::runtime {

// The runtime's side of the GPU layer: contexts draw with GL into the runtime's
// window context, posted work runs as a zero-delay timer of the loop (guarded like
// every callback), and present() tells the loop the frame was drawn.
class RuntimeStage3DHost : public display3d::Stage3DHost {
  public:
    explicit RuntimeStage3DHost(Runtime& runtime) : mRuntime(runtime) {}

    // Gives the runtime's native stage its Stage3D.
    static void install(Runtime& runtime);

    void post(std::function<void()> task) override;
    void postAfterNextFrame(std::function<void()> task) override;
    std::shared_ptr<display3d::Context3D> createContext3D(std::string_view profile) override;
    void markPresented() override;
    void markPresentedArea(const display3d::Context3D& context,
                           const display3d::ScissorBox* changed) override;
    void markUnchanged(display3d::Context3D& context) override;
    double contentsScaleFactor() const override;

  private:
    Runtime& mRuntime;
};

} // namespace platform::runtime
