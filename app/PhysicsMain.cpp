/*
 * Carries the application from the splash to the running scene. Adding the object to the stage
 * leads to init, which builds the overlay and splash, starts the scene driver and hooks up the
 * listeners. Once the GPU context exists the resource manager comes in: its progress events move
 * the bar, and its load-complete event stops the per-frame layout here and leads SceneRoot to call
 * removeStartImg. Both stages and the logical height are shared through AppStr. The object must be
 * owned by a shared_ptr, because it hands out shared and weak pointers to itself.
 */
#include "app/PhysicsMain.h"

#include "app/PhysicsFacade.h"
#include "app/SceneRoot.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/textures/AssetClass.h"
#include "shell/AppStr.h"
#include "shell/OS.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/IMediator.h"
#include "shell/signals/NativeSignal.h"
#include "tween/FullTween.h"

#include <cmath>

namespace app {

using platform::lang::Function;
using platform::lang::Value;
using scene::core::SceneDriver;
using shell::AppStr;
using shell::OS;

namespace {

std::shared_ptr<platform::display::Bitmap> newPicture(const scene::textures::AssetClass& assetClass) {
    return assetClass.newInstance().asNative<platform::display::Bitmap>();
}

// An empty optional, meaning an unknown system, equals none of these names and so counts as not
// desktop.
bool isDesktop(const std::optional<std::string>& os) {
    return os == OS::WINDOWS || os == OS::MAC || os == OS::WINDOWS8 || os == OS::LINUX;
}

} // namespace

PhysicsMain::PhysicsMain(std::shared_ptr<platform::display::Stage> stage)
    : Start_Bg_H(shell::assets::EmbeddedAsset::get("Default-Landscape_png")),
      Loading(shell::assets::EmbeddedAsset::get("loading_png")),
      Loadingbg(shell::assets::EmbeddedAsset::get("loadingbg_png")), mStage(std::move(stage)) {
    mAddedToStage =
        std::make_shared<shell::signals::NativeSignal>(this, platform::events::Event::ADDED_TO_STAGE);
    // addOnce lets start-up run a single time, even if the object is taken off the stage and added
    // again.
    mAddedToStage->addOnce(Function::bind(this, &PhysicsMain::addedToStage));
    platform::trace(platform::filesystem::File::applicationStorageDirectory()->nativePath());
    // This can fire before init has built the splash; the check of bm in enterFrameHandler covers
    // that case.
    mStage->addEventListener(platform::events::Event::ACTIVATE,
                             Function::bind(this, &PhysicsMain::enterFrameHandler));
}

PhysicsMain::~PhysicsMain() {
    // The id stays 0 until a back key press sets a timer. At program end the runtime may be gone
    // already, and then there is no timer left to clear.
    if (mBackKeyTimer && platform::Runtime::hasCurrent())
        platform::Runtime::current().clearTimer(mBackKeyTimer);
}

platform::lang::ClassInfo& PhysicsMain::staticClassInfo() {
    static platform::lang::ClassInfo info("PhysicsMain", &Sprite::staticClassInfo());
    return info;
}

void PhysicsMain::addedToStage() {
    // SceneRoot later locks this pointer to give the native stage the colour of the bench's edge.
    AppStr::hostStage = mStage;
    init();
    if (OS::osType() == OS::ANDROID)
        mStage->addEventListener(platform::events::KeyboardEvent::KEY_DOWN,
                                 Function::bind(this, &PhysicsMain::keyDownHandle));
}

// The order matters: the overlay and splash need only the native stage, the static driver settings
// are made before the driver is constructed, and the listeners that use _scene are added after it
// exists, so stageResizeHandler can rely on it.
void PhysicsMain::init() {
    init_shareSkin();
    startImg();
    const auto os = OS::osType();
    // An unknown system takes this branch too, since an empty optional differs from IOS.
    if (os != OS::IOS) SceneDriver::setHandleLostContext(true);
    if (isDesktop(os))
        if (const auto& window = mStage->nativeWindow())
            window->setBounds(platform::display::Screen::mainScreen()->visibleBounds());
    SceneDriver::setMultitouchEnabled(true);
    // Windows 8 alone gets software rendering with the constrained profile; other systems get
    // "auto" and "baseline".
    const bool software = os == OS::WINDOWS8;
    _scene = std::make_shared<SceneDriver>(&SceneRoot::rootClass(), mStage, nullptr, nullptr,
                                           software ? "software" : "auto",
                                           Value(software ? "baselineConstrained" : "baseline"));
    _scene->setAntiAliasing(1);
    _scene->start();
    AppStr::sceneStage = _scene->stage();
    // SceneRoot reaches removeStartImg through this pointer once START_UP has run; without it the
    // splash would stay up.
    if (auto facade = PhysicsFacade::getInstance())
        facade->main = std::static_pointer_cast<PhysicsMain>(shared_from_this());
    // Ahead of the scene driver's own listener, which passes the resize on to
    // the scene stage: the screens that follow it there read the new `H`.
    mStage->addEventListener(platform::events::Event::RESIZE,
                             Function::bind(this, &PhysicsMain::stageResizeHandler), false, RESIZE_PRIORITY);
    mStage->addEventListener(platform::events::Event::ACTIVATE,
                             Function::bind(this, &PhysicsMain::stageActivate));
    _scene->addEventListener(scene::events::Event::CONTEXT3D_CREATE,
                             Function::bind(this, &PhysicsMain::onContextCreated));
    addEventListener(platform::events::Event::ENTER_FRAME,
                     Function::bind(this, &PhysicsMain::enterFrameHandler));
}

void PhysicsMain::onContextCreated() {
    // The first call makes the manager, which starts the start-up load.
    auto& manager = shell::manager::RManager::getInstance();
    manager.addEventListener(shell::events::PreLoadEvent::PROGRESS,
                             Function::bind(this, &PhysicsMain::assetsLoadProgress));
    // SceneRoot listens for the same event but registers later, so the layout has stopped by the
    // time the root starts the controller and asks for the fade.
    manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE,
                             Function::bind(this, &PhysicsMain::assetsLoadComplete));
}

