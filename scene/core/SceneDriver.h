#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"
#include "scene/animation/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/Forward.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::display {
class Sprite;
class Stage;
} // namespace platform::display
namespace platform::display3d {
class Context3D;
class Program3D;
class Stage3D;
} // namespace platform::display3d
namespace platform::events {
class Event;
}
namespace platform::text {
class TextField;
}
namespace platform::utils {
class ByteArray;
}

namespace scene::core {

class ContextRequest;
class ProgramRegistry;
class RenderSupport;
class StatsDisplay;

// The driver of one scene graph. It binds the native stage and one Stage3D,
// asks the Stage3D for a GPU context (trying GPU profiles in turn), owns the
// scene's Stage with the application's root object, the juggler, the render
// support and the touch processor, and turns each native "enterFrame" into one
// frame: elapsed time, queued input, the enter-frame broadcast, animation, then
// rendering. It keeps the view port (the native-stage rectangle the stage is
// drawn into) applied, turns native input into touches, keys and resizes, and
// keeps the shader programs of its Stage3D in a registry by name.
//
// Every entry point makes its instance current first; textures, batches and
// the display tree reach the running instance through CurrentDriver. Drivers are
// owned by std::shared_ptr (they dispatch events); destroying one detaches it
// like dispose().
class SceneDriver : public events::EventDispatcher {
  public:
    using Program3DPtr = std::shared_ptr<platform::display3d::Program3D>;

    static constexpr std::string_view VERSION = "1.5.1";
    // Key of the program map in a Stage3D's context data.
    static constexpr std::string_view PROGRAM_DATA_NAME = "SceneDriver.programs";

    // `rootClass` makes the root object (a display object) once the context
    // exists. A null `viewPort` covers the native stage; a given one is shared
    // with the caller, who may change it in place. A null `stage3D` is the native
    // stage's first. `profile` is a profile name, "auto", or an array of names
    // tried in turn (emptied from the front as attempts are made).
    //
    // ArgumentError "Stage must not be null", "Root class must not be null",
    // "Profile must be of type 'String' or 'Array'", or, when the Stage3D's
    // context is shared, "When sharing the context3D, the actual profile has to
    // be supplied". NOTE: a constructor that fails leaves nothing behind: the
    // instance is not current, not listed and not listening.
    SceneDriver(const platform::lang::ClassInfo* rootClass, std::shared_ptr<platform::display::Stage> stage,
                std::shared_ptr<platform::geom::Rectangle> viewPort = nullptr,
                std::shared_ptr<platform::display3d::Stage3D> stage3D = nullptr,
                std::string_view renderMode = "auto",
                const platform::lang::Value& profile = platform::lang::Value("baselineConstrained"));
    ~SceneDriver() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Detaches from the native stage and the Stage3D and disposes what this
    // instance made (the display tree included); a context it owns is disposed.
    // The juggler and the Stage3D's context data stay. Safe to call twice.
    void dispose();
    // One frame: time since the last frame (at most 1 s), advanceTime, render.
    // The runtime's frames go the same way but draw only when something the
    // picture is made of changed (see framesDrawn()).
    void nextFrame();
    // Input, the enter-frame broadcast and the juggler; nothing without a valid
    // context. NOTE: listeners run inside.
    void advanceTime(double passedTime);
    // Draws the tree into the back buffer and presents it; nothing without a
    // valid context.
    void render();
    void makeCurrent();
    void start();
    void stop(bool suspendRendering = false);

    // Shader programs of this instance's Stage3D, by name. Registering a name in
    // use disposes the older program first. TypeError (null object) without a
    // context; MissingContextError from the source variant without a current one.
    Program3DPtr registerProgram(std::string_view name, const platform::utils::ByteArray& vertexShader,
                                 const platform::utils::ByteArray& fragmentShader);
    Program3DPtr registerProgramFromSource(std::string_view name, std::string_view vertexShader,
                                           std::string_view fragmentShader);
    void deleteProgram(std::string_view name);
    // Null when none is registered.
    const Program3DPtr& getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const;

