/*
 * Checks a title bar that lays out left, centre and right item groups around a text title. Tests
 * set properties, call validate to run the layout, then compare sizes and positions with values
 * worked out from a title that measures 20 x 10. Others cover what happens to items when groups
 * are replaced or disposed, the switch between normal and disabled skins, setting members by name,
 * and a failing title factory. The last ones cover extra room for the system status bar and
 * listening for full-screen changes. Property changes mostly take effect at the next validation,
 * so the order of setters, validate and checks matters.
 */
#include "ui/controls/Header.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "ui/UiTestKit.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/system/DeviceCapabilities.h"
#include "ui/text/TextTestFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::lang::Function;
using platform::lang::Value;
using scene::display::DisplayObjectPtr;
using ui::controls::Header;
using ui::controls::text::BitmapFontTextRenderer;
using ui::text::BitmapFontTextFormat;

// An item of a fixed natural size that counts its disposals.
class Item : public ui_test::TestControl {
  public:
    // The size is set in the draw callback, so an item has none until its first validation. That
    // late change of size is what can ask the header for a second pass.
    Item(double width, double height) : TestControl("item") {
        onDraw = [width, height](TestControl& self) { self.setSizeInternal(width, height, false); };
    }
    void dispose() override {
        ++disposals;
        TestControl::dispose();
    }
    int disposals = 0;
};

std::shared_ptr<Item> item(double width, double height) {
    return std::make_shared<Item>(width, height);
}

// Makes a new vector on every call. The header compares groups by vector, so a test that needs
// "the same group" has to keep the pointer and not call this twice.
Header::Items group(std::initializer_list<DisplayObjectPtr> items) {
    return std::make_shared<std::vector<DisplayObjectPtr>>(items);
}

// Gives every test a fresh header whose titles come from a counting factory and a fixed test font,
// so that text sizes are known numbers.
class HeaderTest : public ::testing::Test {
  protected:
    void SetUp() override { header->setTitleFactory(factory); }
    // The override is static and would otherwise make later tests believe they run on another
    // system.
    void TearDown() override { Header::osDescriptionForTests.reset(); }

    // Valid only after a validation has made the renderer. The reference cast throws if the
    // renderer is of another type, so a wrong factory cannot go unnoticed.
    BitmapFontTextRenderer& title() const {
        return dynamic_cast<BitmapFontTextRenderer&>(*header->titleTextRenderer());
    }

    ui_test::UiScene scene;
    std::shared_ptr<BitmapFontTextFormat> format =
        std::make_shared<BitmapFontTextFormat>(text_test::blockFont());
    // Number of renderers the factory has made, which shows whether one was reused or made again.
    int made = 0;
    platform::lang::FunctionPtr factory = Function::make(0, [this](auto) {
        ++made;
        auto renderer = std::make_shared<BitmapFontTextRenderer>();
        renderer->setTextFormat(format);
        return Value(renderer);
    });
    std::shared_ptr<Header> header = std::make_shared<Header>();
};

TEST_F(HeaderTest, MeasuresItemsTitleGapsAndPaddings) {
    // "abcd" measures 20 by 10 in the block font.
    struct Case {
        const char* name;
        std::string title;
        Header::Items left, center, right;
        std::string titleAlign;
        double width, height;
    };
    const Case cases[] = {
        {"empty", "", nullptr, nullptr, nullptr, "center", 20, 20},
        {"title", "abcd", nullptr, nullptr, nullptr, "center", 20 + 2 * 5 + 20, 30},
        // 20 paddings + 70 items + 2 x 5 + 20 title + 5 beside each side group.
        {"title between groups", "abcd", group({item(30, 20)}), nullptr, group({item(40, 20)}), "center", 130,
         40},
        {"gap between items of one group", "", group({item(30, 20), item(30, 25)}), nullptr, nullptr,
         "center", 20 + 30 + 5 + 30, 45},
        // A centre vector, even empty, hides the centred title: it is not measured.
        {"centred title with centre items", "abcd", nullptr, group({}), nullptr, "center", 20, 20},
        {"left title with centre items", "abcd", nullptr, group({}), nullptr, "preferLeft", 50, 30},
    };
    // Each row gets its own header, since items become children of the header they are given to
    // and a first background or title would carry over. A lone title counts a gap on both of its
    // sides: 20 + 5 + 20 + 5 = 50 wide, and 10 + 20 = 30 high. Heights follow the tallest item, as
    // in 25 + 20 = 45.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = std::make_shared<Header>();
        h->setTitleFactory(factory);
        h->setPadding(10);
        h->setGap(5);
        h->setTitle(c.title);
        h->setTitleAlign(c.titleAlign);
        h->setLeftItems(c.left);
        h->setCenterItems(c.center);
        h->setRightItems(c.right);
        h->validate();
        EXPECT_EQ(h->width(), c.width);
        EXPECT_EQ(h->height(), c.height);
    }
}

