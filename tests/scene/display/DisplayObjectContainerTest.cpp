/*
 * Exercises a display object container on small trees of named boxes and groups: editing the child
 * list, tree events, broadcasts, bounds, hit tests, rendering and disposal. A test builds its
 * tree, acts on it, then compares child names or a record that listeners, boxes or a filter filled
 * in the order they were called, so the sequence is checked along with the result. Several tests
 * change the child list from inside a callback that the container itself triggers, to show that
 * its loops cope with a list that shrinks under them.
 */
#include "scene/SceneTestObjects.h"
#include "scene/events/Event.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace scene_test;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::Function;
using platform::lang::Value;
using scene::display::DisplayObjectPtr;
using scene::events::Event;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

// Reads the children by index, so the result shows their order from back to front as well as who
// is present.
std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (int i = 0; i < c.numChildren(); ++i)
        names.push_back(c.getChildAt(i)->name());
    return names;
}

// The group holds the references that keep these boxes alive; tests get them back with getChildAt.
std::shared_ptr<Group> groupOf(std::initializer_list<const char*> names) {
    auto g = Group::make("group");
    for (auto* n : names)
        g->addChild(Box::make(10, 10, n));
    return g;
}

} // namespace

// The tree is stage > O > C > D, with P next to O and empty. C then moves from O to P while
// everything is on the stage.
TEST(DisplayObjectContainer, MovingAChildOnTheStageSendsTreeEventsInOrder) {
    ListenerSpy spy;
    auto stage = std::make_shared<Stage>(100, 100);
    auto oldParent = Group::make("O");
    auto newParent = Group::make("P");
    auto child = Group::make("C");
    auto grandchild = Box::make(1, 1, "D");
    stage->addChild(oldParent);
    stage->addChild(newParent);
    oldParent->addChild(child);
    child->addChild(grandchild);

    // Where the child is, as seen from inside each listener (not owned: the
    // listeners live on the child).
    DisplayObject* watched = child.get();
    // Each listener leaves two tags: its own "name:type", then the parent and stage of C at that
    // moment. The second tag shows whether an event is sent before or after the child list
    // changes.
    auto note = [&spy, watched](DisplayObject* object, const char* type) {
        object->addEventListener(type, spy.listener(object->name() + ":" + type, 0, [&spy, watched](auto) {
            recordTag(spy, std::string("  parent=") +
                               (watched->parent() ? watched->parent()->name() : "none") +
                               " stage=" + (watched->stage() ? "yes" : "no"));
        }));
    };
    // Listeners are attached only once the tree stands, so the events from building it are not in
    // the record.
    for (const char* type : {"removed", "removedFromStage", "added", "addedToStage"}) {
        note(child.get(), type);
        note(grandchild.get(), type);
    }
    // These ancestors are not the ones being moved, so a tag from them shows that the event
    // bubbled up from the child.
    note(oldParent.get(), "removed");
    note(newParent.get(), "added");
    note(stage.get(), "added");

    // C is not removed first: adding it to a new parent takes it out of the old one.
    newParent->addChild(child);
    // All removal events still see O as parent, and all adding events already see P. D has
    // listeners for "removed" and "added" too but leaves no such tags, as those go to the moved
    // child and bubble upwards, while the two stage events reach every object in the moved branch.
    EXPECT_THAT(spy.tags(), ElementsAre("C:removed", "  parent=O stage=yes",          //
                                        "O:removed", "  parent=O stage=yes",          //
                                        "C:removedFromStage", "  parent=O stage=yes", //
                                        "D:removedFromStage", "  parent=O stage=yes", //
                                        "C:added", "  parent=P stage=yes",            //
                                        "P:added", "  parent=P stage=yes",            //
                                        ":added", "  parent=P stage=yes",             //
                                        "C:addedToStage", "  parent=P stage=yes",     //
                                        "D:addedToStage", "  parent=P stage=yes"));
    EXPECT_EQ(oldParent->numChildren(), 0);
    EXPECT_EQ(newParent->getChildAt(0), child);

    // Into a container off the stage: no "addedToStage".
    spy.clear();
    // The second tag still describes C, not the moved D, so it reads parent P and on stage
    // throughout. "C:removed" appears because the removal of D bubbles through C.
    auto loose = Group::make("L");
    note(loose.get(), "added");
    loose->addChild(grandchild);
    EXPECT_THAT(spy.tags(),
                ElementsAre("D:removed", "  parent=P stage=yes", "C:removed", "  parent=P stage=yes",
                            "D:removedFromStage", "  parent=P stage=yes", "D:added", "  parent=P stage=yes",
                            "L:added", "  parent=P stage=yes"));
}