    bool isStarted() const { return mStarted; }
    animation::Juggler& mainJuggler() const { return *mJuggler; }
    // Null until the first initialisation.
    const std::shared_ptr<platform::display3d::Context3D>& context3D() const { return mContext; }
    // The Stage3D's store of things that belong to its GPU context; never null.
    const platform::lang::ObjectPtr& contextData() const;
    // The clipped view port's size, truncated.
    int32_t backBufferWidth() const;
    int32_t backBufferHeight() const;
    bool simulateMultitouch() const { return mSimulateMultitouch; }
    void setSimulateMultitouch(bool value);
    bool enableErrorChecking() const { return mEnableErrorChecking; }
    void setEnableErrorChecking(bool value);
    int32_t antiAliasing() const { return mAntiAliasing; }
    void setAntiAliasing(int32_t value);
    // The live rectangle; changes show at the next rendered frame.
    platform::geom::Rectangle& viewPort() const { return *mViewPort; }
    // Stores a copy.
    void setViewPort(const platform::geom::Rectangle& value);
    // Back-buffer pixels per stage unit of this instance.
    double scaleFactor() const;
    const std::shared_ptr<platform::display::Sprite>& nativeOverlay() const { return mNativeOverlay; }
    bool showStats() const;
    void setShowStats(bool value);
    void showStatsAt(std::string_view hAlign = "left", std::string_view vAlign = "top", double scale = 1);
    const std::shared_ptr<display::Stage>& stage() const { return mStage; }
    platform::display3d::Stage3D& stage3D() const { return *mStage3D; }
    const std::shared_ptr<platform::display::Stage>& nativeStage() const { return mNativeStage; }
    // Null until the context exists.
    const display::DisplayObjectPtr& root() const { return mRoot; }
    bool shareContext() const { return mShareContext; }
    void setShareContext(bool value) { mShareContext = value; }
    // Empty until known.
    const std::string& profile() const { return mProfile; }
    bool supportHighResolutions() const { return mSupportHighResolutions; }
    void setSupportHighResolutions(bool value);
    const std::shared_ptr<events::TouchProcessor>& touchProcessor() const { return mTouchProcessor; }
    // Disposes the processor in use first. ArgumentError for null.
    void setTouchProcessor(std::shared_ptr<events::TouchProcessor> value);
    // A context exists and is not lost.
    bool contextValid() const;
    const std::shared_ptr<StatsDisplay>& statsDisplay() const { return mStatsDisplay; }
    // Shows `message` above everything on the native overlay, for good; also on
    // standard error unless the caller has reported it there already.
    void showFatalError(const std::string& message, bool toStandardError = true);
    // The fatal-error texts shown so far, oldest first.
    const std::vector<std::shared_ptr<platform::text::TextField>>& fatalErrors() const {
        return mFatalErrors;
    }
    // Frames that drew the display tree, and frames of the runtime's loop that
    // kept the picture drawn before because nothing in it had changed.
    uint64_t framesDrawn() const { return mFramesDrawn; }
    uint64_t framesKept() const { return mFramesKept; }
    // Of the frames drawn: those that drew the whole back buffer, and those
    // that drew again only over what had changed, keeping the rest of the
    // picture before (the runtime's frames, when the changes said where they
    // show). render() and nextFrame() always draw whole.
    uint64_t framesDrawnWhole() const { return mFramesDrawnWhole; }
    uint64_t framesDrawnInPart() const { return mFramesDrawnInPart; }
    // The back-buffer pixels the last drawn frame drew (all of them when
    // whole), and the bounds of that area (pixels, top-left origin).
    uint64_t pixelsDrawnLastFrame() const { return mPixelsDrawnLastFrame; }
    const platform::geom::Rectangle& lastDrawnArea() const { return mLastDrawnArea; }
    // A higher layer's validation queue, kept for it (see CurrentDriver).
    const platform::lang::NativePtr& validationQueue() const { return mValidationQueue; }
    void setValidationQueue(platform::lang::NativePtr queue) { mValidationQueue = std::move(queue); }

    // The instance whose work is running, or null.
    static SceneDriver* current();
    // Every live instance in order of construction.
    static const std::vector<SceneDriver*>& all();
    // The current instance's context, juggler and content scale factor: null,
    // null and 1 without a current instance.
    static platform::display3d::Context3D* context();
    static animation::Juggler* juggler();
    static double contentScaleFactor();
    // Whether a lost context is set up again (otherwise the application stops
    // with a fatal text). IllegalOperationError "'handleLostContext' must be set
    // before SceneDriver instance is created" while an instance is current.
    static bool handleLostContext();
    static void setHandleLostContext(bool value);
    // Whether the native stage delivers touch points. IllegalOperationError
    // "'multitouchEnabled' must be set before SceneDriver instance is created"
    // while an instance is current.
    static bool multitouchEnabled();
    static void setMultitouchEnabled(bool value);

  private:
    friend class ContextRequest;

