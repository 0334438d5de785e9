#pragma once

#include "platform/lang/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::display3d {
class Stage3D;
}
namespace platform::events {
class Event;
}

namespace scene::core {

class SceneDriver;

// One request of a driver for a GPU context: the profiles still to try, the
// attempt under way, and two handlers on the Stage3D that run before the
// driver's own. A failed attempt is retried with the next profile 1 ms later;
// the last failure is the driver's to show (an "error" event) or is raised
// again (a request that threw), from the timer to the loop's uncaught-error
// path. The request ends, removing its handlers, at the first context, at the
// last failure, or when the driver lets go of it.
class ContextRequest : public std::enable_shared_from_this<ContextRequest> {
  public:
    // `profiles` is the list to take profiles from, emptied from the front.
    // Makes the first attempt at once; a failure of it without a profile left
    // is raised from here, after the request has ended.
    static std::shared_ptr<ContextRequest> start(SceneDriver& driver,
                                                 const std::shared_ptr<platform::display3d::Stage3D>& stage3D,
                                                 std::string_view renderMode,
                                                 platform::lang::ArrayPtr profiles);
    ~ContextRequest();

    // Removes the handlers and cancels a scheduled attempt; safe to call twice.
    void finish();
    bool finished() const { return mFinished; }
    const std::string& currentProfile() const { return mCurrentProfile; }

  private:
    ContextRequest(SceneDriver& driver, const std::shared_ptr<platform::display3d::Stage3D>& stage3D,
                   std::string_view renderMode, platform::lang::ArrayPtr profiles);

    void requestNextProfile();
    void scheduleNextProfile();
    void onCreated();
    void onError(const std::shared_ptr<platform::events::Event>& event);

    SceneDriver* mDriver;
    // The driver ends its request before it dies; checked all the same.
    std::weak_ptr<void> mDriverLife;
    // Weak: the Stage3D holds this request through its handlers.
    std::weak_ptr<platform::display3d::Stage3D> mStage3D;
    std::string mRenderMode;
    platform::lang::ArrayPtr mProfiles;
    std::string mCurrentProfile;
    platform::lang::FunctionPtr mOnCreated;
    platform::lang::FunctionPtr mOnError;
    uint32_t mTimer = 0;
    bool mFinished = false;
};

} // namespace scene::core
