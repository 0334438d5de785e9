#include "platform/lang/ClassRegistry.h"
#include "ui/UiClasses.h"

#include <gtest/gtest.h>

// The UI tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    ui::registerUiClasses();
    return RUN_ALL_TESTS();
}
