// The asset manager's loading queue, driven on the manual runtime's loop.
#include "AssetTestKit.h"

#include "platform/display/Bitmap.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/AtfWriter.h"
#include "platform/events/Event.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "scene/textures/TextureOptions.h"
#include "scene/utils/EmbeddedAssets.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>

#include <filesystem>

using assettest::AssetFixture;
using platform::filesystem::File;
using platform::lang::Value;
using scene::textures::TextureAtlas;
using testing::DoubleEq;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// "bgra" ATF data of 2^log2 x 2^log2 pixels, as the atlas tool writes it.
std::string atf(int log2 = 2, uint32_t rgba = 0xFF0000FF) {
    // The default log2 of 2 gives a 4 x 4 texture, and 3 gives 8 x 8. Tests below check these
    // sides, so the shift decides their expected widths.
    const int side = 1 << log2;
    std::vector<uint8_t> pixels;
    // The shifts take the top byte first, so 0xFF0000FF is written as FF 00 00 FF, opaque red,
    // whatever the byte order of the host.
    for (int i = 0; i < side * side; ++i)
        for (int shift : {24, 16, 8, 0})
            pixels.push_back(uint8_t(rgba >> shift));
    const auto bytes = platform::display3d::AtfWriter::encode(
        pixels, side, side, platform::display3d::TextureFormat::Bgra, false);
    // Built from the iterator range, because the data can hold zero bytes and a C string would end
    // at the first one.
    return std::string(bytes.begin(), bytes.end());
}

// A PNG whose channels all hold 0x80, alpha included. The callers only look at its width and
// height, so they pass sizes that tell one picture from another.
std::string png(int width = 3, int height = 2) {
    // The cast comes first, so the whole product is computed as size_t and not as int.
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0x80);
    const auto bytes = platform::display::ImageCodec::encodePngRgba(rgba.data(), width, height, width * 4);
    return std::string(bytes.begin(), bytes.end());
}

// Takes ints so that byte values above 127 and character literals can stand in one list. Zeros are
// kept as bytes, which the UTF-16 and UTF-32 cases need.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Adds nothing to the fixture and only gives these tests their suite name. Each test gets a new
// fixture, so no queue, log line or progress value carries over.
class AssetQueue : public AssetFixture {};

} // namespace

#ifdef LAB_BUNDLE_DIR
TEST_F(AssetQueue, StartUpRoadLoadsTheBuiltAtlasesReportingProgressInOrder) {
    // Replaces the temporary folder that the fixture's constructor had set. The fixture's
    // destructor puts the default directory back, so the test need not.
    File::setApplicationDirectory(LAB_BUNDLE_DIR);
    std::vector<double> seen;
    int completions = 0;
    manager->enqueue({Value("assets/texture_atlas1.atf"), Value("assets/common_atlas.atf")});
    manager->loadQueue([&](double ratio) {
        seen.push_back(ratio);
        // Everything below this line runs only for the final report, when both textures must
        // already be registered for getTexture to find them.
        if (ratio < 1) return;
        ++completions;
        // What the application does on completion: an atlas for each texture.
        for (const auto& [texture, atlas] :
             {std::pair{"texture_atlas1", "textureAtlas1"}, std::pair{"common_atlas", "commonAtlas"}}) {
            // The XML was not queued, so it is read straight from disk. The manager therefore
            // builds no atlas by itself here, and the callback has to.
            const std::string xml =
                test::TempFolder::read(std::string(LAB_BUNDLE_DIR) + "/assets/" + texture + ".xml");
            // The atlas gets a name that differs from its texture's, so the lookups further down
            // show which of the two they reach.
            manager->addTextureAtlas(atlas, std::make_shared<TextureAtlas>(manager->getTexture(texture),
                                                                           platform::lang::XML::parse(xml)));
        }
    });
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }));
    // Turns the loop past the end of the run, so that a late or repeated report would still land
    // in the list and break the counts below.
    runtime.advanceTime(100);

    // 0, values within the first file (its chunks), 1/2 as it completes, values
    // within the second, then 1 once: in order, and the values within an entry
    // stay below its completion.
    ASSERT_GE(seen.size(), 5u);
    // Equal neighbours pass this check, so the two counts below are what rule out a repeated 0.5
    // or 1.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0.0);
    // Comparing with == works because 1/2 and 1 are exact as doubles. Thirds would need a
    // tolerance.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0.5), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0), 1);
    EXPECT_EQ(seen.back(), 1.0);
    const auto within = [&](double from, double to) {
        return std::count_if(seen.begin(), seen.end(), [&](double v) { return v > from && v < to; });
    };
    EXPECT_GE(within(0, 0.5), 1);
    EXPECT_GE(within(0.5, 1), 1);
    // Each of the two entries covers half the range, and progress inside an entry stops at 99% of
    // its share: 0.99 / 2 = 0.495 and 1.99 / 2 = 0.995. The 1e-12 allows for rounding, and nothing
    // may lie between these caps and the completions.
    EXPECT_EQ(within(0.495 + 1e-12, 0.5) + within(0.995 + 1e-12, 1), 0);
    EXPECT_EQ(completions, 1);
    for (const char* name : {"texture_atlas1", "common_atlas"}) {
        auto texture = std::dynamic_pointer_cast<scene::textures::ConcreteTexture>(manager->getTexture(name));
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(texture->dataUploaded());
        EXPECT_GE(texture->nativeWidth(), 256);
    }
    ASSERT_NE(manager->getTextureAtlas("textureAtlas1"), nullptr);
    EXPECT_NE(manager->getTextureAtlas("textureAtlas1")->getTexture("title_bg"), nullptr);
    // No queued file has this name. The manager finds it as a region of one of the atlases added
    // in the callback.
    EXPECT_NE(manager->getTexture("undo_button_up"), nullptr);
    EXPECT_NE(manager->getTextureAtlas("commonAtlas")->getTexture("ElecLamp"), nullptr);
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->numQueuedAssets(), 0);
}

