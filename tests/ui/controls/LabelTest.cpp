#include "ui/controls/Label.h"

#include "platform/lang/Object.h"
#include "scene/display/QuadBatch.h"
#include "ui/UiTestKit.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/core/PropertyProxy.h"
#include "ui/text/TextTestFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using platform::lang::Function;
using platform::lang::Value;
using ui::controls::Label;
using ui::controls::text::BitmapFontTextRenderer;
using ui::text::BitmapFontTextFormat;

// Gives each test a label whose renderer comes from a counting factory and whose font arrives
// through the property bag, as no renderer exists yet to set it on.
class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        label->setTextRendererFactory(factory);
        label->textRendererProperties()->setProperty("textFormat", Value(format));
    }
    // Needs a validated label, since the renderer is made during validation. The reference cast
    // throws on a renderer of another type.
    BitmapFontTextRenderer& renderer() const {
        return dynamic_cast<BitmapFontTextRenderer&>(*label->textRenderer());
    }

    ui_test::UiScene scene;
    // Declared before the format, whose initializer reads it; members are initialized in order of
    // declaration.
    scene::text::BitmapFontPtr font = text_test::blockFont();
    std::shared_ptr<BitmapFontTextFormat> format = std::make_shared<BitmapFontTextFormat>(font);
    int made = 0;
    platform::lang::FunctionPtr factory = Function::make(0, [this](auto) {
        ++made;
        return Value(std::make_shared<BitmapFontTextRenderer>());
    });
    std::shared_ptr<Label> label = std::make_shared<Label>();
};

TEST_F(LabelTest, TakesTheMeasuredSizeOfItsText) {
    struct Case {
        std::optional<std::string> text;
        double width, height;
        bool visible;
    };
    // Two characters make 10, and "a\nbb" is as wide as its longer line and two lines high. Null
    // and empty text both give a hidden renderer of no size.
    for (const Case& c : {Case{"ab", 10, 10, true}, Case{std::nullopt, 0, 0, false}, Case{"", 0, 0, false},
                          Case{"a\nbb", 10, 20, true}}) {
        SCOPED_TRACE(c.text.value_or("null"));
        label->setText(c.text);
        label->validate();
        EXPECT_EQ(label->width(), c.width);
        EXPECT_EQ(label->height(), c.height);
        EXPECT_EQ(renderer().visible(), c.visible);
        // Null is passed on as null and not turned into empty text.
        EXPECT_EQ(renderer().text(), c.text);
    }
    // One renderer served all four texts.
    EXPECT_EQ(made, 1);
}

TEST_F(LabelTest, GivesTheRendererItsExplicitWidthBeforeMeasuring) {
    label->setText("ab cd ef");
    label->setWordWrap(true);
    // 20 holds four characters, but "ab cd" needs 25, so each pair gets its own line: 3 x 10 = 30
    // high. The width stays at the explicit 20 although the lines are 10 wide, and spaces make no
    // quads, which leaves 6.
    label->setWidth(20);
    label->validate();
    EXPECT_EQ(label->width(), 20);
    EXPECT_EQ(label->height(), 30);
    EXPECT_EQ(renderer().width(), 20);
    EXPECT_EQ(renderer().characterBatch()->numQuads(), 6);
}

TEST_F(LabelTest, CopiesTheBagOntoTheRendererByName) {
    label->setText("abcdef");
    // The text needs 30, so it is cut to what fits in 20.
    label->setWidth(20);
    label->validate();
    EXPECT_EQ(renderer().textFormat(), format);
    EXPECT_EQ(renderer().characterBatch()->numQuads(), 4); // "abcd": the dots are not in the font

    // A change through the bag invalidates "styles" and reaches the renderer.
    label->textRendererProperties()->setProperty("truncationText", Value("z"));
    EXPECT_TRUE(label->isInvalid());
    label->validate();
    EXPECT_EQ(renderer().truncationText(), std::optional<std::string>("z"));
    // The count is the same as before the change, so it could not prove the new text by itself;
    // the check above does.
    EXPECT_EQ(renderer().characterBatch()->numQuads(), 4);

    // A plain object becomes a bag; a value in the bag overrides the label's word wrap.
    auto plain = std::make_shared<platform::lang::Object>();
    plain->set("textFormat", Value(format));
    plain->set("wordWrap", Value(true));
    label->setTextRendererProperties(Value(plain));
    ASSERT_NE(label->textRendererProperties(), nullptr);
    label->validate();
    EXPECT_TRUE(renderer().wordWrap());

    // No bag: what was copied stays, and the label's own word wrap applies again.
    label->setTextRendererProperties(Value::null());
    label->validate();
    EXPECT_FALSE(renderer().wordWrap());
    EXPECT_EQ(renderer().textFormat(), format);
    EXPECT_EQ(renderer().truncationText(), std::optional<std::string>("z"));
}

TEST_F(LabelTest, ANewFactoryMakesARendererWithEveryProperty) {
    label->setText("ab cd");
    label->setWordWrap(true);
    label->setIsEnabled(false);
    label->validate();
    // Keeping this pointer also stops the new renderer from getting the old one's address, which
    // would make the comparison below meaningless.
    auto first = label->textRenderer();
    auto firstControl = std::dynamic_pointer_cast<BitmapFontTextRenderer>(first);

    label->setTextRendererFactory(
        Function::make(0, [](auto) { return Value(std::make_shared<BitmapFontTextRenderer>()); }));
    // None of the label's other properties changed since the last validation, so a copy of changed
    // values alone would leave the new renderer without text, wrapping, disabled state and font.
    label->validate();
    ASSERT_NE(label->textRenderer(), first);
    EXPECT_EQ(firstControl->parent(), nullptr);
    EXPECT_EQ(label->numChildren(), 1);
    EXPECT_EQ(renderer().text(), std::optional<std::string>("ab cd"));
    EXPECT_TRUE(renderer().wordWrap());
    EXPECT_FALSE(renderer().isEnabled());
    EXPECT_EQ(renderer().textFormat(), format);

    label->setIsEnabled(true);
    label->validate();
    EXPECT_TRUE(renderer().isEnabled());
}

TEST_F(LabelTest, ReportsTheRendererBaselineInItsOwnCoordinates) {
    // Without a renderer there is no baseline to report, and the answer is 0.
    EXPECT_EQ(label->baseline(), 0);
    label->setText("ab");
    label->validate();
    EXPECT_EQ(label->baseline(), 8);
    renderer().setY(3);
    // The renderer's own position is added: 3 + 8.
    EXPECT_EQ(label->baseline(), 11);
}

TEST_F(LabelTest, AFactoryThatMakesNoRendererFailsTheValidation) {
    label->setTextRendererFactory(Function::make(0, [](auto) { return Value(3); }));
    EXPECT_THROW(label->validate(), platform::lang::TypeError);
    // The rejected value is not kept, so the label is left without a renderer.
    EXPECT_EQ(label->textRenderer(), nullptr);
}

// With no factory of its own, the label takes the control base's default.
TEST_F(LabelTest, UsesTheDefaultFactoryWhenItHasNone) {
    // Undoes what SetUp installed. Clearing the bag as well leaves the default renderer without a
    // text format, so it must use its fallback font.
    label->setTextRendererFactory(nullptr);
    label->setTextRendererProperties(Value::null());
    label->setText("ab");
    label->validate();
    ASSERT_NE(dynamic_cast<BitmapFontTextRenderer*>(label->textRenderer().get()), nullptr);
    // Measured in the fallback font before the renderer ever drew.
    EXPECT_GT(label->width(), 0);
    EXPECT_EQ(label->width(), renderer().width());
}

} // namespace
