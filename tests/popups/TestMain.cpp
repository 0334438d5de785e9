#include "platform/lang/ClassRegistry.h"
#include "popups/PopupsClasses.h"
#include "scene/DriverTestKit.h"

#include <gtest/gtest.h>

// The popups' tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    popups::registerPopupsClasses();
    scene_test::registerDriverTestClasses();
    return RUN_ALL_TESTS();
}
