/*
 * Checks how a TextureAtlas turns XML or addRegion calls into named regions and then into
 * SubTextures. XML attributes are read in pixels and converted to points by the texture's scale,
 * while names are kept for sorted lookups by prefix. The cases pin down the sort order, the
 * parsing of frames and rotation, replaced and missing names, and which XML children count. None
 * of them needs a GPU, since the roots have a null base texture.
 */
#include "scene/textures/TextureAtlas.h"
#include "platform/lang/XML.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/SubTexture.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::geom::Rectangle;
using platform::lang::XML;
using scene::textures::ConcreteTexture;
using scene::textures::SubTexture;
using scene::textures::TextureAtlas;

namespace {

std::shared_ptr<ConcreteTexture> atlasTexture(double scale = 1) {
    return std::make_shared<ConcreteTexture>(nullptr, "bgra", 256, 256, false, true, false, scale);
}

// The lower-case name comes first in the document, so neither document order nor plain byte order
// by accident gives the expected result "A", "b" for both reasons at once.
const char* TWO = R"(<TextureAtlas imagePath="a.png">
    <SubTexture name="b" x="0" y="0" width="10" height="10"/>
    <SubTexture name="A" x="10" y="0" width="10" height="10"/>
</TextureAtlas>)";

} // namespace

TEST(TextureAtlas, NamesSortWithoutRegardToCase) {
    TextureAtlas atlas(atlasTexture(), XML::parse(TWO));
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"A", "b"}));
    const auto textures = atlas.getTextures();
    ASSERT_EQ(textures.size(), 2u);
    // Textures follow the order of the names, so index 0 is "A", whose x of 10 becomes 10/256 of
    // the root's width.
    EXPECT_EQ(std::static_pointer_cast<SubTexture>(textures[0])->clipping().x, 10.0 / 256);
    EXPECT_EQ(std::static_pointer_cast<SubTexture>(textures[1])->clipping().x, 0);
}

TEST(TextureAtlas, PixelsBecomePointsByTheTextureScale) {
    TextureAtlas atlas(atlasTexture(2), XML::parse(TWO));
    // At scale 2 the pixel rectangle (10, 0, 10, 10) is halved to (5, 0, 5, 5).
    EXPECT_TRUE(atlas.getRegion("A")->equals(Rectangle(5, 0, 5, 5)));
}

