#pragma once

// The popups on a real headless GL context with the start-up atlases loaded:
// a logical stage of 2048 x 1536 with the two layers of the scene root on it,
// a recorder of notifications, and taps through the driver's touch queue.
#include "shell/manager/ResourceTestKit.h"

#include "platform/display/Bitmap.h"
#include "platform/lang/Value.h"
#include "platform/net/TransferQueue.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchProcessor.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseButton.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Mediator.h"
#include "support/ListenerSpy.h"
#include "tween/FullTween.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace popupstest {

// Writes "<name>" or "<name>=<body>" for every notification it hears.
class NoteLog : public shell::mvc::Mediator {
  public:
    explicit NoteLog(std::vector<std::string> interests)
        : Mediator("NoteLog"), mInterests(std::move(interests)) {}
    std::vector<std::string> listNotificationInterests() override { return mInterests; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        const auto& body = note->getBody();
        std::string entry = note->getName();
        if (!body.isNull() && !body.isUndefined()) entry += "=" + body.toString();
        if (note->getType()) entry += "/" + *note->getType();
        notes.push_back(entry);
    }
    std::vector<std::string> notes;

  private:
    std::vector<std::string> mInterests;
};

class PopupsFixture : public resourcetest::ResourceFixture {
  protected:
    explicit PopupsFixture(int width = 512, int height = 384)
        : ResourceFixture(width, height, resourcetest::StartUpLoad::Shared) {
        auto& manager = shell::manager::RManager::getInstance();
        manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("loadComplete"));
        EXPECT_TRUE(turnUntil([&] { return spy.count("loadComplete") > 0; }));
        shell::AppStr::H = 1536;
        driver->stage()->setStageWidth(2048);
        driver->stage()->setStageHeight(1536);
        driver->stage()->addChild(under);
        driver->stage()->addChild(top);
        popups::view::ModalLayers::attach(top, under);
    }
    ~PopupsFixture() override {
        tween::FullTween::killAll();
        shell::AppStr::H = 0;
        shell::AppStr::HEADER_VIEW_HEIGHT = 112;
        top->removeFromParent();
        under->removeFromParent();
    }

    std::shared_ptr<NoteLog> listen(std::vector<std::string> names) {
        auto log = std::make_shared<NoteLog>(std::move(names));
        shell::mvc::Facade::getInstance()->registerMediator(log);
        return log;
    }

    // Whole frames of the loop: timers, tweens, touches, validation, drawing.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime.advanceToNextFrame();
            driver->nextFrame();
        }
    }
    // Turns the loop in real time until `done` holds, for network replies.
    bool netUntil(const std::function<bool()>& done, int ms = 10'000) { return runtime.turnUntil(done, ms); }
    // The resource manager and language table made again, for a new language.
    void reloadResources() {
        shell::SingletonReset::resetAll();
        popups::view::ModalLayers::attach(top, under);
        auto& manager = shell::manager::RManager::getInstance();
        manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("reloaded"));
        EXPECT_TRUE(turnUntil([&] { return spy.count("reloaded") > 0; }));
        spy.clear();
    }
    // A press and release at a point of the logical stage.
    void tap(double x, double y) {
        driver->touchProcessor()->enqueue(0, "began", x, y);
        frames();
        driver->touchProcessor()->enqueue(0, "ended", x, y);
        frames();
    }

    // The bench's tiles under everything, as the scene root lays them, for pictures.
    void tileBench() {
        auto picture = shell::assets::EmbeddedAsset::get("main_bg_png")
                           ->newInstance()
                           .asNative<platform::display::Bitmap>();
        auto texture = scene::textures::Texture::fromBitmap(*picture, true, true, 1, "bgra", true);
        for (double x = 0; x < 2048; x += texture->width() - 2)
            for (double y = 0; y < 1536; y += texture->height() - 2) {
                auto tile = std::make_shared<scene::display::Image>(texture);
                tile->setX(x);
                tile->setY(y);
                under->addChild(tile);
            }
    }

    test::ListenerSpy spy;
    std::shared_ptr<popups::view::TopLevelContainer> top =
        std::make_shared<popups::view::TopLevelContainer>();
    std::shared_ptr<popups::view::UnderLevelContainer> under =
        std::make_shared<popups::view::UnderLevelContainer>();
};

// A button's caption stands inside its skin with `padding` to spare at each
// end, and the button inside a box `boxWidth` wide.
inline void expectCaptionInsideSkin(shell::base::BaseButton& button, double padding, double boxWidth) {
    auto caption = std::dynamic_pointer_cast<scene::display::DisplayObject>(button.labelTextRenderer());
    ASSERT_NE(caption, nullptr);
    const auto text = caption->getBounds(&button);
    const auto skin = button.currentSkin()->getBounds(&button);
    EXPECT_GT(text.width, 0);
    EXPECT_GE(text.x, skin.x + padding - 1);
    EXPECT_LE(text.x + text.width, skin.x + skin.width - padding + 1);
    EXPECT_GE(button.x(), 0);
    EXPECT_LE(button.x() + button.width(), boxWidth);
}

} // namespace popupstest
