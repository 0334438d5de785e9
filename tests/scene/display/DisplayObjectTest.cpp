/*
 * Checks the base behaviour that display objects share: how position, pivot, scale, skew and
 * rotation become a cached matrix, how points travel between objects of a tree, and how hits,
 * sizes, events and filters respond. Plain boxes and groups from the test kit stand in for real
 * content, and a listener spy records which listeners ran. Many cases need a parent group, because
 * the topmost object's own matrix is left out of global coordinates. The enter-frame cases also
 * depend on which stage is current, and errors are compared by their full text.
 */
#include "scene/SceneTestObjects.h"
#include "scene/events/Event.h"
#include "scene/utils/MatrixUtil.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace scene_test;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ArgumentError;
using platform::lang::Function;
using platform::lang::Value;
using scene::events::Event;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

constexpr double PI = std::numbers::pi;

// The tolerance is there for sines and cosines: the cosine of PI / 2, for example, comes out as a
// tiny number instead of 0.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-12);
    EXPECT_NEAR(m.b, b, 1e-12);
    EXPECT_NEAR(m.c, c, 1e-12);
    EXPECT_NEAR(m.d, d, 1e-12);
    EXPECT_NEAR(m.tx, tx, 1e-12);
    EXPECT_NEAR(m.ty, ty, 1e-12);
}

} // namespace

TEST(DisplayObject, AnglesWrapAndAlphaClamps) {
    auto box = Box::make();
    // Whole turns are taken off or added until the angle lies within -PI to PI: 3 * PI / 2 less 2
    // * PI gives -PI / 2. Both ends belong to the range, so PI and -PI each stay as they are and
    // do not turn into one another.
    const struct {
        double in, out;
    } angles[] = {{3 * PI / 2, -PI / 2}, {-3 * PI / 2, PI / 2}, {PI, PI}, {-PI, -PI}, {0.25, 0.25}};
    for (auto& c : angles) {
        box->setRotation(c.in);
        EXPECT_NEAR(box->rotation(), c.out, 1e-12) << c.in;
        box->setSkewX(c.in);
        EXPECT_NEAR(box->skewX(), c.out, 1e-12) << c.in;
    }
    box->setAlpha(1.5);
    EXPECT_EQ(box->alpha(), 1.0);
    box->setAlpha(-0.2);
    EXPECT_EQ(box->alpha(), 0.0);
}

TEST(DisplayObject, MatrixIsCachedAndRecomputedOnlyAfterAChange) {
    auto parent = Group::make();
    auto box = Box::make();
    parent->addChild(box);
    // With the pivot at (10, 20), scale 2 and position (100, 100), the translation is the position
    // less the scaled pivot: 100 - 2 * 10 = 80 and 100 - 2 * 20 = 60.
    box->setPivotX(10);
    box->setPivotY(20);
    box->setScaleX(2);
    box->setScaleY(2);
    box->setX(100);
    box->setY(100);
    const Matrix& m = box->transformationMatrix();
    expectMatrix(m, 2, 0, 0, 2, 80, 60);
    // The pivot point must land on the position: 2 * 10 + 80 = 100 and 2 * 20 + 60 = 100. Without
    // the parent, box would be the top object and its matrix would not be applied here.
    Point p = box->localToGlobal({10, 20});
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);

    // The cache is the object's own matrix: scribbling on it shows whether it is
    // recomputed. Storing an unchanged value must not invalidate it.
    const_cast<Matrix&>(m).a = 42;
    box->setX(100);
    EXPECT_EQ(box->transformationMatrix().a, 42);
    // A value that differs marks the matrix as out of date, and the next read builds it again from
    // the fields, so the 42 gives way to the scale of 2.
    box->setX(101);
    EXPECT_EQ(box->transformationMatrix().a, 2);
    // The rebuild writes into the same matrix object, so a reference taken earlier follows later
    // changes and does not keep old values.
    EXPECT_EQ(&box->transformationMatrix(), &m);

    // Rotation with pivot keeps the pivot on the position.
    box->setRotation(PI / 2);
    Point q = box->localToGlobal({10, 20});
    EXPECT_NEAR(q.x, 101, 1e-9);
    EXPECT_NEAR(q.y, 100, 1e-9);
}

