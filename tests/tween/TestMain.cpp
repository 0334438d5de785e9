#include "platform/lang/ClassRegistry.h"
#include "scene/DriverTestKit.h"
#include "scene/SceneClasses.h"
#include "tween/FakeDisplay.h"
#include "tween/TweenClasses.h"

#include <gtest/gtest.h>

// The class tables are filled by the same start-up calls as the program's, for
// this layer and those below it, and for the scene graph whose objects the tests
// tween by name; and the tests' own stand-in target.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    tween::registerTweenClasses();
    scene::registerSceneClasses();
    scene_test::registerDriverTestClasses();
    platform::lang::ClassRegistry::instance().enter<tween::test::FakeDisplay>();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
