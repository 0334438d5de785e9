/*
 * Shows a small moving scene: a two-coloured square that slides and turns, and a picture that
 * follows the pointer. Nothing is built until the root reaches the stage; onAddedToStage then
 * creates both objects, listens on the stage for resizes and touches, and starts the tween. A
 * resize updates the stage and viewport and restarts the tween, since its end point depends on the
 * stage width.
 */
#include "app/DemoRoot.h"

#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/utils/ByteArray.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/ResizeEvent.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"

namespace app {

using platform::lang::Function;
using platform::lang::Value;
using scene::core::SceneDriver;

namespace {

constexpr double MOVER_SIZE = 80;
constexpr double TWEEN_SECONDS = 2.0;

// Reads the whole file into memory. Errors are not handled here but pass to makeFollower, which
// catches them.
std::shared_ptr<platform::utils::ByteArray> readBundleFile(std::string_view address) {
    platform::filesystem::File file(address);
    platform::filesystem::FileStream stream;
    stream.open(file, platform::filesystem::FileMode::READ);
    auto bytes = std::make_shared<platform::utils::ByteArray>();
    stream.readBytes(*bytes);
    stream.close();
    return bytes;
}

} // namespace

const platform::lang::ClassInfo& DemoRoot::rootClass() {
    static platform::lang::ClassInfo info("app::DemoRoot", &scene::display::Sprite::staticClassInfo());
    // The second static's initializer runs once, so the factory is already set when the first call
    // returns, and later calls leave it alone.
    static const bool filled = [] {
        info.setFactory([] { return std::make_shared<DemoRoot>(); });
        return true;
    }();
    (void)filled;
    return info;
}

DemoRoot::DemoRoot() {
    // Children wait for the stage: the driver adds the root once the GPU context exists.
    addEventListener(scene::events::Event::ADDED_TO_STAGE, Function::bind(this, &DemoRoot::onAddedToStage));
}

void DemoRoot::onAddedToStage() {
    scene::display::Stage* stage = this->stage();
    mMover = std::make_shared<scene::display::Quad>(MOVER_SIZE, MOVER_SIZE, 0xE8A33D);
    mMover->setVertexColor(3, 0xC8472D);
    // With the pivot in the middle, x and y give the square's centre and it turns about that
    // point.
    mMover->setPivotX(MOVER_SIZE / 2);
    mMover->setPivotY(MOVER_SIZE / 2);
    mMover->setY(stage->stageHeight() / 2.0);
    addChild(mMover);

    mFollower = makeFollower();
    // The picture sits under the pointer while it follows, so it must not become the touch target
    // itself.
    mFollower->setTouchable(false);
    mFollower->setX((stage->stageWidth() - mFollower->width()) / 2);
    // Leaves a third of the free height above: a picture 64 high on a stage 664 high starts at y
    // 200.
    mFollower->setY((stage->stageHeight() - mFollower->height()) / 3);
    addChild(mFollower);

    stage->addEventListener(scene::events::Event::RESIZE, Function::bind(this, &DemoRoot::onResize));
    stage->addEventListener(scene::events::TouchEvent::TOUCH, Function::bind(this, &DemoRoot::onTouch));
    startTween();
}

// The result is never null: if a file cannot be read or parsed, or the region is missing, the
// reason is traced and a plain blue square is returned. Callers can therefore use its size at
// once.
scene::display::DisplayObjectPtr DemoRoot::makeFollower() {
    try {
        auto texture =
            scene::textures::Texture::fromAtfData(readBundleFile("app:///assets/texture_atlas1.atf"));
        auto xmlBytes = readBundleFile("app:///assets/texture_atlas1.xml");
        scene::textures::TextureAtlas atlas(texture, platform::lang::XML::parse(xmlBytes->toString()));
        if (auto region = atlas.getTexture("restore_button_up"))
            return std::make_shared<scene::display::Image>(region);
        platform::trace("DemoRoot: the atlas has no region \"restore_button_up\"");
    } catch (const platform::lang::Error& e) {
        platform::trace("DemoRoot: cannot show the atlas: " + e.message());
    }
    return std::make_shared<scene::display::Quad>(64, 64, 0x3D7EE8);
}

void DemoRoot::startTween() {
    scene::animation::Juggler* juggler = SceneDriver::juggler();
    // Without a juggler or a stage there is nothing to run the tween or to measure, so the mover
    // is left as it is.
    if (!juggler || !stage()) return;
    // Old tweens go first; otherwise, after a resize, two of them would drive the same square
    // towards different end points.
    juggler->removeTweens(Value(mMover));
    mMover->setX(MOVER_SIZE / 2);
    mMover->setRotation(0);
    // On a stage 800 wide the centre moves between 40 and 760, so the square just touches each
    // side. The turn is about half a circle, which leaves its edges straight again at the far end.
    auto properties = platform::lang::Object::make({{"x", Value(stage()->stageWidth() - MOVER_SIZE / 2)},
                                                    {"rotation", Value(3.14159)},
                                                    {"transition", Value("easeInOut")},
                                                    {"repeatCount", Value(0)},
                                                    {"reverse", Value(true)}});
    juggler->tween(Value(mMover), TWEEN_SECONDS, Value(properties));
}

void DemoRoot::onResize(const scene::events::EventPtr& event) {
    // The cast is unchecked and relies on this handler being registered for RESIZE alone.
    const auto& resize = static_cast<const scene::events::ResizeEvent&>(*event);
    scene::display::Stage* stage = this->stage();
    if (!stage) return;
    // The new stage size must be in place before startTween, which reads the width from the stage.
    // Stage and viewport get equal sizes, so the content is not scaled.
    stage->setStageWidth(resize.width());
    stage->setStageHeight(resize.height());
    if (SceneDriver* driver = SceneDriver::current())
        driver->setViewPort({0, 0, double(resize.width()), double(resize.height())});
    mMover->setY(resize.height() / 2.0);
    startTween();
}

void DemoRoot::onTouch(const scene::events::EventPtr& event) {
    const auto& touchEvent = static_cast<const scene::events::TouchEvent&>(*event);
    scene::events::TouchPtr touch = touchEvent.getTouch(stage());
    // With no touch on the stage in this event, the picture stays where it was.
    if (!touch) return;
    // Centres the picture on the pointer: at 200 across, one 64 wide gets x 168. Global
    // coordinates are used as local ones, which holds while this root sits unmoved and unscaled on
    // the stage.
    mFollower->setX(touch->globalX() - mFollower->width() / 2);
    mFollower->setY(touch->globalY() - mFollower->height() / 2);
}

} // namespace app
