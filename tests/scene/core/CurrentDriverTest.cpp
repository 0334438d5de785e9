#include "scene/core/CurrentDriver.h"

#include "platform/lang/NativeObject.h"
#include "scene/core/DriverFixture.h"
#include "scene/errors/MissingContextError.h"

using scene::core::CurrentDriver;

namespace {
class CurrentDriverTest : public drivertest::DriverTest {};
} // namespace

TEST_F(CurrentDriverTest, WithoutADriverEveryDoorIsEmptyAndRequiringAContextThrows) {
    ASSERT_FALSE(CurrentDriver::exists());
    EXPECT_EQ(CurrentDriver::context(), nullptr);
    EXPECT_EQ(CurrentDriver::juggler(), nullptr);
    EXPECT_EQ(CurrentDriver::dispatcher(), nullptr);
    EXPECT_EQ(CurrentDriver::contentScaleFactor(), 1.0);
    EXPECT_EQ(CurrentDriver::validationQueue(), nullptr);
    try {
        CurrentDriver::requireContext();
        FAIL() << "no error";
    } catch (const scene::errors::MissingContextError& e) {
        EXPECT_EQ(e.message(), "SceneDriver context is missing");
    }
    EXPECT_THROW(CurrentDriver::program("any"), scene::errors::MissingContextError);
}

TEST_F(CurrentDriverTest, OpensOnTheRunningDriverAndKeepsItsValidationQueue) {
    auto d = ready();
    EXPECT_EQ(CurrentDriver::dispatcher(), d);
    EXPECT_EQ(CurrentDriver::context(), d->context3D().get());
    EXPECT_EQ(&CurrentDriver::requireContext(), d->context3D().get());
    EXPECT_EQ(CurrentDriver::juggler(), &d->mainJuggler());
    EXPECT_EQ(CurrentDriver::stage(), d->stage().get());

    auto queue = std::make_shared<platform::lang::NativeObject>();
    CurrentDriver::setValidationQueue(queue);
    EXPECT_EQ(CurrentDriver::validationQueue(), queue);
    EXPECT_EQ(d->validationQueue(), queue);
}
