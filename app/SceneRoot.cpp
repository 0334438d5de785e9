#include "app/SceneRoot.h"

#include "app/PhysicsFacade.h"
#include "app/PhysicsMain.h"
#include "circuit/Elect_Update.h"
#include "platform/Runtime.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace app {

using platform::lang::Value;
using shell::AppStr;

namespace {

std::string textOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::lang::Error& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return std::string("Error: ") + e.what();
    } catch (...) {
        return "Error: unknown exception";
    }
}

// The mean colour of the picture's right column and bottom row: what the bench
// looks like where the last tiles end.
uint32_t edgeColour(const platform::display::BitmapData& picture) {
    double r = 0, g = 0, b = 0;
    int count = 0;
    auto add = [&](int x, int y) {
        const uint32_t c = picture.getPixel(x, y);
        r += c >> 16 & 0xFF, g += c >> 8 & 0xFF, b += c & 0xFF;
        ++count;
    };
    for (int y = 0; y < picture.height(); ++y)
        add(picture.width() - 1, y);
    for (int x = 0; x < picture.width(); ++x)
        add(x, picture.height() - 1);
    if (count == 0) return 0;
    auto mean = [count](double sum) { return static_cast<uint32_t>(std::lround(sum / count)); };
    return mean(r) << 16 | mean(g) << 8 | mean(b);
}

} // namespace

const platform::lang::ClassInfo& SceneRoot::rootClass() {
    return staticClassInfo();
}

void SceneRoot::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<SceneRoot>(); });
}

platform::lang::ClassInfo& SceneRoot::staticClassInfo() {
    static platform::lang::ClassInfo info("SceneRoot", &BaseSprite::staticClassInfo());
    return info;
}

SceneRoot::SceneRoot()
    : topLevelContainer(std::make_shared<popups::view::TopLevelContainer>()),
      underLevelContainer(std::make_shared<popups::view::UnderLevelContainer>()),
      contentContainer(std::make_shared<scene::display::Sprite>()),
      mainBgClass(shell::assets::EmbeddedAsset::get("main_bg_png")) {
    // Every modal item reaches the layers through this entry; one root per process.
    popups::view::ModalLayers::attach(topLevelContainer, underLevelContainer);
    // Registered after the entry object's listener, so its splash layout stops first.
    shell::manager::RManager::getInstance().addEventListener(
        shell::events::PreLoadEvent::LOAD_COMPLETE, platform::lang::Function::bind(this, &SceneRoot::init));
}

SceneRoot::~SceneRoot() = default;

circuit::experimentalapparatus::interfaces::ICircuitSolver* SceneRoot::QVR_elec() {
    return mSolver.get();
}

void SceneRoot::init(const platform::events::EventPtr&) {
    underLevelContainer->addChild(contentContainer);
    headerViewContainer = std::make_shared<scene::display::Sprite>();
    underLevelContainer->addChild(headerViewContainer);
    mSolver = std::make_unique<circuit::Elect_Update>();
    auto facade = PhysicsFacade::getInstance();
    auto self = std::static_pointer_cast<SceneRoot>(shared_from_this());
    if (facade) facade->sceneRoot = self;
    try {
        if (facade) facade->sendNotification(AppStr::START_UP, Value(self));
    } catch (...) {
        // Left alone, the error would end this listener silently with the splash
        // frozen: the student learns why the laboratory did not open.
        auto error = std::current_exception();
        sStartUpFailed = true;
        if (auto* driver = scene::core::SceneDriver::current()) driver->showFatalError(textOf(error), false);
        platform::Runtime::current().reportUncaught(error);
        return;
    }
    if (auto main = facade ? facade->main.lock() : nullptr) main->removeStartImg();
    tileBackground();
    addChild(underLevelContainer);
    addChild(topLevelContainer);
}

void SceneRoot::tileBackground() {
    auto picture = mainBgClass->newInstance().asNative<platform::display::Bitmap>();
    auto texture = scene::textures::Texture::fromBitmap(*picture, true, true, 1, "bgra", true);
    // The tiles stop short of the right and bottom edges by a few units: the
    // stage shows the tiles' edge colour there, and so do backing strips under
    // those edges, or snapshots (thumbnails, shared pictures) would show a white
    // strip where the stage colour does not reach. Only the strips: a backing
    // under the whole (opaque) tiling would fill every pixel of the screen twice
    // a frame, which a software rasteriser feels.
    const uint32_t colour = edgeColour(*picture->bitmapData());
    if (auto* scene = stage()) scene->setColor(colour);
    if (auto host = AppStr::hostStage.lock()) host->setColor(colour);
    const double tw = texture->width(), th = texture->height();
    const int columns = static_cast<int>(std::ceil(AppStr::W / tw));
    const int rows = static_cast<int>(std::ceil(AppStr::H / th));
    const double height = std::max(AppStr::H, 1);
    const double right = columns > 0 ? (columns - 1) * (tw - TILE_OVERLAP) + tw : 0;
    const double bottom = rows > 0 ? (rows - 1) * (th - TILE_OVERLAP) + th : 0;
    if (right < AppStr::W) addBackingStrip(right, 0, AppStr::W - right, height, colour);
    if (bottom < height) addBackingStrip(0, bottom, AppStr::W, height - bottom, colour);

    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            auto tile = std::make_shared<scene::display::Image>(texture);
            tile->setX(c * (tw - TILE_OVERLAP));
            tile->setY(r * (th - TILE_OVERLAP));
            tile->setTouchable(false);
            addChild(tile);
        }
}

void SceneRoot::addBackingStrip(double x, double y, double width, double height, uint32_t colour) {
    auto strip = std::make_shared<scene::display::Quad>(width, height, colour);
    strip->setX(x);
    strip->setY(y);
    strip->setTouchable(false);
    addChild(strip);
}

} // namespace app
