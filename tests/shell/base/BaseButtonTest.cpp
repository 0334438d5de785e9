/*
 * Runs the same three checks on both preset buttons, as the fixture and the cases are templates
 * over the button type. A case that looks at the label sets its text, calls validate so that the
 * button builds its children, and then searches those for the renderer. The point is that button
 * and renderer hold the same format object, so a change made before validate shows in the label.
 */
#include "shell/base/BaseButton.h"

#include "shell/base/BaseToggleButton.h"
#include "ui/UiTestKit.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::controls::text::TextFieldTextRenderer;

// The two preset buttons differ only in their base.
template <typename B> class PresetButtonTest : public testing::Test {
  protected:
    // Gives the first text renderer among the direct children, or null if there is none. The
    // button owns the result, so the pointer lasts no longer than that child.
    TextFieldTextRenderer* label() const {
        for (int i = 0; i < button->numChildren(); ++i)
            if (auto* renderer = dynamic_cast<TextFieldTextRenderer*>(button->getChildAt(i).get()))
                return renderer;
        return nullptr;
    }

    ui_test::UiScene scene;
    std::shared_ptr<B> button = std::make_shared<B>();
};

using PresetButtons = testing::Types<shell::base::BaseButton, shell::base::BaseToggleButton>;
TYPED_TEST_SUITE(PresetButtonTest, PresetButtons);

TYPED_TEST(PresetButtonTest, StartsWithWhiteVerdana25AndNothingElse) {
    const auto& format = *this->button->textFormat;
    EXPECT_EQ(format.font, "Verdana");
    EXPECT_EQ(format.size, 25);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    // An empty optional means that nothing was set, which differs from a stored false or zero.
    EXPECT_FALSE(format.bold.has_value());
    EXPECT_FALSE(format.align.has_value());
    EXPECT_FALSE(format.leading.has_value());
}

TYPED_TEST(PresetButtonTest, LabelIsNativeTextSharingTheFormat) {
    this->button->setLabel("OK");
    this->button->validate();
    TextFieldTextRenderer* renderer = this->label();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->textFormat(), this->button->textFormat) << "shared, not copied";
}

TYPED_TEST(PresetButtonTest, FormatChangedOrReplacedBeforeTheFirstDrawReachesTheLabel) {
    this->button->textFormat->color = 0xFF0000u;
    this->button->setLabel("OK");
    this->button->validate();
    EXPECT_EQ(this->label()->textFormat()->color, 0xFF0000u);

    auto other = std::make_shared<TypeParam>();
    auto replacement = std::make_shared<platform::text::TextFormat>("Verdana", 40, 0x00FF00u);
    other->textFormat = replacement;
    other->setLabel("OK");
    other->validate();
    // label() searches the fixture's own button, so the second button has to take its place before
    // the check.
    this->button = other;
    EXPECT_EQ(this->label()->textFormat(), replacement);
}

} // namespace