TEST(DisplayObjectContainer, IndicesAreCheckedAndReAddingOnlyMoves) {
    ListenerSpy spy;
    auto g = groupOf({"a", "b", "c"});
    auto d = Box::make(1, 1, "d");
    // With three children, an insert accepts 0 to 3, where 3 appends, so 4 is the first bad index.
    // Reading, removing and swapping need an existing child, so there 3 already fails.
    EXPECT_EQ(errorText([&] { g->addChildAt(d, 4); }), "RangeError: Invalid child index");
    EXPECT_EQ(errorText([&] { g->addChildAt(d, -1); }), "RangeError: Invalid child index");
    EXPECT_EQ(errorText([&] { g->getChildAt(-1); }), "RangeError: Invalid child index");
    EXPECT_EQ(errorText([&] { g->removeChildAt(3); }), "RangeError: Invalid child index");
    EXPECT_EQ(errorText([&] { g->swapChildrenAt(0, 3); }), "RangeError: Invalid child index");
    EXPECT_EQ(errorText([&] { g->setChildIndex(d.get(), 0); }),
              "ArgumentError: Not a child of this container");
    EXPECT_EQ(errorText([&] { g->swapChildren(d.get(), g->getChildAt(0).get()); }),
              "ArgumentError: Not a child of this container");
    // The failed inserts must not have left a parent on the box.
    EXPECT_EQ(d->parent(), nullptr);

    g->addChildAt(d, 3);
    EXPECT_THAT(childNames(*g), ElementsAre("a", "b", "c", "d"));
    // Attached after d went in, so from here any "added" bubbling to the group would mean that a
    // reorder was treated as a fresh add.
    g->addEventListener("added", spy.listener("added"));
    // This gives d, a, b, c, which is why "a" is at index 1 on the next line.
    g->addChildAt(d, 0);
    g->addChild(g->getChildAt(1)); // "a" to the top
    EXPECT_THAT(childNames(*g), ElementsAre("d", "b", "c", "a"));
    EXPECT_EQ(spy.count("added"), 0u);

    // Unlike addChildAt, setChildIndex does not throw on an index out of range: 100 simply means
    // the last place.
    g->setChildIndex(d.get(), 100);
    EXPECT_THAT(childNames(*g), ElementsAre("b", "c", "a", "d"));
    // With d taken out the list is b, c, a; two from the end of three is index 1, so d lands
    // between b and c.
    g->setChildIndex(d.get(), -2); // counts from the end of the shortened list
    EXPECT_THAT(childNames(*g), ElementsAre("b", "d", "c", "a"));
    g->swapChildren(d.get(), g->getChildByName("a").get());
    EXPECT_THAT(childNames(*g), ElementsAre("b", "a", "c", "d"));
}

TEST(DisplayObjectContainer, RemoveChildrenTakesRangesFromTheFront) {
    ListenerSpy spy;
    auto g = groupOf({"0", "1", "2", "3", "4"});
    // "removed" bubbles to the group, and its target is the child that leaves, so one listener
    // records every removal in order.
    g->addEventListener("removed", Function::fromLambda([&](std::shared_ptr<Event> e) {
                            recordTag(spy, std::static_pointer_cast<DisplayObject>(e->target())->name());
                        }));
    // Both ends are included: 1 to 2 takes two children.
    g->removeChildren(1, 2);
    EXPECT_THAT(childNames(*g), ElementsAre("0", "3", "4"));
    EXPECT_THAT(spy.tags(), ElementsAre("1", "2"));
    spy.clear();
    // An end beyond the list is cut to the last child, so this takes "3" and "4" from the
    // remaining three.
    g->removeChildren(1, 99);
    EXPECT_THAT(childNames(*g), ElementsAre("0"));
    g->removeChildren();
    EXPECT_EQ(g->numChildren(), 0);
    EXPECT_THAT(spy.tags(), ElementsAre("3", "4", "0"));

    // A non-child is returned untouched.
    auto stranger = Box::make();
    EXPECT_EQ(g->removeChild(stranger.get()), stranger);
}