// Builds the overlay but leaves it off the display list; showLoading attaches it on demand.
void PhysicsMain::init_shareSkin() {
    sp = std::make_shared<platform::display::Sprite>();
    sp->graphics()->beginFill(0x333333, 1.0);
    sp->graphics()->drawRect(0, 0, mStage->stageWidth(), mStage->stageHeight());
    auto text = std::make_shared<platform::text::TextField>();
    text->setText("ZV物理实验室努力为您登录中...");
    text->setWidth(288);
    text->setTextFormat(platform::text::TextFormat({}, 20, 0xFFFFFF));
    text->setX(100);
    text->setY(50);
    sp->addChild(text);
}

// Children are added from back to front, so the bar fill draws over its background and the text
// over both.
void PhysicsMain::startImg() {
    bm = newPicture(*Start_Bg_H);
    addChild(bm);
    loadingbg = newPicture(*Loadingbg);
    addChild(loadingbg);
    loading = newPicture(*Loading);
    addChild(loading);
    loadingTextField = std::make_shared<platform::text::TextField>();
    // Applied while the field is empty, the format governs nothing: the text shows
    // in the runtime's default format.
    loadingTextField->setTextFormat(
        platform::text::TextFormat({}, 100, 0x000000, {}, {}, {}, {}, {}, "center"));
    loadingTextField->setText("loading:99%");
    addChild(loadingTextField);
    // The bar and text have no position yet. The first enterFrameHandler call places them and then
    // makes them visible.
    setLoadingBgVisible(false);
}

void PhysicsMain::setLoadingBgVisible(bool visible) {
    if (loadingbg) loadingbg->setVisible(visible);
    if (loading) loading->setVisible(visible);
    if (loadingTextField) loadingTextField->setVisible(visible);
}

void PhysicsMain::enterFrameHandler() {
    // The call may come before startImg or after the fade. The four splash objects are made
    // together and dropped together, so bm answers for all of them.
    if (!bm) return;
    const double w = mStage->stageWidth(), h = mStage->stageHeight();
    bm->setWidth(w);
    // Copying the horizontal scale keeps the picture's proportions. A 1024 by 768 picture on a
    // 1920 by 1080 stage gets scale 1.875 and height 1440, so y becomes -180 and equal bands are
    // cut off at top and bottom.
    bm->setScaleY(bm->scaleX());
    bm->setY((h - bm->height()) * 0.5);
    const double s = bm->scaleX();
    loading->setScaleX(s);
    loading->setScaleY(s);
    loadingbg->setScaleX(s);
    loadingbg->setScaleY(s);
    // Done after the scaling above, because width and height include the scale. The bar is centred
    // across the stage and sits 20 units below the picture's middle.
    loadingbg->setX(w / 2 - loadingbg->width() / 2);
    loadingbg->setY(bm->y() + bm->height() / 2 - loadingbg->height() / 2 + 20);
    loading->setX(loadingbg->x() + 1);
    loading->setY(loadingbg->y());
    loadingTextField->setX(loadingbg->x() + loadingbg->width() / 2 - loadingTextField->textWidth() / 2);
    loadingTextField->setY(loadingbg->y() + loadingbg->height() + 5);
    setLoadingBgVisible(true);
}

void PhysicsMain::assetsLoadProgress(const platform::events::EventPtr& event) {
    const auto* load = dynamic_cast<const shell::events::PreLoadEvent*>(event.get());
    // The splash may already be gone when a late report arrives.
    if (!load || !loading || !loadingbg || !loadingTextField) return;
    // The progress is used as a fraction: 0.375 makes the fill 0.375 times as wide as its
    // background and the text "loading:37", the remainder being cut off.
    loading->setWidth(load->progress * loadingbg->width());
    loadingTextField->setText("loading:" +
                              std::to_string(static_cast<int>(std::trunc(load->progress * 100))));
}