TEST(DisplayObject, SkewedMatrixDecomposesAndComposesBack) {
    auto box = Box::make();
    // Scaling evenly and then rotating gives a matrix whose two axes are still at right angles, so
    // it can be read back as a rotation without any skew.
    Matrix rotated;
    rotated.scale(2, 2);
    rotated.rotate(0.5);
    rotated.translate(7, 8);
    box->setTransformationMatrix(rotated);
    EXPECT_NEAR(box->rotation(), 0.5, 1e-12);
    // Compared exactly: once the matrix is recognised as a rotation, the skews are plain zeros and
    // not small remainders.
    EXPECT_EQ(box->skewX(), 0);
    EXPECT_EQ(box->skewY(), 0);
    EXPECT_NEAR(box->scaleX(), 2, 1e-12);
    EXPECT_NEAR(box->scaleY(), 2, 1e-12);
    // With no pivot to subtract, the position is the translation of the matrix itself.
    EXPECT_EQ(box->pivotX(), 0);
    EXPECT_EQ(box->x(), 7);

    // Two different skew angles cannot be expressed as one rotation, so the angles stay in the
    // skew fields and the rotation is 0.
    Matrix skewed;
    scene::utils::MatrixUtil::skew(skewed, 0.2, 0.4);
    box->setTransformationMatrix(skewed);
    EXPECT_EQ(box->rotation(), 0);
    EXPECT_NEAR(box->skewX(), 0.2, 1e-12);
    EXPECT_NEAR(box->skewY(), 0.4, 1e-12);

    // Skew past a quarter turn takes the other branch of the scale formula; the
    // general path composes the same matrix back, pivot included.
    auto holder = Group::make();
    auto other = Box::make();
    holder->addChild(other);
    other->setScaleX(1.5);
    other->setScaleY(0.5);
    other->setSkewX(1.0);
    other->setSkewY(-0.9);
    other->setX(3);
    other->setY(4);
    const Matrix composed = other->transformationMatrix();
    box->setTransformationMatrix(composed);
    // x goes from 3 to 4 and back to 3. Writing 3 straight away would count as unchanged and leave
    // the matrix as it was, and the decomposed fields would go untested.
    box->setX(box->x() + 1); // force a recompute from the decomposed fields
    box->setX(box->x() - 1);
    const Matrix& again = box->transformationMatrix();
    expectMatrix(again, composed.a, composed.b, composed.c, composed.d, composed.tx, composed.ty);

    // A pivot must map onto the position under uneven scale and skew too, so (5, 6) has to arrive
    // at (3, 4).
    other->setPivotX(5);
    other->setPivotY(6);
    Point p = other->localToGlobal({5, 6});
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.y, 4, 1e-12);
}

