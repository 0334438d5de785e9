/*
 * Exercises the view's lists of observers with mediators and bare observers, comparing the exact
 * sequence of calls after each send. A delivery works through a copy of the name's list taken at
 * its start. Changes made by a handler therefore take effect in the registry at once, callbacks
 * included, but alter who is called only from the next notification on.
 */
#include "MvcTestKit.h"

#include "platform/lang/Error.h"
#include "shell/mvc/Notification.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"

using namespace mvctest;
using shell::mvc::INotificationPtr;
using shell::mvc::Notification;
using shell::mvc::Observer;
using shell::mvc::View;
using Journal = std::vector<std::string>;

namespace {
using ViewTest = Fresh;

std::shared_ptr<RecordingMediator> mediator(std::string name, std::vector<std::string> interests) {
    return std::make_shared<RecordingMediator>(std::move(name), std::move(interests));
}

void send(const std::string& name) {
    View::getInstance()->notifyObservers(std::make_shared<Notification>(name));
}
} // namespace

TEST_F(ViewTest, DeliversInRegistrationOrderAndFinishesNestedSendsFirst) {
    auto view = View::getInstance();
    auto a = mediator("A", {"n"});
    auto b = mediator("B", {"n"});
    auto c = mediator("C", {"m"});
    // A sends "m" from inside its handler for "n", so C hears "m" before B hears "n".
    a->onNote = [&](const INotificationPtr&) { a->sendFromHere("m"); };
    for (const auto& m : {a, b, c})
        view->registerMediator(m);
    journal().clear();

    send("n");
    // A name without observers is no error and leaves no trace in the journal.
    send("nobody listens");
    EXPECT_EQ(journal(), (Journal{"A:n", "C:m", "B:n"}));
}

TEST_F(ViewTest, MediatorRemovedMidDeliveryIsStillCalledAliveThenNeverAgain) {
    auto view = View::getInstance();
    auto a = mediator("A", {"n"});
    auto b = mediator("B", {"n"});
    // Watches B without owning it, so the test can tell whether the framework alone keeps B alive
    // during the call.
    std::weak_ptr<RecordingMediator> watchB = b;
    bool bAliveWhenCalled = false;
    b->onNote = [&](const INotificationPtr&) { bAliveWhenCalled = !watchB.expired(); };
    // A is called first and removes B while B's turn is still to come. onRemove runs inside A's
    // handler, and B is then called from the copy, so a mediator must be ready for one more
    // notification after its onRemove.
    a->onNote = [&](const INotificationPtr&) { view->removeMediator("B"); };
    view->registerMediator(a);
    view->registerMediator(b);
    b.reset(); // only the registry owns B now
    journal().clear();

    send("n");
    EXPECT_EQ(journal(), (Journal{"A:n", "B.onRemove", "B:n"}));
    EXPECT_TRUE(bAliveWhenCalled);
    EXPECT_TRUE(watchB.expired()) << "the delivery's copy lets go of B when it ends";

    journal().clear();
    send("n");
    EXPECT_EQ(journal(), (Journal{"A:n"}));
}

TEST_F(ViewTest, MediatorRegisteredMidDeliveryWaitsForTheNextNotification) {
    auto view = View::getInstance();
    auto a = mediator("A", {"n"});
    auto late = mediator("Late", {"n"});
    // The handler runs on both sends. On the second one the name "Late" is taken, so the call is
    // ignored and the journal holds a single "Late.onRegister".
    a->onNote = [&](const INotificationPtr&) { view->registerMediator(late); };
    view->registerMediator(a);
    journal().clear();

    send("n");
    send("n");
    EXPECT_EQ(journal(), (Journal{"A:n", "Late.onRegister", "A:n", "Late:n"}));
}

TEST_F(ViewTest, TakenNameIsIgnoredAndTheNewcomerHearsNothing) {
    auto view = View::getInstance();
    auto first = mediator("M", {"n"});
    auto second = mediator("M", {"n"});
    view->registerMediator(first);
    view->registerMediator(second);
    EXPECT_EQ(view->retrieveMediator("M"), first);
    send("n");
    EXPECT_EQ(journal(), (Journal{"M.onRegister", "M:n"}));
    // The local variable is the one remaining owner; an observer made for the newcomer before the
    // name check could have kept it alive.
    EXPECT_EQ(second.use_count(), 1) << "nothing of the framework holds the ignored mediator";
}

