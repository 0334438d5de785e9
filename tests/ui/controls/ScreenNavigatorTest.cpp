/*
 * Drives a screen navigator through showing, queueing, clearing and removing screens, and checks
 * the events it sends and the state it leaves. Screens are defined by items holding a class, which
 * gives a new screen at each showing, or an object, which is used again. The fixture records four
 * navigator events in order and can hold a transition's completion callback, so a test can act
 * while one is under way. Other tests wire screen events or signal members to actions and check
 * that they are unhooked when the screen leaves. A small signal class stands in for the real one
 * and is found through the class registry.
 */
#include "ui/controls/ScreenNavigator.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/events/Event.h"
#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/controls/IScreen.h"
#include "ui/controls/ScreenNavigatorItem.h"

#include <gtest/gtest.h>

using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Object;
using platform::lang::Value;
using ui::controls::ScreenNavigator;
using ui::controls::ScreenNavigatorItem;

namespace {

// A control screen that records its id and owner and offers an optional signal member.
class NavScreen : public ui_test::TestControl, public ui::controls::IScreen {
  public:
    NavScreen() : TestControl("screen") {}
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("ui_test::NavScreen", &UIControl::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        // Lets a screen be made from the class alone, which items built from staticClassInfo()
        // depend on.
        info.setFactory([] { return std::make_shared<NavScreen>(); });
        // This property has a getter only. Tests set the field directly, and the navigator reads
        // it by name to see whether the screen offers a signal.
        info.addProperty("done", [](const platform::lang::NativeObject& o) {
            return Value(static_cast<const NavScreen&>(o).done);
        });
        info.addProperty(
            "tag",
            [](const platform::lang::NativeObject& o) { return Value(static_cast<const NavScreen&>(o).tag); },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<NavScreen&>(o).tag = v.toString();
            });
    }
    std::string screenID() const override { return mId; }
    void setScreenID(const std::string& value) override { mId = value; }
    std::shared_ptr<ScreenNavigator> owner() const override { return mOwner.lock(); }
    void setOwner(const std::shared_ptr<ScreenNavigator>& value) override { mOwner = value; }

    bool disposed() const { return _isDisposed; }

    platform::lang::NativePtr done; // a signal when the test sets one
    std::string tag;

  private:
    std::string mId;
    // Weak, because the navigator holds the screen as its child; a strong pointer back would keep
    // both alive for ever. owner() gives null once the navigator is gone.
    std::weak_ptr<ScreenNavigator> mOwner;
};

// A signal of the test's own, registered under the shell's signal name: the ui
// layer must find it by name alone.
class FakeSignal : public platform::lang::NativeObject {
  public:
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("signals::ISignal", nullptr);
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.addMethod("add", [](platform::lang::NativeObject& o, std::span<const Value> a) {
            static_cast<FakeSignal&>(o).listeners.push_back(a[0].asFunction());
            return Value();
        });
        info.addMethod("remove", [](platform::lang::NativeObject& o, std::span<const Value> a) {
            auto& list = static_cast<FakeSignal&>(o).listeners;
            // Listeners are compared with Function::same rather than by pointer, and every match
            // is erased.
            std::erase_if(list, [&](const FunctionPtr& f) { return Function::same(f, a[0].asFunction()); });
            return Value();
        });
        // Gives one entry per value the signal sends. The tests rely on the number of entries:
        // with one the navigator adds a listener of length 1, with two a listener of length 0.
        info.addProperty("valueClasses", [](const platform::lang::NativeObject& o) {
            auto classes = platform::lang::Array::make();
            for (int i = 0; i < static_cast<const FakeSignal&>(o).valueCount; ++i)
                classes->push(Value("int"));
            return Value(classes);
        });
    }
    void dispatch() {
        // Iterates over a copy, because a listener may show another screen, and that removes the
        // listener from this list in the middle of the loop.
        auto copy = listeners;
        for (auto& f : copy)
            f->call(Value(1));
    }
    std::vector<FunctionPtr> listeners;
    int valueCount = 1;
};

