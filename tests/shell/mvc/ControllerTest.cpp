/*
 * Binds notification names to command classes through the facade, sends notifications, and reads
 * from the shared journal which command object ran and at what point. The fixture resets the
 * framework and clears the journal and the `then` hooks between tests, but the serial counters
 * behind made() run on for the whole process. For that reason the tests compare serials with a
 * count taken first, or look only at the "C1#" part of an entry.
 */
#include "MvcTestKit.h"

#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "shell/mvc/Controller.h"
#include "shell/mvc/Facade.h"

using namespace mvctest;
using shell::mvc::Facade;
using shell::mvc::INotificationPtr;
using shell::mvc::Notifier;
using Journal = std::vector<std::string>;

namespace {
using ControllerTest = Fresh;
using Cmd1 = RecordingCommand<1>;
using Cmd2 = RecordingCommand<2>;
} // namespace

TEST_F(ControllerTest, EveryNotificationGetsAFreshCommand) {
    auto facade = Facade::getInstance();
    facade->registerCommand("n", Cmd1::staticClassInfo());
    // The count is relative to earlier tests: if 4 commands of this class already exist, the two
    // sends must write "C1#5:n" and "C1#6:n". Two equal serials would mean one object was used
    // twice.
    const int before = Cmd1::made();
    facade->sendNotification("n");
    facade->sendNotification("n");
    EXPECT_EQ(Cmd1::made(), before + 2);
    EXPECT_EQ(journal(), (Journal{"C1#" + std::to_string(before + 1) + ":n",
                                  "C1#" + std::to_string(before + 2) + ":n"}));
}

TEST_F(ControllerTest, ReRegisteringReplacesTheTypeAndKeepsOneObserver) {
    auto facade = Facade::getInstance();
    facade->registerCommand("n", Cmd1::staticClassInfo());
    facade->registerCommand("n", Cmd2::staticClassInfo());
    facade->sendNotification("n");
    // A second observer under "n" would have given two entries for the single send.
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(journal()[0].substr(0, 3), "C2#");
}

TEST_F(ControllerTest, CommandRunsAtThePlaceItsNameFirstTookAmongTheObservers) {
    auto facade = Facade::getInstance();
    facade->registerMediator(std::make_shared<RecordingMediator>("Before", std::vector<std::string>{"n"}));
    facade->registerCommand("n", Cmd1::staticClassInfo());
    facade->registerMediator(std::make_shared<RecordingMediator>("Between", std::vector<std::string>{"n"}));
    // Registering the mediators wrote their onRegister entries; without this the positions checked
    // below would be shifted.
    journal().clear();
    facade->sendNotification("n");
    ASSERT_EQ(journal().size(), 3u);
    EXPECT_EQ(journal()[1].substr(0, 3), "C1#");

    facade->removeCommand("n");
    EXPECT_FALSE(facade->hasCommand("n"));
    facade->removeCommand("n"); // nothing to remove: no effect
    // After a removal the name gets a new observer instead of a new class for the old one, so the
    // order changes from Before, C1, Between to Before, Between, C1.
    facade->registerCommand("n", Cmd1::staticClassInfo());
    journal().clear();
    facade->sendNotification("n");
    ASSERT_EQ(journal().size(), 3u);
    EXPECT_EQ(journal()[0], "Before:n");
    EXPECT_EQ(journal()[1], "Between:n");
    EXPECT_EQ(journal()[2].substr(0, 3), "C1#") << "the new observer stands at the end of the list";
}

TEST_F(ControllerTest, CommandNamedInAFileIsFoundThroughTheRegistry) {
    platform::lang::ClassRegistry::instance().add(Cmd2::staticClassInfo());
    auto facade = Facade::getInstance();
    // The class was described as "test.commands::Recording2"; the lookup also accepts a dot in
    // place of the two colons.
    facade->registerCommand("fromFile", platform::lang::getDefinitionByName("test.commands.Recording2"));
    facade->sendNotification("fromFile");
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(journal()[0].substr(0, 3), "C2#");
}

TEST_F(ControllerTest, FailuresReachTheSender) {
    auto facade = Facade::getInstance();
    // The hook runs after the command has written its entry, so the error comes from inside a
    // running command and has to pass through the whole delivery.
    Cmd1::then = [](Notifier&, const INotificationPtr&) { throw platform::lang::RangeError("inside"); };
    facade->registerCommand("n", Cmd1::staticClassInfo());
    EXPECT_THROW(facade->sendNotification("n"), platform::lang::RangeError);

    // A class that makes no command is named in the error.
    static platform::lang::ClassInfo notACommand("test::NotACommand",
                                                 &platform::lang::NativeObject::staticClassInfo());
    // The factory works, but its object is no command. Registration therefore succeeds, and the
    // mismatch shows only when a notification asks for the object.
    notACommand.setFactory([] { return std::make_shared<platform::lang::NativeObject>(); });
    facade->registerCommand("bad", notACommand);
    try {
        facade->sendNotification("bad");
        FAIL() << "expected a TypeError";
    } catch (const platform::lang::TypeError& e) {
        EXPECT_NE(e.message().find("test::NotACommand"), std::string::npos);
    }
}
