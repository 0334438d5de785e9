/*
 * Feeds hand-made touch events to a sprite and records which callbacks of the touch helper run.
 * The helper listens on one object, can be narrowed to the touches of one child, and keeps the
 * last matching touch in a field. No stage takes part: events go straight to the watched sprite,
 * and the cases read the list of calls.
 */
#include "shell/base/BaseTouchMethods.h"

#include "platform/lang/Error.h"
#include "scene/display/Sprite.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scene::display::Sprite;
using scene::events::Touch;
using scene::events::TouchEvent;
using shell::base::BaseTouchMethods;

namespace {

// A touch event carrying one touch of `phase` on `target`, sent to `watched`.
void touch(Sprite& watched, Sprite* target, std::string_view phase) {
    auto one = std::make_shared<Touch>(0);
    one->setTarget(target);
    one->setPhase(phase);
    auto event = std::make_shared<TouchEvent>(
        TouchEvent::TOUCH, std::make_shared<const TouchEvent::TouchList>(TouchEvent::TouchList{one}));
    // Dispatched on watched itself, so its listener runs whatever the target is; the target
    // matters only to the helper's own filter.
    watched.dispatchEvent(event);
}

// The callbacks capture this, so a Wired has to stay where it was built. Those of a copy would
// still write to the list of the first.
struct Wired {
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> a = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> b = std::make_shared<Sprite>();
    std::shared_ptr<BaseTouchMethods> methods = std::make_shared<BaseTouchMethods>();
    std::vector<std::string> calls;

    Wired() {
        parent->addChild(a);
        parent->addChild(b);
        methods->touchBeganFunction = [this](const auto&) { calls.push_back("began"); };
        methods->touchMovedFunction = [this](const auto&) { calls.push_back("moved"); };
        methods->touchEndedFunction = [this](const auto&) { calls.push_back("ended"); };
    }
};

} // namespace

TEST(BaseTouchMethods, EachPhaseReachesItsCallbackAndHoverReachesNone) {
    Wired w;
    w.methods->addTouchEvent(w.parent);
    // Stationary has no callback either, so five phases leave three calls.
    for (auto phase : {"began", "moved", "stationary", "hover", "ended"})
        touch(*w.parent, w.a.get(), phase);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"began", "moved", "ended"}));
    ASSERT_TRUE(w.methods->touch);
    EXPECT_EQ(w.methods->touch->phase(), "ended");

    w.methods->touchMovedFunction = nullptr;
    touch(*w.parent, w.a.get(), "moved");
    EXPECT_EQ(w.calls.size(), 3u) << "an absent callback is skipped";
}

TEST(BaseTouchMethods, ATargetChildFiltersTheTouchesOfItsSiblings) {
    Wired w;
    w.methods->addTouchEvent(w.parent, w.a);
    touch(*w.parent, w.b.get(), "began");
    EXPECT_TRUE(w.calls.empty());
    EXPECT_FALSE(w.methods->touch) << "no touch concerns the target";
    touch(*w.parent, w.a.get(), "began");
    EXPECT_EQ(w.calls, std::vector<std::string>{"began"});

    // A target that is gone does not hand its place to the siblings.
    w.parent->removeChild(w.a.get());
    // The parent and this pointer both own the child, so both must let go before it can be
    // destroyed.
    w.a.reset();
    touch(*w.parent, w.b.get(), "ended");
    EXPECT_EQ(w.calls, std::vector<std::string>{"began"});
}

TEST(BaseTouchMethods, ARepeatedAddLeavesOneRegistrationAndRemoveEndsIt) {
    Wired w;
    w.methods->addTouchEvent(w.parent);
    // A second listener left on the parent would show as two entries after the single touch below.
    w.methods->addTouchEvent(w.parent);
    touch(*w.parent, w.a.get(), "ended");
    EXPECT_EQ(w.calls, std::vector<std::string>{"ended"});

    w.methods->removeTouchEvent();
    touch(*w.parent, w.a.get(), "ended");
    EXPECT_EQ(w.calls.size(), 1u);
}

TEST(BaseTouchMethods, NullObjectsAreTheNullObjectError) {
    // Never given an object to watch, so removing has nothing to act on and throws instead of
    // passing silently.
    BaseTouchMethods fresh;
    EXPECT_THROW(fresh.removeTouchEvent(), platform::lang::TypeError);
    EXPECT_THROW(fresh.addTouchEvent(nullptr), platform::lang::TypeError);
}