// The test's classes, filled once, before the first test that uses them.
void registerNavigatorClasses() {
    // The fixture is built anew for each test, while the class tables are static. The flag keeps
    // the properties and methods from being added twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    NavScreen::registerClass();
    FakeSignal::registerClass();
}

// Each event type is recorded under its own name, so spy.tags() reads as the order of events. The
// spy is declared before the navigator and so is destroyed after it.
struct Navigator : ::testing::Test {
    Navigator() {
        registerNavigatorClasses();
        nav = ScreenNavigator::make();
        for (auto type : {"transitionStart", "transitionComplete", "change", "clear"})
            nav->addEventListener(type, spy.listener(type));
    }
    // A transition that completes only when the test says so.
    void holdTransitions() {
        // The third argument is the callback that ends the transition. It is stored instead of
        // called, so the navigator stays in the transition until complete() runs.
        nav->transition = Function::make(3, [this](std::span<const Value> a) {
            held = a[2].asFunction();
            return Value();
        });
    }
    void complete() {
        // The callback is moved out before the call, because ending one transition can start a
        // queued one, which stores its own callback in held. Call this only while a transition is
        // held; otherwise the pointer is null.
        auto f = std::move(held);
        f->call();
    }
    std::shared_ptr<NavScreen> screen(const std::string& id) {
        return std::dynamic_pointer_cast<NavScreen>(nav->activeScreen());
    }

    ui_test::UiScene scene;
    test::ListenerSpy spy;
    std::shared_ptr<ScreenNavigator> nav;
    FunctionPtr held;
};

// Each showing of such an item makes a new NavScreen. The events map names to actions and the
// properties are assigned to the screen; both may be null.
auto classItem(platform::lang::ObjectPtr events = nullptr, platform::lang::ObjectPtr properties = nullptr) {
    return std::make_shared<ScreenNavigatorItem>(NavScreen::staticClassInfo(), events, properties);
}

} // namespace

TEST_F(Navigator, DefaultTransitionDispatchesStartCompleteChangeAndDisposesMadeScreens) {
    nav->addScreen("a", classItem());
    nav->addScreen("b", classItem());
    auto a = nav->showScreen("a");
    ASSERT_TRUE(a);
    // The default transition ends inside showScreen(), so the three events have already been sent
    // when it returns.
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"transitionStart", "transitionComplete", "change"}));
    auto asScreen = std::dynamic_pointer_cast<NavScreen>(a);
    EXPECT_EQ(asScreen->screenID(), "a");
    EXPECT_EQ(asScreen->owner(), nav);
    spy.clear();
    auto b = nav->showScreen("b");
    EXPECT_NE(a, b);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"transitionStart", "transitionComplete", "change"}));
    EXPECT_EQ(a->parent(), nullptr);
    // The navigator made this screen from a class, so it also disposes it. The test's own pointer
    // keeps the object readable afterwards.
    EXPECT_TRUE(asScreen->disposed());
    EXPECT_TRUE(asScreen->screenID().empty());
    EXPECT_EQ(asScreen->owner(), nullptr);
    EXPECT_EQ(b->parent(), nav.get());
    EXPECT_EQ(nav->activeScreenID(), "b");
    // Showing the active id again changes nothing.
    spy.clear();
    EXPECT_EQ(nav->showScreen("b"), b);
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(Navigator, ScreenObjectIsKeptAndPropertiesAssignedAgain) {
    auto object = std::make_shared<NavScreen>();
    nav->addScreen("obj", std::make_shared<ScreenNavigatorItem>(Value(object), nullptr,
                                                                Object::make({{"tag", Value("x")}})));
    nav->addScreen("other", classItem());
    EXPECT_EQ(nav->showScreen("obj"), object);
    EXPECT_EQ(object->tag, "x");
    // Changed on purpose: finding "x" again below proves that the properties are assigned at each
    // showing and not just at the first.
    object->tag = "changed";
    nav->showScreen("other");
    EXPECT_EQ(object->parent(), nullptr);
    // A screen handed over as an object is only taken off the navigator, never disposed, so it can
    // be shown again.
    EXPECT_FALSE(object->disposed());
    EXPECT_EQ(nav->showScreen("obj"), object);
    EXPECT_EQ(object->tag, "x");
}