// The description and its page are two entries of one run, and the font can only be made once both
// are in.
TEST_F(AssetQueue, BundleFontIsBuiltFromItsDescriptionAndPage) {
    File::setApplicationDirectory(LAB_BUNDLE_DIR);
    manager->enqueue({Value("fonts/SystemFont.fnt"), Value("fonts/SystemFont_0.png")});
    ASSERT_TRUE(load());
    // The font is named after its page's texture, not after the .fnt file, hence the suffix.
    EXPECT_TRUE(manager->logged("Adding bitmap font 'SystemFont_0'"));
    const auto font = scene::text::TextField::getBitmapFont("SystemFont_0");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->getChar('A'), nullptr);
    // The description was used up in building the font and is not left behind as an XML asset.
    EXPECT_EQ(manager->getXml("SystemFont"), nullptr);
}

TEST_F(AssetQueue, BundleSoundBecomesASound) {
    File::setApplicationDirectory(LAB_BUNDLE_DIR);
    manager->enqueue(Value("sounds/dao_xian_lian_jie.mp3"));
    ASSERT_TRUE(load());
    EXPECT_NE(manager->getSound("dao_xian_lian_jie"), nullptr);
}
#endif

// With nothing queued, the callback runs inside loadQueue itself, before the loop turns, and no 0
// comes ahead of the 1.
TEST_F(AssetQueue, EmptyQueueReportsOneOnceAndEndsAtOnce) {
    manager->loadQueue([this](double ratio) { progress.push_back(ratio); });
    EXPECT_THAT(progress, ElementsAre(1.0));
    EXPECT_FALSE(manager->isLoading());
    // A second report posted for a later turn would show up here.
    runtime.advanceTime(10);
    EXPECT_THAT(progress, ElementsAre(1.0));

    // Without a callback the queue loads all the same.
    manager->enqueue(Value(put("a.bin", "abc")));
    manager->loadQueue(nullptr);
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }));
    EXPECT_EQ(assettest::bytesOf(*manager->getByteArray("a")), "abc");
}

// Entry i of n reports (i + its own share) / n, with the share held at 0.99 until the entry is
// complete. For the second of three files this gives 1.99 / 3, about 0.663, and then 2 / 3.
TEST_F(AssetQueue, ProgressWithinAnEntryStaysBelowItsCompletion) {
    for (const char* name : {"one.bin", "two.bin", "three.bin"})
        manager->enqueue(Value(put(name, "data")));
    ASSERT_TRUE(load());
    const double third = 1.0 / 3;
    // Each file is so small that its data arrives in one piece, so there is just one value between
    // two completions.
    EXPECT_THAT(progress, ElementsAre(0.0, DoubleNear(third * 0.99, 1e-12), DoubleNear(third, 1e-12),
                                      DoubleNear(third * 1.99, 1e-12), DoubleNear(2 * third, 1e-12),
                                      DoubleNear(third * 2.99, 1e-12), 1.0));
}

