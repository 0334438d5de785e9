#include "circuit/CircuitClasses.h"
#include "laboratory/LaboratoryClasses.h"
#include "model/ModelClasses.h"
#include "platform/PlatformClasses.h"
#include "scene/SceneClasses.h"
#include "shell/ShellClasses.h"
#include "tween/TweenClasses.h"
#include "ui/UiClasses.h"
#include "util/UtilClasses.h"

#include <gtest/gtest.h>

// The class tables are filled by the same start-up calls as the program's, for
// this layer and those below it.
int main(int argc, char** argv) {
    platform::registerPlatformClasses();
    scene::registerSceneClasses();
    tween::registerTweenClasses();
    util::registerUtilClasses();
    ui::registerUiClasses();
    shell::registerShellClasses();
    model::registerModelClasses();
    circuit::registerCircuitClasses();
    laboratory::registerLaboratoryClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
