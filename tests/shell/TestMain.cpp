#include "platform/lang/ClassRegistry.h"
#include "shell/ShellClasses.h"

#include <gtest/gtest.h>

// The shell's tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    shell::registerShellClasses();
    return RUN_ALL_TESTS();
}