TEST_F(AssetQueue, NamesComeFromTheLastPathSegment) {
    struct Case {
        const char* asset;
        const char* name;
    };
    // A query is cut off, both kinds of slash separate segments, percent signs are decoded and
    // only the last extension goes: "file.tar.gz?v=2" becomes "file.tar". A name without an
    // extension stays whole.
    const Case cases[] = {
        {"a/b/my%20atlas.png?x=1", "my atlas"}, {"assets/texture_atlas1.atf", "texture_atlas1"},
        {"a/b/file.tar.gz?v=2", "file.tar"},    {"readme", "readme"},
        {"C:\\art\\bg-1.jpg", "bg-1"},          {"app:///sounds/click.mp3", "click"},
    };
    // Names are worked out while queueing and nothing is loaded here, so these files need not
    // exist.
    for (const Case& c : cases)
        EXPECT_EQ(manager->enqueueWithName(Value(c.asset)), c.name);

    // A File is queued by its address, decoded, and named like one.
    put("my pic.png", png());
    manager->enqueue(Value(std::make_shared<File>(bundle / "my pic.png")));
    EXPECT_EQ(manager->queuedNames().back(), "my pic");
    EXPECT_THAT(manager->queue().back().asset.asString(), testing::EndsWith("/my pic.png"));

    // Kept to show that an asset refused for its name leaves no entry behind.
    const size_t queued = manager->queue().size();
    // Gives back the error's text, or "no error" when nothing was thrown, so that an absent
    // exception fails as a readable comparison.
    const auto error = [&](const Value& asset) {
        try {
            manager->enqueue(asset);
        } catch (const platform::lang::ArgumentError& e) {
            return std::string(e.message());
        }
        return std::string("no error");
    };
    EXPECT_EQ(error(Value("")), "Could not extract name from String ''");
    // The path ends in a separator, so its last segment has no characters to make a name from.
    EXPECT_EQ(error(Value("folder/")), "Could not extract name from String 'folder/'");
    EXPECT_EQ(manager->queue().size(), queued);
    try {
        // No name is passed, so one has to be taken from the value, and a number has none. With a
        // name given, even an object can be queued, as a later test does.
        manager->enqueueWithName(Value(42));
        ADD_FAILURE();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Cannot extract names for objects of type 'int'");
    }
}

// The content decides the kind, not the extension: most of the text and data cases are called
// .bin, and "plain.json" holding "hello" ends as plain bytes.
TEST_F(AssetQueue, FirstBytesTellJsonXmlAtfAndPlainBytesApart) {
    struct Case {
        const char* file;
        // A std::string and not a char pointer, because several contents hold zero bytes.
        std::string content;
        const char* registeredAs; // "object", "xml", "texture", "bytes" or "nothing"
    };
    // A byte order mark, spaces and line ends before the first sign are skipped, but a tab is not,
    // so "tab_json" stays bytes. FF FE opens little-endian UTF-16 holding <r/>, and 00 00 FE FF
    // opens big-endian UTF-32 holding [7].
    const Case cases[] = {
        {"bom_json.bin", bytes({0xEF, 0xBB, 0xBF, ' ', '\r', '\n'}) + "{\"a\": 1}", "object"},
        {"tab_json.bin", "\t{\"a\": 1}", "bytes"},
        {"utf16_xml.bin", bytes({0xFF, 0xFE, '<', 0, 'r', 0, '/', 0, '>', 0}), "xml"},
        {"utf32_json.bin", bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, '[', 0, 0, 0, '7', 0, 0, 0, ']'}), "object"},
        {"texture.bin", atf(), "texture"},
        {"plain.json", "hello", "bytes"},
        {"empty.bin", "", "bytes"},
        {"bad_json.json", "{\"a\": ", "nothing"},
        {"bad_xml.xml", "<a><b></a>", "nothing"},
        {"bad_atf.atf", "ATF\xFF", "nothing"},
    };
    for (const Case& c : cases)
        manager->enqueue(Value(put(c.file, c.content)));
    ASSERT_TRUE(load());
    EXPECT_EQ(progress.back(), 1.0);
    // Three of the ten entries fail, yet the run still ends with a single 1.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0), 1);

    for (const Case& c : cases) {
        // The stem equals the name the manager gives these files, since each has one extension and
        // no folder.
        const std::string name = std::filesystem::path(c.file).stem().string();
        // The first lookup that succeeds wins, and "nothing" means that all four came back empty,
        // which is what a failed entry must leave.
        const std::string kind = manager->getObject(name).isNull() == false ? "object"
                                 : manager->getXml(name)                    ? "xml"
                                 : manager->getTexture(name)                ? "texture"
                                 : manager->getByteArray(name)              ? "bytes"
                                                                            : "nothing";
        EXPECT_EQ(kind, c.registeredAs) << c.file;
    }
    // The parsed values are checked too, because finding the right kind does not yet prove that
    // the text was decoded correctly.
    EXPECT_EQ(manager->getObject("bom_json").get("a").asInt(), 1);
    EXPECT_EQ(manager->getObject("utf32_json").asArray()->get(0).asInt(), 7);
    EXPECT_EQ(manager->getXml("utf16_xml")->localName(), "r");
    // Failures are logged and end their entry.
    EXPECT_EQ(manager->linesStartingWith("Cannot load 'bad_").size(), 3u);
}

