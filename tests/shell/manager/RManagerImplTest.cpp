// Registration and lookup of the resource manager, without the start-up load,
// on a real GL context.
#include "ResourceTestKit.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/AtfWriter.h"
#include "platform/lang/Error.h"
#include "platform/lang/XML.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "scene/display/Image.h"
#include "scene/text/BitmapFont.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/AssetManager.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManagerImpl.h"

#include <gmock/gmock.h>

using platform::lang::Value;
using scene::textures::AssetClass;
using scene::textures::Texture;
using shell::manager::RManagerImpl;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// Regions told apart by their widths.
const char* kAtlasXml = R"(<TextureAtlas>
  <SubTexture name="tap0001" x="0" y="0" width="2" height="4"/>
  <SubTexture name="tap0000" x="0" y="4" width="3" height="4"/>
  <SubTexture name="page" x="0" y="8" width="4" height="4"/>
  <SubTexture name="page_back" x="0" y="12" width="5" height="4"/>
  <SubTexture name="circuit10" x="0" y="16" width="6" height="4"/>
  <SubTexture name="Frame2" x="0" y="20" width="7" height="4"/>
  <SubTexture name="frame10" x="0" y="24" width="8" height="4"/>
</TextureAtlas>)";

// Parses afresh on each call, so no two registrations share a document.
Value xml(const char* text = kAtlasXml) {
    return Value(platform::lang::XML::parse(text));
}

// 32 by 32 is large enough for every region of the test atlases: the lowest ends at y = 28 and the
// widest is 9.
Value solid() {
    return Value(Texture::fromColor(32, 32, 0xFF336699, false, 1));
}

// The factory runs when the manager makes an instance of the class, so a test can tell from it
// whether, and how often, that happened.
Value assetClass(const std::string& name, std::function<Value()> make) {
    return Value(std::make_shared<AssetClass>(name, std::move(make)));
}

Value pictureClass() {
    return assetClass("Picture_png", [] {
        return Value(std::make_shared<platform::display::Bitmap>(
            std::make_shared<platform::display::BitmapData>(16, 16, true, 0xFFFF0000)));
    });
}

// The text is captured by value because the factory can run long after the caller's string is
// gone; each run fills a new ByteArray.
Value bytesClass(const std::string& name, const std::string& text) {
    return assetClass(name, [text] {
        auto bytes = std::make_shared<platform::utils::ByteArray>();
        bytes->data().assign(text.begin(), text.end());
        return Value(bytes);
    });
}

// Catches platform errors alone; any other exception passes through and fails the test. The text
// returned when nothing is thrown lets a caller check for "some error" without knowing its
// message.
template <typename F> std::string errorOf(F&& f) {
    try {
        f();
    } catch (const platform::lang::Error& e) {
        return e.message();
    }
    return "<no error>";
}

class RManagerImplTest : public resourcetest::ResourceFixture {
  protected:
    // Built directly and not through the singleton, so each test begins with no atlas, font or
    // sound. As a member of the derived class it is made after the base has set up the driver, and
    // released before the base lets the driver go.
    std::shared_ptr<RManagerImpl> manager = std::make_shared<RManagerImpl>();
};

} // namespace

