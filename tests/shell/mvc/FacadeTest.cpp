/*
 * Follows the one facade from its making to its reset. The first getInstance() call decides the
 * class of the object, and later calls through the base or the subclass hand back that same
 * object, so these tests depend on which call comes first. The fixture's reset is what makes a new
 * first call possible in each test.
 */
#include "MvcTestKit.h"

#include "platform/lang/Error.h"
#include "shell/mvc/Controller.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/Model.h"
#include "shell/mvc/View.h"

using namespace mvctest;
using shell::mvc::Facade;
using Journal = std::vector<std::string>;

namespace {
using FacadeTest = Fresh;

// An application facade: its commands are the first observers of their names.
class AppFacade : public Facade {
  public:
    static shell::mvc::IFacadePtr getInstance() { return getInstanceOf<AppFacade>(); }

  protected:
    // Runs while the facade is being set up, before a caller has the object and can register a
    // mediator. That is what puts the START_UP command at the front of its observers.
    void initializeController() override {
        Facade::initializeController();
        registerCommand("START_UP", RecordingCommand<1>::staticClassInfo());
    }
};

// Returns the message of the platform error that the callable throws. The marker text equals none
// of the expected messages, so a missing error shows up as a plain mismatch; exceptions of other
// types pass through.
std::string messageOf(const std::function<void()>& construct) {
    try {
        construct();
    } catch (const platform::lang::Error& e) {
        return e.message();
    }
    return "<no error>";
}
} // namespace

TEST_F(FacadeTest, ApplicationFacadeRegistersItsCommandsAheadOfEveryMediator) {
    auto facade = AppFacade::getInstance();
    ASSERT_NE(dynamic_cast<AppFacade*>(facade.get()), nullptr);
    EXPECT_EQ(Facade::getInstance(), facade) << "one facade, shared by the base and the subclass";
    facade->registerMediator(std::make_shared<RecordingMediator>("M", std::vector<std::string>{"START_UP"}));
    journal().clear();
    facade->sendNotification("START_UP");
    ASSERT_EQ(journal().size(), 2u);
    EXPECT_EQ(journal()[0].substr(0, 3), "C1#");
    EXPECT_EQ(journal()[1], "M:START_UP");
}

TEST_F(FacadeTest, PlainFacadeMadeFirstBlocksTheApplicationFacade) {
    auto plain = Facade::getInstance();
    EXPECT_EQ(AppFacade::getInstance(), plain);
    EXPECT_EQ(dynamic_cast<AppFacade*>(plain.get()), nullptr);
    // Construction past getInstance() is refused for the subclass too, with the base class's
    // message.
    EXPECT_EQ(messageOf([] { std::make_shared<AppFacade>(); }), "Facade Singleton already constructed!");
}

TEST_F(FacadeTest, EverySingletonRefusesASecondConstruction) {
    // Making the facade brings the model, controller and view into being as well, which is why
    // their direct construction below is already the second one.
    Facade::getInstance();
    EXPECT_EQ(messageOf([] { std::make_shared<Facade>(); }), "Facade Singleton already constructed!");
    EXPECT_EQ(messageOf([] { std::make_shared<shell::mvc::Model>(); }),
              "Model Singleton already constructed!");
    EXPECT_EQ(messageOf([] { std::make_shared<shell::mvc::Controller>(); }),
              "Controller Singleton already constructed!");
    EXPECT_EQ(messageOf([] { std::make_shared<shell::mvc::View>(); }), "View Singleton already constructed!");
}

TEST_F(FacadeTest, ResetLetsGoOfEverythingRegistered) {
    auto facade = Facade::getInstance();
    auto m = std::make_shared<RecordingMediator>("M", std::vector<std::string>{"n"});
    std::weak_ptr<RecordingMediator> watch = m;
    std::weak_ptr<shell::mvc::IFacade> watchFacade = facade;
    facade->registerMediator(m);
    facade->registerCommand("n", RecordingCommand<1>::staticClassInfo());
    // The test has to give up its own owners before the reset; otherwise the weak pointers would
    // stay alive whatever the framework released.
    m.reset();
    facade.reset();
    shell::SingletonReset::resetAll();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchFacade.expired());
}
