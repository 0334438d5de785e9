#pragma once

// The laboratory screen's parts on a real headless GL context with the
// start-up atlases: the popups' stage of 2048 x 1536 with the scene root's two
// layers, the scene stage entered as the program enters it, a recorder of
// notifications and scripted touches through the driver's touch queue.
#include "popups/PopupsClasses.h"
#include "popups/PopupsTestKit.h"

#include "platform/geom/Point.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "tween/TweenEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace labscreentest {

// Every notification of the names it listens to, in order: the name, then
// "/type" when it has one, then " key=value" for each member of an object
// body or "=value" for any other body.
class Notes : public shell::mvc::Mediator {
  public:
    explicit Notes(std::vector<std::string> interests)
        : Mediator("LabScreenNotes"), mInterests(std::move(interests)) {}
    std::vector<std::string> listNotificationInterests() override { return mInterests; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        std::string entry = note->getName();
        if (note->getType()) entry += "/" + *note->getType();
        const auto& body = note->getBody();
        if (body.isObject()) {
            for (const auto& [key, value] : body.asObject()->members())
                entry += " " + key + "=" + text(value);
        } else if (!body.isNull() && !body.isUndefined()) {
            entry += "=" + body.toString();
        }
        entries.push_back(entry);
    }
    std::vector<std::string> entries;

  private:
    static std::string text(const platform::lang::Value& value) {
        if (!value.isObject()) return value.toString();
        std::string out = "{";
        for (const auto& [key, member] : value.asObject()->members())
            out += (out.size() > 1 ? "," : "") + key + ":" + member.toString();
        return out + "}";
    }
    std::vector<std::string> mInterests;
};

class LabScreenFixture : public popupstest::PopupsFixture {
  protected:
    LabScreenFixture(int width = 512, int height = 384) : PopupsFixture(width, height) {
        // Each test has a runtime of its own: tweens must start on its clock.
        tween::TweenEngine::reset();
        popups::registerPopupsClasses();
        shell::AppStr::sceneStage = driver->stage();
        shell::AppStr::VOLUME = 1;
    }
    ~LabScreenFixture() override { shell::AppStr::sceneStage.reset(); }

    // One touch event of finger 0 at a point of the logical stage, then a frame.
    void touch(std::string_view phase, double x, double y) {
        driver->touchProcessor()->enqueue(0, phase, x, y);
        frames();
    }
    void press(double x, double y) { touch("began", x, y); }
    void move(double x, double y) { touch("moved", x, y); }
    void release(double x, double y) { touch("ended", x, y); }
    // Frames of the manual loop covering `seconds` of tween time.
    void wait(double seconds) { frames(static_cast<int>(seconds * 60) + 2); }

    // The font apparatus labels draw in, for tests that place apparatus.
    static void addApparatusFont() {
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    }

    // The bench's empty space: a quad covering the whole bottom layer.
    std::shared_ptr<scene::display::Quad> addBenchBackground() {
        auto quad = std::make_shared<scene::display::Quad>(2048, 1536, 0xFFFFFF);
        quad->setAlpha(0);
        under->addChildAt(quad, 0);
        return quad;
    }

    std::shared_ptr<Notes> record(std::vector<std::string> names) {
        auto notes = std::make_shared<Notes>(std::move(names));
        shell::mvc::Facade::getInstance()->registerMediator(notes);
        return notes;
    }
    // A stage point of `object`'s own coordinates.
    static platform::geom::Point stagePoint(const scene::display::DisplayObject& object, double x, double y) {
        return object.localToGlobal(platform::geom::Point(x, y));
    }

    static scene::textures::TexturePtr atlas1(const char* name) {
        return shell::manager::RManager::getInstance().getTexture(shell::TextureStr::TEXTURE_ATLAS1, name);
    }
    // The texture an image or a button's skin shows, for comparing pictures.
    static scene::textures::Texture* textureOf(const scene::display::DisplayObjectPtr& object) {
        auto image = std::dynamic_pointer_cast<scene::display::Image>(object);
        return image ? image->texture().get() : nullptr;
    }
};

} // namespace labscreentest