TEST_F(HeaderTest, FirstBackgroundSkinIsTheSmallestSize) {
    // The skin's own 300 x 60 outweighs the title's 20 x 10, so an unsized header takes the skin's
    // size.
    auto skin = std::make_shared<scene::display::Quad>(300, 60);
    header->setBackgroundSkin(skin);
    header->setTitle("abcd");
    header->validate();
    EXPECT_EQ(header->width(), 300);
    EXPECT_EQ(header->height(), 60);
    header->setSize(500, 80);
    header->validate();
    EXPECT_EQ(skin->width(), 500) << "the skin fills the bar";
    EXPECT_EQ(skin->height(), 80);
}

TEST_F(HeaderTest, PlacesTheTitleForEachAlignment) {
    // A 200 x 40 bar, padding 10, gap 5, a 20 x 10 title.
    struct Case {
        const char* name;
        std::string align;
        Header::Items left, right;
        std::string verticalAlign;
        double x, y;
    };
    // Centred means (200 - 20) / 2 = 90. Vertically, top is 10, middle 10 + (20 - 10) / 2 = 15 and
    // bottom 40 - 10 - 10 = 20. The small left group ends at 10 + 30 + 5 = 45, short of 90, so the
    // title keeps the bar's centre. With the wide right group, 200 - 160 - 5 = 35 is left and the
    // title sits at 7.5. The "prefer" alignments reach the edge only while that side has no items,
    // as at 200 - 10 - 20 = 170, and otherwise fall back to the centre.
    const Case cases[] = {
        {"centred on the bar", "center", nullptr, nullptr, "middle", 90, 15},
        {"centred beside a small left group", "center", group({item(30, 20)}), nullptr, "top", 90, 10},
        // The left group is 10 + 150 wide: centred in the 35 left between it and the edge.
        {"overlapping the left group", "center", group({item(150, 20)}), nullptr, "bottom", 165 + 7.5, 20},
        {"overlapping the right group", "center", nullptr, group({item(150, 20)}), "middle", 7.5, 15},
        {"preferLeft without left items", "preferLeft", nullptr, group({item(40, 20)}), "middle", 10, 15},
        {"preferLeft with a left item", "preferLeft", group({item(30, 20)}), nullptr, "middle", 90, 15},
        {"preferRight without right items", "preferRight", nullptr, nullptr, "middle", 170, 15},
        {"preferRight with a right item", "preferRight", nullptr, group({item(40, 20)}), "middle", 90, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = std::make_shared<Header>();
        h->setTitleFactory(factory);
        h->setSize(200, 40);
        h->setPadding(10);
        h->setGap(5);
        h->setTitle("abcd");
        h->setTitleAlign(c.align);
        h->setVerticalAlign(c.verticalAlign);
        h->setLeftItems(c.left);
        h->setRightItems(c.right);
        h->validate();
        auto& renderer = dynamic_cast<BitmapFontTextRenderer&>(*h->titleTextRenderer());
        EXPECT_TRUE(renderer.visible());
        EXPECT_EQ(renderer.x(), c.x);
        EXPECT_EQ(renderer.y(), c.y);
    }
}

TEST_F(HeaderTest, PlacesItemGroupsAtTheirEdgesAndRecordsTheirWidths) {
    auto left = item(30, 20);
    auto right = item(40, 10);
    header->setSize(200, 40);
    header->setPadding(10);
    header->setLeftItems(group({left}));
    header->setRightItems(group({right}));
    header->validate();
    EXPECT_EQ(left->x(), 10);
    EXPECT_EQ(left->y(), 10) << "middle of the 20 between the paddings";
    // 200 less the padding of 10 and the item's 40.
    EXPECT_EQ(right->x(), 150);
    // 10 + (20 - 10) / 2.
    EXPECT_EQ(right->y(), 15);
    // 10 + 30 on the left and 10 + 40 on the right.
    EXPECT_EQ(header->leftItemsWidth, 40) << "the group's padding counts";
    EXPECT_EQ(header->rightItemsWidth, 50);
    EXPECT_TRUE(left->styleNameList()->contains("ui-header-item"));
}

TEST_F(HeaderTest, TitleGapFallsBackToGap) {
    header->setSize(200, 40);
    header->setGap(10);
    header->setTitle("abcd");
    header->setLeftItems(group({item(170, 20)}));
    header->validate();
    // leftOffset 170 + 10: the title is centred in the 20 that remain.
    EXPECT_EQ(title().x(), 180);
    // Zero is a real setting and not "unset": the group now ends at 170, leaving 30, so the title
    // sits at 170 + 5.
    header->setTitleGap(0);
    header->validate();
    EXPECT_EQ(title().x(), 175);
}

TEST_F(HeaderTest, ReplacingAGroupRemovesItsItemsWithoutDisposingThem) {
    auto first = item(30, 20);
    auto second = item(30, 20);
    auto items = group({first});
    header->setLeftItems(items);
    header->validate();
    header->validate(); // the items' first sizes asked for one more pass
    EXPECT_EQ(first->parent(), header.get());

    // Reassigning the held vector must stay free of cost, or code that sets all its properties
    // again would force a new layout each time.
    header->setLeftItems(items);
    EXPECT_FALSE(header->isInvalid()) << "the same vector again changes nothing";

    // Old items leave in the setter itself, but new ones join during the next draw. Between the
    // two, neither item has a parent.
    header->setLeftItems(group({second}));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->disposals, 0);
    EXPECT_FALSE(first->styleNameList()->contains("ui-header-item"));
    EXPECT_EQ(second->parent(), nullptr) << "added by the next draw";
    header->validate();
    // The second pass settles the header, so that the isInvalid check below starts from a valid
    // state.
    header->validate();
    EXPECT_EQ(second->parent(), header.get());

    // A removed item's size no longer concerns the header; a held one's does.
    first->setSize(80, 80);
    EXPECT_FALSE(header->isInvalid());
    second->setSize(80, 80);
    second->validate();
    EXPECT_TRUE(header->isInvalid("size"));
}

