/*
 * Builds, runs and takes down scene drivers on a native stage and a Stage3D. The constructor
 * attaches the listeners, then either requests a context or, when the Stage3D already has a live
 * one, schedules initialize() on a timer. initialize() sets up the graphics and creates the root
 * object, whose ROOT_CREATED event also releases a delayed statistics display. From then on
 * onEnterFrame measures the elapsed time, passes it to the touch processor, the stage and the
 * juggler, and lets the picture be drawn. Drivers share the current-instance pointer and the list
 * of instances, and both dispose() and a failed construction end in detach(), which clears them.
 */
#include "scene/core/SceneDriver.h"

#include "platform/FramePhase.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/utils/Timing.h"
#include "platform/utils/WeakMap.h"
#include "scene/animation/Juggler.h"
#include "scene/core/ContextRequest.h"
#include "scene/core/ProgramRegistry.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/StatsDisplay.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/TouchProcessor.h"
#include "scene/utils/SystemUtil.h"

#include <algorithm>
#include <cmath>

namespace scene::core {

using platform::display3d::Stage3D;
using platform::geom::Rectangle;
using platform::lang::ArgumentError;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::Value;

namespace {

// Neither this pointer nor the list below owns a driver. detach() has to clear both, or they would
// point at a destroyed instance.
SceneDriver* sCurrent = nullptr;
std::vector<SceneDriver*> sAll;

// Handlers on the native stage run in the scene's phase of the frame, after the
// tween engine's ticker, so tweens of a frame are applied before it is drawn.
constexpr int NATIVE_PRIORITY = platform::FramePhase::SCENE_ADVANCE;
// The driver's own Stage3D handlers run after those of a pending request (100).
constexpr int STAGE3D_PRIORITY = 10;

// Seconds on the runtime's millisecond clock.
double now() {
    // The floating-point divisor keeps the milliseconds: 1234 becomes 1.234.
    return platform::utils::getTimer() / 1000.0;
}

// Context data per Stage3D; an entry does not keep its Stage3D alive.
platform::utils::WeakMap<Stage3D, platform::lang::ObjectPtr>& contextDataMap() {
    // Created at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static platform::utils::WeakMap<Stage3D, platform::lang::ObjectPtr> map;
    return map;
}

// Leaves the conversion to Value, because a plain C++ cast of NaN or of a double outside the
// int32_t range is undefined behaviour. A view port 320.7 wide gives a stage 320 wide.
int32_t truncated(double value) {
    return Value(value).toInt32();
}

} // namespace

// The argument checks throw before the driver is listed or listening, so they need no clean-up.
// Later failures go through the catch block, because C++ does not run the destructor of an object
// whose constructor throws.
SceneDriver::SceneDriver(const ClassInfo* rootClass, std::shared_ptr<platform::display::Stage> stage,
                         std::shared_ptr<Rectangle> viewPort, std::shared_ptr<Stage3D> stage3D,
                         std::string_view renderMode, const Value& profile) {
    if (!stage) throw ArgumentError("Stage must not be null");
    if (!rootClass) throw ArgumentError("Root class must not be null");
    if (!viewPort) viewPort = std::make_shared<Rectangle>(0, 0, stage->stageWidth(), stage->stageHeight());
    if (!stage3D && !stage->stage3Ds().empty()) stage3D = stage->stage3Ds().front();
    if (!stage3D) throw ArgumentError("The native stage has no Stage3D");

    utils::SystemUtil::initialize();
    // Nothing between this line and the try block can throw, so an entry in the list is always
    // covered by the detach() in the catch.
    sAll.push_back(this);
    sCurrent = this;
    try {
        mRootClass = rootClass;
        mViewPort = std::move(viewPort);
        mStage3D = std::move(stage3D);
        // Reads the colour through the `stage` parameter, so this must come before the move into
        // mNativeStage below.
        mStage = std::make_shared<display::Stage>(truncated(mViewPort->width), truncated(mViewPort->height),
                                                  stage->color());
        mNativeOverlay = std::make_shared<platform::display::Sprite>();
        mNativeStage = std::move(stage);
        mNativeStage->addChild(mNativeOverlay);
        mTouchProcessor = std::make_shared<events::TouchProcessor>(mStage);
        mJuggler = std::make_shared<animation::Juggler>();
        mLastFrameTimestamp = now();
        mSupport = std::make_unique<RenderSupport>();

        auto data = platform::lang::Object::make();
        data->set(PROGRAM_DATA_NAME, Value(std::make_shared<ProgramRegistry>()));
        // contextData() dereferences its lookup without a check, so the entry has to exist before
        // anything asks for a program. It is stored before the context is looked at.
        contextDataMap().set(mStage3D, std::move(data));

        mNativeStage->setScaleMode("noScale");
        mNativeStage->setAlign("TL");
        addNativeListeners();

        const auto& existing = mStage3D->context3D();
        if (existing && !existing->disposed()) {
            // With a context already present there is no request that could try several profiles,
            // so the caller has to name the real one. "baseline" is stored as it stands, while
            // "auto" or an array is refused.
            if ((profile.isString() && profile.asString() == "auto") || profile.isArray())
                throw ArgumentError("When sharing the context3D, the actual profile has to be supplied");
            mProfile = profile.isString() ? profile.asString() : std::string();
            mShareContext = true;
            // After construction has returned, so the owner can listen first.
            std::weak_ptr<void> life = lifeToken();
            // The timer id is kept so that detach() can cancel an initialisation that has not run
            // yet.
            mInitializeTimer = platform::utils::setTimeout(
                [this, life] {
                    mInitializeTimer = 0;
                    if (!life.expired()) initialize();
                },
                1);
        } else {
            // A disposed context counts as none. Leaving the flag false also makes this driver the
            // owner, so dispose() will dispose the context it receives.
            mShareContext = false;
            requestContext3D(renderMode, profile);
        }
    } catch (...) {
        // A catch, not a scope guard: detaching removes listeners, which may allocate.
        detach();
        throw;
    }
}

// An exception leaving a destructor would end the program, so it is caught here. The handler calls
// detach() directly because mDisposed is already set by then and a second dispose() would return
// at once.
SceneDriver::~SceneDriver() {
    try {
        dispose();
    } catch (...) {
        // Destruction goes on; what dispose could not free, the owners free.
        detach();
    }
}

ClassInfo& SceneDriver::staticClassInfo() {
    static ClassInfo info("scene.core::SceneDriver", &events::EventDispatcher::staticClassInfo());
    return info;
}

// Entries with a single accessor are read-only by name. "contentScaleFactor" maps to this
// instance's scaleFactor(), not to the static function of that name, which answers for the current
// driver.
void SceneDriver::registerClass() {
    using D = SceneDriver;
    staticClassInfo()
        .property<D>("isStarted", &D::isStarted)
        .property<D>("backBufferWidth", &D::backBufferWidth)
        .property<D>("backBufferHeight", &D::backBufferHeight)
        .property<D>("simulateMultitouch", &D::simulateMultitouch, &D::setSimulateMultitouch)
        .property<D>("enableErrorChecking", &D::enableErrorChecking, &D::setEnableErrorChecking)
        .property<D>("antiAliasing", &D::antiAliasing, &D::setAntiAliasing)
        .property<D>("contentScaleFactor", &D::scaleFactor)
        .property<D>("showStats", &D::showStats, &D::setShowStats)
        .property<D>("shareContext", &D::shareContext, &D::setShareContext)
        .property<D>("profile", &D::profile)
        .property<D>("supportHighResolutions", &D::supportHighResolutions, &D::setSupportHighResolutions)
        .property<D>("contextValid", &D::contextValid);
}

SceneDriver* SceneDriver::current() {
    return sCurrent;
}

const std::vector<SceneDriver*>& SceneDriver::all() {
    return sAll;
}

// The raw pointer carries no ownership, and another driver becoming current changes the answer, so
// fetch it again when needed instead of storing it.
platform::display3d::Context3D* SceneDriver::context() {
    return sCurrent ? sCurrent->mContext.get() : nullptr;
}

animation::Juggler* SceneDriver::juggler() {
    return sCurrent ? sCurrent->mJuggler.get() : nullptr;
}

double SceneDriver::contentScaleFactor() {
    return sCurrent ? sCurrent->scaleFactor() : 1.0;
}

void SceneDriver::makeCurrent() {
    sCurrent = this;
}

// Resetting the timestamp keeps the stopped period out of the next frame. After a pause of 0.4 s
// the animation would otherwise jump ahead by that much.
void SceneDriver::start() {
    mStarted = mRendering = true;
    mLastFrameTimestamp = now();
}

// stop() halts time but still lets onEnterFrame draw; stop(true) makes onEnterFrame do neither.
void SceneDriver::stop(bool suspendRendering) {
    mStarted = false;
    mRendering = !suspendRendering;
}

// The bound handlers are stored in members because removeNativeListeners() has to pass the same
// objects again. A listener added here needs its counterpart there.
void SceneDriver::addNativeListeners() {
    mTouchHandler = Function::bind(this, &SceneDriver::onTouch);
    mEnterFrameHandler = Function::bind(this, &SceneDriver::onEnterFrame);
    mKeyHandler = Function::bind(this, &SceneDriver::onKey);
    mResizeHandler = Function::bind(this, &SceneDriver::onResize);
    mMouseLeaveHandler = Function::bind(this, &SceneDriver::onMouseLeave);
    mTouchEventTypes = touchEventTypes();
    for (std::string_view type : mTouchEventTypes)
        mNativeStage->addEventListener(type, mTouchHandler, false, NATIVE_PRIORITY, true);
    mNativeStage->addEventListener(platform::events::Event::ENTER_FRAME, mEnterFrameHandler, false,
                                   NATIVE_PRIORITY, true);
    mNativeStage->addEventListener("keyDown", mKeyHandler, false, NATIVE_PRIORITY, true);
    mNativeStage->addEventListener("keyUp", mKeyHandler, false, NATIVE_PRIORITY, true);
    mNativeStage->addEventListener(platform::events::Event::RESIZE, mResizeHandler, false, NATIVE_PRIORITY,
                                   true);
    mNativeStage->addEventListener(platform::events::Event::MOUSE_LEAVE, mMouseLeaveHandler, false,
                                   NATIVE_PRIORITY, true);

    mContextCreatedHandler = Function::bind(this, &SceneDriver::onContextCreated);
    mStage3DErrorHandler = Function::bind(this, &SceneDriver::onStage3DError);
    mStage3D->addEventListener(platform::events::Event::CONTEXT3D_CREATE, mContextCreatedHandler, false,
                               STAGE3D_PRIORITY, true);
    mStage3D->addEventListener(platform::events::ErrorEvent::ERROR, mStage3DErrorHandler, false,
                               STAGE3D_PRIORITY, true);
}

// Runs twice during dispose(), once directly and once through detach(), and may also run after a
// constructor that failed early. It therefore checks for null members and has to stay repeatable.
void SceneDriver::removeNativeListeners() {
    if (mNativeStage) {
        mNativeStage->removeEventListener(platform::events::Event::ENTER_FRAME, mEnterFrameHandler);
        mNativeStage->removeEventListener("keyDown", mKeyHandler);
        mNativeStage->removeEventListener("keyUp", mKeyHandler);
        mNativeStage->removeEventListener(platform::events::Event::RESIZE, mResizeHandler);
        mNativeStage->removeEventListener(platform::events::Event::MOUSE_LEAVE, mMouseLeaveHandler);
        // On a second pass the overlay has already left the stage, and the parent test then skips
        // the removal.
        if (mNativeOverlay && mNativeOverlay->parent() == mNativeStage.get())
            mNativeStage->removeChild(mNativeOverlay);
    }
    if (mStage3D) {
        mStage3D->removeEventListener(platform::events::Event::CONTEXT3D_CREATE, mContextCreatedHandler);
        mStage3D->removeEventListener(platform::events::ErrorEvent::ERROR, mStage3DErrorHandler);
    }
    if (mNativeStage) {
        // The types registered at construction: the input mode cannot change
        // while an instance is current, but one made current no longer might.
        for (std::string_view type : mTouchEventTypes)
            mNativeStage->removeEventListener(type, mTouchHandler);
    }
}

// Shared last step of dispose(), a failed constructor and a destructor whose dispose() threw. Each
// step has to cope with members that were never set and with being run again.
void SceneDriver::detach() {
    // A request still waiting would otherwise keep its handlers on the Stage3D
    // and answer a driver that is gone.
    if (mRequest) {
        mRequest->finish();
        mRequest.reset();
    }
    platform::utils::clearTimeout(mInitializeTimer);
    mInitializeTimer = 0;
    removeNativeListeners();
    if (sCurrent == this) sCurrent = nullptr;
    // Removes the entry and keeps the others in order of construction, as all() promises.
    std::erase(sAll, this);
}

void SceneDriver::dispose() {
    if (mDisposed) return;
    // Set before anything is torn down, so a dispose() called again from code running inside this
    // one returns at once.
    mDisposed = true;
    stop(true);
    removeNativeListeners();
    if (mStage) mStage->dispose();
    if (mSupport) mSupport->dispose();
    if (mTouchProcessor) mTouchProcessor->dispose();
    if (sCurrent == this) sCurrent = nullptr;
    // A shared context belongs to someone else and is left alone. mContext is not reset here, so
    // context3D() can still return the disposed context.
    if (mContext && !mShareContext) mContext->dispose(false);
    detach();
}

void SceneDriver::onEnterFrame() {
    // With a shared context the native frame event does nothing here; frames come from whoever
    // calls nextFrame() or advanceTime() and render().
    if (mShareContext) return;
    // NOTE: the frame's listeners may let go of this driver; keep it for the frame.
    auto keepAlive = shared_from_this();
    const bool started = mStarted;
    // Both flags are read before any listener runs, so a stop(true) made during advanceTime() does
    // not prevent this frame's call to renderIfChanged().
    if (!started && !mRendering) return;
    if (started) advanceTime(passedTimeSinceLastFrame());
    renderIfChanged();
}

double SceneDriver::passedTimeSinceLastFrame() {
    const double time = now();
    const double passedTime = time - mLastFrameTimestamp;
    // Takes the real time even when the result is capped, so the excess is dropped and not carried
    // over. A gap of 5 s yields 1.0 now, and the next frame counts from this moment.
    mLastFrameTimestamp = time;
    return passedTime > 1.0 ? 1.0 : passedTime;
}

// Does not look at mStarted, mRendering or mShareContext, so it also works on a stopped driver and
// on one that shares its context.
void SceneDriver::nextFrame() {
    advanceTime(passedTimeSinceLastFrame());
    render();
}

void SceneDriver::advanceTime(double passedTime) {
    // The callers in this class have already moved the timestamp on, so time that passes without a
    // valid context is skipped and not made up later.
    if (!contextValid()) return;
    makeCurrent();
    // Held for the call: a listener may replace the processor or dispose the driver.
    const auto processor = mTouchProcessor;
    processor->advanceTime(passedTime);
    mStage->advanceTime(passedTime);
    mJuggler->advanceTime(passedTime);
}

// The order matters: the driver is made current and the graphics are set up before the root object
// is constructed, so the root's own code can already use both. The timestamp comes last, which
// keeps the set-up time out of the first frame.
void SceneDriver::initialize() {
    makeCurrent();
    initializeGraphicsAPI();
    initializeRoot();
    mTouchProcessor->setSimulateMultitouch(mSimulateMultitouch);
    mLastFrameTimestamp = now();
}

void SceneDriver::initializeRoot() {
    // A repeated initialisation keeps the existing root and sends no second ROOT_CREATED.
    if (mRoot) return;
    // A class without a factory gives null, and the cast of null is null again, so it ends in the
    // same error as a class that does not make a display object.
    platform::lang::NativePtr made = mRootClass->factory() ? mRootClass->factory()() : nullptr;
    auto root = std::dynamic_pointer_cast<display::DisplayObject>(made);
    if (!root) throw platform::lang::Error("Invalid root class: [class " + mRootClass->name() + "]");
    // Stored before the event goes out, so listeners of ROOT_CREATED can already read root().
    // Index 0 puts the root beneath anything added to the stage earlier.
    mRoot = root;
    mStage->addChildAt(root, 0);
    dispatchEventWith(events::Event::ROOT_CREATED, false, Value(root));
}

// Goes by the parent, so a display that other code took off its parent also counts as hidden.
bool SceneDriver::showStats() const {
    return mStatsDisplay && mStatsDisplay->parent();
}

// The removal needs no null check: reaching it means showStats() was true, which requires a
// display. One that was hidden earlier comes back with its old position and scale, and only the
// first showing uses the top-left default.
void SceneDriver::setShowStats(bool value) {
    if (value == showStats()) return;
    if (!value)
        mStatsDisplay->removeFromParent();
    else if (mStatsDisplay)
        mStage->addChild(mStatsDisplay);
    else
        showStatsAt("left", "top", 1);
}

void SceneDriver::showStatsAt(std::string_view hAlign, std::string_view vAlign, double scale) {
    if (!mContext) {
        // Shown once the root exists, above it.
        mPendingStats = PendingStats{std::string(hAlign), std::string(vAlign), scale};
        // Bound once and reused, so onRootCreatedShowStats() can remove exactly this handler. When
        // several requests come before the context exists, the last one's placement and scale win.
        if (!mStatsOnRootCreated)
            mStatsOnRootCreated = Function::bind(this, &SceneDriver::onRootCreatedShowStats);
        addEventListener(events::Event::ROOT_CREATED, mStatsOnRootCreated);
        return;
    }
    if (!mStatsDisplay) {
        mStatsDisplay = StatsDisplay::create();
        mStatsDisplay->setTouchable(false);
        mStage->addChild(mStatsDisplay);
    }
    // The scale has to be set before width() and height() are read below, because the measured
    // size includes it.
    mStatsDisplay->setScaleY(scale);
    mStatsDisplay->setScaleX(scale);
    const double freeWidth = mStage->stageWidth() - mStatsDisplay->width();
    const double freeHeight = mStage->stageHeight() - mStatsDisplay->height();
    // Any value other than "left" or "right" centres the display. On a stage 800 wide, a display
    // 51 wide goes to 749 for "right" and to trunc(374.5) = 374 for "center". The vertical
    // placement works the same way.
    mStatsDisplay->setX(hAlign == "left" ? 0.0 : hAlign == "right" ? freeWidth : std::trunc(freeWidth / 2));
    mStatsDisplay->setY(vAlign == "top" ? 0.0 : vAlign == "bottom" ? freeHeight : std::trunc(freeHeight / 2));
}

const platform::lang::ObjectPtr& SceneDriver::contextData() const {
    // Construction made the entry, and this driver keeps its Stage3D alive.
    return *contextDataMap().find(mStage3D);
}

// The context data can be reached from outside through contextData(), so the entry may be absent
// or hold something else. The result is then null, and callers have to check for it.
ProgramRegistry* SceneDriver::programs() const {
    const Value entry = contextData()->get(PROGRAM_DATA_NAME);
    return entry.isNative() ? dynamic_cast<ProgramRegistry*>(entry.asNative().get()) : nullptr;
}

SceneDriver::Program3DPtr SceneDriver::registerProgram(std::string_view name,
                                                       const platform::utils::ByteArray& vertexShader,
                                                       const platform::utils::ByteArray& fragmentShader) {
    // The older program goes before the new one is made. If creation or upload then throws, the
    // name stays unregistered, since the map is only written after the upload.
    deleteProgram(name);
    if (!mContext) throw platform::lang::nullObjectError();
    Program3DPtr program = mContext->createProgram();
    program->upload(vertexShader, fragmentShader);
    if (ProgramRegistry* map = programs()) map->set(name, program);
    return program;
}

SceneDriver::Program3DPtr SceneDriver::registerProgramFromSource(std::string_view name,
                                                                 std::string_view vertexShader,
                                                                 std::string_view fragmentShader) {
    deleteProgram(name);
    // assembleAgal() receives only the sources, not this driver's mContext, and works with the
    // current context. Make this driver current first, or the program may belong to another
    // driver's context.
    Program3DPtr program = RenderSupport::assembleAgal(vertexShader, fragmentShader);
    if (ProgramRegistry* map = programs()) map->set(name, program);
    return program;
}

void SceneDriver::deleteProgram(std::string_view name) {
    if (ProgramRegistry* map = programs()) map->deleteProgram(name);
}

const SceneDriver::Program3DPtr& SceneDriver::getProgram(std::string_view name) const {
    // The function returns a reference, so the answer for a missing registry must be an object
    // that outlives the call.
    static const Program3DPtr none;
    const ProgramRegistry* map = programs();
    return map ? map->getProgram(name) : none;
}

bool SceneDriver::hasProgram(std::string_view name) const {
    const ProgramRegistry* map = programs();
    return map && map->hasProgram(name);
}

void SceneDriver::onRootCreatedShowStats() {
    // Removing the handler first makes this a one-time reaction to the root's creation.
    removeEventListener(events::Event::ROOT_CREATED, mStatsOnRootCreated);
    if (!mPendingStats) return;
    // The request is moved out and cleared before showStatsAt() runs, because that call may store
    // a new request when there is no context, and a later reset would wipe it.
    const PendingStats pending = std::move(*mPendingStats);
    mPendingStats.reset();
    showStatsAt(pending.hAlign, pending.vAlign, pending.scale);
}

} // namespace scene::core