TEST_F(AssetQueue, PicturesAreDecodedByExtensionOrContentType) {
    // The two pictures differ in size so that neither can pass for the other. The capital
    // extension shows that case is ignored. The same text is put in both bad files: without an
    // extension it is kept as bytes, while .png forces decoding, which fails.
    manager->enqueue({Value(put("upper.PNG", png(3, 2))), Value(put("typed", png(5, 4))),
                      Value(put("untyped", "not a picture")), Value(put("broken.png", "not a picture"))});
    ASSERT_TRUE(load());
    ASSERT_NE(manager->getTexture("upper"), nullptr);
    EXPECT_EQ(manager->getTexture("upper")->width(), 3);
    // No extension: the file's content type says image/png.
    ASSERT_NE(manager->getTexture("typed"), nullptr);
    EXPECT_EQ(manager->getTexture("typed")->height(), 4);
    EXPECT_EQ(assettest::bytesOf(*manager->getByteArray("untyped")), "not a picture");
    EXPECT_EQ(manager->getTexture("broken"), nullptr);
    // The one line comes from "broken.png". Its entry ends there, and the run still reaches 1.
    EXPECT_EQ(manager->linesStartingWith("IO error: ").size(), 1u);
    EXPECT_EQ(progress.back(), 1.0);
}

TEST_F(AssetQueue, XmlDescriptionsWaitForTheEndOfTheRun) {
    // Both descriptions come before the texture in the queue, so building an atlas at once would
    // fail for "sheet" as well as for "orphan".
    manager->enqueue(
        {Value(put("sheet.xml", "<TextureAtlas imagePath=\"sheet.atf\"><SubTexture name=\"dot\" x=\"0\" "
                                "y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>")),
         Value(put("orphan.xml", "<TextureAtlas imagePath=\"nowhere.png\"/>")),
         Value(put("settings.xml", "<settings><a/></settings>")), Value(put("sheet.atf", atf()))});
    ASSERT_TRUE(load());

    EXPECT_EQ(manager->getXml("sheet"), nullptr) << "a description is no XML asset";
    EXPECT_EQ(manager->getXml("settings")->localName(), "settings");
    ASSERT_NE(manager->getTextureAtlas("sheet"), nullptr);
    EXPECT_NE(manager->getTexture("dot"), nullptr);
    // The atlas is built after the last entry is in, under its texture's name.
    const auto adding = manager->linesStartingWith("Adding ");
    // back() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(adding.empty());
    EXPECT_EQ(adding.back(), "Adding texture atlas 'sheet'");
    // A description whose texture never arrives costs a log line and does not stop the run.
    EXPECT_TRUE(manager->logged("Cannot create atlas: texture 'nowhere' is missing."));
}

TEST_F(AssetQueue, AFontFindsItsPageInAnAtlasOfTheSameRun) {
    // The %s marks where the page's file name goes. It is replaced by hand below and never reaches
    // a printf-style function.
    const std::string font = "<font><info face=\"Tiny\" size=\"4\"/><common lineHeight=\"4\" base=\"3\"/>"
                             "<pages><page id=\"0\" file=\"%s\"/></pages><chars>"
                             "<char id=\"65\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" xoffset=\"0\" "
                             "yoffset=\"0\" xadvance=\"3\"/></chars></font>";
    // Joins the text before the mark, the page name and the text after it. The 2 steps over the
    // two characters of the mark.
    const auto withPage = [&](const std::string& page) {
        return font.substr(0, font.find("%s")) + page + font.substr(font.find("%s") + 2);
    };
    // "glyphs" is no file but a region of the sheet. The fonts stand first in the queue, so this
    // works only if atlases are built before fonts once all entries are in.
    manager->enqueue(
        {Value(put("tiny.fnt", withPage("glyphs.png"))), Value(put("lost.fnt", withPage("none.png"))),
         Value(put("sheet.xml", "<TextureAtlas imagePath=\"sheet.atf\"><SubTexture name=\"glyphs\" "
                                "x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>")),
         Value(put("sheet.atf", atf(3)))});
    ASSERT_TRUE(load());
    // As with a page that is a file of its own, the font takes the page's name, so "tiny" is not
    // what to look up.
    const auto tiny = scene::text::TextField::getBitmapFont("glyphs");
    ASSERT_NE(tiny, nullptr);
    EXPECT_NE(tiny->getChar('A'), nullptr);
    EXPECT_TRUE(manager->logged("Cannot create bitmap font: texture 'none' is missing."));
    EXPECT_EQ(scene::text::TextField::getBitmapFont("none"), nullptr);
}

