/*
 * Exercises the display tree: ordered child lists, parent links, events, coordinates, filters and
 * drawing. Trees are built from small sprites and judged by the joined names of the children, by a
 * log that listeners fill, by measured sizes, or by pixels of a BitmapData the tree is drawn into.
 * Children are held by shared pointers while parent() and stage() give plain ones, so those links
 * must be kept right whenever a child moves or a parent dies. The last test applies
 * ColorMatrixFilter to single colours.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"

#include <gtest/gtest.h>

using namespace platform;
using display::Bitmap;
using display::BitmapData;
using display::DisplayObjectPtr;
using display::Sprite;
using geom::Matrix;
using geom::Point;
using geom::Rectangle;

namespace {
// Joins the names in list order, bottom child first, so one-letter names turn the stacking order
// into a short string such as "cab".
std::string names(const Sprite& s) {
    std::string out;
    for (auto& c : s.children())
        out += c->name();
    return out;
}

std::shared_ptr<Sprite> named(const char* name) {
    auto s = Sprite::make();
    s->setName(name);
    return s;
}

// A sprite holding one filled rectangle.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, uint32_t colour = 0xFF0000) {
    // The position goes into the drawing while the sprite itself stays at 0, 0, so an offset moves
    // the content bounds and not the sprite's own x and y.
    auto s = Sprite::make();
    s->graphics()->beginFill(colour);
    s->graphics()->drawRect(x, y, w, h);
    s->graphics()->endFill();
    return s;
}
} // namespace

TEST(DisplayList, ChildOrderAndReparenting) {
    auto parent = Sprite::make();
    auto a = named("a"), b = named("b"), c = named("c");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChildAt(c, 0);
    EXPECT_EQ(names(*parent), "cab");
    // The index is the place in the finished list: "cab" without c is "ab", and c put at 2 makes
    // "abc".
    parent->setChildIndex(c.get(), 2);
    EXPECT_EQ(names(*parent), "abc");
    parent->addChild(a); // again: moves to the top
    EXPECT_EQ(names(*parent), "bca");
    EXPECT_EQ(parent->getChildIndex(c.get()), 1);
    EXPECT_EQ(parent->getChildByName("c"), c);

    auto other = Sprite::make();
    // No explicit removal is needed: joining a new parent takes b out of the old list and moves
    // its parent link.
    other->addChild(b);
    EXPECT_EQ(names(*parent), "ca");
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(parent->removeChildAt(0), c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(parent->contains(a.get()));
    EXPECT_FALSE(parent->contains(b.get()));
}

TEST(DisplayList, ContainerErrorsCarryTheRuntimeNumbers) {
    auto parent = Sprite::make(), child = Sprite::make(), stranger = Sprite::make();
    parent->addChild(child);
    // Gives the number of the error thrown by `f`, or 0 if it throws none, so an error that fails
    // to appear shows up as a wrong number.
    auto id = [](auto&& f) {
        try {
            f();
        } catch (const lang::Error& e) {
            return e.errorID();
        }
        return 0;
    };
    EXPECT_EQ(id([&] { parent->addChild(nullptr); }), 2007);
    EXPECT_EQ(id([&] { parent->addChild(parent); }), 2024);
    // `child` already sits under `parent`, so accepting this would close the tree into a loop.
    EXPECT_EQ(id([&] { child->addChild(parent); }), 2150);
    EXPECT_EQ(id([&] { parent->removeChildAt(1); }), 2006);
    // Tried with 2 because 1 is the place right after the only child; for removing or moving, 1 is
    // already out of range.
    EXPECT_EQ(id([&] { parent->addChildAt(stranger, 2); }), 2006);
    EXPECT_EQ(id([&] { parent->getChildIndex(stranger.get()); }), 2025);
    EXPECT_EQ(id([&] { parent->setChildIndex(child.get(), 1); }), 2006);
    // None of the refused calls may leave a trace in the child list.
    EXPECT_EQ(parent->numChildren(), 1);
}

TEST(DisplayList, EventsBubbleThroughTheParents) {
    auto top = named("top"), middle = named("middle"), leaf = named("leaf");
    top->addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> heard;
    for (auto& s : {top, middle, leaf}) {
        // Captured by value, since this local is gone when the event is sent. `heard` outlives
        // every dispatch and is shared by reference.
        std::string name = s->name();
        s->addEventListener("ping", lang::Function::fromLambda([&heard, name] { heard.push_back(name); }));
    }
    // The second argument makes the event bubble, so it starts at the leaf and climbs. With false,
    // as below, only the target hears it.
    leaf->dispatchEvent(std::make_shared<events::Event>("ping", true));
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf", "middle", "top"}));
    heard.clear();
    leaf->dispatchEvent(std::make_shared<events::Event>("ping", false));
    EXPECT_EQ(heard, std::vector<std::string>{"leaf"});
}

TEST(DisplayList, JoiningAndLeavingSendTheTreeEvents) {
    auto stage = std::make_shared<display::Stage>();
    auto home = named("home"), box = named("box"), inner = named("inner"), elsewhere = named("elsewhere");
    stage->addChild(home);
    // Done before any listener is attached, so building the starting tree leaves nothing in the
    // log.
    box->addChild(inner);
    std::vector<std::string> heard;
    auto listen = [&heard](const std::shared_ptr<Sprite>& s) {
        std::string name = s->name();
        for (const char* type : {events::Event::ADDED, events::Event::REMOVED, events::Event::ADDED_TO_STAGE,
                                 events::Event::REMOVED_FROM_STAGE})
            s->addEventListener(type, lang::Function::fromLambda(
                                          [&heard, name, type] { heard.push_back(name + ":" + type); }));
    };
    for (auto& s : {home, box, inner, elsewhere})
        listen(s);

    home->addChild(box); // "added" bubbles from the child; the whole subtree joins the stage
    // The stage event goes to each sprite of the subtree in turn, parent before child, and does
    // not bubble; otherwise home would be logged with it as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"box:added", "home:added", "box:addedToStage",
                                               "inner:addedToStage"}));
    heard.clear();
    home->addChild(box); // moving within one container sends nothing
    EXPECT_TRUE(heard.empty());

    elsewhere->addChild(box); // leaves the stage first, while still in its old list
    EXPECT_EQ(heard, (std::vector<std::string>{"box:removed", "home:removed", "box:removedFromStage",
                                               "inner:removedFromStage", "box:added", "elsewhere:added"}));
    heard.clear();
    elsewhere->removeChild(box); // off stage: no stage events
    EXPECT_EQ(heard, (std::vector<std::string>{"box:removed", "elsewhere:removed"}));
}

TEST(DisplayList, ListenersThatMoveTheChildLeaveTheTreeWhole) {
    auto stage = std::make_shared<display::Stage>();
    auto a = named("a"), b = named("b"), child = named("child");
    stage->addChild(a);
    stage->addChild(b);
    a->addChild(child);
    // A child that flees to another container the moment it is taken out.
    bool fled = false;
    child->addEventListener(events::Event::REMOVED, lang::Function::fromLambda([&] {
                                // Keeps the listener from moving the child again should its own
                                // move send the event once more.
                                if (fled) return;
                                fled = true;
                                b->addChild(child);
                            }));
    // The listener hands the child to b while this removal is still running. Whatever removeChild
    // does afterwards must not clear the parent link that b has set or drop the child from b's
    // list.
    EXPECT_EQ(a->removeChild(child), child);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_EQ(names(*b), "child");
}

TEST(DisplayList, ChildrenOutliveTheirParentSafely) {
    auto child = Sprite::make();
    {
        auto parent = Sprite::make();
        parent->addChild(child);
    }
    // The parent died at the end of the block while `child` kept the sprite alive, so a link left
    // in place would point at freed memory.
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayList, SizeFollowsContentAndTransform) {
    auto s = box(0, 0, 40, 20);
    auto inner = box(50, 0, 10, 30);
    s->addChild(inner);
    // The content covers x 0 to 40 and 50 to 60. The gap counts, so the width is 60, and the
    // taller inner box sets the height of 30.
    EXPECT_DOUBLE_EQ(s->width(), 60);
    EXPECT_DOUBLE_EQ(s->height(), 30);
    s->setScaleX(2);
    EXPECT_DOUBLE_EQ(s->width(), 120);
    // Setting the width changes the scale and not the content: 30 over the unscaled 60 gives 0.5,
    // whatever the scale was before.
    s->setWidth(30);
    EXPECT_DOUBLE_EQ(s->scaleX(), 0.5);
    // After a quarter turn the height of 30 becomes the width, and the scaled width 60 × 0.5 = 30
    // becomes the height. The tolerance is there because the cosine of 90 degrees is not exactly
    // zero in floating point.
    s->setRotation(90);
    EXPECT_NEAR(s->width(), 30, 1e-9);
    EXPECT_NEAR(s->height(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(Sprite::make()->width(), 0);

    s->setRotation(270);
    // Angles are brought into the range -180 to 180: 270 - 360 = -90.
    EXPECT_DOUBLE_EQ(s->rotation(), -90);
    // A mirrored matrix can be split into scale and rotation in more than one way. Here scaleX is
    // the length of the x axis (-2, 0), which is 2, its direction is a half turn, and the flip
    // ends up in scaleY as -3. The half turn may read as 180 or -180, hence the absolute value.
    Matrix mirrored(-2, 0, 0, 3, 5, 6);
    s->setMatrix(mirrored);
    EXPECT_DOUBLE_EQ(s->x(), 5);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
    EXPECT_DOUBLE_EQ(s->scaleY(), -3);
    EXPECT_DOUBLE_EQ(std::abs(s->rotation()), 180);
}

TEST(DisplayList, StageAndGlobalCoordinates) {
    auto stage = std::make_shared<display::Stage>();
    auto outer = Sprite::make(), inner = Sprite::make();
    outer->setX(10);
    outer->setY(20);
    outer->setScaleX(2);
    inner->setX(5);
    outer->addChild(inner);
    EXPECT_EQ(inner->stage(), nullptr);
    stage->addChild(outer);
    EXPECT_EQ(inner->stage(), stage.get());
    EXPECT_EQ(stage->stage(), stage.get());

    // The point climbs one parent at a time: x is 1 + 5 = 6 in outer, then 10 + 2 × 6 = 22 on the
    // stage. Outer scales only x, so y is 1 + 20 = 21.
    Point global = inner->localToGlobal(Point(1, 1));
    EXPECT_DOUBLE_EQ(global.x, 10 + 2 * (5 + 1));
    EXPECT_DOUBLE_EQ(global.y, 21);
    Point back = inner->globalToLocal(global);
    EXPECT_DOUBLE_EQ(back.x, 1);
    EXPECT_DOUBLE_EQ(back.y, 1);

    auto content = box(0, 0, 4, 4);
    inner->addChild(content);
    // Measured in the stage's coordinates: the left edge is 10 + 2 × 5 = 20 and the width 4 × 2 =
    // 8, while the height stays 4.
    Rectangle r = content->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(r.x, 20);
    EXPECT_DOUBLE_EQ(r.width, 8);
    EXPECT_DOUBLE_EQ(r.height, 4);
}

TEST(DisplayList, FiltersAreCopiedBothWays) {
    auto s = Sprite::make();
    auto blur = std::make_shared<filters::BlurFilter>(8, 8);
    // The null entry must be dropped. Neither the later change to `blur` nor the one to the copy
    // read back may reach the sprite's own filter, which stays at 8.
    s->setFilters({blur, nullptr});
    blur->setBlurX(2);
    auto read = s->filters();
    ASSERT_EQ(read.size(), 1u);
    auto copy = std::dynamic_pointer_cast<filters::BlurFilter>(read[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->blurX(), 8);
    copy->setBlurX(1);
    EXPECT_EQ(std::dynamic_pointer_cast<filters::BlurFilter>(s->filters()[0])->blurX(), 8);

    // By name, the list reads as an array and takes one.
    lang::Value v(s);
    v.set("filters", lang::Array::make({lang::Value(std::make_shared<filters::ColorMatrixFilter>())}));
    ASSERT_TRUE(v.get("filters").isArray());
    EXPECT_NE(v.get("filters").asArray()->get(0).asNative<filters::ColorMatrixFilter>(), nullptr);
}

TEST(DisplayList, SpritesDrawTheirGraphicsBeneathTheirChildren) {
    auto s = box(0, 0, 4, 4, 0x0000FF);
    auto top = box(0, 0, 2, 2, 0x00FF00);
    top->setX(2);
    s->addChild(top);
    auto half = box(0, 0, 1, 1, 0xFF0000);
    half->setAlpha(0.5);
    half->setY(3);
    s->addChild(half);
    auto hidden = box(0, 0, 4, 4, 0xFFFFFF);
    hidden->setVisible(false);
    s->addChild(hidden);

    BitmapData bmp(4, 4, true, 0);
    bmp.draw(*s);
    // Blue here is the sprite's own drawing and shows that the hidden white child on top was
    // skipped; (3, 1) lies under the green child, which covers the blue.
    EXPECT_EQ(bmp.getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(bmp.getPixel32(3, 1), 0xFF00FF00u);
    uint32_t blended = bmp.getPixel32(0, 3);
    // Red at half alpha over opaque blue leaves about half of each, and the margin of 2 absorbs
    // the rounding of alpha and blend.
    EXPECT_NEAR(double((blended >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(double(blended & 0xFF), 127, 2);
}

TEST(DisplayList, BitmapIsADisplayObjectSizedByItsData) {
    auto holder = std::make_shared<Bitmap>(BitmapData::make(3, 2, true, 0xFF00FF00));
    holder->setScaleX(2);
    EXPECT_DOUBLE_EQ(holder->width(), 6);
    EXPECT_DOUBLE_EQ(holder->height(), 2);
    auto s = Sprite::make();
    s->addChild(holder);
    EXPECT_DOUBLE_EQ(s->width(), 6);
    // A Bitmap without data measures as empty and raises no error.
    EXPECT_DOUBLE_EQ(std::make_shared<Bitmap>()->width(), 0);
}

TEST(DisplayList, ShapeIsADisplayObjectWithADrawing) {
    auto shape = std::make_shared<display::Shape>();
    shape->graphics()->beginFill(0x00FF00);
    // No endFill follows, so an open fill must count for the size and be drawn all the same. The
    // rectangle starts at x = 1, which makes the width 2 and not 3.
    shape->graphics()->drawRect(1, 0, 2, 3);
    auto s = Sprite::make();
    s->addChild(shape);
    EXPECT_DOUBLE_EQ(s->width(), 2);
    BitmapData bmp(3, 3, true, 0);
    bmp.draw(*s);
    EXPECT_EQ(bmp.getPixel32(0, 0), 0u);
    EXPECT_EQ(bmp.getPixel32(2, 2), 0xFF00FF00u);
}

TEST(ColorMatrixFilter, AppliesItsRowsAndKeepsTwentyNumbers) {
    filters::ColorMatrixFilter identity;
    EXPECT_EQ(identity.apply(0x80123456), 0x80123456u);
    filters::ColorMatrixFilter grey(
        {0.5, 0.5, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 1, 0, 99});
    // The list above has 21 numbers, and the trailing 99 must be cut off.
    EXPECT_EQ(grey.matrix().size(), 20u);
    // Each colour row takes half of red and half of green: (200 + 64) / 2 = 132, which is 0x84.
    // The fourth row passes alpha through.
    EXPECT_EQ(grey.apply(0xFFC84000), 0xFF848484u);
    filters::ColorMatrixFilter shortList({2});
    EXPECT_EQ(shortList.matrix()[1], 0);
    // Missing numbers count as zero. Red is 144 × 2 = 288, held at 255, and the empty alpha row
    // gives alpha 0 without clearing the colour.
    EXPECT_EQ(shortList.apply(0xFF900000), 0x00FF0000u);
}
