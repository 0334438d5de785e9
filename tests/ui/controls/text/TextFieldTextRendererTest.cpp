/*
 * Checks how a text renderer measures its text, wraps it and turns it into textures shown as image
 * tiles. Most tests build a renderer with `make`, put it on a recording driver's stage and run
 * `frame`, which validates first and then advances the stage so that the snapshot is taken.
 * `tiles` then reads back positions and texture sizes, while a counting subclass tells whether a
 * snapshot was drawn at all. The tests hold on to old tiles and textures to see that they are
 * released or reused.
 */
#include "ui/controls/text/TextFieldTextRenderer.h"

#include "platform/display3D/TextureBase.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "scene/RenderTestKit.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "ui/text/TextTestFont.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using platform::geom::Point;
using testing::ElementsAre;
using ui::controls::text::TextFieldTextRenderer;

constexpr double FIELD_NAN = std::numeric_limits<double>::quiet_NaN();

// Counts the snapshots taken.
class CountingRenderer : public TextFieldTextRenderer {
  public:
    int snapshots = 0;

  protected:
    // Overrides the renderer's virtual hook, so snapshots the renderer starts by itself are
    // counted too. The base call does the real drawing; without it no tiles would appear.
    void refreshSnapshot() override {
        ++snapshots;
        TextFieldTextRenderer::refreshSnapshot();
    }
};

// A tile as its position and its texture's pixel size.
struct Tile {
    double x, y;
    double width, height;
    // Compares the doubles exactly, which suits the whole-number positions and sizes expected
    // here.
    bool operator==(const Tile&) const = default;
};
// Lets a failed ElementsAre print readable tiles instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Tile& t) {
    return out << "(" << t.x << ", " << t.y << " " << t.width << "x" << t.height << ")";
}

class TextFieldTextRendererTest : public ::testing::Test {
  protected:
    std::shared_ptr<CountingRenderer> make(const std::string& text) {
        auto renderer = std::make_shared<CountingRenderer>();
        renderer->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 12.0, 0x000000));
        renderer->setText(text);
        return renderer;
    }
    scene::display::Stage& stage() const { return *driver.driver->stage(); }
    // One frame: validation, then the "enterFrame" that takes snapshots.
    void frame(ui::core::UIControl& control) const {
        // The order matters: text and size changes are settled by validation before the stage
        // advances and the snapshot is drawn from them.
        control.validate();
        stage().advanceTime(1.0 / 60);
    }
    std::vector<Tile> tiles(const TextFieldTextRenderer& renderer) const {
        // The first tile is held apart in `textSnapshot()` and the rest follow in
        // `textSnapshots()`, so entry i of that vector is tile i + 1 of this result. Sizes come
        // from the root texture in pixels, not from the image.
        std::vector<Tile> result;
        auto add = [&](const scene::display::Image& image) {
            result.push_back({image.x(), image.y(), image.texture()->root()->nativeWidth(),
                              image.texture()->root()->nativeHeight()});
        };
        if (renderer.textSnapshot()) add(*renderer.textSnapshot());
        for (const auto& tile : renderer.textSnapshots())
            add(*tile);
        return result;
    }

    scene_test::RecordingDriver driver;
};

// The field's natural size under autoSize "left" is the text plus a 2-pixel
// gutter on every side; by default the renderer hides that gutter.
TEST_F(TextFieldTextRendererTest, MeasuresWithAndWithoutTheGutter) {
    // A bare field with the same format and text gives the expected numbers, so nothing here
    // depends on the metrics of the installed font.
    auto reference = platform::text::TextField::make();
    reference->setDefaultTextFormat(platform::text::TextFormat("Verdana", 12.0, 0x000000));
    reference->setText("Ohm's law");
    reference->setAutoSize("left");
    EXPECT_NEAR(reference->width(), reference->textWidth() + 4, 1e-9);

    auto renderer = make("Ohm's law");
    // There is no baseline until the text has been measured.
    EXPECT_EQ(renderer->baseline(), 0);
    const Point plain = renderer->measureText();
    EXPECT_NEAR(plain.x, reference->width() - 4, 1e-9);
    EXPECT_NEAR(plain.y, reference->height() - 4, 1e-9);
    const double ascent = renderer->baseline();
    EXPECT_NEAR(ascent, reference->getLineMetrics(0)->ascent, 1e-9);

    renderer->setUseGutter(true);
    const Point withGutter = renderer->measureText();
    EXPECT_NEAR(withGutter.x, plain.x + 4, 1e-9);
    EXPECT_NEAR(withGutter.y, plain.y + 4, 1e-9);
    // The baseline moves by the top gutter alone, 2 pixels, while width and height each grow by
    // both sides, 4 pixels.
    EXPECT_NEAR(renderer->baseline(), ascent + 2, 1e-9);

    // Explicit dimensions win over the measured text, and the gutter is not added to them.
    renderer->setSize(300, 40);
    EXPECT_EQ(ui_test::xy(renderer->measureText()), ui_test::xy({300, 40}));
}

