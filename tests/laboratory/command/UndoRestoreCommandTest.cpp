// The bench's history through the facade: recordings, undo and redo steps,
// the limit with its base slot, and the announcement of every change.
#include "laboratory/command/UndoRestoreCommand.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/Array.h"
#include "platform/lang/Value.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Mediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Value;
using shell::AppStr;

// A snapshot's label is its first item; "-" stands for none (an empty bench).
std::string labelOf(const Value& snapshot) {
    // A null body, as an undo to an empty bench announces, is no array and so reads "-".
    return snapshot.isArray() ? snapshot.asArray()->get(0).toString() : "-";
}

// Joins the labels from index 0 up, so the oldest entry comes first. A null stack gives "" just as
// an empty one does, while a null entry still shows as "-".
std::string labelsOf(const ArrayPtr& stack) {
    std::string out;
    for (uint32_t i = 0; stack && i < stack->length(); ++i)
        out += (out.empty() ? "" : " ") + labelOf(stack->get(i));
    return out;
}

// Every announcement as "TYPE:label", type "null" for a recording.
class Announcements : public shell::mvc::Mediator {
  public:
    Announcements() : Mediator("HistoryAnnouncements") {}
    std::vector<std::string> listNotificationInterests() override { return {AppStr::REDO_UNDO_DATE_UPDATE}; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        // A recording is sent without a type, so value_or writes the word "null"; an undo of B
        // gives "UNDO:B".
        entries.push_back(note->getType().value_or("null") + ":" + labelOf(note->getBody()));
    }
    std::vector<std::string> entries;
};

class UndoRestoreCommandTest : public testing::Test {
  protected:
    // The reset has to come before getInstance, because the pointer fetched here is kept for the
    // whole test and takes the registrations. The proxy, the command and the listener are all in
    // place before a test sends its first step.
    UndoRestoreCommandTest() {
        shell::SingletonReset::resetAll();
        facade = shell::mvc::Facade::getInstance();
        proxy = std::make_shared<model::proxy::PhysicsDataProxy>();
        facade->registerProxy(proxy);
        facade->registerCommand(AppStr::UNDO_RESTORE_COMMAND,
                                laboratory::command::UndoRestoreCommand::staticClassInfo());
        facade->registerMediator(heard);
    }
    // Members are destroyed after this body has run, so the facade, proxy and listener pointers
    // still hold their objects during the reset.
    ~UndoRestoreCommandTest() override { shell::SingletonReset::resetAll(); }

    // Saving, undoing and redoing share one notification name, and the type picks between them.
    // Only a recording needs a body, so it defaults to null.
    void send(const std::string& type, Value body = Value::null()) {
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, body, type);
    }
    // The label is the array's only item, the one labelOf reads back.
    static Value snapshot(const std::string& label) { return Value(Array::make({Value(label)})); }
    // Words of a script: "S<n>" records snapshot S<n>, "U" undoes, "R" redoes.
    void run(const std::string& script) {
        // Extraction splits at whitespace, so an empty script sends nothing. Any word but "U" and
        // "R" is taken as a label, which is why no snapshot can bear those two names.
        std::istringstream words(script);
        for (std::string word; words >> word;) {
            if (word == "U")
                send(AppStr::UNDO);
            else if (word == "R")
                send(AppStr::RESTORE);
            else
                send(AppStr::SAVE_RESTORE_UNDO, snapshot(word));
        }
    }
    // Both ends are included: series("S", 6, 8) gives "S6 S7 S8".
    static std::string series(const std::string& prefix, int from, int to) {
        std::string out;
        for (int i = from; i <= to; ++i)
            out += (out.empty() ? "" : " ") + prefix + std::to_string(i);
        return out;
    }
    static std::string repeat(const std::string& word, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += (out.empty() ? "" : " ") + word;
        return out;
    }

    std::shared_ptr<shell::mvc::IFacade> facade;
    std::shared_ptr<model::proxy::PhysicsDataProxy> proxy;
    // Shared with the facade, so a test can read the entries after the mediator is registered.
    std::shared_ptr<Announcements> heard = std::make_shared<Announcements>();
};

struct HistoryCase {
    const char* name;
    std::string script;
    // Expected labels: undo from the oldest on, restore with the next redo first, base "-" when
    // the slot is empty.
    std::string undo, restore, base;
    // The last announcement; "" when the script's last step announced nothing.
    std::string lastHeard;
    // Counts recordings as well as undo and redo steps: "A B C U" makes 3 + 1 = 4.
    size_t announcements;
};

