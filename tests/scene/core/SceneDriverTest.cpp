#include "platform/display3D/Context3D.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Function.h"
#include "scene/core/SceneDriver.h"

#include <gtest/gtest.h>

using platform::display3d::ManualStage3DHost;
using platform::display3d::Stage3D;
using scene::core::SceneDriver;

TEST(SceneDriver, CurrentInstanceGivesContextAndScale) {
    EXPECT_EQ(SceneDriver::current(), nullptr);
    EXPECT_EQ(SceneDriver::context(), nullptr);
    EXPECT_EQ(SceneDriver::contentScaleFactor(), 1.0);

    ManualStage3DHost host;
    auto stage3D = std::make_shared<Stage3D>(host);
    auto first = std::make_shared<SceneDriver>(stage3D, "baselineConstrained");
    auto second = std::make_shared<SceneDriver>(std::make_shared<Stage3D>(host));
    EXPECT_EQ(SceneDriver::current(), second.get());
    first->makeCurrent();
    first->setScaleFactor(2);
    EXPECT_EQ(SceneDriver::contentScaleFactor(), 2);
    EXPECT_EQ(first->profile(), "baselineConstrained");
    EXPECT_EQ(SceneDriver::context(), nullptr);
    stage3D->requestContext3D("auto", "baselineConstrained");
    host.runPending();
    EXPECT_EQ(SceneDriver::context(), stage3D->context3D().get());

    first.reset();
    EXPECT_EQ(SceneDriver::current(), nullptr);
}

TEST(SceneDriver, AnnouncesEveryNewContext) {
    ManualStage3DHost host;
    auto stage3D = std::make_shared<Stage3D>(host);
    auto driver = std::make_shared<SceneDriver>(stage3D);
    std::vector<const void*> seen;
    driver->addEventListener("context3DCreate", platform::lang::Function::fromLambda([&] {
                                 seen.push_back(SceneDriver::context());
                             }));
    stage3D->requestContext3D();
    host.runPending();
    stage3D->simulateContextLoss();
    host.runPending();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[1], stage3D->context3D().get());
}