// The field wraps only when the text does not fit the width.
TEST_F(TextFieldTextRendererTest, WrapsOnlyTextThatDoesNotFit) {
    auto renderer = make("resistance in series");
    // Wrapping is allowed here but the field's own flag stays off at width 500, where the text
    // fits on one line. At width 40 it is switched on.
    renderer->setWordWrap(true);
    renderer->setSize(500, 40);
    renderer->validate();
    EXPECT_FALSE(renderer->textField()->wordWrap());

    renderer->setSize(40, 80);
    renderer->validate();
    EXPECT_TRUE(renderer->textField()->wordWrap());
    EXPECT_GT(renderer->textField()->numLines(), 1);
}

// Tiles go column by column, none larger than the limit.
TEST_F(TextFieldTextRendererTest, TilesASnapshotLargerThanTheTextureLimit) {
    auto renderer = make("a long caption tiled under a small texture limit");
    // With a limit of 64, a width of 150 splits into 64 + 64 + 22 and a height of 100 into 64 +
    // 36, giving three columns of two tiles.
    renderer->setMaxTextureDimensions(64);
    renderer->setSize(150, 100);
    stage().addChild(renderer);
    frame(*renderer);
    EXPECT_THAT(tiles(*renderer),
                ElementsAre(Tile{0, 0, 64, 64}, Tile{0, 64, 64, 36}, Tile{64, 0, 64, 64},
                            Tile{64, 64, 64, 36}, Tile{128, 0, 22, 64}, Tile{128, 64, 22, 36}));

    // Smaller: the tiles no longer needed are released.
    auto third = renderer->textSnapshots()[2];
    // `third` is the tile at (64, 64), fourth in the full list because the vector leaves out the
    // first. At 100 by 20 there remain two columns, 64 + 36, and one row, so this tile must leave
    // its parent and its texture must be disposed.
    renderer->setSize(100, 20);
    frame(*renderer);
    EXPECT_THAT(tiles(*renderer), ElementsAre(Tile{0, 0, 64, 20}, Tile{64, 0, 36, 20}));
    EXPECT_EQ(third->parent(), nullptr);
    EXPECT_TRUE(third->texture()->base()->disposed());
}

TEST_F(TextFieldTextRendererTest, TilesHavePowerOfTwoSidesOnTheConstrainedProfile) {
    // This test needs its own driver for the profile. The `frame` helper advances the fixture's
    // stage, so validation and the frame are done by hand below.
    scene_test::RecordingDriver constrained(400, 300, "baselineConstrained");
    auto renderer = make("a caption");
    renderer->setMaxTextureDimensions(3000);
    // The limit itself is rounded up to a power of two: 3000 becomes 4096.
    EXPECT_EQ(renderer->maxTextureDimensions(), 4096);
    renderer->setMaxTextureDimensions(64);
    // The columns are 64, 64 and 22 wide; the last is rounded up to 32, and the height of 20
    // becomes 32 as well. Positions still advance by 64.
    renderer->setSize(150, 20);
    constrained.driver->stage()->addChild(renderer);
    renderer->validate();
    constrained.driver->stage()->advanceTime(1.0 / 60);
    EXPECT_THAT(tiles(*renderer), ElementsAre(Tile{0, 0, 64, 32}, Tile{64, 0, 64, 32}, Tile{128, 0, 32, 32}));
}

