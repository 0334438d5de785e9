#pragma once

#include "platform/Runtime.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/GlBackend.h"
#include "platform/display3D/ManualStage3DHost.h"

#include <functional>
#include <memory>
#include <string>

namespace test {

// A Stage3D host whose contexts draw with GL and whose posted work (context
// creation, upload completions) runs on the current runtime's loop, as the real
// host's does; for code that waits on the loop rather than on runPending().
class GlLoopHost : public platform::display3d::ManualStage3DHost {
  public:
    GlLoopHost()
        : ManualStage3DHost([](std::string_view profile, platform::display3d::Stage3DHost& host) {
              return std::make_shared<platform::display3d::Context3D>(
                  std::make_shared<platform::display3d::GlBackend>(), std::string(profile), &host);
          }) {}
    void post(std::function<void()> task) override {
        platform::Runtime::current().setTimeout(std::move(task), 0);
    }
};

} // namespace test
