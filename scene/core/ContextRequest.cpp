#include "scene/core/ContextRequest.h"

#include "platform/display3D/Stage3D.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/utils/Timing.h"
#include "scene/core/SceneDriver.h"

namespace scene::core {

using platform::display3d::Stage3D;
using platform::lang::Function;

namespace {
// Handlers of a request run before the driver's own (priority 10).
constexpr int REQUEST_PRIORITY = 100;
constexpr double RETRY_DELAY_MS = 1;
} // namespace

ContextRequest::ContextRequest(SceneDriver& driver, const std::shared_ptr<Stage3D>& stage3D,
                               std::string_view renderMode, platform::lang::ArrayPtr profiles)
    : mDriver(&driver), mDriverLife(driver.lifeToken()), mStage3D(stage3D), mRenderMode(renderMode),
      mProfiles(std::move(profiles)) {}

ContextRequest::~ContextRequest() {
    finish();
}

std::shared_ptr<ContextRequest> ContextRequest::start(SceneDriver& driver,
                                                      const std::shared_ptr<Stage3D>& stage3D,
                                                      std::string_view renderMode,
                                                      platform::lang::ArrayPtr profiles) {
    std::shared_ptr<ContextRequest> request(
        new ContextRequest(driver, stage3D, renderMode, std::move(profiles)));
    // The handlers own the request until it ends.
    request->mOnCreated = Function::fromLambda([request] { request->onCreated(); });
    request->mOnError = Function::fromLambda(
        [request](const std::shared_ptr<platform::events::Event>& event) { request->onError(event); });
    stage3D->addEventListener(platform::events::Event::CONTEXT3D_CREATE, request->mOnCreated, false,
                              REQUEST_PRIORITY);
    stage3D->addEventListener(platform::events::ErrorEvent::ERROR, request->mOnError, false,
                              REQUEST_PRIORITY);
    try {
        request->requestNextProfile();
    } catch (...) {
        // A catch, not a scope guard: finishing removes listeners, which may allocate.
        request->finish();
        throw;
    }
    return request;
}

void ContextRequest::finish() {
    if (mFinished) return;
    mFinished = true;
    platform::utils::clearTimeout(mTimer);
    mTimer = 0;
    if (auto stage3D = mStage3D.lock()) {
        stage3D->removeEventListener(platform::events::Event::CONTEXT3D_CREATE, mOnCreated);
        stage3D->removeEventListener(platform::events::ErrorEvent::ERROR, mOnError);
    }
    // The handlers held this request and it held them: let go of both ways.
    mOnCreated.reset();
    mOnError.reset();
}

void ContextRequest::requestNextProfile() {
    mTimer = 0;
    auto stage3D = mStage3D.lock();
    if (mFinished || !stage3D) return;
    mCurrentProfile = mProfiles->shift().toString();
    try {
        stage3D->requestContext3D(mRenderMode, mCurrentProfile);
    } catch (...) {
        if (mProfiles->length() > 0) {
            scheduleNextProfile();
            return;
        }
        // Nothing else will answer: end before the failure goes on (to the
        // constructor for the first attempt, to the loop from a timer).
        finish();
        throw;
    }
}

void ContextRequest::scheduleNextProfile() {
    std::weak_ptr<ContextRequest> weak = weak_from_this();
    mTimer = platform::utils::setTimeout(
        [weak] {
            if (auto request = weak.lock()) request->requestNextProfile();
        },
        RETRY_DELAY_MS);
}

void ContextRequest::onCreated() {
    auto keepAlive = shared_from_this();
    if (!mDriverLife.expired()) mDriver->mProfile = mCurrentProfile;
    finish();
}

void ContextRequest::onError(const std::shared_ptr<platform::events::Event>& event) {
    auto keepAlive = shared_from_this();
    if (mProfiles->length() > 0) {
        // The driver's own handler never sees a failure that is retried.
        event->stopImmediatePropagation();
        scheduleNextProfile();
    } else {
        finish();
    }
}

} // namespace scene::core
