// The panel: measurement and offsets around its header and footer, the
// factories that make them, the property bags copied onto them and their
// "resize" events.
#include "ui/controls/PanelTestKit.h"

#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "ui/core/TokenList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::lang::Value;
using ui::controls::Panel;
using ui_test::box;
using ui_test::OpenPanel;
using ui_test::StubHeader;

// Puts one panel with a stub header and 300 x 200 of content on the stage. The factory stores each
// header it makes through the address it is given, so after a pass the header member names the
// newest one, and a test keeps its own copy to look at the one before.
class PanelTest : public testing::Test {
  protected:
    PanelTest() {
        panel = std::make_shared<OpenPanel>();
        panel->setHeaderFactory(StubHeader::factory(&header));
        panel->addChild(box(300, 200)); // the scrolled content
        // No frame runs here, so a test can still change factories, names or properties before the
        // first header is made.
        scene.stage().addChild(panel);
    }
    std::shared_ptr<StubHeader> headerOf() const {
        return std::dynamic_pointer_cast<StubHeader>(panel->headerInstance());
    }

    ui_test::ScrollScene scene;
    std::shared_ptr<OpenPanel> panel;
    std::shared_ptr<StubHeader> header;
};

// The view port, the header and the footer of one panel, as drawn.
struct Sizes {
    double outerPadding;
    double outerPaddingBottom; // NAN: as outerPadding
    double footerHeight;       // 0: no footer
    double width, height;      // NAN: measured
    double panelWidth, panelHeight;
    // The header spans the panel less the left and right outer padding; a footer is expected to
    // have the same width.
    double headerX, headerY, headerWidth;
    double viewPortX, viewPortY;
    // Footer height plus bottom outer padding, or 0 when there is no footer.
    double bottomOffset;
    double footerY;
};

// With outer padding 10 and no footer, the size is 10 + 300 + 10 by 10 + 60 + 200. With a footer
// of 40 and a bottom padding of 10, the bottom offset is 50: at a fixed height of 500 the footer
// sits at 450, while a measured panel is 60 + 200 + 50 = 310 high with its footer at 260.
TEST_F(PanelTest, MeasuresAndPlacesItsHeaderFooterAndContent) {
    const Sizes cases[] = {
        // Header 200 x 60, content 300 x 200, bars that take no room.
        {0, NAN, 0, NAN, NAN, 300, 260, 0, 0, 300, 0, 60, 0, 0},
        // No bottom outer padding is reserved without a footer.
        {10, NAN, 0, NAN, NAN, 320, 270, 10, 10, 300, 10, 70, 0, 0},
        {0, 10, 40, 400, 500, 400, 500, 0, 0, 400, 0, 60, 50, 450},
        {0, 10, 40, NAN, NAN, 300, 310, 0, 0, 300, 0, 60, 50, 260},
        {5, NAN, 0, 400, 300, 400, 300, 5, 5, 390, 5, 65, 0, 0},
    };
    for (const Sizes& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outerPadding << " footer " << c.footerHeight
                                        << " size " << c.width << " x " << c.height);
        // A panel of its own for each case, so that no padding, size or factory carries over.
        auto p = std::make_shared<OpenPanel>();
        p->setHeaderFactory(StubHeader::factory());
        p->addChild(box(300, 200));
        p->setOuterPadding(c.outerPadding);
        // Has to follow setOuterPadding(), which writes all four sides and would overwrite this
        // one.
        if (!std::isnan(c.outerPaddingBottom)) p->setOuterPaddingBottom(c.outerPaddingBottom);
        if (c.footerHeight > 0) p->setFooterFactory(StubHeader::factory(nullptr, c.footerHeight));
        p->setSize(c.width, c.height);
        scene.stage().addChild(p);
        scene.frame();

        EXPECT_EQ(p->width(), c.panelWidth);
        EXPECT_EQ(p->height(), c.panelHeight);
        const auto& h = p->headerInstance();
        EXPECT_EQ(h->x(), c.headerX);
        EXPECT_EQ(h->y(), c.headerY);
        EXPECT_EQ(h->width(), c.headerWidth);
        EXPECT_EQ(h->height(), 60);
        EXPECT_EQ(p->layoutViewPort->x(), c.viewPortX);
        EXPECT_EQ(p->layoutViewPort->y(), c.viewPortY);
        EXPECT_EQ(p->_topViewPortOffset, c.viewPortY);
        EXPECT_EQ(p->_bottomViewPortOffset, c.bottomOffset);
        if (c.footerHeight > 0) {
            EXPECT_EQ(p->footerInstance()->y(), c.footerY);
            EXPECT_EQ(p->footerInstance()->height(), c.footerHeight);
            EXPECT_EQ(p->footerInstance()->width(), c.headerWidth);
        } else {
            EXPECT_EQ(p->footerInstance(), nullptr);
        }
        scene.stage().removeChild(p.get());
    }
}