// The description file is "desc" and its texture "pic", so the two names cannot be confused in the
// checks.
TEST_F(AssetQueue, KeptDescriptionsAreRegisteredUnderTheTextureName) {
    // Off by default: without it the description is gone after the run, as the test of waiting
    // descriptions shows.
    manager->setKeepAtlasXmls(true);
    manager->enqueue(
        {Value(put("desc.xml", "<TextureAtlas imagePath=\"pic.atf\"/>")), Value(put("pic.atf", atf()))});
    ASSERT_TRUE(load());
    EXPECT_NE(manager->getTextureAtlas("pic"), nullptr);
    ASSERT_NE(manager->getXml("pic"), nullptr);
    EXPECT_EQ(manager->getXml("desc"), nullptr);
}

TEST_F(AssetQueue, FoldersAreWalkedInOrderSkippingHiddenFilesAndLinkLoops) {
    put("art/b.png", png());
    put("art/.hidden.png", png());
    put("art/sub/c.atf", atf());
    put("art/a.bin", "x");
    put("loose.bin", "y");
    // The link leads back to the folder that holds it, so a walk that followed it would go round
    // without end.
    std::filesystem::create_directory_symlink(bundle / "art", bundle / "art/sub/loop");
    auto folder = std::make_shared<File>(bundle / "art");
    auto loose = std::make_shared<File>(bundle / "loose.bin");
    // Nested arrays are opened in place, so "loose" comes ahead of the folder's files. The absent
    // file and the plain object are logged and passed over, and neither throws nor stops the rest.
    manager->enqueue(Value(platform::lang::Array::make(
        {Value(platform::lang::Array::make({Value(loose)})), Value(folder),
         Value(std::make_shared<File>(bundle / "missing.png")), Value(platform::lang::Object::make())})));

    // The files were created in the order b, c, a, so this order comes from the walk. The hidden
    // picture is absent, and "c" appears once despite the link.
    EXPECT_THAT(manager->queuedNames(), ElementsAre("loose", "a", "b", "c"));
    EXPECT_TRUE(manager->logged("File or directory not found: '" + File(bundle / "missing.png").url() + "'"));
    EXPECT_TRUE(manager->logged("Ignoring unsupported asset type: Object"));
    EXPECT_EQ(manager->linesStartingWith("Skipping symbolic-link loop").size(), 1u);
    ASSERT_TRUE(load());
    EXPECT_NE(manager->getTexture("c"), nullptr);
}

TEST_F(AssetQueue, EveryEntryEndsWhateverItHolds) {
    // The factory throws only when an instance is asked for, so queueing succeeds and the error
    // comes up during the run.
    auto failing = std::make_shared<scene::textures::AssetClass>(
        "Failing", []() -> Value { throw platform::lang::Error("no such asset"); });
    // The name must be given, since none can be drawn from an object.
    manager->enqueueWithName(Value(platform::lang::Object::make()), std::string("object"));
    manager->enqueueWithName(Value(failing), std::string("failing"));
    manager->enqueueWithName(Value("http://127.0.0.1:9/remote.png"));
    manager->enqueueWithName(Value("ftp://host/file.png"));
    manager->enqueueWithName(Value("missing/file.png"));
    // The good file stands last, so it loads only if each of the five entries before it has ended.
    manager->enqueueWithName(Value(put("fine.bin", "ok")));
    ASSERT_TRUE(load());

    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0), 1);
    EXPECT_THAT(manager->getByteArrayNames(), ElementsAre("fine"));
    EXPECT_TRUE(manager->getTextureNames().empty());
    EXPECT_TRUE(manager->logged("Ignoring unsupported asset type: Object"));
    // The http and ftp addresses are the two refused. The path without a file is the single IO
    // error below.
    EXPECT_EQ(manager->linesStartingWith("Refusing to load ").size(), 2u);
    EXPECT_EQ(manager->linesStartingWith("IO error: ").size(), 1u);
    EXPECT_EQ(manager->linesStartingWith("Cannot make an instance of 'Failing'").size(), 1u);
}

