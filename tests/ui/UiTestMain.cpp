#include "platform/PlatformClasses.h"
#include "scene/core/SceneClasses.h"
#include "tween/TweenClasses.h"
#include "ui/UiClasses.h"
#include "util/UtilClasses.h"

#include <gtest/gtest.h>

namespace {

// Every layer's classes are registered once before the first test, as the
// program does at start-up.
class UiClassesEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        platform::registerPlatformClasses();
        scene::core::registerSceneClasses();
        tween::registerTweenClasses();
        util::registerUtilClasses();
        ui::registerUiClasses();
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new UiClassesEnvironment);

} // namespace