TEST_F(ViewTest, InterestsDecideObservers) {
    struct Case {
        std::vector<std::string> interests;
        Journal heard;
    };
    // An interest listed twice makes two observers, so one send is heard twice. Without interests
    // the mediator is still registered but hears nothing.
    for (const Case& c : {Case{{}, {}}, Case{{"n"}, {"M:n"}}, Case{{"n", "n"}, {"M:n", "M:n"}}}) {
        // The test framework calls SetUp() once per test, not per case; calling it here frees the
        // name "M" and clears the journal for each round.
        SetUp();
        auto view = View::getInstance();
        view->registerMediator(mediator("M", c.interests));
        EXPECT_TRUE(view->hasMediator("M"));
        journal().clear();
        send("n");
        EXPECT_EQ(journal(), c.heard);
        view->removeMediator("M");
        journal().clear();
        send("n");
        EXPECT_TRUE(journal().empty()) << "every observer of the name goes with the mediator";
    }
}

TEST_F(ViewTest, ObserversArePlacedBeforeOnRegisterAndRemovedBeforeOnRemove) {
    auto view = View::getInstance();
    auto m = mediator("M", {"hello", "bye"});
    m->onRegistered = [&] { m->sendFromHere("hello"); };
    m->onRemoved = [&] { m->sendFromHere("bye"); };
    view->registerMediator(m);
    EXPECT_EQ(view->removeMediator("M"), m);
    EXPECT_EQ(view->removeMediator("M"), nullptr);
    // "M:hello" shows that the observers were in place when onRegister ran. The missing "M:bye"
    // shows that they were already gone when onRemove ran.
    EXPECT_EQ(journal(), (Journal{"M.onRegister", "M:hello", "M.onRemove"}));
}

TEST_F(ViewTest, RemoveObserverTakesTheFirstOfThatContextOnly) {
    auto view = View::getInstance();
    // The context serves as the identity by which an observer is removed; both observers below
    // share this one.
    auto context = std::make_shared<platform::lang::NativeObject>();
    auto other = std::make_shared<platform::lang::NativeObject>();
    Journal calls;
    auto observer = [&](std::string tag) {
        return std::make_shared<Observer>([&calls, tag](const INotificationPtr&) { calls.push_back(tag); },
                                          context);
    };
    view->registerObserver("n", observer("1"));
    view->registerObserver("n", observer("2"));
    // While the name still has observers, a context that matches none of them removes nothing and
    // raises no error.
    view->removeObserver("n", other.get());
    send("n");
    view->removeObserver("n", context.get());
    send("n");
    // The first send reaches both observers; after the removal only the second is left, giving
    // "1", "2" and then "2".
    EXPECT_EQ(calls, (Journal{"1", "2", "2"}));

    // Takes the last observer, and the name's entry with it. From here a removal under "n" is an
    // error, unlike the unmatched context above.
    view->removeObserver("n", context.get());
    EXPECT_THROW(view->removeObserver("n", context.get()), platform::lang::Error)
        << "the name's entry is gone";
    // Registering makes a new entry for a name that had lost its own.
    view->registerObserver("n", observer("3"));
    send("n");
    EXPECT_EQ(calls.back(), "3");
}

TEST_F(ViewTest, ErrorOfAnObserverStopsTheDeliveryAndReachesTheSender) {
    auto view = View::getInstance();
    auto a = mediator("A", {"n"});
    a->onNote = [](const INotificationPtr&) { throw platform::lang::Error("broken"); };
    view->registerMediator(a);
    // B stands behind the failing A, so an entry from B would mean the delivery went on after the
    // error.
    view->registerMediator(mediator("B", {"n"}));
    journal().clear();
    EXPECT_THROW(send("n"), platform::lang::Error);
    EXPECT_EQ(journal(), (Journal{"A:n"}));
}