TEST_F(HeaderTest, ShowsTheDisabledSkinWhileDisabled) {
    auto normal = std::make_shared<scene::display::Quad>(50, 50);
    auto disabled = std::make_shared<scene::display::Quad>(50, 50);
    // Each skin goes in at index 0 when it is set, so the later one ends up behind the earlier.
    header->setBackgroundSkin(normal);
    header->setBackgroundDisabledSkin(disabled);
    EXPECT_EQ(header->getChildIndex(normal.get()), 1);
    EXPECT_EQ(header->getChildIndex(disabled.get()), 0) << "both behind everything";
    header->setSize(120, 60);
    header->validate();
    EXPECT_TRUE(normal->visible());
    EXPECT_FALSE(disabled->visible());

    header->setIsEnabled(false);
    header->validate();
    EXPECT_FALSE(normal->visible());
    EXPECT_TRUE(disabled->visible());
    EXPECT_EQ(header->currentSkin(), disabled);
    // The disabled skin gets the bar's width when it becomes the current one.
    EXPECT_EQ(disabled->width(), 120);
    // The title follows the header's enabled state.
    EXPECT_FALSE(title().isEnabled());

    header->setIsEnabled(true);
    header->validate();
    EXPECT_TRUE(normal->visible());
    EXPECT_FALSE(disabled->visible());

    // The skin leaves its parent in the setter, with no validation in between.
    header->setBackgroundSkin(nullptr);
    EXPECT_EQ(normal->parent(), nullptr) << "removed, not disposed";
}