    void detach();
    void requestContext3D(std::string_view renderMode, const platform::lang::Value& profile);
    void initialize();
    void initializeGraphicsAPI();
    void initializeRoot();
    void updateViewPort(bool forceUpdate = false);
    void configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                             bool wantsBestResolution = false);
    void updateNativeOverlay();
    // Sizes the fatal texts to read on the screen at the overlay's scale.
    void layoutFatalErrors();
    void onStage3DError(const std::shared_ptr<platform::events::Event>& event);
    void onContextCreated(const std::shared_ptr<platform::events::Event>& event);
    void onEnterFrame();
    double passedTimeSinceLastFrame();
    // Nothing the picture is made of changed since it was drawn, and the back
    // buffer still holds it.
    bool pictureStands() const;
    // The back buffer still holds this driver's last picture, in the same place.
    bool pictureKept() const;
    // Draws in part where the changes could say their areas and those are
    // small, else whole.
    void renderIfChanged();
    // Fills mDamagePixels with the back-buffer areas to draw again; false: draw whole.
    bool damagedAreas();
    // Draws the tree over `areas` (back-buffer pixels) of the kept picture, or
    // whole for null, then presents.
    void draw(const std::vector<platform::geom::Rectangle>* areas);
    // The areas' part of draw(); false when the frame must be drawn whole after all.
    bool drawAreas(const std::vector<platform::geom::Rectangle>& areas, uint32_t color);
    void onKey(const std::shared_ptr<platform::events::Event>& event);
    void onResize(const std::shared_ptr<platform::events::Event>& event);
    void onMouseLeave();
    void onTouch(const std::shared_ptr<platform::events::Event>& event);
    static std::vector<std::string_view> touchEventTypes();
    ProgramRegistry* programs() const;
    void addNativeListeners();
    void removeNativeListeners();
    void onRootCreatedShowStats();
    void dispatchPendingResizes();

    std::shared_ptr<platform::display3d::Stage3D> mStage3D;
    std::shared_ptr<display::Stage> mStage;
    const platform::lang::ClassInfo* mRootClass;
    display::DisplayObjectPtr mRoot;
    std::shared_ptr<animation::Juggler> mJuggler;
    std::unique_ptr<RenderSupport> mSupport;
    std::shared_ptr<events::TouchProcessor> mTouchProcessor;
    int32_t mAntiAliasing = 0;
    bool mSimulateMultitouch = false;
    bool mEnableErrorChecking = false;
    double mLastFrameTimestamp = 0;
    bool mLeftMouseDown = false;
    std::shared_ptr<StatsDisplay> mStatsDisplay;
    bool mShareContext = false;
    std::string mProfile;
    std::shared_ptr<platform::display3d::Context3D> mContext;
    bool mStarted = false;
    bool mRendering = false;
    bool mSupportHighResolutions = false;
    std::shared_ptr<platform::geom::Rectangle> mViewPort;
    platform::geom::Rectangle mPreviousViewPort;
    // Empty until the first view-port update.
    platform::geom::Rectangle mClippedViewPort;
    std::shared_ptr<platform::display::Stage> mNativeStage;
    std::shared_ptr<platform::display::Sprite> mNativeOverlay;
    double mNativeStageContentScaleFactor = 1.0;

    // The native event types the touch handler was registered for.
    std::vector<std::string_view> mTouchEventTypes;
    platform::lang::FunctionPtr mTouchHandler;
    platform::lang::FunctionPtr mEnterFrameHandler;
    platform::lang::FunctionPtr mKeyHandler;
    platform::lang::FunctionPtr mResizeHandler;
    platform::lang::FunctionPtr mMouseLeaveHandler;
    platform::lang::FunctionPtr mContextCreatedHandler;
    platform::lang::FunctionPtr mStage3DErrorHandler;
    struct PendingStats {
        std::string hAlign;
        std::string vAlign;
        double scale;
    };
    // Statistics asked for before the context existed.
    std::optional<PendingStats> mPendingStats;
    platform::lang::FunctionPtr mStatsOnRootCreated;
    // Sizes of resizes that came while the context was not valid, oldest first;
    // sent at the next initialisation of the context.
    std::vector<std::pair<int32_t, int32_t>> mPendingResizes;
    platform::lang::FunctionPtr mResizeDispatcher;
    // The request still waiting for its answer; dispose ends it.
    std::shared_ptr<ContextRequest> mRequest;
    // The deferred initialisation of a shared context.
    uint32_t mInitializeTimer = 0;
    std::vector<std::shared_ptr<platform::text::TextField>> mFatalErrors;
    // The font size the fatal texts were last laid out in; 0: not yet.
    double mFatalTextSize = 0;
    platform::lang::NativePtr mValidationQueue;
    bool mDisposed = false;
    // The change count the last drawn picture was made at, and its context.
    uint64_t mDrawnRevision = 0;
    const platform::display3d::Context3D* mDrawnContext = nullptr;
    // presentCount() of the context after this driver's last present.
    uint64_t mDrawnPresentCount = 0;
    uint64_t mFramesDrawn = 0;
    uint64_t mFramesKept = 0;
    uint64_t mFramesDrawnWhole = 0;
    uint64_t mFramesDrawnInPart = 0;
    uint64_t mPixelsDrawnLastFrame = 0;
    platform::geom::Rectangle mLastDrawnArea;
    // The areas of the frame being drawn in part; kept for their storage.
    std::vector<platform::geom::Rectangle> mDamagePixels;
    // Back-buffer pixels per stage unit and the stage point at pixel (0, 0),
    // as damagedAreas found them.
    double mPixelsPerUnitX = 1, mPixelsPerUnitY = 1, mPixelOriginX = 0, mPixelOriginY = 0;
};

} // namespace scene::core
