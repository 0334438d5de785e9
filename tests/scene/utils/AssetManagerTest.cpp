// The asset manager's registries: names, replacing, removing, listing, disposing.
#include "AssetTestKit.h"

#include "platform/lang/Object.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "scene/textures/TextureOptions.h"
#include "support/TraceOn.h"

#include <gmock/gmock.h>

using assettest::RecordingManager;
using platform::lang::Value;
using scene::textures::Texture;
using scene::textures::TextureAtlas;
using testing::ElementsAre;

namespace {

// A texture without a GPU that counts its disposals.
class CountingTexture : public Texture {
  public:
    // Only counts and releases nothing, so a test can tell no disposal from one or several.
    void dispose() override { ++disposals; }
    double width() const override { return 64; }
    double height() const override { return 64; }
    double nativeWidth() const override { return 64; }
    double nativeHeight() const override { return 64; }
    int disposals = 0;
};

std::shared_ptr<CountingTexture> texture() {
    return std::make_shared<CountingTexture>();
}

// Every region has the same rectangle, because these tests look at names and ownership and not at
// geometry.
std::shared_ptr<TextureAtlas> atlasWith(std::shared_ptr<CountingTexture> t,
                                        std::initializer_list<const char*> names) {
    auto atlas = std::make_shared<TextureAtlas>(std::move(t));
    for (const char* name : names)
        atlas->addRegion(name, platform::geom::Rectangle(0, 0, 8, 8));
    return atlas;
}

} // namespace

TEST(AssetManager, ReplacingANameWarnsAndReleasesOnlyWhatTheManagerFrees) {
    auto manager = std::make_shared<RecordingManager>();
    auto first = texture(), second = texture();
    manager->addTexture("t", first);
    manager->addTexture("t", second);
    // The warning comes after the second "Adding" line, and the first registration gives none.
    // ElementsAre compares the whole log, so an extra line would fail too.
    EXPECT_THAT(manager->lines,
                ElementsAre("Adding texture 't'", "Adding texture 't'",
                            "Warning: name was already in use; the previous texture will be replaced."));
    // The manager owns what is registered, so the replaced texture is disposed once while the new
    // one stays usable.
    EXPECT_EQ(first->disposals, 1);
    EXPECT_EQ(second->disposals, 0);
    EXPECT_EQ(manager->getTexture("t"), second);

    // The same texture registered again is kept, not disposed.
    manager->addTexture("t", second);
    // Disposing the old entry without comparing it to the new one would leave the manager holding
    // a dead texture.
    EXPECT_EQ(second->disposals, 0);

    auto bytes = std::make_shared<platform::utils::ByteArray>(std::vector<uint8_t>{1, 2});
    manager->addByteArray("b", bytes);
    // Registering null still counts as replacing: the old byte array is cleared, which shows as
    // length 0.
    manager->addByteArray("b", nullptr);
    EXPECT_EQ(bytes->length(), 0u);

    auto sound = platform::media::Sound::make();
    // The log is emptied so that the exact match below sees only the sound and object lines.
    manager->lines.clear();
    manager->addSound("s", sound);
    manager->addSound("s", platform::media::Sound::make());
    manager->addObject("o", Value(1));
    manager->addObject("o", Value(2));
    EXPECT_THAT(manager->lines,
                ElementsAre("Adding sound 's'", "Adding sound 's'",
                            "Warning: name was already in use; the previous sound will be replaced.",
                            "Adding object 'o'", "Adding object 'o'",
                            "Warning: name was already in use; the previous object will be replaced."));
    // The later value wins, although both were added under the same name.
    EXPECT_EQ(manager->getObject("o").asInt(), 2);
}

TEST(AssetManager, RemovingDisposesUnlessAskedNotTo) {
    auto manager = std::make_shared<RecordingManager>();
    auto kept = texture(), dropped = texture(), atlasTexture = texture();
    manager->addTexture("kept", kept);
    manager->addTexture("dropped", dropped);
    manager->addTextureAtlas("atlas", atlasWith(atlasTexture, {"r"}));
    manager->addXml("x", platform::lang::XML::parse("<a/>"));
    manager->lines.clear();

    // The second argument turns disposal off: the name is forgotten, but the texture stays usable
    // for whoever still holds it.
    manager->removeTexture("kept", false);
    manager->removeTexture("dropped");
    // Removing an atlas disposes the atlas, which in turn disposes the texture under it.
    manager->removeTextureAtlas("atlas");
    manager->removeXml("x");
    // A name that was never registered is logged like the others and causes no error.
    manager->removeTexture("never");
    EXPECT_EQ(kept->disposals, 0);
    EXPECT_EQ(dropped->disposals, 1);
    EXPECT_EQ(atlasTexture->disposals, 1);
    EXPECT_EQ(manager->getTexture("kept"), nullptr);
    EXPECT_EQ(manager->getXml("x"), nullptr);
    EXPECT_THAT(manager->lines, ElementsAre("Removing texture 'kept'", "Removing texture 'dropped'",
                                            "Removing texture atlas 'atlas'", "Removing xml 'x'",
                                            "Removing texture 'never'"));
}