TEST_F(PanelTest, OuterPaddingSetsAllFourSides) {
    panel->setOuterPadding(5);
    EXPECT_EQ(panel->outerPadding(), 5);
    EXPECT_EQ(panel->outerPaddingTop(), 5);
    EXPECT_EQ(panel->outerPaddingRight(), 5);
    EXPECT_EQ(panel->outerPaddingBottom(), 5);
    EXPECT_EQ(panel->outerPaddingLeft(), 5);
}

// A new factory and a new custom name both rebuild the header in the next pass. The size of the
// focus list is checked along with its entry, because a disposed header left in it could still be
// offered for focus.
TEST_F(PanelTest, ANewFactoryOrNameReplacesTheHeaderAndDisposesTheOldOne) {
    scene.frame();
    auto first = header;
    ASSERT_EQ(panel->headerInstance(), first);
    EXPECT_TRUE(first->styleNameList()->contains(Panel::DEFAULT_CHILD_NAME_HEADER));
    // A higher index is drawn later, so the header lies over the scrolled content.
    EXPECT_GT(panel->getRawChildIndex(first.get()), panel->getRawChildIndex(panel->layoutViewPort.get()));

    panel->setHeaderFactory(StubHeader::factory(&header));
    scene.frame();
    EXPECT_NE(header, first);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(first->parent(), nullptr);
    ASSERT_EQ(panel->focusExtrasBefore().size(), 1u);
    EXPECT_EQ(panel->focusExtrasBefore()[0], header);

    auto second = header;
    panel->setCustomHeaderName("my-header");
    scene.frame();
    EXPECT_TRUE(second->disposed());
    EXPECT_TRUE(header->styleNameList()->contains("my-header"));
    // The custom name takes the place of the default one and is not added beside it.
    EXPECT_FALSE(header->styleNameList()->contains(Panel::DEFAULT_CHILD_NAME_HEADER));
    ASSERT_EQ(panel->focusExtrasBefore().size(), 1u);
    EXPECT_EQ(panel->focusExtrasBefore()[0], header);
}

// The footer exists only while a factory is set. The local pointer keeps the removed footer alive,
// so its disposal and lost parent can still be read.
TEST_F(PanelTest, AFooterFollowsItsFactoryAndGoesWithIt) {
    std::shared_ptr<StubHeader> footer;
    panel->setFooterFactory(StubHeader::factory(&footer, 40));
    panel->setCustomFooterName("my-footer");
    scene.frame();
    ASSERT_EQ(panel->footerInstance(), footer);
    EXPECT_TRUE(footer->styleNameList()->contains("my-footer"));
    ASSERT_EQ(panel->focusExtrasAfter().size(), 1u);
    EXPECT_EQ(panel->height(), 300); // 60 + 200 + 40

    panel->setFooterFactory(nullptr);
    scene.frame();
    EXPECT_EQ(panel->footerInstance(), nullptr);
    EXPECT_TRUE(footer->disposed());
    EXPECT_EQ(footer->parent(), nullptr);
    EXPECT_TRUE(panel->focusExtrasAfter().empty());
    EXPECT_EQ(panel->height(), 260);
}

// The old header may be let go only once the factory's result has proved to be a control. After
// the error it is therefore still in place, undisposed, and the single focus entry.
TEST_F(PanelTest, AFactoryThatMakesNoControlIsATypeErrorAndKeepsTheOldPart) {
    scene.frame();
    auto first = header;
    panel->setHeaderFactory(platform::lang::Function::make(0, [](auto) { return Value("not a control"); }));
    // Caught by hand because the message has to be read: it must name the factory that failed.
    try {
        panel->validate();
        FAIL() << "validated with a bad header factory";
    } catch (const platform::lang::TypeError& error) {
        EXPECT_NE(error.message().find("headerFactory"), std::string::npos) << error.message();
    }
    EXPECT_EQ(panel->headerInstance(), first);
    EXPECT_FALSE(first->disposed());
    EXPECT_EQ(first->parent(), panel.get());
    EXPECT_EQ(panel->focusExtrasBefore().size(), 1u);

    // The bad header factory is still set, yet the error expected from this pass names the
    // footer's.
    panel->setFooterFactory(platform::lang::Function::make(0, [](auto) { return Value(); }));
    try {
        panel->validate();
        FAIL() << "validated with a bad footer factory";
    } catch (const platform::lang::TypeError& error) {
        EXPECT_NE(error.message().find("footerFactory"), std::string::npos) << error.message();
    }
    EXPECT_EQ(panel->footerInstance(), nullptr);

    // A good factory later replaces the header as usual.
    panel->setFooterFactory(nullptr);
    panel->setHeaderFactory(StubHeader::factory(&header));
    scene.frame();
    EXPECT_NE(header, first);
    EXPECT_EQ(panel->headerInstance(), header);
}

