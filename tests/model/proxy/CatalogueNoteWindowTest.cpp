// The damaged-catalogue note in the real window: a classic text field composited
// by the runtime above everything the scene draws.
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/runtime/Screenshot.h"
#include "platform/text/TextField.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "support/PictureFolder.h"
#include "support/TempFolder.h"
#include "support/model/ModelFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using model::proxy::PhysicsDataProxy;
using platform::runtime::Screenshot;

namespace {

// The fixture opens a real 640 by 480 window, with the scene driver running on it. `shot` stays
// empty until the overlay hook has run once, so a test must advance frames before it reads pixels.
class CatalogueNoteWindowTest : public test::ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        driver = scene_test::startWindowDriver(runtime);
        // A bench-coloured scene with a lit band, so the note is seen to cover it.
        auto bench = std::make_shared<scene::display::Quad>(640, 480, 0x3B4A3F);
        driver->stage()->addChild(bench);
        auto band = std::make_shared<scene::display::Quad>(640, 60, 0xF2C14E);
        band->setY(200);
        driver->stage()->addChild(band);
        // The hook captures whatever has been drawn when the runtime calls it, and each call
        // replaces `shot`. After several frames the test therefore sees the latest picture.
        runtime.setOverlayRenderer(
            [this] { shot = Screenshot::capture(runtime.drawableWidth(), runtime.drawableHeight()); });
    }
    void TearDown() override {
        driver.reset();
        // Resetting `driver` drops only the fixture's own reference. The loop then disposes each
        // driver that is still current, and it ends only because dispose() makes current() move
        // on.
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
        ModelFixture::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.advanceToNextFrame();
    }

    platform::Runtime runtime{scene_test::windowOptions(640, 480)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::optional<Screenshot> shot;
    test::TempFolder bundle;
};

} // namespace

TEST_F(CatalogueNoteWindowTest, ADamagedCatalogueShowsItsNoteAboveTheScene) {
    test::TempFolder::write(bundle / "data/toolBox.xml", "<box><menu name=\"小\" ename=\"Small\"/></box>");
    // Only the packed copy is damaged. The built-in one above parses, so the call below returns
    // normally and the note is the only sign of trouble.
    test::TempFolder::write(bundle / "toolBox.xml", "damaged");
    platform::filesystem::File::setApplicationDirectory(bundle.path());

    // The result is dropped on purpose: the failed read is what puts up the note.
    PhysicsDataProxy::EXPERIMENT_XML();
    auto note = PhysicsDataProxy::readErrorNote();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->parent(), static_cast<platform::display::DisplayObjectContainer*>(runtime.stage().get()));
    frames(2);
    ASSERT_TRUE(shot);
    // Grey under the note's corner, away from its text; the scene beyond it.
    EXPECT_EQ(shot->pixel(390, 390) & 0xFFFFFF, 0x999999u);
    // The mask drops the top byte and keeps the 24-bit colour. The note is 400 wide and 400 high,
    // so x = 390 lies under it and x = 500 beside it, while y = 230 falls in the band, which runs
    // from 200 to 260.
    EXPECT_EQ(shot->pixel(390, 230) & 0xFFFFFF, 0x999999u) << "the note covers the lit band";
    EXPECT_EQ(shot->pixel(500, 230) & 0xFFFFFF, 0xF2C14Eu);
    EXPECT_EQ(shot->pixel(500, 430) & 0xFFFFFF, 0x3B4A3Fu);

    const char* file = std::getenv("CATALOGUE_NOTE_PICTURE");
    const std::string path = file ? file : (test::pictureFolder() / "catalogue-note.png").string();
    // Starting from false means that a callback that never comes fails the test just as a failed
    // write does. The frame advanced below gives the request its chance to run.
    bool written = false;
    runtime.requestScreenshot(path, [&](bool ok) { written = ok; });
    frames(1);
    EXPECT_TRUE(written) << path;
}
