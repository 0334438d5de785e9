#include "app/AppClasses.h"

#include "account/AccountClasses.h"
#include "circuit/CircuitClasses.h"
#include "gesture/GestureClasses.h"
#include "laboratory/LaboratoryClasses.h"
#include "model/ModelClasses.h"
#include "platform/PlatformClasses.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "popups/PopupsClasses.h"
#include "scene/SceneClasses.h"
#include "shell/ShellClasses.h"
#include "tween/TweenClasses.h"
#include "ui/UiClasses.h"
#include "util/UtilClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every entered class's own members by name, and whether it has a factory.
std::map<std::string, std::vector<std::string>> memberTable() {
    std::map<std::string, std::vector<std::string>> table;
    for (const platform::lang::ClassInfo* info : platform::lang::ClassRegistry::instance().classes()) {
        auto& members = table[info->name()];
        for (const auto& property : info->ownProperties())
            members.push_back("property " + property.name);
        for (const auto& method : info->ownMethods())
            members.push_back("method " + method.first);
        members.push_back(info->factory() ? "factory" : "no factory");
    }
    return table;
}

} // namespace

// Each list may be entered again (a test, a tool, a second wing reaching the same
// layer): every class keeps the members it had, none twice; a saved experiment
// then carries each member once.
TEST(AppClasses, EnteringEveryLayersListAgainChangesNoClassesMembers) {
    app::registerAppClasses();
    const auto before = memberTable();
    for (void (*list)() :
         {&platform::registerPlatformClasses, &scene::registerSceneClasses, &tween::registerTweenClasses,
          &util::registerUtilClasses, &ui::registerUiClasses, &gesture::registerGestureClasses,
          &shell::registerShellClasses, &model::registerModelClasses, &popups::registerPopupsClasses,
          &circuit::registerCircuitClasses, &laboratory::registerLaboratoryClasses,
          &account::registerAccountClasses, &app::registerAppClasses})
        list();
    EXPECT_EQ(memberTable(), before);
    // Every class whose table is filled is entered: the scene root, the GPU
    // stage and context, the gestures' tween plugin.
    for (const char* name : {"SceneRoot", "platform.display::Stage3D", "platform.display3D::Context3D",
                             "vornGesture.gestures::GestureRecognizerPlugin"})
        EXPECT_NE(platform::lang::ClassRegistry::instance().find(name), nullptr) << name;
}
