#include "platform/lang/ClassRegistry.h"
#include "scene/DriverTestKit.h"
#include "shell/ShellClasses.h"
#include "shell/base/PresetPanelKit.h"
#include "shell/mvc/MvcTestKit.h"

#include <gtest/gtest.h>

// The shell's tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    shell::registerShellClasses();
    scene_test::registerDriverTestClasses();
    mvctest::registerMvcKitClasses();
    preset_test::TitleBar::registerClass();
    return RUN_ALL_TESTS();
}