TEST(TextureAtlas, FramesAndRotation) {
    TextureAtlas atlas(atlasTexture(), XML::parse(R"(<TextureAtlas>
        <SubTexture name="plain" x="0" y="0" width="4" height="4"/>
        <SubTexture name="zero" x="0" y="0" width="4" height="4" frameX="0" frameY="0" frameWidth="0" frameHeight="9"/>
        <SubTexture name="trimmed" x="0" y="0" width="36" height="44" frameX="-2" frameY="-3" frameWidth="40" frameHeight="50"/>
        <SubTexture name="upper" x="0" y="0" width="4" height="4" rotated="TRUE"/>
        <SubTexture name="lower" x="0" y="0" width="4" height="4" rotated="true"/>
        <SubTexture name="one" x="0" y="0" width="4" height="4" rotated="1"/>
        <SubTexture name="yes" x="0" y="0" width="4" height="4" rotated="yes"/>
        <SubTexture name="nox" y="1" width="4" height="4"/>
    </TextureAtlas>)"));
    EXPECT_EQ(atlas.getFrame("plain"), nullptr);
    // A frame needs a width above zero: "zero" has all four frame attributes and a height of 9,
    // yet gets no frame.
    EXPECT_EQ(atlas.getFrame("zero"), nullptr);
    EXPECT_TRUE(atlas.getFrame("trimmed")->equals(Rectangle(-2, -3, 40, 50)));
    // Only the word "true", in whatever case, turns rotation on; "1" and "yes" do not.
    EXPECT_TRUE(atlas.getRotation("upper"));
    EXPECT_TRUE(atlas.getRotation("lower"));
    EXPECT_FALSE(atlas.getRotation("one"));
    EXPECT_FALSE(atlas.getRotation("yes"));
    ASSERT_NE(atlas.getRegion("nox"), nullptr);
    // A missing x attribute becomes NaN and not 0, and the region is still registered. NaN never
    // equals itself, hence isnan.
    EXPECT_TRUE(std::isnan(atlas.getRegion("nox")->x));

    // The frame must also reach the SubTexture that getTexture builds, not just the atlas's own
    // record.
    auto trimmed = atlas.getTexture("trimmed");
    ASSERT_NE(trimmed->frame(), nullptr);
    EXPECT_TRUE((*trimmed->frame()).equals(Rectangle(-2, -3, 40, 50)));
    auto upper = std::static_pointer_cast<SubTexture>(atlas.getTexture("upper"));
    EXPECT_TRUE(upper->rotated());
    EXPECT_NE(atlas.getTexture("trimmed"), trimmed); // a new object every call
}

TEST(TextureAtlas, NamesCompareAsText) {
    TextureAtlas atlas(atlasTexture());
    for (const char* name : {"frame2", "frame10", "frame1", "other"})
        atlas.addRegion(name, {0, 0, 1, 1});
    // Digits compare as characters, so "frame10" comes before "frame2" because '1' is below '2'.
    // "frame1" precedes both as the shorter text.
    EXPECT_EQ(atlas.getNames("frame"), (std::vector<std::string>{"frame1", "frame10", "frame2"}));

    std::vector<std::string> names = {"zz"};
    // The caller's vector keeps what it held, and the sort covers old and new items together, so
    // "zz" moves from first to last.
    atlas.getNames("f", names);
    EXPECT_EQ(names, (std::vector<std::string>{"frame1", "frame10", "frame2", "zz"}));

    std::vector<scene::textures::TexturePtr> textures = {atlas.getTexture("other")};
    atlas.getTextures("frame", textures);
    // One texture was already in the vector and the prefix "frame" matches three more.
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_EQ(textures[0]->width(), 1);
}

TEST(TextureAtlas, MissingNamesAndReplacedRegions) {
    TextureAtlas atlas(atlasTexture(), XML::parse(TWO));
    // Unknown names give null or false, and removing one does nothing rather than throwing.
    EXPECT_EQ(atlas.getTexture("c"), nullptr);
    EXPECT_EQ(atlas.getRegion("c"), nullptr);
    EXPECT_FALSE(atlas.getRotation("c"));
    atlas.removeRegion("c");
    // Adding a region under a used name replaces the rectangle, and a single removal then clears
    // the name.
    atlas.addRegion("b", {1, 2, 3, 4});
    EXPECT_TRUE(atlas.getRegion("b")->equals(Rectangle(1, 2, 3, 4)));
    atlas.removeRegion("b");
    EXPECT_EQ(atlas.getNames(), std::vector<std::string>{"A"});
}

TEST(TextureAtlas, ReadsOnlyDirectSubTextureChildren) {
    TextureAtlas atlas(atlasTexture(), XML::parse(R"(<TextureAtlas>
        <Group><SubTexture name="nested" x="0" y="0" width="1" height="1"/></Group>
        <Region name="other" x="0" y="0" width="1" height="1"/>
        <SubTexture name="direct" x="0" y="0" width="1" height="1"/>
    </TextureAtlas>)"));
    // An element counts only if it is a direct child and is called SubTexture, so the one inside
    // Group and the one called Region are skipped.
    EXPECT_EQ(atlas.getNames(), std::vector<std::string>{"direct"});
}

TEST(TextureAtlas, AFailedGetTexturesLeavesNoNamesForTheNextCall) {
    // With no texture to cut regions from, getTextures throws while a name is registered.
    TextureAtlas broken(nullptr);
    broken.addRegion("stale", {0, 0, 1, 1});
    EXPECT_ANY_THROW(broken.getTextures());

    TextureAtlas atlas(atlasTexture(), XML::parse(TWO));
    // The count must be the two regions of this atlas. A name left over from the failed call on
    // the other atlas would disturb it.
    EXPECT_EQ(atlas.getTextures().size(), 2u);
}

TEST(TextureAtlas, NamesBeyondAsciiSortAfterItByCharacterCode) {
    TextureAtlas atlas(atlasTexture());
    // The escapes spell the UTF-8 bytes. The letter t after \xA9 is no hex digit, so the escape
    // ends there.
    for (const char* name : {"\xE5\x9B\xBE", "Z", "\xC3\xA9t\xC3\xA9", "a"}) // 图, Z, été, a
        atlas.addRegion(name, {0, 0, 1, 1});
    // Ignoring case puts "a" before "Z". The others follow by code: é is U+00E9 and 图 is U+56FE,
    // and their first bytes, C3 and E5, have the same order.
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"a", "Z", "\xC3\xA9t\xC3\xA9", "\xE5\x9B\xBE"}));
}
