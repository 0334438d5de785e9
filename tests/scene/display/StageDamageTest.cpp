// Where a stage's picture changed: what each changed object covered before its
// change and covers at the next draw.
#include "scene/display/StageDamage.h"

#include "platform/FrameChanges.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/filters/BlurFilter.h"

#include <gtest/gtest.h>

#include <memory>

using platform::geom::Rectangle;
using scene::display::Quad;
using scene::display::Sprite;
using scene::display::Stage;

namespace {

// Adding the quad is itself a change to the stage, which is why tests clear the damage once their
// scene is built.
std::shared_ptr<Quad> quadAt(Sprite& parent, double x, double y, double w = 10, double h = 10) {
    auto quad = std::make_shared<Quad>(w, h, 0xFF0000);
    quad->setX(x);
    quad->setY(y);
    parent.addChild(quad);
    return quad;
}

// A control whose bounds are its box, which its children may overhang.
class Boxed : public Sprite {
  public:
    using Sprite::getBounds;
    // Given in the control's own coordinates and without the children, whose overhang has to be
    // found separately.
    bool ownDrawnBounds(Rectangle& result) const override {
        result.setTo(0, 0, 20, 20);
        return true;
    }
    // Only the translation is used, which is enough for a control that is moved but never scaled
    // or turned. Declaring this overload would hide the base class's others, so the using
    // declaration brings them back.
    Rectangle& getBounds(const DisplayObject* targetSpace, Rectangle& result) const override {
        getTransformationMatrix(targetSpace, scratch);
        result.setTo(scratch.tx, scratch.ty, 20, 20);
        return result;
    }

  private:
    // Mutable because getBounds is const yet needs a matrix to write into.
    mutable platform::geom::Matrix scratch;
};

struct StageDamage : testing::Test {
    void SetUp() override {
        stage->addChild(root);
        // Forgets the change made by attaching root, so that a test starts from a stage counted as
        // drawn.
        stage->damage().clear(*stage);
    }
    // The areas to draw again, as the driver would take them.
    const std::vector<Rectangle>& collected() {
        // A false result means the stage must be drawn whole and the areas are of no use.
        // Collecting does not use up the changes, so a test may call this repeatedly. It is
        // EXPECT, not ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_TRUE(stage->damage().collect(*stage));
        return stage->damage().areas();
    }
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
};

} // namespace

TEST_F(StageDamage, AMoveCoversWhereTheObjectWasAndWhereItGoes) {
    auto quad = quadAt(*root, 10, 10);
    stage->damage().clear(*stage);
    quad->setX(15);
    quad->setY(12);
    ASSERT_EQ(collected().size(), 1u);
    // The quad covered 10 to 20 both ways and now covers 15 to 25 by 12 to 22. The two overlap and
    // become one area, 10 to 25 by 10 to 22.
    EXPECT_TRUE(collected()[0].equals(Rectangle(10, 10, 15, 12))) << collected()[0].toString();
}

TEST_F(StageDamage, FarApartChangesStayApartUpToALimitThenTheNearestMerge) {
    std::vector<std::shared_ptr<Quad>> quads;
    // The quads stand at x = 10, 90, 170, 250 and 330, with y alternating between 10 and 60, so no
    // two touch.
    for (int i = 0; i < 5; ++i)
        quads.push_back(quadAt(*root, 10 + 80 * i, 10 + 50 * (i % 2)));
    stage->damage().clear(*stage);
    for (int i = 0; i < 4; ++i)
        quads[static_cast<size_t>(i)]->setAlpha(0.5);
    EXPECT_EQ(collected().size(), 4u);
    quads[4]->setAlpha(0.5);
    stage->damage().clear(*stage);
    // The new alpha differs from the 0.5 they already have, so this is a real change for all five
    // quads, one more than the four that stayed apart above.
    for (auto& quad : quads)
        quad->setAlpha(0.25);
    const auto& areas = collected();
    ASSERT_EQ(areas.size(), scene::display::StageDamage::MAX_AREAS);
    Rectangle all;
    for (const Rectangle& area : areas)
        all = all.unionWith(area);
    // Merging may enlarge areas but must lose none: x runs from 10 to 330 + 10 and y from 10 to 60
    // + 10. The empty rectangle the union starts from adds nothing, otherwise it would begin at
    // (0, 0).
    EXPECT_TRUE(all.equals(Rectangle(10, 10, 330, 60))) << all.toString();
}

