/*
 * Supplies the default factory, which makes recording contexts, and drains the queue of posted
 * work when asked.
 */
#include "platform/display3D/ManualStage3DHost.h"

#include "platform/display3D/RecordingContext3D.h"

namespace platform::display3d {

ManualStage3DHost::ManualStage3DHost()
    : mFactory([](std::string_view profile, Stage3DHost& host) -> std::shared_ptr<Context3D> {
          return RecordingContext3D::create(std::string(profile), &host);
      }) {}

std::shared_ptr<Context3D> ManualStage3DHost::createContext3D(std::string_view profile) {
    return mAvailable ? mFactory(profile, *this) : nullptr;
}

int ManualStage3DHost::runPending() {
    int ran = 0;
    while (!mPending.empty()) {
        // The task leaves the queue before it runs, since it may post more work to the same deque.
        auto task = std::move(mPending.front());
        mPending.pop_front();
        task();
        ++ran;
    }
    return ran;
}

} // namespace platform::display3d
