#include "shell/utils/PhysicsBridge.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/display/Sprite.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/Mediator.h"
#include "shell/mvc/SimpleCommand.h"

#include <gtest/gtest.h>

using platform::lang::Value;
using shell::utils::PhysicsBridge;

namespace {

// A stand-in laboratory screen: it lists two shells by name.
class StandInScreen : public scene::display::Sprite {
  public:
    // The table is a static inside the function, so it is built on first use and names the scene
    // sprite's table as its base.
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("bridge_test::StandInScreen", &Sprite::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.addMethod("getEquipmentShellArray", [](platform::lang::NativeObject&, auto) {
            return Value(platform::lang::Array::make({Value("shellA"), Value("shellB")}));
        });
    }
    // Reports this class for the object itself; without it the object would report the base class,
    // which has no entry made by registerClass.
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

// The test's class, filled once, before the first test that uses it.
void registerBridgeClasses() {
    // Class tables outlive a single test, so the flag keeps the method from being added again at
    // each SetUp.
    static bool registered = false;
    if (registered) return;
    registered = true;
    StandInScreen::registerClass();
}

class BridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        registerBridgeClasses();
        // Resets before the test too, because a mediator left by an earlier test would make the
        // case without a screen fail.
        shell::SingletonReset::resetAll();
    }
    void TearDown() override { shell::SingletonReset::resetAll(); }
};

} // namespace

TEST_F(BridgeTest, WithoutTheBodyMediatorThereIsNoScreenAndAnEmptyList) {
    EXPECT_EQ(PhysicsBridge::getDiyMediatorView(), nullptr);
    EXPECT_EQ(PhysicsBridge::getContainerView(), nullptr);
    // Callers may read the length without a check, since a missing screen yields an empty array.
    Value shells = PhysicsBridge::getEquipmentShellArray();
    ASSERT_TRUE(shells.isArray()) << "never absent";
    EXPECT_EQ(shells.get("length").toNumber(), 0);
}

TEST_F(BridgeTest, TheBodyMediatorsViewIsTheScreenAndListsItsShells) {
    auto screen = std::make_shared<StandInScreen>();
    auto facade = shell::mvc::Facade::getInstance();
    // The mediator's name is the key of the lookup, so the view is found by this exact string.
    facade->registerMediator(std::make_shared<shell::mvc::Mediator>("BodyMediator", Value(screen)));
    EXPECT_EQ(PhysicsBridge::getDiyMediatorView(), screen);
    EXPECT_EQ(PhysicsBridge::getContainerView(), screen);
    Value shells = PhysicsBridge::getEquipmentShellArray();
    ASSERT_TRUE(shells.isArray());
    // Array elements are read by their index as text, so "1" is the second shell.
    EXPECT_EQ(shells.get("1").toString(), "shellB");
}

TEST_F(BridgeTest, AViewThatIsNoContainerIsATypeError) {
    shell::mvc::Facade::getInstance()->registerMediator(
        std::make_shared<shell::mvc::Mediator>("BodyMediator", Value("not a screen")));
    // A missing mediator gives null, but a mediator with the wrong kind of view throws.
    EXPECT_THROW(PhysicsBridge::getDiyMediatorView(), platform::lang::TypeError);
}

TEST_F(BridgeTest, RegisterCommandBindsTheNameOnTheFacade) {
    PhysicsBridge::registerCommand("BRIDGE_TEST", shell::mvc::SimpleCommand::staticClassInfo());
    EXPECT_TRUE(shell::mvc::Facade::getInstance()->hasCommand("BRIDGE_TEST"));
}