TEST_F(RManagerImplTest, LooksUpExactNamesThenTheFirstPrefixThenTheCommonAtlases) {
    ASSERT_TRUE(manager->addTextureAtlas("main", solid(), xml()));
    ASSERT_TRUE(manager->addTextureAtlasInCommon(
        "shared", solid(),
        xml(R"(<a><SubTexture name="only_shared" x="0" y="0" width="9" height="4"/></a>)")));
    struct Case {
        const char* name;
        double width; // 0: none
    };
    // The widths show which rule chose the region. For "tap0" the XML lists tap0001 (2) first, yet
    // 3 is expected, so the candidates are taken in name order. For "frame" the region Frame2 (7)
    // is passed over because its capital does not match the prefix, which leaves frame10 (8).
    for (const Case& c : {
             Case{"tap0000", 3},     // exact
             Case{"tap0", 3},        // the first of two regions with that prefix
             Case{"page", 4},        // exact beats the longer "page_back"
             Case{"circuit1", 6},    // a missing name silently picks its neighbour
             Case{"frame", 8},       // prefixes match with case, sorting ignores it
             Case{"only_shared", 9}, // from the common atlas
             Case{"nothing", 0},
         }) {
        const auto texture = manager->getTexture("main", c.name);
        if (c.width == 0) {
            EXPECT_EQ(texture, nullptr) << c.name;
        } else {
            // ASSERT rather than EXPECT, as the next line dereferences the pointer.
            ASSERT_NE(texture, nullptr) << c.name;
            EXPECT_EQ(texture->width(), c.width) << c.name;
        }
    }
    EXPECT_THAT(manager->commons(), ElementsAre("shared"));
    EXPECT_EQ(manager->getTexture("main", "tap0"), manager->getTexture("main", "tap0"))
        << "a region found is shared, not made again";

    // getImage: a new image each time; a missing region names atlas and region;
    // an unregistered atlas fails before that.
    auto a = manager->getImage("main", "page");
    EXPECT_NE(a, manager->getImage("main", "page"));
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(errorOf([&] { manager->getImage("main", "nothing"); }), "main:nothing找不到");
    // An unknown atlas throws even from getTexture, which answers an unknown region with null. The
    // common atlas registered above does not help here: it is searched for regions, not in place
    // of an atlas that was not registered.
    for (auto call : std::vector<std::function<void()>>{[&] { manager->getImage("absent", "page"); },
                                                        [&] { manager->getTexture("absent", "page"); },
                                                        [&] { manager->getTextures("absent", "tap"); }})
        EXPECT_EQ(errorOf(call), "Texture atlas not registered: absent");

    // Frames by prefix, in name order; by name anywhere; start-up names of textures.
    std::vector<double> widths;
    for (const auto& t : manager->getTextures("main", "tap"))
        widths.push_back(t->width());
    // tap0000 (3) comes before tap0001 (2), the reverse of their order in the XML, so animation
    // frames do not depend on how the atlas was packed.
    EXPECT_THAT(widths, ElementsAre(3, 2));
    ASSERT_NE(manager->getTextureByName("page_back"), nullptr);
    EXPECT_EQ(manager->getTextureByName("page_back")->width(), 5);
    EXPECT_EQ(manager->getTextureByName("missing"), nullptr);
}