TEST_F(AssetQueue, AFailingProgressCallbackIsNoFailureOfTheAsset) {
    test::ListenerSpy spy;
    // Catches what the callback throws once it reaches the runtime, and cancels the event's
    // default action.
    runtime.uncaughtErrorEvents()->addEventListener(
        "uncaughtError", spy.listener("uncaught", 1, [](auto args) {
            args[0].template asNative<platform::events::Event>()->preventDefault();
        }));
    manager->enqueue({Value(put("one.bin", "1")), Value(put("two.bin", "2"))});
    manager->loadQueue([this](double ratio) {
        progress.push_back(ratio);
        // 0.5 is the report of the first of two entries completing, so the error strikes between
        // the entries, where it could be blamed on the asset or stop the second one.
        if (ratio == 0.5) throw platform::lang::Error("the caller's own fault");
    });
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }));
    EXPECT_EQ(progress.back(), 1.0);
    // The error goes to the runtime once, and the checks below show that neither asset was marked
    // as failed or lost.
    EXPECT_EQ(spy.count("uncaught"), 1u);
    EXPECT_TRUE(manager->linesStartingWith("Cannot load").empty());
    EXPECT_THAT(manager->getByteArrayNames(), ElementsAre("one", "two"));
}

TEST_F(AssetQueue, EmbeddedAssetsAreQueuedConstantsFirst) {
    // The manager makes the instance through this function. A Bitmap becomes a texture of the same
    // size, 4 x 2.
    auto bitmapClass = std::make_shared<scene::textures::AssetClass>("Pic_png", [] {
        return Value(std::make_shared<platform::display::Bitmap>(texturetest::filled(4, 2, 0xFF00FF00)));
    });
    // Embedded ATF data comes as a ByteArray, so its kind has to be found from its bytes. atf(3)
    // makes it 8 pixels wide.
    auto atfClass = std::make_shared<scene::textures::AssetClass>("Sheet_atf", [] {
        const std::string data = atf(3);
        return Value(
            std::make_shared<platform::utils::ByteArray>(std::vector<uint8_t>(data.begin(), data.end())));
    });
    // The flag marks a constant. The variable is listed first on purpose, so the expected order
    // cannot come from the list. VERSION is a constant too, but its value is no class, so it is
    // not queued.
    auto assets = std::make_shared<scene::utils::EmbeddedAssets>(
        "app.assets::Embedded", std::vector<scene::utils::EmbeddedAssets::Member>{
                                    {"Sheet_atf", false, "Class", Value(atfClass)},
                                    {"VERSION", true, "String", Value("1.0")},
                                    {"Pic_png", true, "Class", Value(bitmapClass)},
                                });
    manager->setVerbose(true);
    // Verbose log lines go to standard output. They are caught here to keep the test's output
    // short, while the recording manager still keeps its own copy.
    testing::internal::CaptureStdout();
    manager->enqueue(Value(assets));
    testing::internal::GetCapturedStdout();
    // Only the class name is logged, without its package.
    EXPECT_TRUE(manager->logged("Looking for static embedded assets in 'Embedded'"));
    EXPECT_THAT(manager->queuedNames(), ElementsAre("Pic_png", "Sheet_atf"));

    manager->setVerbose(false);
    ASSERT_TRUE(load());
    ASSERT_NE(manager->getTexture("Pic_png"), nullptr);
    EXPECT_EQ(manager->getTexture("Pic_png")->width(), 4);
    ASSERT_NE(manager->getTexture("Sheet_atf"), nullptr);
    EXPECT_EQ(manager->getTexture("Sheet_atf")->width(), 8);
}

TEST_F(AssetQueue, OptionsGivenAreCopiedAndUsed) {
    // At scale 2 the 4 pixels give a width of 2. Had the later change to 4 reached the queued
    // entry, the width would be 1.
    scene::textures::TextureOptions options(2.0);
    manager->enqueueWithName(Value(put("double.png", png(4, 4))), std::nullopt, &options);
    options.setScale(4.0);
    ASSERT_TRUE(load());
    EXPECT_EQ(manager->getTexture("double")->width(), 2);
}

TEST_F(AssetQueue, LoadingNeedsAReadyDriverAndOneRunAtATime) {
    // Each call tries to start a run, so the lambda also changes the manager's state whenever no
    // error comes back.
    const auto message = [&] {
        try {
            manager->loadQueue(nullptr);
        } catch (const platform::lang::Error& e) {
            return e.message();
        }
        return std::string("no error");
    };
    manager->enqueue(Value(put("a.bin", "a")));
    // loadQueue returns while the entry is still loading, which leaves a run for the next call to
    // collide with.
    manager->loadQueue(nullptr);
    EXPECT_EQ(message(), "The queue is already being processed");
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }));
    // The refused call did not disturb the first run, which still delivered its asset.
    EXPECT_NE(manager->getByteArray("a"), nullptr);

    // The queue is empty by now, so the driver is checked before the shortcut that ends an empty
    // run at once.
    driver.reset();
    EXPECT_EQ(message(), "The SceneDriver instance needs to be ready before textures can be loaded.");
}

