// Saving through the facade: the record's members, overwriting, a new project,
// clearing, saving what an undo showed, the date per language, a failed write,
// and a long history saved, reopened and walked to both ends.
#include "laboratory/command/SaveExperimentCommand.h"

#include "ExperimentCommandKit.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

using namespace experimenttest;

namespace {

class SaveExperimentTest : public ExperimentFixture {};

} // namespace

// One apparatus gives one undo step and no redo step. The save is read back from the file, so
// every member has made the trip through writing and reading.
TEST_F(SaveExperimentTest, TheRecordHoldsTheEntriesTheBenchAndTheHistoryItself) {
    add(mediatortest::CELL, 600, 600);
    save("Cells", "two in series");
    auto record = stored("1000");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->title(), "Cells");
    EXPECT_EQ(record->content(), "two in series");
    // The fixture's fixed clock in the Chinese form, without leading zeros.
    EXPECT_EQ(record->date(), "2014-12-1");
    EXPECT_EQ(record->bitmapWidth(), 2);
    EXPECT_EQ(record->bitmapHeight(), 1);
    ASSERT_TRUE(record->bitmapDataByteArray());
    EXPECT_EQ(record->bitmapDataByteArray()->length(), 8u);
    EXPECT_EQ(kindsOf(Value(record->equipmentShellDataArray())), "Battery");
    EXPECT_EQ(lengthOf(record->undoArray()), 1u);
    EXPECT_EQ(lengthOf(record->restoreArray()), 0u);

    // A request without members still writes a file: no texts, no picture, sizes 0.
    facade->sendNotification(AppStr::SAVE_EXPERIMENT_COMMAND, Value(Object::make()));
    // Read again, since the record fetched above belongs to the earlier save.
    record = stored("1000");
    ASSERT_TRUE(record);
    // Absent, not empty: a title given as "" would still be a value here.
    EXPECT_FALSE(record->title());
    EXPECT_FALSE(record->content());
    EXPECT_FALSE(record->bitmapDataByteArray());
    EXPECT_EQ(record->bitmapWidth(), 0);
}

// Follows the current name through four changes: a repeated save keeps it, a new project picks
// another, a clear keeps that one, and opening goes back to "1000". Each save must land in the
// file of the name current at that moment.
TEST_F(SaveExperimentTest, OverwriteNewProjectClearAndOpenThenSave) {
    add(mediatortest::CELL, 600, 600);
    save("first");
    add(mediatortest::DRY_CELL, 900, 600);
    save("first again");
    EXPECT_THAT(files(), testing::ElementsAre("1000.noteVO")) << "saving again overwrites";
    EXPECT_EQ(kindsOf(Value(stored("1000")->equipmentShellDataArray())), "Battery DryBattery");

    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                             std::string(AppStr::NEW_PROJECT_NOTIFICATION));
    // A copy, because the opening further down changes the current name.
    const std::string second = ExperimentData::NAME();
    ASSERT_NE(second, "1000");
    add(mediatortest::CELL, 600, 600);
    save("second");
    // The names are sorted as text, so this order also needs the new name to come after "1000".
    EXPECT_THAT(files(), testing::ElementsAre("1000.noteVO", second + ".noteVO"));
    EXPECT_EQ(stored("1000")->title(), "first again") << "a new project leaves the first file alone";

    facade->sendNotification(AppStr::CLEAR_PROJECT_NOTIFICATION, Value(),
                             std::string(AppStr::CLEAR_PROJECT_NOTIFICATION));
    // The clear keeps the project's name, so this overwrites the second file and not the first.
    save("cleared");
    auto cleared = stored(second);
    EXPECT_EQ(lengthOf(cleared->equipmentShellDataArray()), 0u);
    // The clear is a step of the history: the cell, then the empty bench.
    EXPECT_EQ(lengthOf(cleared->undoArray()), 2u);
    EXPECT_EQ(lengthOf(cleared->restoreArray()), 0u);

    open(stored("1000"));
    EXPECT_EQ(ExperimentData::NAME(), "1000");
    EXPECT_EQ(shells(), 2);
    // Moves the clock on, so the check of the date shows that saving an opened experiment writes
    // the new day and doesn't keep the old one.
    laboratory::command::SaveExperimentCommand::clock = [] { return localDay(2015, 3, 5); };
    save("opened and saved");
    EXPECT_EQ(files().size(), 2u);
    EXPECT_EQ(stored("1000")->title(), "opened and saved");
    EXPECT_EQ(stored("1000")->date(), "2015-3-5");
}