TEST_F(Navigator, RequestsDuringATransitionAreQueued) {
    holdTransitions();
    nav->addScreen("a", classItem());
    nav->addScreen("b", classItem());
    nav->addScreen("c", classItem());
    auto a = nav->showScreen("a");
    complete();
    auto b = nav->showScreen("b");
    ASSERT_TRUE(held);
    // The transition to b is still held, so c is only queued. Null tells the caller that there is
    // no screen yet.
    EXPECT_EQ(nav->showScreen("c"), nullptr);
    EXPECT_EQ(nav->activeScreenID(), "b");
    EXPECT_EQ(a->parent(), nav.get()); // until the transition completes
    // Ends a to b and at once starts the queued b to c. That is why c is already the active id
    // while b is still a child.
    complete();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(nav->activeScreenID(), "c");
    complete(); // b leaves
    EXPECT_EQ(b->parent(), nullptr);

    // A clear asked for and then overridden by a request, and the other way round.
    nav->showScreen("a");
    nav->clearScreen();
    nav->showScreen("b");
    complete();
    EXPECT_EQ(nav->activeScreenID(), "b");
    complete();
    nav->showScreen("a");
    nav->showScreen("c");
    nav->clearScreen();
    // Ends the change to a and starts the queued clear. The active screen and id are empty from
    // this moment, but the leaving screen stays a child until the next complete().
    complete();
    EXPECT_EQ(nav->activeScreenID(), "");
    EXPECT_EQ(nav->activeScreen(), nullptr);
    complete();
    EXPECT_EQ(nav->numChildren(), 0);
}

TEST_F(Navigator, ClearAndRemove) {
    nav->addScreen("a", classItem());
    // With nothing showing there is no transition to run, and "clear" is sent alone.
    nav->clearScreen();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"clear"}));
    nav->showScreen("a");
    spy.clear();
    nav->clearScreen();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"transitionComplete", "clear"}));
    EXPECT_EQ(nav->numChildren(), 0);
    nav->showScreen("a");
    // Removing the definition of the active screen also takes the screen itself away.
    nav->removeScreen("a");
    EXPECT_FALSE(nav->hasScreen("a"));
    EXPECT_EQ(nav->activeScreen(), nullptr);
    EXPECT_EQ(nav->numChildren(), 0);
    EXPECT_EQ(nav->getScreen("a"), nullptr);
    try {
        nav->removeScreen("a");
        FAIL();
    } catch (const platform::lang::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "Screen 'a' cannot be removed because it has not been added.");
    }
    try {
        // The first call succeeds and only the second is refused. The list at the end shows that b
        // is still defined, once.
        nav->addScreen("b", classItem());
        nav->addScreen("b", classItem());
        FAIL();
    } catch (const platform::lang::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(),
                     "Screen with id 'b' already defined. Cannot add two screens with the same id.");
    }
    EXPECT_EQ(nav->getScreenIDs(), (std::vector<std::string>{"b"}));
}

TEST_F(Navigator, DefinitionRemovedDuringItsTransitionIsNotLookedUpAgain) {
    holdTransitions();
    auto events = Object::make({{"go", Value("b")}});
    nav->addScreen("a", classItem(events));
    nav->addScreen("b", classItem());
    auto a = nav->showScreen("a");
    complete();
    nav->showScreen("b");
    // The definition is gone before the transition that takes a away has ended. Completing it must
    // still remove the screen without looking up "a".
    nav->removeScreen("a"); // while a leaves
    complete();
    EXPECT_EQ(a->parent(), nullptr);
    // The active screen's definition removed during a transition: the queued
    // clear still unhooks the screen's events.
    nav->addScreen("a", classItem(events));
    nav->showScreen("a");
    complete();
    // Keeps the screen made for a, so that its listeners can be checked after it has left.
    auto shown = nav->activeScreen();
    nav->addScreen("c", classItem());
    nav->showScreen("c");
    // c is already active but its transition is held, so the clear that the removal causes has to
    // wait. The next complete() ends the change and then starts that clear.
    nav->removeScreen("c");
    complete();
    EXPECT_FALSE(shown->hasEventListener("go"));
    EXPECT_EQ(nav->activeScreen(), nullptr);
}

