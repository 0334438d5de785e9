// The save popup on the stage is filled from the current experiment's file,
// or emptied when there is none, each time it opens.
#include "laboratory/command/ExperimentCreatePopUpAddToStageCommand.h"

#include "ExperimentCommandKit.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

using namespace experimenttest;
using popups::view::MyExperimentCreatePopup;

namespace {

class SavePopupFillTest : public ExperimentFixture {};

} // namespace

TEST_F(SavePopupFillTest, EmptyUntilSavedThenTheSavedEntriesAndAbandonedTypingIsGone) {
    auto popup = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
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
    ASSERT_TRUE(stored("1000"));
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "Lamp");
    EXPECT_EQ(popup->contextInputText->text(), "It lights");

    popup->titleInputText->setText("typed and abandoned");
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "Lamp");

    // A new project was never saved: empty again.
    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                             std::string(AppStr::NEW_PROJECT_NOTIFICATION));
    reopen();
    EXPECT_EQ(popup->titleInputText->text(), "");
    EXPECT_EQ(popup->contextInputText->text(), "");
}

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

class SavePopupFillInLanguage : public InLanguage,
                                public ExperimentFixture,
                                public testing::WithParamInterface<const char*> {
  protected:
    SavePopupFillInLanguage() : InLanguage(GetParam()) {}
};

} // namespace

TEST_P(SavePopupFillInLanguage, AnUntypedTitleOfEitherLanguageOpensInTheLanguageInUseATypedOneAsTyped) {
    auto popup = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
    const std::string unnamed = popup->getLocaleString("unnamed");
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
        EXPECT_EQ(stored("1000")->title(), title) << "the file keeps what it stores";
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SavePopupFillInLanguage,
                         testing::Values(shell::Locale::ZH_CN, shell::Locale::EN_US));
