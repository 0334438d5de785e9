// Opening through the facade: refusals change nothing, absent stacks open
// empty with no base state, an empty bench opens empty with its history.
#include "laboratory/command/OpenExperimentCommand.h"

#include "ExperimentCommandKit.h"
#include "platform/lang/Error.h"

#include <gmock/gmock.h>

using namespace experimenttest;

namespace {

class OpenExperimentTest : public ExperimentFixture {
  protected:
    // The record gets a name and a bench but no undo, redo or base state, which is how the tests
    // get an opening with absent stacks.
    static std::shared_ptr<ExperimentData> opened(const std::string& name, platform::lang::ArrayPtr bench) {
        auto r = std::make_shared<ExperimentData>();
        r->setName(name);
        r->setEquipmentShellDataArray(std::move(bench));
        return r;
    }
};

} // namespace

// One apparatus is placed first so that there is a bench, a history and a name to lose. All three
// are checked after every refusal.
TEST_F(OpenExperimentTest, ARefusedOpeningChangesNothing) {
    add(mediatortest::CELL, 600, 600);
    // Keeps the pointer, so the later comparison also catches a history replaced by an equal copy.
    auto undoBefore = data->undoArray;
    auto bench = platform::lang::Array::make();
    struct Case {
        const char* what;
        Value body;
        bool typeError;
    };
    // The first body is a plain object and not a record, which is a type error. The others are
    // records with a bad name: only digits are accepted, and 33 of them are too many. Since the
    // name becomes a file name, "../../2000" must not get through.
    const Case cases[] = {
        {"no record", Value(Object::make({{"name", Value("2000")}})), true},
        {"no name", Value(opened("", bench)), false},
        {"a path", Value(opened("../../2000", bench)), false},
        {"letters", Value(opened("2000a", bench)), false},
        {"a slash", Value(opened("20/00", bench)), false},
        {"too long", Value(opened(std::string(33, '1'), bench)), false},
    };
    for (const auto& c : cases) {
        if (c.typeError)
            EXPECT_THROW(facade->sendNotification(AppStr::OPEN_EXPERIMENT_COMMAND, c.body),
                         platform::lang::TypeError)
                << c.what;
        else
            EXPECT_THROW(facade->sendNotification(AppStr::OPEN_EXPERIMENT_COMMAND, c.body),
                         platform::lang::ArgumentError)
                << c.what;
        EXPECT_EQ(ExperimentData::NAME(), "1000") << c.what;
        EXPECT_EQ(data->undoArray, undoBefore) << c.what;
        EXPECT_EQ(shells(), 1) << c.what;
    }
}

TEST_F(OpenExperimentTest, AbsentStacksOpenEmptyWithNoBaseState) {
    add(mediatortest::CELL, 600, 600);
    // Put in place beforehand, so that finding it null afterwards shows that the opening cleared
    // it.
    data->undoArrayShift = platform::lang::Array::make();
    auto bench = platform::lang::Array::make();
    open(opened("3000", bench));
    EXPECT_EQ(ExperimentData::NAME(), "3000");
    // The stacks must be there as empty arrays, not null. `lengthOf` would hide the difference, so
    // they are asserted directly.
    ASSERT_TRUE(data->undoArray);
    ASSERT_TRUE(data->restoreArray);
    EXPECT_EQ(data->undoArray->length(), 0u);
    EXPECT_EQ(data->restoreArray->length(), 0u);
    EXPECT_FALSE(data->undoArrayShift);
    EXPECT_EQ(shells(), 0) << "an empty snapshot empties the bench";
    // The history works on: an undo does nothing, a step is recorded.
    undo();
    add(mediatortest::DRY_CELL, 600, 600);
    // Exactly one step: neither the undo on the empty history nor the opening itself left an
    // entry.
    EXPECT_EQ(data->undoArray->length(), 1u);
}

// The save holds one step to undo and one to redo. After opening, the redo shows 2 apparatus, the
// undos 1 and then 0, and the next redo 1 again.
TEST_F(OpenExperimentTest, AnOpenedHistoryIsUsableAtOnceAndItsRedoUntilTheNextStep) {
    add(mediatortest::CELL, 600, 600);
    add(mediatortest::DRY_CELL, 900, 600);
    undo();
    save("one undone");
    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION, Value(),
                             std::string(AppStr::NEW_PROJECT_NOTIFICATION));
    auto record = stored("1000");
    // The bench is emptied while the stacks stay. The redo still gives 2 apparatus at once,
    // because a step holds a whole bench and not just the one piece added.
    record->setEquipmentShellDataArray(platform::lang::Array::make());
    open(record);
    EXPECT_EQ(shells(), 0);
    redo();
    EXPECT_EQ(shells(), 2) << "the redo stack came with the record";
    undo();
    undo();
    EXPECT_EQ(shells(), 0) << "undone to an empty bench";
    redo();
    // At this point the two-apparatus step is still waiting to be redone, so the new step really
    // has something to discard.
    add(mediatortest::CELL, 300, 300);
    EXPECT_EQ(lengthOf(data->restoreArray), 0u) << "a new step empties the redo stack";
}
