// The driver's GPU context: the request over a list of profiles, the first and
// every restored context, surface errors, and the view port applied to the
// Stage3D, the back buffer and the native overlay.

#include "platform/FrameChanges.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/system/Capabilities.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/core/ContextRequest.h"
#include "scene/core/ProgramRegistry.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"

#include <algorithm>
#include <cstdio>

namespace scene::core {

using platform::lang::Value;

namespace {

bool sHandleLostContext = false;

int32_t truncatedExtent(double value) {
    return Value(value).toInt32();
}

} // namespace

bool SceneDriver::handleLostContext() {
    return sHandleLostContext;
}

void SceneDriver::setHandleLostContext(bool value) {
    if (current())
        throw platform::lang::IllegalOperationError(
            "'handleLostContext' must be set before SceneDriver instance is created");
    sHandleLostContext = value;
}

bool SceneDriver::contextValid() const {
    return mContext && !mContext->disposed();
}

void SceneDriver::requestContext3D(std::string_view renderMode, const Value& profile) {
    platform::lang::ArrayPtr profiles;
    if (profile.isString()) {
        profiles = profile.asString() == "auto"
                       ? platform::lang::Array::make(
                             {Value("baselineExtended"), Value("baseline"), Value("baselineConstrained")})
                       : platform::lang::Array::make({profile});
    } else if (profile.isArray()) {
        // The caller's own array: it loses one entry per attempt.
        profiles = profile.asArray();
    } else {
        throw platform::lang::ArgumentError("Profile must be of type 'String' or 'Array'");
    }
    mRequest = ContextRequest::start(*this, mStage3D, renderMode, std::move(profiles));
    if (mRequest->finished()) mRequest.reset();
}

void SceneDriver::onContextCreated(const std::shared_ptr<platform::events::Event>& event) {
    if (mRequest && mRequest->finished()) mRequest.reset();
    if (!sHandleLostContext && mContext) {
        stop();
        event->stopImmediatePropagation();
        showFatalError("Fatal error: The application lost the device context!");
        platform::trace("[SceneDriver] The device context was lost. "
                        "Enable 'SceneDriver.handleLostContext' to avoid this error.");
    } else {
        initialize();
    }
}

void SceneDriver::initializeGraphicsAPI() {
    mContext = mStage3D->context3D();
    mContext->setEnableErrorChecking(mEnableErrorChecking);
    // The programs of a lost context went with it; their users register them again.
    contextData()->set(PROGRAM_DATA_NAME, Value(std::make_shared<ProgramRegistry>()));
    if (mProfile.empty()) mProfile = mContext->profile();
    updateViewPort(true);
    platform::trace("[SceneDriver] Initialization complete.");
    platform::trace("[SceneDriver] Display Driver: " + mContext->driverInfo());
    dispatchEventWith(events::Event::CONTEXT3D_CREATE, false, Value(mContext));
}

void SceneDriver::onStage3DError(const std::shared_ptr<platform::events::Event>& event) {
    if (mRequest && mRequest->finished()) mRequest.reset();
    const auto* error = dynamic_cast<const platform::events::ErrorEvent*>(event.get());
    if (error && error->errorID() == platform::display3d::Stage3D::CONTEXT_NOT_AVAILABLE) {
        const bool desktop = platform::system::Capabilities::playerType() == "Desktop";
        showFatalError(std::string("Context3D not available! Possible reasons: wrong ") +
                       (desktop ? "renderMode" : "wmode") + " or missing device support.");
    } else {
        showFatalError("Stage3D error: " + (error ? error->text() : event->toString()));
    }
}

void SceneDriver::showFatalError(const std::string& message, bool toStandardError) {
    auto textField = std::make_shared<platform::text::TextField>();
    textField->setMultiline(true);
    textField->setWordWrap(true);
    textField->setAutoSize("center");
    textField->setBackground(true);
    textField->setBackgroundColor(0x440000);
    textField->setText(message);
    mFatalErrors.push_back(textField);
    mFatalTextSize = 0; // lays every text out anew
    updateNativeOverlay();
    // Shown above everything on the native overlay, and told on standard error
    // too, for runs that show no window.
    if (mNativeOverlay) mNativeOverlay->addChild(textField);
    // The overlay is laid over the picture by the runtime and cannot say
    // what it covers of it: the next frame is drawn whole.
    platform::FrameChanges::mark();
    if (toStandardError) std::fprintf(stderr, "%s\n", message.c_str());
}

void SceneDriver::layoutFatalErrors() {
    // The overlay is scaled with the view port, and a stage of many units on a
    // small window would shrink 12-point text to a few pixels: the size is
    // chosen so the text reads at 16 pixels on the screen (never below 12
    // units), again whenever the scale changes.
    const double onScreen = mStage->stageHeight() > 0 ? mViewPort->height / mStage->stageHeight() : 1.0;
    const double size = onScreen > 0 ? std::max(12.0, 16.0 / onScreen) : 12.0;
    if (size == mFatalTextSize) return;
    mFatalTextSize = size;
    const platform::text::TextFormat format("Verdana", size, 0xFFFFFF, {}, {}, {}, {}, {}, "center");
    for (const auto& textField : mFatalErrors) {
        textField->setDefaultTextFormat(format);
        textField->setTextFormat(format, -1, -1);
        textField->setWidth(mStage->stageWidth() * 0.75);
        textField->setX((mStage->stageWidth() - textField->width()) / 2);
        textField->setY((mStage->stageHeight() - textField->height()) / 2);
    }
}

void SceneDriver::setEnableErrorChecking(bool value) {
    mEnableErrorChecking = value;
    if (mContext) mContext->setEnableErrorChecking(value);
}

void SceneDriver::setAntiAliasing(int32_t value) {
    if (value == mAntiAliasing) return;
    mAntiAliasing = value;
    if (contextValid()) updateViewPort(true);
}

void SceneDriver::setSupportHighResolutions(bool value) {
    if (value == mSupportHighResolutions) return;
    mSupportHighResolutions = value;
    if (contextValid()) updateViewPort(true);
}

void SceneDriver::setViewPort(const platform::geom::Rectangle& value) {
    mViewPort = std::make_shared<platform::geom::Rectangle>(value);
}

double SceneDriver::scaleFactor() const {
    return mViewPort->width * mNativeStageContentScaleFactor / mStage->stageWidth();
}

int32_t SceneDriver::backBufferWidth() const {
    return truncatedExtent(mClippedViewPort.width);
}

int32_t SceneDriver::backBufferHeight() const {
    return truncatedExtent(mClippedViewPort.height);
}

void SceneDriver::updateViewPort(bool forceUpdate) {
    const platform::geom::Rectangle& viewPort = *mViewPort;
    if (!forceUpdate && viewPort.width == mPreviousViewPort.width &&
        viewPort.height == mPreviousViewPort.height && viewPort.x == mPreviousViewPort.x &&
        viewPort.y == mPreviousViewPort.y)
        return;
    mPreviousViewPort.setTo(viewPort.x, viewPort.y, viewPort.width, viewPort.height);
    mClippedViewPort = viewPort.intersection(
        platform::geom::Rectangle(0, 0, mNativeStage->stageWidth(), mNativeStage->stageHeight()));

    // The owner of a shared context places the surface and sizes the buffer.
    if (mShareContext) return;
    if (mProfile == "baselineConstrained") configureBackBuffer(32, 32, mAntiAliasing, false);
    mStage3D->setX(mClippedViewPort.x);
    mStage3D->setY(mClippedViewPort.y);
    configureBackBuffer(truncatedExtent(mClippedViewPort.width), truncatedExtent(mClippedViewPort.height),
                        mAntiAliasing, false, mSupportHighResolutions);
    mNativeStageContentScaleFactor = mSupportHighResolutions ? mNativeStage->contentsScaleFactor() : 1.0;
}

void SceneDriver::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias,
                                      bool enableDepthAndStencil, bool wantsBestResolution) {
    mContext->configureBackBuffer(width, height, antiAlias, enableDepthAndStencil, wantsBestResolution);
}

void SceneDriver::updateNativeOverlay() {
    mNativeOverlay->setX(mViewPort->x);
    mNativeOverlay->setY(mViewPort->y);
    mNativeOverlay->setScaleX(mViewPort->width / mStage->stageWidth());
    mNativeOverlay->setScaleY(mViewPort->height / mStage->stageHeight());
    if (!mFatalErrors.empty()) layoutFatalErrors();
}

} // namespace scene::core