// Takes one of two paths, depending on whether the header class is registered in the running
// program: a TypeError that names the default factory, or a header of exactly that class.
TEST_F(PanelTest, TheDefaultFactoryMakesTheRegisteredHeader) {
    const auto* info = platform::lang::ClassRegistry::instance().find(Panel::HEADER_CLASS_NAME);
    auto plain = std::make_shared<Panel>();
    plain->addChild(box(10, 10));
    scene.stage().addChild(plain);
    if (!info) {
        // Without the class the default factory makes nothing: a TypeError
        // naming it, never a crash.
        try {
            plain->validate();
            FAIL() << "validated without a header class";
        } catch (const platform::lang::TypeError& error) {
            EXPECT_NE(error.message().find("defaultHeaderFactory"), std::string::npos) << error.message();
        }
        GTEST_SKIP() << "no header class registered";
    }
    scene.frame();
    ASSERT_NE(plain->headerInstance(), nullptr);
    // Compares addresses, so the header must carry the registered class info itself.
    EXPECT_EQ(&plain->headerInstance()->classInfo(), info);
}

// The stub records each assignment as name=value in the order it arrives, so the lists show both
// which values were copied and how often.
TEST_F(PanelTest, HeaderPropertiesAreCopiedByNameAndAgainAfterEachChange) {
    auto bag = platform::lang::Object::make();
    bag->set("title", Value("Box"));
    bag->set("gap", Value(4));
    panel->setHeaderProperties(Value(bag));
    scene.frame();
    EXPECT_EQ(header->assigned, (std::vector<std::string>{"title=Box", "gap=4"}));
    header->assigned.clear();

    // One change copies every value again, in the bag's order.
    EXPECT_FALSE(panel->isInvalid());
    // The change is made inside the bag, with no setter of the panel called; the bag itself has to
    // mark the panel's styles invalid.
    panel->headerProperties()->setProperty("gap", Value(8));
    EXPECT_TRUE(panel->isInvalid(Panel::INVALIDATION_FLAG_STYLES));
    scene.frame();
    EXPECT_EQ(header->assigned, (std::vector<std::string>{"title=Box", "gap=8"}));

    // A new header gets the bag too; a null bag becomes an empty one.
    panel->setHeaderFactory(StubHeader::factory(&header));
    scene.frame();
    EXPECT_EQ(header->assigned, (std::vector<std::string>{"title=Box", "gap=8"}));
    panel->setHeaderProperties(Value::null());
    ASSERT_NE(panel->headerProperties(), nullptr);
    EXPECT_TRUE(panel->headerProperties()->names().empty());

    // The footer's bag reaches the footer alone.
    std::shared_ptr<StubHeader> footer;
    panel->setFooterFactory(StubHeader::factory(&footer, 40));
    // A bag is there to write to although none was set for the footer.
    panel->footerProperties()->setProperty("title", Value("Foot"));
    header->assigned.clear();
    scene.frame();
    EXPECT_EQ(footer->assigned, (std::vector<std::string>{"title=Foot"}));
    // The header's own bag has been empty since the null above, so an entry here could only have
    // come from the footer's.
    EXPECT_TRUE(header->assigned.empty());
}

// The first pass widens the header from 200 to 300, which is a resize inside the panel's own pass.
// The draw count staying the same over three idle frames shows that it did not set off further
// passes.
TEST_F(PanelTest, AHeaderResizeInvalidatesThePanelButItsOwnResizingDoesNot) {
    scene.frame();
    EXPECT_FALSE(panel->isInvalid());
    const int draws = panel->draws;
    scene.frames(3);
    EXPECT_EQ(panel->draws, draws); // its own resizing of the header raised nothing

    header->setNaturalHeight(80);
    // Validating the header by itself makes it resize outside the panel's pass, which is the case
    // that must invalidate the panel's size.
    header->validate();
    EXPECT_TRUE(panel->isInvalid(Panel::INVALIDATION_FLAG_SIZE));
    scene.frame();
    EXPECT_EQ(panel->height(), 280);
    EXPECT_EQ(panel->layoutViewPort->y(), 80);
    // The pass that took in the new height, 80 + 200, must settle as well.
    const int after = panel->draws;
    scene.frames(3);
    EXPECT_EQ(panel->draws, after);
}

// Goes through the class info by property name, then reads the result with the typed getters to
// show that both reach the same state.
TEST_F(PanelTest, PropertiesReachableByName) {
    const auto& info = panel->classInfo();
    info.findProperty("outerPadding")->set(*panel, Value(7));
    EXPECT_EQ(panel->outerPaddingLeft(), 7);
    info.findProperty("customHeaderName")->set(*panel, Value("named"));
    EXPECT_EQ(panel->customHeaderName(), "named");
    // A name that was not set reads as null and not as an empty string.
    EXPECT_TRUE(info.findProperty("customFooterName")->get(*panel).isNull());
    auto headerBag = info.findProperty("headerProperties")->get(*panel).asNative<ui::core::PropertyProxy>();
    // It must be the same object, since changes written to a copy would not reach the header.
    EXPECT_EQ(headerBag, panel->headerProperties());
}

} // namespace
