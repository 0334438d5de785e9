// The save popup on the stage is filled from the current experiment's file,
// or emptied when there is none, each time it opens.
#include "laboratory/command/ExperimentCreatePopUpAddToStageCommand.h"

#include "ExperimentCommandKit.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

using namespace experimenttest;
using popups::view::MyExperimentCreatePopup;

namespace {

class SavePopupFillTest : public ExperimentFixture {};

} // namespace

// Walks one popup object through four openings: nothing saved, saved, typed over without saving,
// and a new project. Using the same object matters, since text left in its fields from the opening
// before would show up here.
TEST_F(SavePopupFillTest, EmptyUntilSavedThenTheSavedEntriesAndAbandonedTypingIsGone) {
    auto popup = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
    // The popup is taken off first so that adding it is a real new arrival on the stage, which is
    // what triggers the fill. The two frames let that finish before the fields are read.
    const auto reopen = [&] {
        popup->removeFromDisplayList();
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        frames(2);
    };
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "");
    EXPECT_EQ(popup->contextInputText->text(), "");

    popup->titleInputText->setText("Lamp");
    popup->contextInputText->setText("It lights");
    popup->saveButtonTriggered();
    // The popup's own save button must have written the file of the current name, or the next
    // opening would have nothing to fill from.
    ASSERT_TRUE(stored("1000"));
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "Lamp");
    EXPECT_EQ(popup->contextInputText->text(), "It lights");

    // Set in the field but never saved, so the file still says "Lamp" and the next opening has to
    // bring that back.
    popup->titleInputText->setText("typed and abandoned");
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "Lamp");

    // A new project was never saved: empty again.
    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                             std::string(AppStr::NEW_PROJECT_NOTIFICATION));
    // The new project has another current name with no file behind it, so both fields are emptied,
    // not left at "Lamp".
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "");
    EXPECT_EQ(popup->contextInputText->text(), "");
}

// Both stock sentences count as no description whatever language is in use, because the file may
// have been written under the other one. Every case overwrites the same file, and the title stays
// "Lamp" to show that only the description is blanked.
TEST_F(SavePopupFillTest, AnUntypedDescriptionOpensEmptyUnderThePromptATypedOneAsTyped) {
    auto popup = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
    // What earlier saves wrote for an empty description in either language, and a typed text.
    const std::pair<const char*, const char*> cases[] = {
        {"这个实验还没有描述。", ""},
        {"This experiment has no description yet.", ""},
        {"", ""},
        {"Two cells in series", "Two cells in series"},
    };
    for (auto [content, shown] : cases) {
        save("Lamp", content);
        popup->removeFromDisplayList();
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        frames(2);
        EXPECT_EQ(popup->contextInputText->text(), shown) << content;
        EXPECT_EQ(popup->titleInputText->text(), "Lamp");
    }
}

namespace {

// The language in use, set before the fixture reads the language table.
struct InLanguage {
    explicit InLanguage(const char* type) { shell::Locale::TYPE = type; }
};

// The save popup's day fixed for one test.
struct PopupDay {
    // The days are captured by value, since the constructor's parameters are gone when the popup
    // calls the clock.
    PopupDay(int year, int month, int day) {
        MyExperimentCreatePopup::clock = [=] { return localDay(year, month, day); };
    }
    // Runs on every way out of the test, including the early return of a failed ASSERT.
    ~PopupDay() {
        MyExperimentCreatePopup::clock = [] { return platform::lang::Date::now(); };
    }
};

// Bases are built in the order listed, so `InLanguage` must stay ahead of `ExperimentFixture`;
// swapped, the fixture would start in whatever language was set before.
class SavePopupFillInLanguage : public InLanguage,
                                public ExperimentFixture,
                                public testing::WithParamInterface<const char*> {
  protected:
    // `GetParam` is static in gtest, so it can be called here before the parameter base is built.
    SavePopupFillInLanguage() : InLanguage(GetParam()) {}
};

} // namespace

TEST_P(SavePopupFillInLanguage, AnUntypedTitleOfEitherLanguageOpensInTheLanguageInUseATypedOneAsTyped) {
    auto popup = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
    const std::string unnamed = popup->getLocaleString("unnamed");
    // Makes sure the language took effect before the cases build on it. The parameter is compared
    // with a std::string so that the texts are compared, not the pointers.
    ASSERT_EQ(unnamed, GetParam() == std::string(shell::Locale::EN_US) ? "Untitled-" : "未命名");
    // What saves without a typed title stored in each language, and typed titles.
    const std::pair<std::string, std::string> cases[] = {
        {"未命名2014121", unnamed + "2014121"},
        {"Untitled-2014121", unnamed + "2014121"},
        {"Lamp", "Lamp"},
        {"Untitled-lamp", "Untitled-lamp"},
    };
    for (const auto& [title, shown] : cases) {
        save(title);
        popup->removeFromDisplayList();
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        frames(2);
        EXPECT_EQ(popup->titleInputText->text(), shown) << title;
        // Translation happens on showing only; opening the popup must not rewrite the record.
        EXPECT_EQ(stored("1000")->title(), title) << "the file keeps what it stores";
    }
}

// Saves once, reopens, taps the title and types, then saves again and reads the title from the
// file. The tap is what differs: after a default title typing replaces the whole text, after a
// typed one it adds at the end.
TEST_P(SavePopupFillInLanguage, TypingReplacesARefilledDefaultTitleAndGoesOnAfterATypedOne) {
    // The default title takes its digits from the popup's clock, not from the save command's,
    // which the fixture holds at 2014. This day gives "20261219".
    const PopupDay day(2026, 12, 19);
    auto popup = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
    const std::string unnamed = popup->getLocaleString("unnamed");
    struct Case {
        std::string saved; // typed before the first save; empty for none
        std::string refilled;
        const char* typed;
        std::string want;
    };
    const Case cases[] = {
        {"", unnamed + "20261219", "Burn repair", "Burn repair"},
        {"Lamp", "Lamp", " two", "Lamp two"},
    };
    for (const auto& c : cases) {
        popup->removeFromDisplayList();
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        frames(2);
        // Replaces whatever the opening filled in. In the second case that is "Burn repair", which
        // the first case left in the file.
        popup->titleInputText->setText(c.saved);
        popup->saveButtonTriggered();
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        frames(2);
        ASSERT_EQ(popup->titleInputText->text(), c.refilled);

        // A tap towards the field's right end, clear of the text, as a student
        // taps to add to a title.
        const auto& input = *popup->titleInputText;
        // Ten units in from the right edge at half height, turned from the field's own coordinates
        // into the global ones that `tap` is given.
        const auto at = input.localToGlobal(platform::geom::Point(input.width() - 10, input.height() / 2));
        tap(at.x, at.y);
        // The focused native field is asked for so that the text arrives as keystrokes at the
        // caret or over the selection. `setText` would replace everything and prove nothing.
        auto field = std::dynamic_pointer_cast<platform::text::TextField>(driver->nativeStage()->focus());
        ASSERT_TRUE(field) << "the title takes the keyboard";
        field->typeText(c.typed);
        frames(1);
        popup->saveButtonTriggered();
        EXPECT_EQ(stored("1000")->title(), c.want) << c.refilled;
    }
}

// Every TEST_P of this suite runs once per language, each with its own fixture.
INSTANTIATE_TEST_SUITE_P(BothLanguages, SavePopupFillInLanguage,
                         testing::Values(shell::Locale::ZH_CN, shell::Locale::EN_US));
