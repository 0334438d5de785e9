/*
 * Checks events as objects rather than their delivery: their printed form, cloning, access to
 * members by name, the wrapping of an uncaught exception and lookup of their classes by name.
 * Events are mostly built directly, and a dispatcher appears only to put one through a dispatch
 * before it is cloned.
 */
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"

#include "platform/PlatformClasses.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"

#include <gtest/gtest.h>

using namespace platform::events;
using platform::lang::Value;

// An event that was never dispatched already reports phase 2, the target phase. A subclass appends
// its own fields after the common ones.
TEST(Event, PrintsInTheRuntimesForm) {
    EXPECT_EQ(Event(Event::ENTER_FRAME).toString(),
              "[Event type=\"enterFrame\" bubbles=false cancelable=false eventPhase=2]");
    KeyboardEvent key(KeyboardEvent::KEY_DOWN, true, false, 97, 65);
    EXPECT_EQ(key.toString(),
              "[KeyboardEvent type=\"keyDown\" bubbles=true cancelable=false eventPhase=2 "
              "charCode=97 keyCode=65 keyLocation=0 ctrlKey=false altKey=false shiftKey=false]");
}

TEST(Event, CloneKeepsClassAndContentsButNotDispatchState) {
    auto key = std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, 0, 27);
    key->preventDefault();
    // The original has been through a dispatch before it is copied, yet the clone must come out
    // with no target and no prevented default.
    EventDispatcher().dispatchEvent(key);
    EventPtr copy = key->clone();
    auto typed = std::dynamic_pointer_cast<KeyboardEvent>(copy);
    // The clone comes back as a plain EventPtr; the cast shows that the subclass was kept.
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->keyCode(), 27u);
    EXPECT_TRUE(typed->cancelable());
    EXPECT_FALSE(typed->isDefaultPrevented());
    EXPECT_EQ(typed->target(), nullptr);
    EXPECT_EQ(typed->eventPhase(), 2u);
}

TEST(Event, MembersAreReachableByName) {
    auto wheel = std::make_shared<MouseEvent>(MouseEvent::MOUSE_WHEEL, true, false, 10, 20);
    wheel->setDelta(3);
    Value v(wheel);
    EXPECT_EQ(v.get("delta").toInt32(), 3);
    EXPECT_EQ(v.get("stageY").toNumber(), 20);
    EXPECT_EQ(v.get("type").toString(), "mouseWheel");
    EXPECT_TRUE(v.set("shiftKey", true));
    EXPECT_TRUE(wheel->shiftKey());
    EXPECT_FALSE(v.set("stageX", 1)); // read-only
    // Nothing is read back: the call passes if the method is found by name.
    wheel->callMethod("stopImmediatePropagation", {});

    HTTPStatusEvent status(HTTPStatusEvent::HTTP_RESPONSE_STATUS, false, false, 404);
    status.setResponseHeaders({{"Content-Type", "text/plain"}});
    Value headers = status.getProperty("responseHeaders");
    // The list is indexed by the text "0", then the header's field is read by name.
    EXPECT_EQ(headers.get("0").get("name").toString(), "Content-Type");
}

TEST(Event, UncaughtErrorKeepsTheExceptionAndItsText) {
    // Keeps the exception alive after the catch block has ended.
    std::exception_ptr caught;
    try {
        throw platform::lang::RangeError("bad index", 1125);
    } catch (...) {
        caught = std::current_exception();
    }
    auto e = UncaughtErrorEvent::fromException(caught);
    EXPECT_EQ(e->type(), "uncaughtError");
    EXPECT_TRUE(e->cancelable());
    EXPECT_EQ(e->error().toString(), "RangeError: bad index");
    try {
        // Rethrowing shows that the event carries the exception itself, with its errorID, and not
        // just its text.
        std::rethrow_exception(e->exception());
    } catch (const platform::lang::Error& err) {
        EXPECT_EQ(err.errorID(), 1125);
    }
}

TEST(Event, ClassesAreFoundByQualifiedName) {
    // The lookup by name below relies on the classes having been registered first.
    platform::registerPlatformClasses();
    auto& timer = platform::lang::getDefinitionByName("platform.events.TimerEvent");
    // Addresses are compared, so the registry must hand out the class's own ClassInfo and not a
    // copy.
    EXPECT_EQ(&timer, &TimerEvent::staticClassInfo());
    EXPECT_TRUE(timer.isSubclassOf(Event::staticClassInfo()));
    EXPECT_EQ(platform::lang::getQualifiedClassName(Value(std::make_shared<TimerEvent>(TimerEvent::TIMER))),
              "platform.events::TimerEvent");
}