TEST(DisplayObject, TransformationBetweenBranchesGoesThroughTheCommonAncestor) {
    auto root = Group::make();
    auto left = Group::make();
    auto right = Group::make();
    auto a = Box::make();
    auto b = Box::make();
    root->addChild(left);
    root->addChild(right);
    left->addChild(a);
    right->addChild(b);
    root->setX(1000); // the top object's own matrix plays no part between descendants
    left->setX(10);
    left->setScaleX(2);
    a->setY(5);
    right->setRotation(PI / 2);
    b->setX(3);

    // An object seen from itself gives the identity, and seen from its parent gives its own
    // matrix.
    EXPECT_TRUE(a->getTransformationMatrix(a.get()).equals(Matrix()));
    EXPECT_TRUE(a->getTransformationMatrix(left.get()).equals(a->transformationMatrix()));

    // The path climbs from a through left to root and comes down through right to b, using the
    // inverse on the way down. In numbers, a moves (1, 2) to (1, 7), and left takes that to (2 * 1
    // + 10, 7) = (12, 7) in the space of root, which is the value of direct below.
    const Matrix m = a->getTransformationMatrix(b.get());
    // Check with points: a point of a, seen from b, lands where b sees it globally.
    const Point inA{1, 2};
    const Point viaB = b->localToGlobal(m.transformPoint(inA));
    const Point direct = a->localToGlobal(inA);
    EXPECT_NEAR(viaB.x, direct.x, 1e-9);
    EXPECT_NEAR(viaB.y, direct.y, 1e-9);
    // Parent to child is the inverse of child to parent.
    const Matrix down = left->getTransformationMatrix(a.get());
    // a places (1, 2) at (1, 7) inside left, and the downward matrix takes the 5 off again.
    const Point back = down.transformPoint(a->transformationMatrix().transformPoint(inA));
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 2, 1e-12);

    auto stranger = Box::make();
    // Filled with nines so that a reset shows. The result is set to the identity before the search
    // for a common ancestor fails, so a caller who catches the error does not find the old
    // contents.
    Matrix result(9, 9, 9, 9, 9, 9);
    EXPECT_EQ(errorText([&] { a->getTransformationMatrix(stranger.get(), result); }),
              "ArgumentError: Object not connected to target");
    EXPECT_TRUE(result.equals(Matrix()));
    // The scratch list was emptied: a later search still works.
    EXPECT_NO_THROW(a->getTransformationMatrix(b.get()));

    // Without a parent the global space is the object's own placement.
    stranger->setX(4);
    EXPECT_TRUE(stranger->getTransformationMatrix(nullptr).equals(stranger->transformationMatrix()));
    // Here the two calls differ: the matrix for a null target includes x = 4, but localToGlobal
    // measures in the space of the top object, which is stranger itself, so x stays 1 and does not
    // become 5.
    EXPECT_EQ(stranger->localToGlobal({1, 1}).x, 1);
}

TEST(DisplayObject, HitTestUsesHalfOpenBoundsAndTouchRules) {
    auto box = Box::make(10, 20);
    // The left and top edges belong to the box, the right and bottom ones do not, so neighbours
    // that share an edge are not both hit there.
    EXPECT_EQ(box->hitTest({0, 0}), box.get());
    EXPECT_EQ(box->hitTest({9.99, 19.99}), box.get());
    EXPECT_EQ(box->hitTest({10, 5}), nullptr);
    EXPECT_EQ(box->hitTest({5, 20}), nullptr);
    // With true as the second argument the hit counts as a touch and respects the visible and
    // touchable flags. With false, the hidden box is still found.
    box->setVisible(false);
    EXPECT_EQ(box->hitTest({1, 1}, true), nullptr);
    EXPECT_EQ(box->hitTest({1, 1}, false), box.get());
    box->setVisible(true);
    box->setTouchable(false);
    EXPECT_EQ(box->hitTest({1, 1}, true), nullptr);
    // Both flags must be on again before the alpha check, or the touch would fail for another
    // reason.
    box->setTouchable(true);
    box->setAlpha(0); // alpha 0 is still hit
    EXPECT_EQ(box->hitTest({1, 1}, true), box.get());
}