// Runs each kind of picture through one registration and compares the log line by line. A class
// that makes a Bitmap is accepted but logs an extra hint; a ready texture and plain BitmapData are
// accepted without it; null and text return false after an error line, without throwing.
TEST_F(RManagerImplTest, RegistersOnceAndLogsInOrder) {
    struct Case {
        const char* name;
        std::function<Value()> picture;
        bool added;
        std::vector<std::string> lines; // "%" stands for the cost
    };
    const std::vector<Case> cases = {
        {"fromClass",
         pictureClass,
         true,
         {"adding textureAtlas [fromClass]", "Error:请使用ATF纹理",
          "add texture atlas [fromClass] complete, cost % ms"}},
        {"fromTexture",
         solid,
         true,
         {"adding textureAtlas [fromTexture]", "add texture atlas [fromTexture] complete, cost % ms"}},
        {"fromBitmapData",
         [] { return Value(std::make_shared<platform::display::BitmapData>(4, 4)); },
         true,
         {"adding textureAtlas [fromBitmapData]", "add texture atlas [fromBitmapData] complete, cost % ms"}},
        {"fromNull",
         [] { return Value::null(); },
         false,
         {"adding textureAtlas [fromNull]", "add texture atlas [fromNull] error"}},
        {"fromText",
         [] { return Value("a picture?"); },
         false,
         {"adding textureAtlas [fromText]", "add texture atlas [fromText] error"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that index 0 is the first line of this registration.
        log->clear();
        EXPECT_EQ(manager->addTextureAtlas(c.name, c.picture(), xml()), c.added) << c.name;
        // The loop below indexes the log by the expected lines, so the sizes must agree before it
        // starts.
        ASSERT_EQ(log->lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            std::string pattern = c.lines[i];
            if (auto at = pattern.find('%'); at != std::string::npos) {
                // The cost differs from run to run, so only the text before "%" and the closing "
                // ms" are compared: "complete, cost 12 ms" and "complete, cost 0 ms" both match.
                EXPECT_TRUE(log->lines[i].starts_with(pattern.substr(0, at))) << log->lines[i];
                EXPECT_TRUE(log->lines[i].ends_with(" ms")) << log->lines[i];
            } else {
                EXPECT_EQ(log->lines[i], pattern) << c.name;
            }
        }
        // A second registration under the name is refused before anything is
        // touched: no log, and a class that would fail is never made.
        if (!c.added) continue;
        log->clear();
        // The factory throws a type the manager has no reason to expect, so making the class would
        // end the test at once instead of returning false.
        EXPECT_FALSE(manager->addTextureAtlas(
            c.name, solid(), assetClass("Boom_xml", []() -> Value { throw std::runtime_error("made"); })))
            << c.name;
        EXPECT_TRUE(log->lines.empty()) << c.name;
    }
    // The first name is still taken after the later registrations, the refused ones included.
    EXPECT_FALSE(manager->addTextureAtlas("fromClass", solid(), xml()));
}

TEST_F(RManagerImplTest, DescriptionsComeAsDocumentsOrClassesOfText) {
    // A class of bytes is parsed; its copy in the trace is its name and size.
    EXPECT_TRUE(manager->addTextureAtlas("a", solid(), bytesClass("A_xml", kAtlasXml)));
    EXPECT_NE(manager->getTexture("a", "page"), nullptr);
    EXPECT_THAT(traces, testing::Contains(MatchesRegex("A_xml: [0-9]+ bytes of atlas XML")));

    // The text is well-formed XML, but a plain string is neither a document nor a class, so it is
    // refused with a type error and not parsed.
    const std::string notAClass = errorOf([&] { manager->addTextureAtlas("b", solid(), Value("<x/>")); });
    EXPECT_THAT(notAClass, testing::HasSubstr("#1007"));
    // This class can be made, but yields a Bitmap where bytes are needed; the error has to name
    // the class so that the wrong asset can be found.
    const std::string notBytes = errorOf([&] { manager->addTextureAtlas("c", solid(), pictureClass()); });
    EXPECT_THAT(notBytes, testing::HasSubstr("Picture_png"));
    // The tags do not match, so the failure comes from the parser. Its wording is left open and
    // only the throw is checked.
    EXPECT_NE(errorOf([&] { manager->addTextureAtlas("d", solid(), bytesClass("D_xml", "<a><b></a>")); }),
              "<no error>");
    // The picture was valid in all three calls, yet a bad description must leave no atlas behind
    // under the name.
    for (const char* name : {"b", "c", "d"})
        EXPECT_EQ(manager->assetManager()->getTextureAtlas(name), nullptr) << name;
}

// The caller gets a fixed hint as its error message, so the log is the place where the real cause
// can be found. It is written before the throw, as the second line.
TEST_F(RManagerImplTest, AtfFailureKeepsTheHintAndLogsTheCauseFirst) {
    const auto garbage = bytesClass("Broken_atf", "ATF but not really");
    EXPECT_EQ(errorOf([&] { manager->addTextureAtlas("broken", garbage, xml()); }),
              "请在编译参数中加上 \"-swf-version 23\"");
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_EQ(log->lines[0], "adding textureAtlas [broken]");
    EXPECT_THAT(log->lines[1], testing::StartsWith("add texture atlas [broken] ATF failure: "));
    // StartsWith would also accept the bare prefix; the longer size proves that a cause follows
    // it.
    EXPECT_GT(log->lines[1].size(), std::string("add texture atlas [broken] ATF failure: ").size());
    EXPECT_EQ(manager->assetManager()->getTextureAtlas("broken"), nullptr);
}

// Set before the fixture's driver is made, as the program sets it.
struct LostContextHandled {
    LostContextHandled() { scene::core::SceneDriver::setHandleLostContext(true); }
    ~LostContextHandled() { scene::core::SceneDriver::setHandleLostContext(false); }
};
// Bases are constructed from left to right, so LostContextHandled must stay first: it turns the
// flag on before the fixture makes its driver. Destruction runs the other way, and the flag goes
// off after the driver is gone.
class RManagerImplRestoreTest : LostContextHandled, public RManagerImplTest {};

// A page is large: after the upload its bytes are let go, and a lost context
// reads the class again.
TEST_F(RManagerImplRestoreTest, AnAtfPageIsNotKeptInMemoryAndIsReadAgainWhenTheContextComesBack) {
    int instances = 0;
    std::weak_ptr<platform::utils::ByteArray> last;
    // The page is 8 by 32, just enough for the widest region (8) and the lowest edge (28). The
    // factory refers to locals of this test, so it must not run after the test body ends.
    const auto page = assetClass("Page_atf", [&] {
        ++instances;
        const std::vector<uint8_t> rgba(8 * 32 * 4, 0xFF);
        auto bytes = std::make_shared<platform::utils::ByteArray>(platform::display3d::AtfWriter::encode(
            rgba, 8, 32, platform::display3d::TextureFormat::Bgra, false));
        last = bytes;
        return Value(bytes);
    });
    ASSERT_TRUE(manager->addTextureAtlas("page", page, xml()));
    EXPECT_EQ(instances, 1);
    // The weak pointer expires once the last owner lets go, so this proves that neither the
    // manager nor the texture holds the bytes.
    EXPECT_TRUE(last.expired());
    // A region is a view into its page, and the restore callback sits on the page's root texture.
    auto* root = manager->getTexture("page", "page_back")->root();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->onRestore());
    // Calling the callback by hand plays the part of a returning context: the class is made a
    // second time, and those bytes are released too.
    root->onRestore()();
    EXPECT_EQ(instances, 2);
    EXPECT_TRUE(last.expired());
}

TEST_F(RManagerImplTest, BitmapFontsAndSoundsByName) {
    using shell::assets::EmbeddedAsset;
    const Value page(EmbeddedAsset::get("SystemFont_0_png"));
    const Value fnt(EmbeddedAsset::get("SystemFont_fnt"));
    EXPECT_EQ(manager->getBitmapFont("SYSTEM_FONT"), nullptr);
    EXPECT_FALSE(manager->addBitmapFont("SYSTEM_FONT", Value::null(), fnt)) << "no page, no font";
    // Succeeds under the name refused just above, so a failed attempt does not reserve it.
    EXPECT_TRUE(manager->addBitmapFont("SYSTEM_FONT", page, fnt));
    const auto font = manager->getBitmapFont("SYSTEM_FONT");
    ASSERT_NE(font, nullptr);
    // Finding a glyph shows that the description was parsed, not merely stored.
    EXPECT_NE(font->getChar('7'), nullptr);
    EXPECT_FALSE(manager->addBitmapFont("SYSTEM_FONT", page, fnt));
    EXPECT_EQ(manager->getBitmapFont("SYSTEM_FONT"), font);
    EXPECT_TRUE(log->lines.empty()) << "fonts log nothing";

    EXPECT_EQ(manager->getSound("click"), nullptr);
    auto first = platform::media::Sound::make();
    auto second = platform::media::Sound::make();
    // Unlike atlases and fonts, where the first registration wins, a sound added under a taken
    // name replaces the earlier one.
    manager->addSound("click", first);
    EXPECT_EQ(manager->getSound("click"), first);
    manager->addSound("click", second);
    EXPECT_EQ(manager->getSound("click"), second) << "sounds are replaced";
}
