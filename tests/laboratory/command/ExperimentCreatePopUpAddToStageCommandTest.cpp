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