TEST_F(HeaderTest, DisposesItemsOnlyWhenAskedTo) {
    // Both settings must detach the items, take off their style name and clear the three groups.
    // The flag decides just whether the items are disposed too, and then exactly once.
    for (bool disposeItems : {true, false}) {
        SCOPED_TRACE(disposeItems);
        auto h = std::make_shared<Header>();
        h->setTitleFactory(factory);
        auto left = item(10, 10), center = item(10, 10), right = item(10, 10);
        h->setLeftItems(group({left}));
        h->setCenterItems(group({center}));
        h->setRightItems(group({right}));
        h->setDisposeItems(disposeItems);
        h->validate();
        h->dispose();
        for (const auto& it : {left, center, right}) {
            EXPECT_EQ(it->disposals, disposeItems ? 1 : 0);
            EXPECT_EQ(it->parent(), nullptr);
            EXPECT_FALSE(it->styleNameList()->contains("ui-header-item"));
        }
        EXPECT_EQ(h->leftItems(), nullptr);
        EXPECT_EQ(h->centerItems(), nullptr);
        EXPECT_EQ(h->rightItems(), nullptr);
    }
}

TEST_F(HeaderTest, TitlePropertiesAreCopiedByNameAndAgainOnChange) {
    auto other = std::make_shared<BitmapFontTextFormat>(text_test::blockFont());
    // A plain object is accepted and turned into a property bag that can report later changes.
    auto bag = platform::lang::Object::make();
    bag->set("wordWrap", Value(true));
    header->setTitleProperties(Value(bag));
    header->setTitle("abcd");
    header->validate();
    EXPECT_TRUE(title().wordWrap());
    EXPECT_TRUE(title().styleNameList()->contains("ui-header-title"));

    // Writing into the bag marks "styles" invalid, and the next validation copies the value onto
    // the existing renderer, which is why the factory count stays at 1.
    header->titleProperties()->setProperty("textFormat", Value(other));
    EXPECT_TRUE(header->isInvalid("styles"));
    header->validate();
    EXPECT_EQ(title().textFormat(), other);
    EXPECT_EQ(made, 1);
}

TEST_F(HeaderTest, SetsItsMembersByName) {
    auto button = item(30, 20);
    auto array = std::make_shared<platform::lang::Array>();
    // Stored as the display object base type, the element type of the header's groups.
    array->push(Value(std::static_pointer_cast<scene::display::DisplayObject>(button)));
    ASSERT_TRUE(header->setProperty("rightItems", Value(array)));
    ASSERT_TRUE(header->setProperty("title", Value("abcd")));
    ASSERT_TRUE(header->setProperty("padding", Value(4.0)));
    // Holding this pointer keeps the vector alive, so the later comparison cannot succeed through
    // a reused address.
    const Header::Items stored = header->rightItems();
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front(), button);
    // Copying the same array again, as a panel does whenever its styles change,
    // keeps the group.
    header->setProperty("rightItems", Value(array));
    EXPECT_EQ(header->rightItems(), stored);
    EXPECT_EQ(header->title(), "abcd");
    EXPECT_EQ(header->paddingLeft(), 4);
    // A title is a plain string without a null state, so null becomes empty text.
    header->setProperty("title", Value::null());
    EXPECT_EQ(header->title(), "");
}

TEST_F(HeaderTest, AFactoryThatMakesNoTextRendererKeepsTheOldTitle) {
    header->setTitle("abcd");
    header->validate();
    const auto old = header->titleTextRenderer();
    // A quad is a display object but no text renderer, so the header refuses it during validation
    // and not in the setter.
    header->setTitleFactory(
        Function::make(0, [](auto) { return Value(std::make_shared<scene::display::Quad>(5, 5)); }));
    // Caught by hand, because both the message and the error number are checked.
    try {
        header->validate();
        ADD_FAILURE() << "no error";
    } catch (const platform::lang::TypeError& e) {
        EXPECT_NE(e.message().find("titleFactory"), std::string::npos) << e.message();
        EXPECT_EQ(e.errorID(), 1034);
    }
    // The new renderer has to be accepted before the old one is removed, so a failure leaves a
    // header that still shows its title and recovers once a good factory is set.
    EXPECT_EQ(header->titleTextRenderer(), old);
    EXPECT_EQ(title().parent(), header.get());

    header->setTitleFactory(factory);
    header->validate();
    EXPECT_NE(header->titleTextRenderer(), old);
    EXPECT_EQ(title().text(), "abcd");
}