TEST_F(AssetQueue, PurgingCancelsTheRunAndWhatIsInFlight) {
    test::ListenerSpy spy;
    manager->addEventListener("cancel", spy.listener("cancel"));
    manager->enqueue({Value(put("first.bin", "1")), Value(put("second.bin", "2"))});
    manager->loadQueue([this](double ratio) {
        progress.push_back(ratio);
        // The first download has its bytes but has not completed yet.
        if (ratio > 0 && ratio < 0.5) manager->purgeQueue();
    });
    // A fixed stretch of time and not a wait for the end, so that leftovers of the cancelled run
    // have turns in which to show themselves.
    runtime.advanceTime(50);
    // No 0.5 and no 1: a purged run does not report completion, so a caller has to listen for
    // "cancel" instead.
    EXPECT_THAT(progress, ElementsAre(0.0, DoubleNear(0.495, 1e-12)));
    EXPECT_TRUE(manager->getByteArrayNames().empty());
    EXPECT_EQ(spy.count("cancel"), 1u);
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->numQueuedAssets(), 0);
}

TEST_F(AssetQueue, AManagerLetGoMidDownloadTakesTheDownloadAndItsCallbacksAlong) {
    // The progress callback holds the token: it lives as long as the run does.
    auto token = std::make_shared<int>(0);
    // Weak pointers watch both objects without keeping them alive, so their expiry shows exactly
    // when the last owner let go.
    const std::weak_ptr<int> heldByTheRun = token;
    const std::weak_ptr<scene::utils::AssetManager> weakManager = manager;
    bool midway = false;
    int heardAfter = 0;
    // Larger than the piece a local download reads per turn: it spans turns.
    manager->enqueue(Value(put("slow.bin", std::string(size_t(3) << 20, 'x'))));
    // The token is captured by value and the rest by reference. The copy inside the callback is
    // what the weak pointer follows.
    manager->loadQueue([&, token](double ratio) {
        if (!weakManager.expired() && ratio > 0 && ratio < 1) midway = true;
        if (weakManager.expired()) ++heardAfter;
    });
    // From here on the callback's copy is the only owner, so the token lives just as long as the
    // callback.
    token.reset();
    ASSERT_TRUE(turnUntil([&] { return midway; }));
    ASSERT_TRUE(manager->isLoading());

    // Drops the last reference in the middle of the transfer. Both expiries are checked before the
    // loop turns again, so the release has to happen at once and not on a later turn.
    manager.reset();
    EXPECT_TRUE(weakManager.expired());
    EXPECT_TRUE(heldByTheRun.expired()) << "the download in flight kept the run and its callback";
    // Gives a piece of the download still waiting on the loop the chance to call back.
    runtime.advanceTime(50);
    EXPECT_EQ(heardAfter, 0);
}

TEST_F(AssetQueue, AnUploadEndingAfterAPurgeDoesNotDisturbTheNextRun) {
    manager->enqueue(Value(put("slow.atf", atf())));
    std::vector<double> purged;
    size_t heardBeforePurge = 0;
    // Purged once the texture exists, before its upload reports back.
    manager->onLog = [&](std::string_view line) {
        // The hook sees each log line, so the exact text picks the moment. The count is taken
        // before the purge, so that a report made by the purge itself would be noticed.
        if (line != "Adding texture 'slow'") return;
        heardBeforePurge = purged.size();
        manager->purgeQueue();
    };
    manager->loadQueue([&](double ratio) { purged.push_back(ratio); });
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }));
    // The hook refers to this test's local variables, which are gone before the fixture lets go of
    // the manager.
    manager->onLog = nullptr;

    manager->enqueue({Value(put("next1.bin", "1")), Value(put("next2.bin", "2"))});
    // Starts while the first run's upload may still be on its way. If its completion were counted
    // for this run, the exact list of values below would no longer match.
    ASSERT_TRUE(load());
    const double half = 0.5;
    EXPECT_THAT(progress, ElementsAre(0.0, DoubleNear(0.495, 1e-12), half, DoubleNear(0.995, 1e-12), 1.0));
    EXPECT_THAT(manager->getByteArrayNames(), ElementsAre("next1", "next2"));
    EXPECT_EQ(purged.size(), heardBeforePurge) << "the purged run reported nothing more";
}