TEST_F(Navigator, StringAndFunctionActionsOnEventsAreWiredAndUnhooked) {
    test::ListenerSpy actions;
    auto fn = actions.listener("fn");
    // A string action is the id of the screen to show; a function action is called as a listener.
    nav->addScreen("a", classItem(Object::make({{"next", Value("b")}, {"ping", Value(fn)}})));
    nav->addScreen("b", classItem());
    auto a = nav->showScreen("a");
    a->dispatchEventWith("ping");
    EXPECT_EQ(actions.count("fn"), 1u);
    // The screen is replaced while its own event is being dispatched. Both listeners must be gone
    // afterwards, including "ping", which had no part in the change.
    a->dispatchEventWith("next");
    EXPECT_EQ(nav->activeScreenID(), "b");
    EXPECT_FALSE(a->hasEventListener("next"));
    EXPECT_FALSE(a->hasEventListener("ping"));
}

TEST_F(Navigator, ActionsOnSignalMembersGoToTheSignal) {
    // The registration comes first, because a navigator looks up the signal type when it is made.
    // The one from the fixture was made too early and is replaced; the new one has no spy
    // listeners.
    platform::lang::ClassRegistry::instance().add(FakeSignal::staticClassInfo());
    nav = ScreenNavigator::make(); // resolves the signal type now that it is registered
    ASSERT_EQ(ScreenNavigator::SIGNAL_TYPE, &FakeSignal::staticClassInfo());
    auto signal = std::make_shared<FakeSignal>();
    test::ListenerSpy actions;
    auto screenObject = std::make_shared<NavScreen>();
    // Set before the screen is shown, so the "done" action finds a signal in the member of that
    // name.
    screenObject->done = signal;
    nav->addScreen("a", std::make_shared<ScreenNavigatorItem>(Value(screenObject),
                                                              Object::make({{"done", Value("b")}})));
    nav->addScreen("b", classItem(Object::make({{"done", Value(actions.listener("fn"))}})));
    nav->showScreen("a");
    ASSERT_EQ(signal->listeners.size(), 1u);
    EXPECT_EQ(signal->listeners[0]->length(), 1); // one value class: one parameter
    // The action goes to the signal instead of an event listener, not to both; otherwise one
    // action could run twice.
    EXPECT_FALSE(screenObject->hasEventListener("done"));
    signal->dispatch();
    EXPECT_EQ(nav->activeScreenID(), "b");
    EXPECT_TRUE(signal->listeners.empty());

    // A function action on b's signal member, removed again when b leaves.
    auto b = std::dynamic_pointer_cast<NavScreen>(nav->activeScreen());
    EXPECT_TRUE(b->hasEventListener("done")); // b's member was empty: no signal
    nav->clearScreen();
    // The same screen object gets another signal between two showings. The member must be read
    // again each time, or the listener would go to the old signal.
    auto signal2 = std::make_shared<FakeSignal>();
    signal2->valueCount = 2;
    screenObject->done = signal2;
    nav->showScreen("a");
    ASSERT_EQ(signal2->listeners.size(), 1u);
    EXPECT_EQ(signal2->listeners[0]->length(), 0); // any number of values
}

