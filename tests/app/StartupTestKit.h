#pragma once

// The application's start-up with its "START_UP" command stood in for.
#include "app/command/PhysicsStartUpCommand.h"
#include "app/support/AppSession.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/SimpleCommand.h"

#include <gtest/gtest.h>

#include <memory>

namespace startuptest {

// The start-up command's stand-in, entered in the registry under the real
// command's name before the facade fills its table. It records its body and
// fails on demand.
class StandInStartUp : public shell::mvc::SimpleCommand {
  public:
    static inline int runs = 0;
    static inline bool fail = false;
    static inline platform::lang::Value body;

    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsStartUpCommand",
                                              &SimpleCommand::staticClassInfo());
        return info;
    }
    // Gives the stand-in its factory; install enters it.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.setFactory([] { return std::make_shared<StandInStartUp>(); });
    }
    // The facade made next binds "START_UP" to the stand-in; uninstall puts
    // the real command back.
    static void install() { platform::lang::ClassRegistry::instance().enter<StandInStartUp>(); }
    static void uninstall() {
        platform::lang::ClassRegistry::instance().add(app::PhysicsStartUpCommand::staticClassInfo());
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override {
        ++runs;
        body = notification->getBody();
        if (fail) throw platform::lang::Error("the start-up failed on purpose");
    }
};

// A session whose "START_UP" reaches the stand-in, for what the scene root
// does around the command.
class StartupFixture : public testing::Test, public apptest::AppSession {
  protected:
    StartupFixture() {
        StandInStartUp::install();
        StandInStartUp::runs = 0;
        StandInStartUp::fail = false;
        StandInStartUp::body = platform::lang::Value::null();
    }
    ~StartupFixture() override { StandInStartUp::uninstall(); }
};

} // namespace startuptest