TEST(DisplayObjectContainer, RemoveChildAtCanDisposeAfterTheChildLeft) {
    auto g = groupOf({"a"});
    auto a = std::static_pointer_cast<Box>(g->getChildAt(0));
    bool inListAtDispose = true;
    a->onMeasure = nullptr;
    std::vector<std::string> disposed;
    a->disposeLog = &disposed;
    a->addEventListener("removed", Function::fromLambda([&] { inListAtDispose = g->contains(a.get()); }));
    // The second argument asks for disposal. The child is still returned, already detached and
    // disposed once.
    auto removed = g->removeChildAt(0, true);
    EXPECT_TRUE(inListAtDispose); // "removed" is sent while still a child
    EXPECT_EQ(removed, a);
    EXPECT_EQ(a->disposeCount, 1);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayObjectContainer, SortIsStable) {
    auto g = Group::make();
    const char* names[] = {"b1", "a1", "c1", "a2", "b2", "a3", "c2"};
    for (auto* n : names)
        g->addChild(Box::make(1, 1, n));
    // Only the first letter is compared, so the digits reveal whether equal elements kept their
    // earlier order. A positive result puts the left element after the right one: 'b' minus 'a' is
    // 1.
    g->sortChildren(
        [](DisplayObject& l, DisplayObject& r) { return double(l.name()[0]) - double(r.name()[0]); });
    EXPECT_THAT(childNames(*g), ElementsAre("a1", "a2", "a3", "b1", "b2", "c1", "c2"));
    // Here all elements are equal, so nothing may move.
    g->sortChildren([](DisplayObject&, DisplayObject&) { return 0.0; });
    EXPECT_THAT(childNames(*g), ElementsAre("a1", "a2", "a3", "b1", "b2", "c1", "c2"));
    // NaN counts as "greater": the right element goes first.
    auto two = groupOf({"x", "y"});
    two->sortChildren([](DisplayObject&, DisplayObject&) { return std::nan(""); });
    EXPECT_THAT(childNames(*two), ElementsAre("y", "x"));
}

TEST(DisplayObjectContainer, NestedBroadcastsReachExactlyTheirOwnReceivers) {
    ListenerSpy spy;
    auto root = Group::make("root");
    auto left = groupOf({"l1", "l2"});
    auto right = groupOf({"r1"});
    root->addChild(left);
    root->addChild(right);
    // Starts a second broadcast while the first is still being delivered. It is sent from right,
    // so root, which also listens for "pong", must not hear it.
    left->getChildAt(1)->addEventListener(
        "ping", spy.listener("l2:ping", 0, [&](auto) { right->broadcastEventWith("pong"); }));
    right->getChildAt(0)->addEventListener("pong", spy.listener("r1:pong"));
    right->getChildAt(0)->addEventListener("ping", spy.listener("r1:ping"));
    root->addEventListener("ping", spy.listener("root:ping"));
    root->addEventListener("pong", spy.listener("root:pong"));
    root->broadcastEventWith("ping");
    // The inner "pong" runs to its end inside the listener of l2, hence r1 hears it before its own
    // "ping".
    EXPECT_THAT(spy.tags(), ElementsAre("root:ping", "l2:ping", "r1:pong", "r1:ping"));

    EXPECT_EQ(errorText([&] { root->broadcastEvent(Event::create("ping", true)); }),
              "ArgumentError: Broadcast of bubbling events is prohibited");

    // A throwing receiver leaves the shared receiver list sound for the next one.
    spy.clear();
    // l1 comes before l2, so the exception stops the "ping" after root: neither l2 nor r1 hears
    // it, and the nested "pong" is not sent.
    left->getChildAt(0)->addEventListener("ping",
                                          Function::fromLambda([] { throw std::runtime_error("x"); }));
    EXPECT_THROW(root->broadcastEventWith("ping"), std::runtime_error);
    // Receivers left over from the broken "ping" would show up here as extra tags.
    root->broadcastEventWith("pong");
    EXPECT_THAT(spy.tags(), ElementsAre("root:ping", "root:pong", "r1:pong"));
}