TEST_F(Navigator, BadActionOrMissingScreenLeavesTheNavigatorUsable) {
    nav->addScreen("a", classItem());
    // A number is neither a screen id nor a function, so it cannot serve as an action.
    nav->addScreen("bad", classItem(Object::make({{"x", Value(3)}})));
    nav->addScreen("empty", std::make_shared<ScreenNavigatorItem>());
    auto a = nav->showScreen("a");
    spy.clear();
    try {
        nav->showScreen("bad");
        FAIL();
    } catch (const platform::lang::TypeError& e) {
        EXPECT_STREQ(e.what(), "Unknown event action defined for screen:3");
    }
    try {
        nav->showScreen("empty");
        FAIL();
    } catch (const platform::lang::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "ScreenNavigatorItem \"screen\" must be a Class, a Function, or a SceneDriver "
                               "display object.");
    }
    try {
        nav->showScreen("none");
        FAIL();
    } catch (const platform::lang::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "Screen with id 'none' cannot be shown because it has not been defined.");
    }
    // The three failures sent no events and left a in place. The transition flag must be off too,
    // because a navigator that believed it was busy would queue each later request.
    EXPECT_TRUE(spy.tags().empty());
    EXPECT_EQ(nav->activeScreen(), a);
    EXPECT_EQ(nav->activeScreenID(), "a");
    EXPECT_FALSE(nav->transitionIsActive());
    nav->removeScreen("bad");
    nav->addScreen("b", classItem());
    EXPECT_TRUE(nav->showScreen("b"));
    // Just b is left, so neither a nor a half-shown screen from the failures stayed behind as a
    // child.
    EXPECT_EQ(nav->numChildren(), 1);
}

TEST_F(Navigator, ResizeListenerOffStageAndInContentMode) {
    nav->addScreen("a", classItem());
    auto a = nav->showScreen("a");
    // Away from the stage the navigator takes its size from the screen, so it has to hear of the
    // screen's size changes.
    EXPECT_TRUE(a->hasEventListener("resize")); // off the stage
    nav->clearScreen();
    EXPECT_FALSE(a->hasEventListener("resize"));

    scene.stage().addChild(nav);
    // This is a new screen made from the same item. On the stage, in the default mode, the
    // navigator does not follow the screen's size and needs no listener.
    auto b = nav->showScreen("a");
    EXPECT_FALSE(b->hasEventListener("resize"));
    nav->setAutoSizeMode(ScreenNavigator::AUTO_SIZE_MODE_CONTENT);
    EXPECT_TRUE(b->hasEventListener("resize"));
    // In content mode the navigator takes over the screen's 120 by 80 at the next frame.
    std::dynamic_pointer_cast<NavScreen>(b)->setSize(120, 80);
    scene.frame();
    EXPECT_EQ(nav->width(), 120);
    EXPECT_EQ(nav->height(), 80);
    nav->setAutoSizeMode(ScreenNavigator::AUTO_SIZE_MODE_STAGE);
    EXPECT_FALSE(b->hasEventListener("resize"));
    scene.frame();
    EXPECT_EQ(nav->width(), scene.stage().stageWidth());
    // Back in stage mode the direction turns round: the screen is given the stage's width in place
    // of the 120 set above.
    EXPECT_EQ(b->width(), scene.stage().stageWidth());
}

TEST_F(Navigator, ValidatesAtOnceOnlyWithAValidationQueue) {
    nav->addScreen("a", classItem());
    nav->addScreen("b", classItem());
    // Off the stage: no queue, nothing drawn before the transition.
    size_t drawsAtTransition = 99;
    nav->transition = Function::make(3, [&](std::span<const Value> a) {
        // The second argument is the screen coming in. Its draws are counted before the callback
        // ends the transition, so the number shows whether it was validated beforehand.
        drawsAtTransition = std::dynamic_pointer_cast<NavScreen>(a[1].asNative())->draws;
        a[2].asFunction()->call();
        return Value();
    });
    nav->showScreen("a");
    EXPECT_EQ(drawsAtTransition, 0u);
    scene.stage().addChild(nav);
    nav->showScreen("b");
    EXPECT_EQ(drawsAtTransition, 1u);
}

TEST_F(Navigator, ListenersDoNotKeepTheNavigatorAlive) {
    nav->addScreen("a", classItem(Object::make({{"go", Value("a")}})));
    auto object = std::make_shared<NavScreen>();
    nav->addScreen("obj",
                   std::make_shared<ScreenNavigatorItem>(Value(object), Object::make({{"go", Value("a")}})));
    nav->showScreen("obj");
    std::weak_ptr<ScreenNavigator> weak = nav;
    // This was the last strong pointer. A listener on the screen holding another would keep the
    // navigator alive, and the weak pointer would not expire.
    nav.reset();
    EXPECT_TRUE(weak.expired());
    object->dispatchEventWith("go"); // the dead navigator's listener does nothing
}