// Only the per-frame layout ends here. The splash stays until removeStartImg, and the "activate"
// listener can still lay it out meanwhile.
void PhysicsMain::assetsLoadComplete(const platform::events::EventPtr&) {
    removeEventListener(platform::events::Event::ENTER_FRAME,
                        Function::bind(this, &PhysicsMain::enterFrameHandler));
}

void PhysicsMain::removeStartImg() {
    auto targets =
        platform::lang::Array::make({Value(bm), Value(loading), Value(loadingbg), Value(loadingTextField)});
    // The callback holds a weak pointer, so a running tween does not keep this object alive; if
    // the object has gone, the callback does nothing.
    std::weak_ptr<platform::lang::NativeObject> weak = weak_from_this();
    auto done = Function::fromLambda([weak] {
        auto self = std::static_pointer_cast<PhysicsMain>(weak.lock());
        if (!self) return;
        // The parent holds a reference of its own, so resetting the member alone would leave the
        // object on the display list. The null member afterwards tells enterFrameHandler and
        // assetsLoadProgress that the splash is over.
        auto take = [](auto& object) {
            if (object && object->parent()) object->parent()->removeChild(object);
            object.reset();
        };
        take(self->bm);
        take(self->loading);
        take(self->loadingbg);
        take(self->loadingTextField);
        platform::trace(SPLASH_GONE_TRACE);
    });
    auto vars = platform::lang::Object::make({{"alpha", Value(0)}});
    // Each fade lasts 0.5 s and starts 0.1 s after the one before, so the fourth ends about 0.8 s
    // after the first begins.
    tween::FullTween::staggerTo(Value(targets), 0.5, Value(vars), 0.1, Value(done));
}

void PhysicsMain::stageResizeHandler() {
    const int w = mStage->stageWidth(), h = mStage->stageHeight();
    // A window without area (minimised, say) has no aspect ratio to follow.
    if (w <= 0 || h <= 0) return;
    // The product is formed in double, as integer division would lose the ratio. With W at 2048, a
    // 1366 by 768 window gives 1151.4, stored as 1151.
    AppStr::H = static_cast<int>(static_cast<double>(h) * AppStr::W / w);
    _scene->stage()->setStageWidth(AppStr::W);
    _scene->stage()->setStageHeight(AppStr::H);
    // The view port is in native units while the stage size above is in logical ones; the pair
    // makes the scene fill the window.
    _scene->setViewPort(platform::geom::Rectangle(0, 0, w, h));
}

// The first back press arms the exit for two seconds and a second one within that time quits.
// Presses at 0 and 1.5 s exit; presses at 0 and 2.5 s only arm it twice.
void PhysicsMain::keyDownHandle(const platform::events::EventPtr& event) {
    const auto* key = dynamic_cast<const platform::events::KeyboardEvent*>(event.get());
    if (!key || key->keyCode() != BACK_KEY) return;
    // Cancels the key's default action on the first press too, so that leaving is decided here.
    event->preventDefault();
    if (indown) {
        platform::desktop::NativeApplication::nativeApplication()->exit(0);
        return;
    }
    indown = true;
    std::weak_ptr<platform::lang::NativeObject> weak = weak_from_this();
    mBackKeyTimer = platform::Runtime::current().setTimeout(
        [weak] {
            if (auto self = std::static_pointer_cast<PhysicsMain>(weak.lock())) self->indown = false;
        },
        2000);
    // Without the sharing mediator or its extension there is nobody to show the
    // toast: the press is counted all the same.
    auto facade = PhysicsFacade::getInstance();
    auto mediator = facade ? facade->retrieveMediator("ShareMediator") : nullptr;
    // A missing mediator and one that is not a NativeObject both give null here, and the method
    // ends without a toast.
    auto* object = dynamic_cast<platform::lang::NativeObject*>(mediator.get());
    if (!object) return;
    Value extension = object->getProperty("socialShare");
    if (auto share = extension.asNative<platform::lang::NativeObject>()) {
        const Value text(BACK_TOAST);
        share->callMethod("toast", std::span<const Value>(&text, 1));
    }
}

void PhysicsMain::showLoading(bool boo_, int) {
    // Detaching first means a repeated true brings the overlay back to the front, above children
    // added since, and a false with no overlay showing does nothing. The overlay is made in init,
    // so calls must come after it; the second argument is ignored.
    if (sp->parent() == this) removeChild(sp);
    if (boo_) addChild(sp);
}

const std::shared_ptr<platform::events::EventDispatcher>&
PhysicsMain::LoaderInfo::uncaughtErrorEvents() const {
    // Needs a current runtime, since the dispatcher is the runtime's and is not kept here.
    return platform::Runtime::current().uncaughtErrorEvents();
}

// The driver is made in init, so this may be called only once the object has reached the stage.
void PhysicsMain::controlStop(bool isStop) {
    if (isStop)
        _scene->stop(true);
    else
        _scene->start();
}

} // namespace app