TEST(DisplayObjectContainer, BoundsAndHitTests) {
    auto parent = Group::make();
    auto empty = Group::make();
    parent->addChild(empty);
    empty->setX(10);
    empty->setY(20);
    // An empty container still has a position: its bounds are a rectangle without width at its own
    // origin, in the coordinates of the parent.
    Rectangle r = empty->getBounds(parent.get());
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, 0);

    auto g = Group::make();
    auto under = Box::make(10, 10, "under");
    auto over = Box::make(10, 10, "over");
    over->setX(5);
    g->addChild(under);
    g->addChild(over);
    // The boxes cover x from 0 to 10 and from 5 to 15, so together they are 15 wide, not 20.
    r = g->getBounds(g.get());
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 15);
    // x = 7 lies in both boxes and the later child wins, being on top; x = 2 lies only in the
    // lower one, and x = 20 in neither.
    EXPECT_EQ(g->hitTest({7, 5}), over.get());
    EXPECT_EQ(g->hitTest({2, 5}), under.get());
    EXPECT_EQ(g->hitTest({20, 5}), nullptr);

    auto outer = Group::make();
    outer->addChild(g);
    outer->setTouchGroup(true);
    // A touch group answers for its descendants, but only when the test is made for touch;
    // otherwise the box itself is found.
    EXPECT_EQ(outer->hitTest({7, 5}, true), outer.get());
    EXPECT_EQ(outer->hitTest({7, 5}, false), over.get());
    // An invisible container is still searched without forTouch.
    outer->setVisible(false);
    EXPECT_EQ(outer->hitTest({7, 5}, true), nullptr);
    EXPECT_EQ(outer->hitTest({7, 5}, false), over.get());
}

TEST(DisplayObjectContainer, LoopsSurviveAChildThatShrinksTheList) {
    auto g = groupOf({"a", "b", "c"});
    std::vector<RenderRecord> log;
    for (int i = 0; i < 3; ++i)
        std::static_pointer_cast<Box>(g->getChildAt(i))->log = &log;
    // This reference keeps the box alive when the callback removes it from the group.
    auto b = std::static_pointer_cast<Box>(g->getChildAt(1));
    // Captures b by reference, so pointing b at a new box further down also redirects this
    // callback to it.
    auto shrink = [&] {
        b->onMeasure = nullptr; // once
        g->removeChildren();
    };

    scene::core::RenderSupport support;
    b->onMeasure = shrink;
    g->render(support, 1.0);
    EXPECT_EQ(log.size(), 2u); // a, b; c was gone before its turn

    // The callback emptied the group, so each round starts with three new boxes.
    for (auto* n : {"a", "b", "c"})
        g->addChild(Box::make(10, 10, n));
    b = std::static_pointer_cast<Box>(g->getChildAt(1));
    b->onMeasure = shrink;
    EXPECT_NO_THROW(g->getBounds(g.get()));

    for (auto* n : {"a", "b", "c"})
        g->addChild(Box::make(10, 10, n));
    b = std::static_pointer_cast<Box>(g->getChildAt(1));
    b->onMeasure = shrink;
    // The point misses every box, so the search cannot end early at a hit before it has come to b.
    EXPECT_EQ(g->hitTest({50, 50}), nullptr);
    EXPECT_EQ(g->numChildren(), 0);
}

namespace {

// A name getter and a receiver walk that run foreign code, as overrides may.
class Meddler : public Group {
  public:
    // Runs the hook before answering, so a search by name can find its list changed in the middle
    // of the loop.
    const std::string& name() const override {
        if (hook) hook();
        return Group::name();
    }
    void getChildEventListeners(DisplayObject& object, std::string_view type,
                                std::vector<DisplayObjectPtr>& listeners) override {
        // The hook is skipped for the meddler's own entry and runs when the walk comes to one of
        // its descendants, that is, while its child list is being gone through.
        if (hook && &object != this) hook();
        Group::getChildEventListeners(object, type, listeners);
    }
    std::function<void()> hook;
};

} // namespace

