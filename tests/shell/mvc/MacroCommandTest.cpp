/*
 * Runs a command composed of three recording commands, once through a bound name and then by
 * calling execute() directly. The macro lists its step classes during initialization, and
 * execute() makes and runs them in that order, handing on the notification it was given. The
 * `then` hooks let a step send, record the notification or fail, and the journal shows what ran
 * around it.
 */
#include "MvcTestKit.h"

#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/MacroCommand.h"
#include "shell/mvc/Notification.h"

using namespace mvctest;
using shell::mvc::Facade;
using shell::mvc::INotificationPtr;
using shell::mvc::Notifier;
using Journal = std::vector<std::string>;

namespace {
using MacroCommandTest = Fresh;

class ThreeSteps : public shell::mvc::MacroCommand {
  public:
    // The description is built on the first call and shared from then on, so the factory set in
    // registerClass() is the one found through classInfo() as well.
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("test.commands::ThreeSteps", &MacroCommand::staticClassInfo());
        return info;
    }
    // Gives the class its factory; the test that binds it enters it.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.setFactory([] { return std::make_shared<ThreeSteps>(); });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

  protected:
    // The order of these calls is the order in which the steps run.
    void initializeMacroCommand() override {
        addSubCommand(RecordingCommand<1>::staticClassInfo());
        addSubCommand(RecordingCommand<2>::staticClassInfo());
        addSubCommand(RecordingCommand<3>::staticClassInfo());
    }
};

// Cuts off the serial, which depends on earlier tests: "C1#7:go" becomes "C1". Text without a '#'
// comes back whole.
std::string tagOf(const std::string& entry) {
    return entry.substr(0, entry.find('#'));
}
} // namespace

TEST_F(MacroCommandTest, SubCommandsRunInOrderEachFinishingItsSendsFirst) {
    // A bound name makes its command through the class's factory, so the class has to be entered
    // before "go" is sent.
    platform::lang::ClassRegistry::instance().enter<ThreeSteps>();
    auto facade = Facade::getInstance();
    facade->registerMediator(std::make_shared<RecordingMediator>("M", std::vector<std::string>{"fromA"}));
    std::vector<const shell::mvc::INotification*> seen;
    RecordingCommand<1>::then = [&](Notifier& self, const INotificationPtr& note) {
        seen.push_back(note.get());
        // This send is delivered in full before step 1 returns, which puts "M:fromA" ahead of "C2"
        // in the journal.
        self.sendNotification("fromA");
    };
    RecordingCommand<2>::then = [&](Notifier&, const INotificationPtr& note) { seen.push_back(note.get()); };
    const int bMadeBefore = RecordingCommand<2>::made();
    RecordingCommand<3>::then = [&](Notifier&, const INotificationPtr& note) { seen.push_back(note.get()); };
    facade->registerCommand("go", ThreeSteps::staticClassInfo());
    journal().clear();

    facade->sendNotification("go");
    ASSERT_EQ(journal().size(), 4u);
    EXPECT_EQ((Journal{tagOf(journal()[0]), journal()[1], tagOf(journal()[2]), tagOf(journal()[3])}),
              (Journal{"C1", "M:fromA", "C2", "C3"}));
    EXPECT_EQ(RecordingCommand<2>::made(), bMadeBefore + 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0] == seen[1] && seen[1] == seen[2]) << "one notification object for every step";
}

TEST_F(MacroCommandTest, FailingStepStopsTheRestAndTheListIsConsumed) {
    Facade::getInstance();
    // A command writes its entry before its hook runs, so the failing step is still recorded: C1
    // and C2 appear, C3 does not.
    RecordingCommand<2>::then = [](Notifier&, const INotificationPtr&) {
        throw platform::lang::Error("step 2");
    };
    // Made directly and not through the factory, so this test doesn't depend on the class having
    // been entered.
    ThreeSteps macro;
    auto note = std::make_shared<shell::mvc::Notification>("go");
    EXPECT_THROW(macro.execute(note), platform::lang::Error);
    ASSERT_EQ(journal().size(), 2u);
    EXPECT_EQ(tagOf(journal()[1]), "C2");

    ThreeSteps once;
    // With the throwing hook still in place, the second macro would stop at step 2 as well.
    RecordingCommand<2>::then = nullptr;
    journal().clear();
    once.execute(note);
    // The first run uses up the list of steps: three entries come from it and none from this call.
    // Running the steps again takes a new macro object.
    once.execute(note);
    EXPECT_EQ(journal().size(), 3u) << "a second execute runs nothing";
}