// The undone step isn't lost: the saved bench has one apparatus, and the second waits on the redo
// stack, so each stack holds one entry.
TEST_F(SaveExperimentTest, TheBenchSavedIsTheOneAnUndoShowed) {
    add(mediatortest::CELL, 600, 600);
    add(mediatortest::DRY_CELL, 900, 600);
    undo();
    save("after an undo");
    auto record = stored("1000");
    EXPECT_EQ(kindsOf(Value(record->equipmentShellDataArray())), "Battery");
    EXPECT_EQ(lengthOf(record->undoArray()), 1u);
    EXPECT_EQ(lengthOf(record->restoreArray()), 1u);
}

// A language with no date form of its own saves a record without a date, which is different from
// an empty text.
TEST_F(SaveExperimentTest, TheDateIsWrittenInTheLanguagesForm) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"en_US", "12/1/2014"},
        {"zh_CN", "2014-12-1"},
        {"fr_FR", std::nullopt},
    };
    for (const auto& [type, want] : cases) {
        shell::Locale::TYPE = type;
        save("dated");
        EXPECT_EQ(stored("1000")->date(), want) << type;
    }
    // The language is global, and other tests expect the Chinese date form.
    shell::Locale::TYPE = shell::Locale::ZH_CN;
    // Month and day of two digits each, where a mistaken order or a cut digit would show.
    EXPECT_EQ(model::data::ExperimentData::dateText(*localDay(2015, 10, 25), "en_US"), "10/25/2015");
}

// A small file is saved first, then a larger one that can't be written. The old file must stay
// byte for byte and the user must see why nothing was saved.
TEST_F(SaveExperimentTest, AFailedWriteShowsTheFailureAndKeepsTheOldFile) {
    add(mediatortest::CELL, 600, 600);
    save("kept");
    const auto before = test::TempFolder::read(storage / "0/1000.noteVO");

    // Tests run as root, whom no folder permission stops: a file-size limit
    // below the new file makes the write fail instead.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // the write to fail with an error the command can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Leaves room for 16 bytes more than the old file. Only the soft limit is lowered, so the old
    // one can be set again without special rights.
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Six more apparatus, each also a step of the history, push the new file well past those 16
    // bytes.
    for (int i = 0; i < 6; ++i)
        add(mediatortest::DRY_CELL, 300 + 150 * i, 900);
    save("too big to keep");
    // The limit goes back first, then the handler, so the signal is never deadly while the small
    // limit holds. Both come before the checks, which may need to write themselves.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(test::TempFolder::read(storage / "0/1000.noteVO"), before);
    EXPECT_THAT(files(), testing::ElementsAre("1000.noteVO")) << "nothing half written is left";
    const auto& prompt = popups::command::AlertViewCommand::promptsAlertView();
    ASSERT_TRUE(prompt);
    // The prompt object alone proves little; having a stage means it is on display.
    EXPECT_NE(prompt->stage(), nullptr) << "the failure is shown";
    const std::string failed = shell::Locale::getInstance().getProperty("save_failed");
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(prompt->bodyTextField()->text(), failed);
    EXPECT_EQ(prompt->bodyDisplayObject(), popups::view::alert::AlertIconAssets::failureFace());
}

// Steps 4 to 23 are kept and step 3 is the base. Five undos leave 15 steps to undo and 5 to redo,
// with 18 apparatus on the bench, and the opened file must give back exactly that.
TEST_F(SaveExperimentTest, ALongHistorySavedReopenedAndWalkedToBothEnds) {
    // 23 steps: the history keeps the last 20, the third step in the base slot.
    for (int i = 0; i < 23; ++i)
        add(mediatortest::DRY_CELL, 200 + 70 * (i % 23), 300 + 40 * (i % 5));
    for (int i = 0; i < 5; ++i)
        undo();
    ASSERT_EQ(shells(), 18);
    save("long history");

    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                             std::string(AppStr::NEW_PROJECT_NOTIFICATION));
    ASSERT_EQ(shells(), 0);
    open(stored("1000"));
    EXPECT_EQ(shells(), 18);
    EXPECT_EQ(lengthOf(data->undoArray), 15u);
    EXPECT_EQ(lengthOf(data->restoreArray), 5u);
    // This is the base bench itself, so its length is its 3 apparatus and not a number of steps.
    EXPECT_EQ(lengthOf(data->undoArrayShift), 3u);

    // Five redos go from 18 to 23; the sixth finds the stack empty.
    for (int i = 0; i < 6; ++i)
        redo();
    EXPECT_EQ(shells(), 23) << "redone to the end; one more redo changes nothing";
    // Twenty undos go from 23 down to the 3 of the base; the twenty-first has nothing left to take
    // back.
    for (int i = 0; i < 21; ++i)
        undo();
    EXPECT_EQ(shells(), 3) << "undone to the base slot; one more undo changes nothing";
    // All 20 steps come back, so the extra undo at the base didn't damage the stacks.
    for (int i = 0; i < 20; ++i)
        redo();
    EXPECT_EQ(shells(), 23);
}