TEST(DisplayObject, SizeSettersScaleThroughBounds) {
    auto parent = Group::make();
    auto box = Box::make(10, 20);
    parent->addChild(box);
    // The setter turns a size into a scale: 25 / 10 = 2.5 for the width, and 10 / 20 = 0.5 for the
    // height below.
    box->setWidth(25);
    EXPECT_DOUBLE_EQ(box->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(box->width(), 25);
    box->setHeight(10);
    EXPECT_DOUBLE_EQ(box->scaleY(), 0.5);
    // A box of width 0 has no scale that would make it 50 wide. The setter puts the scale back to
    // 1 before measuring and leaves it there, which is why the earlier 3 is gone.
    auto flat = Box::make(0, 5);
    flat->setScaleX(3);
    flat->setWidth(50);
    EXPECT_EQ(flat->scaleX(), 1.0);
}

TEST(DisplayObject, AlignPivotValidatesBothAlignments) {
    auto box = Box::make(10, 20);
    // Called without arguments it centres the pivot: half of 10 and half of 20.
    box->alignPivot();
    EXPECT_EQ(box->pivotX(), 5);
    EXPECT_EQ(box->pivotY(), 10);
    EXPECT_EQ(errorText([&] { box->alignPivot("right", "middle"); }),
              "ArgumentError: Invalid vertical alignment: middle");
    EXPECT_EQ(box->pivotX(), 10); // stored before the vertical check failed
    EXPECT_EQ(box->pivotY(), 10);
    // The horizontal word is checked first, so this call fails before it changes either pivot
    // value.
    EXPECT_EQ(errorText([&] { box->alignPivot("centre", "top"); }),
              "ArgumentError: Invalid horizontal alignment: centre");
    EXPECT_EQ(box->pivotX(), 10);
    // The matrix was marked out of date by the failed call.
    expectMatrix(box->transformationMatrix(), 1, 0, 0, 1, -10, -10);
}

TEST(DisplayObject, ContainersRefuseCycles) {
    auto a = Group::make();
    auto b = Group::make();
    auto c = Group::make();
    a->addChild(b);
    b->addChild(c);
    const std::string cycle = "ArgumentError: An object cannot be added as a child to itself or one of its "
                              "children (or children's children, etc.)";
    // c already sits below a by way of b, so taking a as its child would close a loop, and walks
    // up or down the tree would not end.
    EXPECT_EQ(errorText([&] { c->addChild(a); }), cycle);
    EXPECT_EQ(errorText([&] { a->addChild(a); }), cycle);
    // Nothing moved.
    EXPECT_EQ(a->parent(), nullptr);
    // The refusal comes before the child list or a parent pointer is touched, so the tree is the
    // same as before.
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_EQ(b->parent(), a.get());
}

TEST(DisplayObject, TreeQueriesFindBaseRootAndStage) {
    Stage* none = nullptr;
    auto stage = std::make_shared<Stage>(100, 100);
    auto top = Group::make();
    auto leaf = Box::make();
    top->addChild(leaf);
    // base is the topmost object whatever its type, while root is the object directly below a
    // stage and is null as long as there is no stage.
    EXPECT_EQ(leaf->base(), top.get());
    EXPECT_EQ(leaf->root(), nullptr);
    EXPECT_EQ(leaf->stage(), none);
    stage->addChild(top);
    EXPECT_EQ(leaf->root(), top.get());
    EXPECT_EQ(top->root(), top.get());
    EXPECT_EQ(leaf->stage(), stage.get());
    // The stage lies above the root level, so it has no root of its own.
    EXPECT_EQ(stage->root(), nullptr);
}

TEST(DisplayObject, EnterFrameListenersRegisterWithTheCurrentStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    // Objects sign up for frame events with the current stage, so it has to be set before box
    // joins the tree.
    CurrentStage current(stage.get());
    ListenerSpy spy;
    auto box = Box::make();
    auto first = spy.listener("first");
    box->addEventListener("enterFrame", first);
    stage->advanceTime(0.1);
    EXPECT_EQ(spy.count("first"), 0u); // not on the stage yet

    stage->addChild(box);
    // box is already signed up through its first listener. A second sign-up would run both
    // listeners twice in one frame.
    box->addEventListener("enterFrame", spy.listener("second"));
    stage->advanceTime(0.1);
    EXPECT_THAT(spy.tags(), ElementsAre("first", "second")); // registered once

    spy.clear();
    // Leaving the stage ends the sign-up but keeps the listeners, so adding box again below brings
    // the frame events back.
    box->removeFromParent();
    stage->advanceTime(0.1);
    EXPECT_TRUE(spy.tags().empty());

    stage->addChild(box);
    // One listener is still left, so box has to stay signed up for it.
    box->removeEventListener("enterFrame", first);
    stage->advanceTime(0.1);
    EXPECT_THAT(spy.tags(), ElementsAre("second"));
    spy.clear();
    // dispose must end the sign-up even though box is still a child of the stage.
    box->dispose();
    stage->advanceTime(0.1);
    EXPECT_TRUE(spy.tags().empty());
}

TEST(DisplayObject, EnterFrameWithoutACurrentDriverRegistersNothing) {
    auto stage = std::make_shared<Stage>(100, 100);
    ListenerSpy spy;
    auto box = Box::make();
    stage->addChild(box);
    // box is on a stage that does advance, but the sign-up goes through the current driver and not
    // through the parent chain, so the listener stays silent.
    EXPECT_NO_THROW(box->addEventListener("enterFrame", spy.listener("frame")));
    stage->advanceTime(0.1);
    EXPECT_EQ(spy.count("frame"), 0u);
    // The paths that undo a sign-up must also cope with having no driver.
    EXPECT_NO_THROW(box->removeFromParent());
    EXPECT_NO_THROW(box->removeEventListeners());
}

TEST(DisplayObject, RemovedFromStageNeedsAStage) {
    ListenerSpy spy;
    auto box = Box::make();
    box->addEventListener("removedFromStage", spy.listener("removed"));
    // The event is dropped because box has no stage at the moment of dispatch, although the
    // listener itself is in place.
    box->dispatchEventWith("removedFromStage");
    EXPECT_EQ(spy.count("removed"), 0u);
}

TEST(DisplayObject, DisposeRemovesListenersAndLetsGoOfTheFilterDisposingItWithTheLastUser) {
    ListenerSpy spy;
    auto box = Box::make();
    auto other = Box::make();
    auto filter = std::make_shared<RecordingFilter>();
    box->setFilter(filter);
    other->setFilter(filter);
    box->addEventListener("change", spy.listener("change"));
    box->dispose();
    // The second dispose must not let go of the filter again, or it would be disposed while other
    // still uses it.
    box->dispose();
    EXPECT_FALSE(box->hasEventListener("change"));
    EXPECT_EQ(box->filter(), nullptr);
    EXPECT_EQ(filter->disposeCount, 0);
    other->dispose();
    // The test holds its own pointer to the filter, so this count follows the display objects that
    // use it and not the lifetime of the shared pointer.
    EXPECT_EQ(filter->disposeCount, 1);
}

TEST(DisplayObject, HandCursorAddsOneTouchListener) {
    auto box = Box::make();
    box->setUseHandCursor(true);
    box->setUseHandCursor(true);
    EXPECT_TRUE(box->hasEventListener("touch"));
    // Switched on twice and off once: a second listener left behind would keep the next check
    // true.
    box->setUseHandCursor(false);
    EXPECT_FALSE(box->hasEventListener("touch"));
}

TEST(DisplayObject, PropertiesAreReachableByName) {
    auto parent = Group::make();
    auto box = Box::make(10, 10);
    parent->addChild(box);
    // Each value is read back before the next row is written, because rows affect each other:
    // width 40 on a box of 10 changes the scaleX set earlier to 4. Rotation comes last, since a
    // turned box no longer has a width that follows scaleX alone.
    const struct {
        const char* name;
        double value;
    } numbers[] = {{"x", 3},      {"y", 4},       {"pivotX", 1}, {"pivotY", 2},  {"scaleX", 2},
                   {"scaleY", 3}, {"alpha", 0.5}, {"width", 40}, {"height", 15}, {"rotation", 0.5}};
    for (auto& n : numbers) {
        ASSERT_TRUE(box->setProperty(n.name, Value(n.value))) << n.name;
        EXPECT_NEAR(box->getProperty(n.name).toNumber(), n.value, 1e-9) << n.name;
    }
    EXPECT_TRUE(box->setProperty("visible", Value(false)));
    EXPECT_FALSE(box->visible());
    EXPECT_TRUE(box->setProperty("name", Value("lamp")));
    EXPECT_EQ(box->name(), "lamp");
    EXPECT_EQ(box->getProperty("parent").asNative<Group>(), parent);
    // A read-only property and an unknown name are both refused with false and not with an error.
    EXPECT_FALSE(box->setProperty("parent", Value()));
    EXPECT_FALSE(box->setProperty("noSuchMember", Value(1)));
    EXPECT_EQ(parent->getProperty("numChildren").toNumber(), 1);
}
