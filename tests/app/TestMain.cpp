#include "account/AccountClasses.h"
#include "circuit/CircuitClasses.h"
#include "laboratory/LaboratoryClasses.h"
#include "model/ModelClasses.h"
#include "platform/PlatformClasses.h"
#include "popups/PopupsClasses.h"
#include "scene/SceneClasses.h"
#include "shell/ShellClasses.h"
#include "tween/TweenClasses.h"
#include "ui/UiClasses.h"
#include "util/UtilClasses.h"

#include <gtest/gtest.h>

// The application's tests see the class registry as the program does.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::registerPlatformClasses();
    scene::registerSceneClasses();
    tween::registerTweenClasses();
    util::registerUtilClasses();
    ui::registerUiClasses();
    shell::registerShellClasses();
    model::registerModelClasses();
    popups::registerPopupsClasses();
    circuit::registerCircuitClasses();
    laboratory::registerLaboratoryClasses();
    account::registerAccountClasses();
    return RUN_ALL_TESTS();
}