TEST(AssetManager, TexturesHideAtlasRegionsOfTheSameName) {
    auto manager = std::make_shared<RecordingManager>();
    auto own = texture(), atlasTexture = texture();
    manager->addTextureAtlas("atlas", atlasWith(atlasTexture, {"shared", "region"}));
    manager->addTexture("shared", own);

    // Textures registered directly are looked up before the regions of atlases, so the atlas's
    // "shared" is hidden.
    EXPECT_EQ(manager->getTexture("shared"), own);
    // A name that no direct texture has is searched in the atlases, which gives a region and not
    // the atlas's whole texture.
    auto region = manager->getTexture("region");
    ASSERT_NE(region, nullptr);
    EXPECT_NE(region, own);
    EXPECT_EQ(manager->getTexture("nothing"), nullptr);
    // The list does not merge duplicates: "shared" appears once for the texture and once for the
    // region, though a lookup reaches only the texture.
    EXPECT_THAT(manager->getTextureNames(), ElementsAre("region", "shared", "shared"));
}

TEST(AssetManager, ListsNamesByCaseSensitivePrefixSortedIgnoringCase) {
    auto manager = std::make_shared<RecordingManager>();
    auto b = texture(), x = texture();
    manager->addTexture("btn_b", b);
    manager->addTexture("Btn_x", x);
    manager->addTextureAtlas("atlas", atlasWith(texture(), {"btn_A"}));
    // The prefix is compared with case, which drops "Btn_x", while the sorting ignores case. Atlas
    // regions are listed with the direct textures.
    EXPECT_THAT(manager->getTextureNames("btn_"), ElementsAre("btn_A", "btn_b"));
    // Compared by byte, "Btn_x" would come first, since 'B' is below 'b'. Ignoring case leaves b
    // before x to decide.
    EXPECT_THAT(manager->getTextureNames(), ElementsAre("btn_A", "btn_b", "Btn_x"));

    // The textures come in the order of their sorted names, so the region "btn_A" is at index 0
    // and the direct texture at index 1.
    const auto textures = manager->getTextures("btn_");
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_NE(textures[0], nullptr); // the region
    EXPECT_EQ(textures[1], b);

    // A caller's vector keeps its items, sorted with the new ones.
    manager->addXml("a", platform::lang::XML::parse("<a/>"));
    std::vector<std::string> names{"z"};
    // An empty prefix matches every name, so "a" is added and sorted ahead of the "z" that was
    // already there.
    EXPECT_THAT(manager->getXmlNames("", names), ElementsAre("a", "z"));
    EXPECT_TRUE(manager->getSoundNames().empty());
}

TEST(AssetManager, PlayingAnUnknownSoundGivesNoChannel) {
    auto manager = std::make_shared<RecordingManager>();
    // An unknown name gives null and no exception, so callers have to check the channel before
    // using it.
    EXPECT_EQ(manager->playSound("missing"), nullptr);
}

TEST(AssetManager, TracesOnlyWhileVerbose) {
    test::TraceOn traceOn;
    // Uses the real manager, since RecordingManager collects its lines for the test and this case
    // is about what reaches standard output.
    auto manager = std::make_shared<scene::utils::AssetManager>();
    testing::internal::CaptureStdout();
    // Added before verbose is turned on, so this object must leave no line in the captured text.
    manager->addObject("quiet", Value(1));
    manager->setVerbose(true);
    manager->addObject("loud", Value(2));
    // Pushes buffered text out before the capture is read, or the line could be missing.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[AssetManager] Adding object 'loud'\n");
}

TEST(AssetManager, DisposeKeepsTheNamesAndPurgeForgetsThem) {
    auto manager = std::make_shared<RecordingManager>();
    auto t = texture();
    auto bytes = std::make_shared<platform::utils::ByteArray>(std::vector<uint8_t>{1});
    manager->addTexture("t", t);
    manager->addByteArray("b", bytes);
    manager->addObject("o", Value(platform::lang::Object::make()));

    // Dispose releases the contents but keeps the entries, so the lookup below still returns the
    // same, already disposed texture.
    manager->dispose();
    EXPECT_EQ(t->disposals, 1);
    // For a byte array, disposing means clearing it, so other holders of the same array see it
    // empty as well.
    EXPECT_EQ(bytes->length(), 0u);
    EXPECT_EQ(manager->getTexture("t"), t);

    // Purge drops the entries too. Lookups then give a null pointer, or a null Value for objects.
    manager->purge();
    EXPECT_EQ(manager->getTexture("t"), nullptr);
    EXPECT_EQ(manager->getByteArray("b"), nullptr);
    EXPECT_TRUE(manager->getObject("o").isNull());
    EXPECT_TRUE(manager->logged("Purging all assets, emptying queue"));
}

TEST(AssetManager, SettingsLiveInTheSharedDefaultOptions) {
    // The constructor takes the scale factor and the mip map setting, and both are read back from
    // the default options.
    auto manager = std::make_shared<RecordingManager>(2, true);
    EXPECT_EQ(manager->scaleFactor(), 2);
    EXPECT_TRUE(manager->useMipMaps());
    // Queued without options, so the entry points at the manager's own options instead of holding
    // a copy. The scale was 2 at this moment, yet the entry reports 3 once the setter has run.
    manager->enqueue(Value("a.png"));
    manager->setScaleFactor(3);
    manager->setUseMipMaps(false);
    // The entry without options of its own sees the change.
    EXPECT_EQ(manager->queue().at(0).options->scale(), 3);
    // Mip maps were on when the entry was queued and read as off now, so changing a setting also
    // affects entries already waiting in the queue.
    EXPECT_FALSE(manager->queue().at(0).options->mipMapping());
}