TEST(DisplayObjectContainer, NameSearchAndReceiverWalkSurviveAShrinkingList) {
    auto g = Group::make();
    auto meddler = std::make_shared<Meddler>();
    g->addChild(meddler);
    g->addChild(Box::make(1, 1, "b"));
    g->addChild(Box::make(1, 1, "c"));
    // The search asks the meddler for its name first, at index 0, and that removes b and c. The
    // result is null although "c" was there when the search began.
    meddler->hook = [&] {
        meddler->hook = nullptr;
        g->removeChildren(1);
    };
    EXPECT_EQ(g->getChildByName("c"), nullptr);

    // The walk from the meddler's broadcast reaches the box, which empties the meddler.
    ListenerSpy spy;
    for (auto* n : {"x", "y", "z"}) {
        auto box = Box::make(1, 1, n);
        box->addEventListener("ping", spy.listener(n));
        meddler->addChild(box);
    }
    meddler->hook = [&] {
        meddler->hook = nullptr;
        meddler->removeChildren();
    };
    meddler->broadcastEventWith("ping");
    // x was already being visited when the list was emptied, so it still receives the event; y and
    // z were gone before their turn.
    EXPECT_THAT(spy.tags(), ElementsAre("x"));
}

TEST(DisplayObjectContainer, RenderDrawsVisibleChildrenInOrderWithTheirState) {
    std::vector<RenderRecord> log;
    auto g = Group::make();
    g->setAlpha(0.5);
    auto a = Box::make(1, 1, "a");
    auto hidden = Box::make(1, 1, "hidden");
    auto filtered = Box::make(1, 1, "filtered");
    auto b = Box::make(1, 1, "b");
    for (auto& box : {a, hidden, filtered, b}) {
        box->log = &log;
        g->addChild(box);
    }
    a->setX(5);
    a->setBlendMode("add");
    a->setAlpha(0.5);
    // A scale of zero leaves nothing to draw, so the box is skipped even though its visible flag
    // was not touched.
    hidden->setScaleX(0);
    auto filter = std::make_shared<RecordingFilter>();
    filtered->setFilter(filter);

    scene::core::RenderSupport support;
    // A mode set from outside makes it visible both that children inherit it and that "add" is
    // undone after a.
    support.setBlendMode("multiply");
    g->render(support, 0.8);
    // Only a and b draw themselves; the filtered box is handed to its filter, which keeps its own
    // record.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "a");
    EXPECT_EQ(log[0].modelView.tx, 5);
    EXPECT_EQ(log[0].blendMode, "add");
    // Alphas multiply down the tree: 0.8 passed in, 0.5 of the group and 0.5 of the box give 0.2.
    // The filter gets 0.8 * 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(log[0].alpha, 0.8 * 0.5 * 0.5);
    EXPECT_EQ(log[1].name, "b");
    EXPECT_EQ(log[1].modelView.tx, 0);       // popped back
    EXPECT_EQ(log[1].blendMode, "multiply"); // "auto" keeps the parent's mode
    EXPECT_THAT(filter->rendered, ElementsAre("filtered"));
    EXPECT_DOUBLE_EQ(filter->lastAlpha, 0.4);
    EXPECT_EQ(support.blendMode(), "multiply");
}

TEST(DisplayObjectContainer, DisposeGoesLastToFirstAndKeepsTheChildren) {
    std::vector<std::string> disposed;
    auto g = groupOf({"a", "b", "c"});
    for (int i = 0; i < 3; ++i)
        std::static_pointer_cast<Box>(g->getChildAt(i))->disposeLog = &disposed;
    // Disposing reaches the children but does not detach them, so the list still has three entries
    // afterwards.
    g->dispose();
    EXPECT_THAT(disposed, ElementsAre("c", "b", "a"));
    EXPECT_EQ(g->numChildren(), 3);
}

TEST(DisplayObjectContainer, ContainsAndNames) {
    auto g = groupOf({"twin", "twin", "other"});
    auto first = g->getChildAt(0);
    // When names repeat, the child with the lowest index is returned.
    EXPECT_EQ(g->getChildByName("twin"), first);
    EXPECT_EQ(g->getChildByName("missing"), nullptr);
    // A container counts as containing itself, and null is answered with false rather than an
    // error.
    EXPECT_TRUE(g->contains(g.get()));
    EXPECT_TRUE(g->contains(first.get()));
    EXPECT_FALSE(g->contains(nullptr));
    auto unnamed = Box::make();
    g->addChild(unnamed);
    EXPECT_EQ(g->getChildByName(""), unnamed);
}

TEST(DisplayObjectContainer, ChildrenOutliveTheirParentWithoutAPointerBack) {
    auto child = Box::make();
    {
        // The group has no other owner, so it is destroyed at the end of this block while the test
        // still holds the child. Its parent pointer must be cleared then, or it would point to a
        // dead object; the child becomes the base of its own tree.
        auto g = Group::make();
        g->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->base(), child.get());
}
