// The built-in mini font: its description, its packed glyph sheet, and the
// font made from both.
#include "scene/text/MiniBitmapFont.h"
#include "platform/lang/XMLList.h"
#include "platform/utils/ByteArray.h"
#include "scene/RenderTestKit.h"
#include "scene/text/BitmapChar.h"
#include "scene/text/BitmapFont.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"

#include <gtest/gtest.h>

#include <set>

using scene::text::BitmapFont;
using scene::text::MiniBitmapFont;

namespace {

// The sheet's 32-bit pixels (0xAARRGGBB), unpacked as the font does.
std::vector<uint32_t> sheetPixels(size_t* byteCount = nullptr) {
    platform::utils::ByteArray bytes;
    // The words go in high byte first, so the zlib header is the top half of word 0.
    for (uint32_t word : MiniBitmapFont::BITMAP_DATA)
        bytes.writeUnsignedInt(word);
    // Unpacks in place, so the length read next is that of the whole bitmap, not of the packed
    // stream.
    bytes.uncompress("zlib");
    if (byteCount) *byteCount = bytes.length();
    std::vector<uint32_t> pixels;
    bytes.setPosition(0);
    // A tail shorter than four bytes would be dropped silently here; the byte count handed back
    // lets a test notice it.
    while (bytes.bytesAvailable() >= 4)
        pixels.push_back(bytes.readUnsignedInt());
    return pixels;
}

// One glyph's character code and its rectangle on the sheet, in pixels.
struct GlyphBox {
    int id, x, y, width, height;
};

std::vector<GlyphBox> glyphBoxes() {
    std::vector<GlyphBox> boxes;
    auto chars = MiniBitmapFont::xml()->elements("chars")->at(0)->elements("char");
    for (int i = 0; i < chars->length(); ++i) {
        const auto& c = *chars->at(i);
        boxes.push_back({std::stoi(c.attributeValue("id")), std::stoi(c.attributeValue("x")),
                         std::stoi(c.attributeValue("y")), std::stoi(c.attributeValue("width")),
                         std::stoi(c.attributeValue("height"))});
    }
    return boxes;
}

} // namespace

TEST(MiniBitmapFont, SheetIsOneZlibStreamOfTheWholeBitmap) {
    // Stops the test before word 0 of an empty sheet is read.
    ASSERT_GE(MiniBitmapFont::BITMAP_DATA.size(), 1u);
    EXPECT_EQ(MiniBitmapFont::BITMAP_DATA[0] >> 16, 0x78DAu);
    size_t byteCount = 0;
    auto pixels = sheetPixels(&byteCount);
    // 128 x 64 pixels of 4 bytes are 32768 bytes.
    EXPECT_EQ(byteCount, 128u * 64u * 4u);
    EXPECT_EQ(pixels[0], 0u);
}

// Gives each sheet pixel the index of the glyph that covers it, then checks every inked pixel
// against that map.
TEST(MiniBitmapFont, InkLiesOnlyInsideGlyphRectanglesAndEveryGlyphHasSome) {
    const auto pixels = sheetPixels();
    const auto boxes = glyphBoxes();
    ASSERT_EQ(boxes.size(), 191u);
    // Row by row, -1 where no glyph lies: pixel (3, 2) is entry 2 x 128 + 3 = 259.
    std::vector<int> owner(128 * 64, -1);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (int y = boxes[i].y; y < boxes[i].y + boxes[i].height; ++y)
            for (int x = boxes[i].x; x < boxes[i].x + boxes[i].width; ++x) {
                // Must be an assertion that stops, since the next lines index the map with these
                // coordinates.
                ASSERT_TRUE(x < 128 && y < 64) << boxes[i].id;
                EXPECT_EQ(owner[size_t(y * 128 + x)], -1) << "glyphs overlap at " << x << "," << y;
                owner[size_t(y * 128 + x)] = int(i);
            }
    std::set<int> inked;
    for (size_t p = 0; p < pixels.size(); ++p) {
        if (pixels[p] == 0) continue;
        // Ink is opaque white or nothing, with no soft edges between.
        EXPECT_EQ(pixels[p], 0xFFFFFFFFu) << "pixel " << p;
        ASSERT_NE(owner[p], -1) << "ink outside the glyphs at " << p % 128 << "," << p / 128;
        inked.insert(boxes[size_t(owner[p])].id);
    }
    // Glyphs of width 0 own no pixel, so they cannot have ink and are left out.
    for (const auto& box : boxes)
        if (box.width > 0) {
            EXPECT_TRUE(inked.count(box.id)) << "glyph " << box.id << " is blank";
        }
}

TEST(MiniBitmapFont, FontMadeWithoutArgumentsIsTheMiniFont) {
    // Declared before the font so that it outlives it: locals are destroyed in reverse order.
    scene_test::RecordingDriver driver;
    BitmapFont font;
    EXPECT_EQ(font.name(), "mini");
    EXPECT_EQ(font.size(), 8);
    EXPECT_EQ(font.lineHeight(), 8);
    EXPECT_EQ(font.baseline(), 7);
    EXPECT_EQ(font.smoothing(), "none");
    EXPECT_EQ(font.numChars(), 191u);
    // A code without a glyph gives null, which callers have to check for.
    EXPECT_EQ(font.getChar(127), nullptr);
    EXPECT_EQ(font.getChar(160), nullptr);
    ASSERT_NE(font.getChar(8364), nullptr);
    auto* a = font.getChar('A');
    EXPECT_EQ(a->width(), 5);
    EXPECT_EQ(a->yOffset(), 2);
    EXPECT_EQ(a->xAdvance(), 6);

    // Two spaces take 3 points each and make no glyph.
    const auto& placed = font.arrangeChars(100, 100, "  A", -1, "left", "top", false, true);
    // The "A" starts at 2 x 3 = 6, so size -1 keeps the font's own scale.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->x, 6);
}

// Textures are made anew on each call, down to their base, while the XML is one shared object: a
// change to it would be seen by every later reader.
TEST(MiniBitmapFont, EveryReadOfTheTextureMakesANewOne) {
    scene_test::RecordingDriver driver;
    auto first = MiniBitmapFont::texture();
    auto second = MiniBitmapFont::texture();
    EXPECT_NE(first, second);
    EXPECT_NE(first->base(), second->base());
    EXPECT_EQ(first->nativeWidth(), 128);
    EXPECT_EQ(first->nativeHeight(), 64);
    EXPECT_EQ(MiniBitmapFont::xml(), MiniBitmapFont::xml());
}