TEST_F(AssetQueue, ASecondEntryOfTheSameNameReplacesTheFirst) {
    // The folders differ but the name is taken from the last segment only, so both entries are
    // called "same".
    manager->enqueue({Value(put("a/same.bin", "old")), Value(put("b/same.bin", "new"))});
    ASSERT_TRUE(load());
    EXPECT_EQ(assettest::bytesOf(*manager->getByteArray("same")), "new");
    EXPECT_TRUE(
        manager->logged("Warning: name was already in use; the previous byte array will be replaced."));
}

TEST_F(AssetQueue, AnEntryMeetingALostContextWaitsForTheNewOne) {
    manager->enqueue(Value(put("pic.atf", atf())));
    manager->loadQueue([this](double ratio) {
        progress.push_back(ratio);
        // Lost as the data arrives; the new context comes on a later turn.
        if (ratio > 0 && ratio < 1) loseContext();
    });
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }));
    // The number of retries depends on how many turns pass before the new context is there, so
    // only a lower bound is checked.
    EXPECT_GE(manager->linesStartingWith("Context lost while processing assets, retrying ...").size(), 1u);
    auto texture = std::dynamic_pointer_cast<scene::textures::ConcreteTexture>(manager->getTexture("pic"));
    ASSERT_NE(texture, nullptr);
    // context() is the newest one made, so this fails for a texture created on the lost context.
    EXPECT_TRUE(texture->base()->belongsTo(context()));
    // One context from the fixture and one replacement: retrying the entry asks for no further
    // ones.
    EXPECT_EQ(contexts.size(), 2u);
    EXPECT_EQ(progress.back(), 1.0);
}

TEST_F(AssetQueue, AContextThatNeverReturnsEndsTheEntryAfterALimit) {
    manager->enqueue({Value(put("pic.atf", atf())), Value(put("data.json", "[1]"))});
    manager->loadQueue([this](double ratio) { progress.push_back(ratio); });
    // This has to come before the loss, or a replacement context could be made at once and the
    // entries would simply retry.
    host.setGpuAvailable(false);
    loseContext();
    // Each entry waits its own limit.
    const int limit = static_cast<int>(scene::utils::AssetManager::kContextRetryLimitMs);
    ASSERT_TRUE(turnUntil([&] { return !manager->isLoading(); }, 2 * limit + 100));
    EXPECT_EQ(manager->getTexture("pic"), nullptr);
    // The JSON entry is given up as well, although it needs no texture: the wait applies to each
    // entry while the context is lost.
    EXPECT_EQ(manager->linesStartingWith("Context lost while processing assets, giving up on ").size(), 2u);
    EXPECT_EQ(progress.back(), 1.0);
}

TEST_F(AssetQueue, TexturesReloadTheirFilesAfterALostContext) {
    test::ListenerSpy spy;
    manager->addEventListener("texturesRestored", spy.listener("restored"));
    // The sheet is pure green so that its pixels can be recognised after the reload: 0x00FF00FF is
    // red 0, green FF, blue 0, alpha FF.
    manager->enqueue({Value(put("sheet.atf", atf(2, 0x00FF00FF))), Value(put("pic.png", png(2, 2))),
                      Value(put("gone.atf", atf()))});
    ASSERT_TRUE(load());

    // Removed after loading but before the loss, so only its restoration can fail.
    std::filesystem::remove(bundle / "gone.atf");
    loseContext();
    ASSERT_TRUE(turnUntil([&] { return spy.count("restored") > 0; }));
    // More turns after the first event, so that a second "texturesRestored" would be counted.
    runtime.advanceTime(10);
    // The failed restoration still counts as finished, otherwise the event would wait for it
    // forever.
    EXPECT_EQ(spy.count("restored"), 1u);
    EXPECT_EQ(manager->linesStartingWith("Texture restoration failed: ").size(), 1u);

    // These are the uploads of the replacement context alone, so what the first load sent cannot
    // satisfy the search.
    auto& gpu = context().pixels;
    const auto sheet = manager->getTexture("sheet")->root();
    EXPECT_TRUE(sheet->base()->belongsTo(context()));
    const auto refilled = std::find_if(gpu.uploads.begin(), gpu.uploads.end(), [](const auto& u) {
        // The same green with alpha in front: RGBA 00 FF 00 FF reads as 0xFF00FF00. The width of 4
        // leaves out the 2 x 2 picture.
        return u.width == 4 && u.pixel(1, 1) == 0xFF00FF00;
    });
    EXPECT_NE(refilled, gpu.uploads.end()) << "the ATF pixels went up again";
    EXPECT_TRUE(manager->getTexture("pic")->root()->dataUploaded());
}
