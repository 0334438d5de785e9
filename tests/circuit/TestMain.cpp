#include "circuit/CircuitClasses.h"
#include "platform/lang/ClassRegistry.h"
#include "scene/DriverTestKit.h"

#include <gtest/gtest.h>

// The class tables are filled by the same start-up calls as the program's, for
// this layer and those below it.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    circuit::registerCircuitClasses();
    scene_test::registerDriverTestClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