TEST_F(UndoRestoreCommandTest, StacksBaseSlotAndAnnouncementsFollowTheScript) {
    // Five more than the 20 kept, so the oldest are pushed out one by one and S5, the last of
    // them, is left in the base slot. Of twenty undos, the first 19 show S24 down to S6 and the
    // twentieth shows S5.
    const std::string twentyFive = series("S", 1, 25);
    const std::vector<HistoryCase> cases = {
        {"three recordings and an undo show the middle one", "A B C U", "A B", "C", "-", "UNDO:B", 4},
        {"a redo brings the undone one back", "A B C U R", "A B C", "", "-", "RESTORE:C", 5},
        {"undo to an empty stack without base shows an empty bench", "A U", "", "A", "-", "UNDO:-", 2},
        {"undo on an empty stack does nothing", "A U U", "", "A", "-", "UNDO:-", 2},
        {"redo on an empty stack does nothing", "A R", "A", "", "-", "null:-", 1},
        {"the limit keeps 20 and moves the oldest into the base slot", twentyFive, series("S", 6, 25), "",
         "S5", "null:-", 25},
        {"twenty undos end on the base slot", twentyFive + " " + repeat("U", 20), "", series("S", 6, 25),
         "S5", "UNDO:S5", 45},
        {"a twenty-first undo does nothing", twentyFive + " " + repeat("U", 21), "", series("S", 6, 25), "S5",
         "UNDO:S5", 45},
        {"a recording after undos drops the redo stack and the base slot", twentyFive + " U T",
         series("S", 6, 24) + " T", "", "-", "null:-", 27},
        {"undoing all after that ends on an empty bench", twentyFive + " U T " + repeat("U", 20), "",
         series("S", 6, 24) + " T", "-", "UNDO:-", 47},
        // A step that changes nothing is none: no entry, no announcement, and
        // the redo steps stay.
        {"the bench shown recorded again is no step", "A A U", "", "A", "-", "UNDO:-", 2},
        {"recorded after an undo, the bench shown keeps the redo steps", "A B U A", "A", "B", "-", "UNDO:A",
         3},
        {"the base slot shown recorded again is no step", twentyFive + " " + repeat("U", 20) + " S5", "",
         series("S", 6, 25), "S5", "UNDO:S5", 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so each starts from emptied stacks. The entries are cleared
        // after that, so nothing heard before the script counts towards its total.
        proxy->disposeRestoreArrayAndUndoArray();
        heard->entries.clear();
        run(c.script);
        // The index is unsigned, so it is tested before it is lowered: length 2 reads 1, then 0,
        // and length 0 reads nothing.
        std::string restore;
        // The redo stack's top is its last element: list it from the top down, as undone.
        for (uint32_t i = proxy->restoreArray->length(); i-- > 0;)
            restore += (restore.empty() ? "" : " ") + labelOf(proxy->restoreArray->get(i));
        EXPECT_EQ(labelsOf(proxy->undoArray), c.undo);
        EXPECT_EQ(restore, c.restore);
        EXPECT_EQ(proxy->undoArrayShift ? labelOf(Value(proxy->undoArrayShift)) : "-", c.base);
        EXPECT_EQ(heard->entries.size(), c.announcements);
        // Compares the last entry heard in the whole script, so after a silent last step it is the
        // one before: "A U U" still ends on "UNDO:-".
        EXPECT_EQ(heard->entries.empty() ? "" : heard->entries.back(), c.lastHeard);
    }
}

TEST_F(UndoRestoreCommandTest, SnapshotsAreKeptAsGivenAndOtherBodiesAndTypesAreNotRead) {
    const Value a = snapshot("A");
    send(AppStr::SAVE_RESTORE_UNDO, a);
    // The very array: the save command and the rebuild share it, nobody copies or changes it.
    EXPECT_EQ(proxy->undoArray->get(0).asArray(), a.asArray());
    // A body that is no array still makes a step, stored as null, so the stack now reads "A -".
    send(AppStr::SAVE_RESTORE_UNDO, Value("no snapshot"));
    EXPECT_TRUE(proxy->undoArray->get(1).isNull());
    send(AppStr::UNDO, snapshot("ignored"));
    EXPECT_EQ(heard->entries.back(), "UNDO:A");
    // The redo brings back the null entry, hence "-"; the label "ignored" would show if the body
    // were read.
    send(AppStr::RESTORE, snapshot("ignored"));
    EXPECT_EQ(heard->entries.back(), "RESTORE:-");
    const size_t before = heard->entries.size();
    send("SOMETHING_ELSE", snapshot("B"));
    // Sent with no type at all, which must be passed over just like an unknown one.
    facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, snapshot("B"));
    EXPECT_EQ(heard->entries.size(), before);
    EXPECT_EQ(labelsOf(proxy->undoArray), "A -");
    // The stack holds this same array, so a change made through the history would show here.
    EXPECT_EQ(a.asArray()->length(), 1u);
}

TEST_F(UndoRestoreCommandTest, AnOpenedExperimentWithoutStacksStartsThemEmpty) {
    // Null pointers, not empty arrays: the undo must cope with them silently, and the recordings
    // that follow must create the stacks.
    proxy->undoArray = nullptr;
    proxy->restoreArray = nullptr;
    send(AppStr::UNDO);
    EXPECT_TRUE(heard->entries.empty());
    // The undo moves B across, so both stacks must exist by then; labelsOf would give "" for one
    // still null.
    run("A B U");
    EXPECT_EQ(labelsOf(proxy->undoArray), "A");
    EXPECT_EQ(labelsOf(proxy->restoreArray), "B");
}

} // namespace
