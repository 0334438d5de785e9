#include "account/AccountClasses.h"
#include "account/AccountHooks.h"
#include "platform/lang/ClassRegistry.h"
#include "scene/DriverTestKit.h"

#include <gtest/gtest.h>

// The class tables are filled by the same start-up calls as the program's, for
// this layer and those below it.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    account::registerAccountClasses();
    scene_test::registerDriverTestClasses();
    // The hooks start-up installs (app/StartupHooks), for the account layer's
    // flows that go through the layers below.
    account::AccountHooks::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
