#include "app/AppClasses.h"
#include "app/StartupHooks.h"
#include "platform/lang/ClassRegistry.h"
#include "scene/DriverTestKit.h"

#include <gtest/gtest.h>

// The application's tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    app::registerAppClasses();
    scene_test::registerDriverTestClasses();
    app::installStartupHooks();
    return RUN_ALL_TESTS();
}
