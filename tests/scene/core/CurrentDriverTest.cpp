/*
 * Checks the static access points to the running scene driver in three situations: no driver
 * exists, one is running, or a particular dispatcher is passed in. Without a driver the plain
 * getters fall back to null, an empty rectangle or a scale of 1, while calls that need a context
 * throw. The fixture creates the driver on request, through ready(), and disposes of it after each
 * test.
 */
#include "scene/core/CurrentDriver.h"

#include "platform/lang/NativeObject.h"
#include "scene/core/DriverFixture.h"
#include "scene/errors/MissingContextError.h"
#include "scene/events/EventDispatcher.h"

using scene::core::CurrentDriver;

namespace {
class CurrentDriverTest : public drivertest::DriverTest {};
} // namespace

TEST_F(CurrentDriverTest, WithoutADriverEveryDoorIsEmptyAndRequiringAContextThrows) {
    // The fixture has made no driver yet; one left by an earlier test would make the checks below
    // meaningless, so stop at once.
    ASSERT_FALSE(CurrentDriver::exists());
    EXPECT_EQ(CurrentDriver::context(), nullptr);
    EXPECT_EQ(CurrentDriver::juggler(), nullptr);
    EXPECT_EQ(CurrentDriver::dispatcher(), nullptr);
    EXPECT_EQ(CurrentDriver::contentScaleFactor(), 1.0);
    EXPECT_EQ(CurrentDriver::validationQueue(), nullptr);
    EXPECT_EQ(CurrentDriver::nativeStage(), nullptr);
    EXPECT_TRUE(CurrentDriver::viewPort().isEmpty());
    EXPECT_EQ(CurrentDriver::nativeScaleFactor(), 1.0);
    EXPECT_EQ(CurrentDriver::showing(nullptr), nullptr);
    try {
        CurrentDriver::requireContext();
        FAIL() << "no error";
    } catch (const scene::errors::MissingContextError& e) {
        EXPECT_EQ(e.message(), "SceneDriver context is missing");
    }
    // Looking up a program needs a context, so it fails the same way whatever the name.
    EXPECT_THROW(CurrentDriver::program("any"), scene::errors::MissingContextError);
}

TEST_F(CurrentDriverTest, OpensOnTheRunningDriverAndKeepsItsValidationQueue) {
    auto d = ready();
    EXPECT_EQ(CurrentDriver::dispatcher(), d);
    EXPECT_EQ(CurrentDriver::context(), d->context3D().get());
    EXPECT_EQ(&CurrentDriver::requireContext(), d->context3D().get());
    EXPECT_EQ(CurrentDriver::juggler(), &d->mainJuggler());
    EXPECT_EQ(CurrentDriver::stage(), d->stage().get());
    EXPECT_EQ(CurrentDriver::nativeStage(), d->nativeStage());
    EXPECT_TRUE(CurrentDriver::viewPort().equals(d->viewPort()));

    auto queue = std::make_shared<platform::lang::NativeObject>();
    CurrentDriver::setValidationQueue(queue);
    EXPECT_EQ(CurrentDriver::validationQueue(), queue);
    // The queue is stored on the driver itself, so both routes return the same object.
    EXPECT_EQ(d->validationQueue(), queue);
}

TEST_F(CurrentDriverTest, AnswersForAGivenDriverAndNullForAnyOtherDispatcher) {
    auto d = ready();
    EXPECT_EQ(CurrentDriver::showing(d->stage().get()), d);
    EXPECT_EQ(CurrentDriver::juggler(*d), &d->mainJuggler());
    EXPECT_EQ(CurrentDriver::stage(*d), d->stage());
    EXPECT_EQ(CurrentDriver::nativeStage(*d), d->nativeStage());
    EXPECT_EQ(CurrentDriver::nativeOverlay(*d), d->nativeOverlay());

    // A plain dispatcher is accepted by these overloads but is no driver, so each answers null,
    // even while a driver is running.
    auto other = std::make_shared<scene::events::EventDispatcher>();
    EXPECT_EQ(CurrentDriver::juggler(*other), nullptr);
    EXPECT_EQ(CurrentDriver::stage(*other), nullptr);
    EXPECT_EQ(CurrentDriver::nativeStage(*other), nullptr);
    EXPECT_EQ(CurrentDriver::nativeOverlay(*other), nullptr);
}