TEST_F(HeaderTest, ExtraStatusBarPaddingFollowsTheSystemDensityAndDisplayState) {
    // The density is global, so it is saved here and put back at the end.
    const int32_t dpi = ui::system::DeviceCapabilities::dpi();
    platform::display::Stage& native = *scene.recording.driver->nativeStage();
    struct Case {
        const char* os;
        int32_t dpi;
        const char* state;
        bool on;
        double padding;
    };
    // The rows pin the conditions: the system name must start the string, as the leading space
    // shows; 7.1, 8.0 and 9.3 get padding while 6.1 and 10.0 do not; full screen or a cleared flag
    // gives none. Density 264 is the first to give 40, and 263 still gives 20.
    const Case cases[] = {
        {"iPhone OS 8.0", 326, "normal", true, 40},    {"iPhone OS 8.0", 163, "normal", true, 20},
        {"iPhone OS 7.1", 264, "normal", true, 40},    {"iPhone OS 9.3", 263, "normal", true, 20},
        {"iPhone OS 8.0", 326, "fullScreen", true, 0}, {"iPhone OS 10.0", 326, "normal", true, 0},
        {"iPhone OS 6.1", 326, "normal", true, 0},     {" iPhone OS 8.0", 326, "normal", true, 0},
        {"Linux 6.1.0", 326, "normal", true, 0},       {"iPhone OS 8.0", 326, "normal", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.dpi) + " " + c.state);
        Header::osDescriptionForTests = c.os;
        ui::system::DeviceCapabilities::setDpi(c.dpi);
        native.setDisplayState(c.state);
        header->setUseExtraPaddingForOSStatusBar(c.on);
        EXPECT_EQ(header->calculateExtraOSStatusBarPadding(), c.padding);
    }
    // Back to normal, so that neither the zero below nor the later measurement is due to full
    // screen.
    native.setDisplayState("normal");
    Header::osDescriptionForTests.reset();
    EXPECT_EQ(header->calculateExtraOSStatusBarPadding(), 0) << "this Linux system";

    // Measured: raised to the minimum height first, then the bar on top; the
    // title moves down by as much.
    Header::osDescriptionForTests = "iPhone OS 8.0";
    ui::system::DeviceCapabilities::setDpi(326);
    header->setUseExtraPaddingForOSStatusBar(true);
    header->setMinHeight(50);
    header->setTitle("abcd");
    header->setVerticalAlign("top");
    header->validate();
    // The 10 high title is raised to 50, and 40 is added to make 90. Adding the bar first would
    // give 10 + 40 = 50, which already meets the minimum.
    EXPECT_EQ(header->height(), 90);
    // Top alignment without padding gives 0, plus the 40 of the bar.
    EXPECT_EQ(title().y(), 40);
    ui::system::DeviceCapabilities::setDpi(dpi);
}

TEST_F(HeaderTest, FollowsFullScreenChangesOnlyWhileOnTheStage) {
    auto native = scene.recording.driver->nativeStage();
    header->validate();
    scene.stage().addChild(header);
    EXPECT_TRUE(native->hasEventListener(platform::events::Event::FULLSCREEN));
    // This frame clears the invalidation left by joining the stage, so the check that follows sees
    // the effect of the display state alone.
    scene.frame();
    native->setDisplayState("fullScreen");
    EXPECT_TRUE(header->isInvalid("size"));
    scene.frame();
    // Leaving the stage must take the native listener off, or the longer-lived native stage would
    // go on calling a header that is no longer shown.
    header->removeFromParent();
    EXPECT_FALSE(native->hasEventListener(platform::events::Event::FULLSCREEN));
    native->setDisplayState("normal");
    EXPECT_FALSE(header->isInvalid());
}

// Uses no fixture, so this stage belongs to no scene driver and there is no native stage to listen
// to. Joining, leaving and disposing while still on the stage must all cope with that.
TEST(HeaderWithoutDriver, JoinsAndLeavesAStageWithoutListeningNatively) {
    auto stage = std::make_shared<scene::display::Stage>(100, 100);
    auto header = std::make_shared<Header>();
    auto root = std::make_shared<scene::display::Sprite>();
    EXPECT_NO_THROW(stage->addChild(root));
    root->addChild(header);
    EXPECT_NO_THROW(header->removeFromParent());
    root->addChild(header);
    EXPECT_NO_THROW(header->dispose());
}

} // namespace
