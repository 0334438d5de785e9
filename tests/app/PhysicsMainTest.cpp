// The entry object's back key, alone: it is heard on Android only, so the
// handler is driven directly on a windowless runtime.
#include "app/PhysicsMain.h"
#include "app/PhysicsFacade.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Mediator.h"
#include "support/ManualRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::events::KeyboardEvent;
using platform::lang::Value;

namespace {

// Makes a new event for each press, so a default prevented by one press never shows on the next.
std::shared_ptr<KeyboardEvent> key(uint32_t code) {
    return std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, 0, code);
}

// A sharing mediator whose extension records its toasts.
class Toasts : public platform::lang::NativeObject {
  public:
    static platform::lang::ClassInfo& staticClassInfo() {
        // Built on the first call and kept; instances and registerClass() share this one table.
        static platform::lang::ClassInfo info("main_test::Toasts", &NativeObject::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        // Lets a caller reach toast by name. The text must be the first argument; it is stored as
        // a string, and the call returns an empty Value.
        info.addMethod("toast", [](platform::lang::NativeObject& self, std::span<const Value> args) {
            static_cast<Toasts&>(self).shown.push_back(args[0].toString());
            return Value();
        });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    std::vector<std::string> shown;
};

// Stands under the name ShareMediator and hands out its recorder through the socialShare property,
// so a toast sent that way ends up in toasts->shown, where a test can read it.
class ShareStandIn : public shell::mvc::Mediator {
  public:
    ShareStandIn() : Mediator("ShareMediator") {}
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("main_test::ShareStandIn", &Mediator::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.addProperty("socialShare", [](const platform::lang::NativeObject& self) {
            return Value(static_cast<const ShareStandIn&>(self).toasts);
        });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    std::shared_ptr<Toasts> toasts = std::make_shared<Toasts>();
};

// The test's classes, filled once, before the first test that uses them.
void registerBackKeyClasses() {
    // The fixture's constructor runs for each test, while the class tables outlive them; the flag
    // keeps the second test from adding the same entries again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Toasts::registerClass();
    ShareStandIn::registerClass();
}

class BackKey : public testing::Test {
  protected:
    // The members runtime and entry are already built when this body runs. The facade is made
    // after the reset, so the test starts with a fresh one.
    BackKey() {
        registerBackKeyClasses();
        shell::SingletonReset::resetAll();
        app::PhysicsFacade::getInstance();
    }
    ~BackKey() override { shell::SingletonReset::resetAll(); }

    // Declared before entry, whose constructor takes its stage, and so destroyed after it.
    test::ManualRuntime runtime;
    std::shared_ptr<app::PhysicsMain> entry = std::make_shared<app::PhysicsMain>(runtime.stage());
};

} // namespace

TEST_F(BackKey, WithoutTheSharingMediatorTheFirstPressOnlyArmsAndTheSecondExits) {
    auto first = key(app::PhysicsMain::BACK_KEY);
    entry->keyDownHandle(first);
    EXPECT_TRUE(first->isDefaultPrevented());
    EXPECT_FALSE(runtime.exiting()) << "no toast to show, and nothing fails";
    // 1999 lies just inside the window for a second press; the next case waits 2000 and does not
    // exit.
    runtime.advanceTime(1999);
    entry->keyDownHandle(key(app::PhysicsMain::BACK_KEY));
    EXPECT_TRUE(runtime.exiting());
    EXPECT_EQ(runtime.exitCode(), 0);
}

TEST_F(BackKey, APressAfterTheWindowShowsTheToastAgainAndOtherKeysAreIgnored) {
    auto share = std::make_shared<ShareStandIn>();
    app::PhysicsFacade::getInstance()->registerMediator(share);
    entry->keyDownHandle(key(app::PhysicsMain::BACK_KEY));
    // At 2000 the first press has lapsed, so the second one arms again instead of exiting, which
    // gives two toasts.
    runtime.advanceTime(2000);
    entry->keyDownHandle(key(app::PhysicsMain::BACK_KEY));
    EXPECT_FALSE(runtime.exiting());
    EXPECT_EQ(share->toasts->shown,
              (std::vector<std::string>{app::PhysicsMain::BACK_TOAST, app::PhysicsMain::BACK_TOAST}));

    // A key other than the back key keeps its default action and adds no third toast.
    auto other = key(13);
    entry->keyDownHandle(other);
    EXPECT_FALSE(other->isDefaultPrevented());
    EXPECT_EQ(share->toasts->shown.size(), 2u);
}