// The same pixel size re-uploads into the textures there are; another makes new ones.
TEST_F(TextFieldTextRendererTest, ReusesTexturesWhileThePixelSizeStays) {
    auto renderer = make("12.5 V");
    renderer->setMaxTextureDimensions(64);
    renderer->setSize(100, 20);
    stage().addChild(renderer);
    frame(*renderer);
    const auto firstTexture = renderer->textSnapshot()->texture();
    const auto secondTexture = renderer->textSnapshots()[0]->texture();

    // The size was set explicitly, so new text leaves the pixel size at 100 by 20 and the textures
    // can stay.
    renderer->setText("13.0 V");
    frame(*renderer);
    EXPECT_EQ(renderer->textSnapshot()->texture(), firstTexture);
    EXPECT_EQ(renderer->textSnapshots()[0]->texture(), secondTexture);

    // One more pixel of width changes only the second tile, from 36 to 37. The first would still
    // be 64 by 20, yet its texture is replaced too: the decision is made for the whole snapshot,
    // not tile by tile.
    renderer->setSize(101, 20);
    frame(*renderer);
    EXPECT_NE(renderer->textSnapshot()->texture(), firstTexture);
    EXPECT_TRUE(firstTexture->base()->disposed());
    EXPECT_EQ(renderer->snapshots, 3);
}

TEST_F(TextFieldTextRendererTest, TakesNoSnapshotOffTheStageOrWithoutText) {
    auto renderer = make("0.25 A");
    frame(*renderer);
    EXPECT_EQ(renderer->snapshots, 0);
    // The validation done off the stage took no snapshot, but the need for one is kept, so the
    // first frame on the stage draws it.
    stage().addChild(renderer);
    stage().advanceTime(1.0 / 60);
    EXPECT_EQ(renderer->snapshots, 1);
    ASSERT_NE(renderer->textSnapshot(), nullptr);
    EXPECT_TRUE(renderer->textSnapshot()->visible());

    // Nothing changed: nothing drawn again.
    frame(*renderer);
    EXPECT_EQ(renderer->snapshots, 1);

    // A missing text is stored as an empty string. The old snapshot image is hidden rather than
    // removed, and nothing new is drawn.
    renderer->setText(std::nullopt);
    EXPECT_EQ(renderer->text(), std::optional<std::string>(""));
    frame(*renderer);
    EXPECT_EQ(renderer->snapshots, 1);
    EXPECT_FALSE(renderer->textSnapshot()->visible());
}

TEST_F(TextFieldTextRendererTest, TheRestoreCallbackDrawsTheSnapshotAgain) {
    auto renderer = make("0.25 A");
    stage().addChild(renderer);
    frame(*renderer);
    const auto texture = renderer->textSnapshot()->texture();
    // Calling the callback by hand stands for a restored graphics context. It draws at once,
    // without waiting for a frame, and into the same texture.
    const auto& restore = texture->root()->onRestore();
    ASSERT_TRUE(restore);
    restore();
    EXPECT_EQ(renderer->snapshots, 2);
    EXPECT_EQ(renderer->textSnapshot()->texture(), texture);
}

TEST_F(TextFieldTextRendererTest, DisposeReleasesEveryTexture) {
    auto renderer = make("a caption in three tiles");
    // 80 pixels under a limit of 32 make tiles of 32, 32 and 16 in one row, hence the three
    // textures expected below.
    renderer->setMaxTextureDimensions(32);
    renderer->setSize(80, 20);
    stage().addChild(renderer);
    frame(*renderer);
    // These references keep the texture objects alive after the renderer has let go of them, so
    // their disposal can still be asked about.
    std::vector<scene::textures::TexturePtr> textures;
    textures.push_back(renderer->textSnapshot()->texture());
    for (const auto& tile : renderer->textSnapshots())
        textures.push_back(tile->texture());
    ASSERT_EQ(textures.size(), 3u);

    renderer->dispose();
    for (const auto& texture : textures)
        EXPECT_TRUE(texture->base()->disposed());
    EXPECT_EQ(renderer->numChildren(), 0);
    EXPECT_EQ(renderer->textField(), nullptr);
    EXPECT_EQ(renderer->baseline(), 0);
}

} // namespace
