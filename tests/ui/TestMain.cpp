#include "platform/lang/ClassRegistry.h"
#include "scene/DriverTestKit.h"
#include "ui/UiClasses.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/controls/PanelTestKit.h"

#include <gtest/gtest.h>

// The UI tests see the class registry as the program does.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    testing::InitGoogleTest(&argc, argv);
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    ui_test::FixedTextRenderer::registerClass();
    ui_test::StubHeader::registerClass();
    return RUN_ALL_TESTS();
}
