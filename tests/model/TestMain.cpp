#include "model/ModelClasses.h"
#include "platform/lang/ClassRegistry.h"

#include <gtest/gtest.h>

// The model's tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    model::registerModelClasses();
    return RUN_ALL_TESTS();
}