TEST_F(StageDamage, AControlCoversWhatItsChildrenDrawPastItsBox) {
    auto control = std::make_shared<Boxed>();
    root->addChild(control);
    auto overhang = std::make_shared<Quad>(10, 10);
    // At x from 50 to 60 the child lies wholly outside the control's box of 20 by 20.
    overhang->setX(50);
    control->addChild(overhang);
    stage->damage().clear(*stage);
    control->setX(100);
    Rectangle all;
    for (const Rectangle& area : collected())
        all = all.unionWith(area);
    // The box goes from 0 to 100 and the child from 50 to 150, so the outermost edges are 0 and
    // 160.
    EXPECT_TRUE(all.equals(Rectangle(0, 0, 160, 20))) << all.toString();
    // The union above would look the same if an area between its ends were missing, so single
    // points are tested too.
    auto covered = [&](double x, double y) {
        for (const Rectangle& area : collected())
            if (area.contains(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(covered(55, 5)) << "the child where it was";
    EXPECT_TRUE(covered(155, 5)) << "the child where it is";
}

TEST_F(StageDamage, AChangeUnderAFilterCoversTheFilteredObjectWithItsMargins) {
    auto group = std::make_shared<Sprite>();
    group->setX(100);
    group->setY(100);
    root->addChild(group);
    auto inside = quadAt(*group, 0, 0);
    quadAt(*group, 40, 0);
    group->setFilter(std::make_shared<scene::filters::BlurFilter>(2, 2));
    stage->damage().clear(*stage);
    // Only this quad changes, but a blur spreads its colour, so the area must take in the whole
    // group, x from 100 to 150, and the filter's margin around it.
    inside->setColor(0x00FF00);
    ASSERT_EQ(collected().size(), 1u);
    const Rectangle& area = collected()[0];
    EXPECT_TRUE(area.containsRect(Rectangle(100, 100, 50, 10))) << area.toString();
    // Strict comparisons ask for some margin on both sides without fixing how wide the blur makes
    // it.
    EXPECT_LT(area.x, 100);
    EXPECT_GT(area.right(), 150);
}

TEST_F(StageDamage, HiddenObjectsCoverNothing) {
    auto quad = quadAt(*root, 10, 10);
    quad->setVisible(false);
    // Hiding the quad is a change of its own, so it is cleared first and only the move while
    // hidden is left to judge.
    stage->damage().clear(*stage);
    quad->setX(200);
    EXPECT_TRUE(collected().empty());
}

TEST_F(StageDamage, AnObjectMovedToAnotherStageCountsThereToo) {
    auto quad = quadAt(*root, 10, 10);
    stage->damage().clear(*stage);
    // Leaves a change pending on the first stage when the quad moves to the second.
    quad->setX(20);
    auto other = std::make_shared<Stage>(400, 300);
    auto otherRoot = std::make_shared<Sprite>();
    other->addChild(otherRoot);
    other->damage().clear(*other);
    otherRoot->addChild(quad);
    // Clearing the first stage must not wipe out what the second one has recorded for the same
    // quad.
    stage->damage().clear(*stage);
    ASSERT_TRUE(other->damage().collect(*other));
    ASSERT_EQ(other->damage().areas().size(), 1u);
    // Only the place on the new stage counts, since the quad was never drawn there before.
    EXPECT_TRUE(other->damage().areas()[0].equals(Rectangle(20, 10, 10, 10)));
}

TEST_F(StageDamage, TooManyChangesAreDrawnWhole) {
    std::vector<std::shared_ptr<Quad>> quads;
    // The loop includes the limit itself, so it makes one quad more than MAX_OBJECTS.
    for (size_t i = 0; i <= scene::display::StageDamage::MAX_OBJECTS; ++i)
        quads.push_back(quadAt(*root, 0, 0, 1, 1));
    stage->damage().clear(*stage);
    for (auto& quad : quads)
        quad->setX(1);
    // Past the limit, collect gives up on separate areas and returns false.
    EXPECT_FALSE(stage->damage().collect(*stage));
}

TEST_F(StageDamage, AChangeOffStageSaysNothingUnlessAnOwnerDrawsTheObjectAside) {
    // A new object is in no picture: its change needs no whole picture.
    const uint64_t whole = platform::FrameChanges::wholeRevision();
    // Never given a parent, so no stage can record the change made to it. The revision is shared
    // by the whole program, so the test compares it with its earlier value, not with a fixed
    // number.
    auto loose = std::make_shared<Quad>(5, 5);
    loose->setX(3);
    EXPECT_EQ(platform::FrameChanges::wholeRevision(), whole);
}
