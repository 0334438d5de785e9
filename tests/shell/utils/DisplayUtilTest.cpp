/*
 * Checks the DisplayUtil helpers that clone, duplicate, reorder, empty, hit-test and draw display
 * objects, and those that turn bitmaps into byte records and back. Many helpers take a Value, so
 * they are tried with classic sprites, scene containers, plain objects and null. Small builders
 * supply named children and a positioned hit target, and each test builds its own objects. Where a
 * result is a picture, single pixels are read back as ARGB numbers; where it is an order, the
 * child names are joined into one string.
 */
#include "shell/utils/DisplayUtil.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "platform/utils/ByteArray.h"
#include "scene/display/DisplayObjectContainer.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

// Its own namespace: the short names it brings in must not meet the scene's
// in the files compiled after it.
namespace displayutil_test {

using namespace platform;
using display::Bitmap;
using display::BitmapData;
using display::Sprite;
using geom::Point;
using lang::Array;
using lang::Object;
using lang::Value;
using shell::utils::DisplayUtil;

namespace {

std::shared_ptr<Sprite> named(const char* name) {
    auto s = Sprite::make();
    s->setName(name);
    return s;
}

std::shared_ptr<Sprite> threeChildren() {
    auto parent = Sprite::make();
    for (const char* n : {"a", "b", "c"})
        parent->addChild(named(n));
    return parent;
}

// Joins the names from the bottom child to the top one, so that a whole stacking order can be
// compared as one string such as "bca".
std::string names(const Sprite& s) {
    std::string out;
    for (auto& c : s.children())
        out += c->name();
    return out;
}

// A plain container of the scene graph, whose base class is abstract.
class SceneGroup : public scene::display::DisplayObjectContainer {
  public:
    explicit SceneGroup(std::string n = {}) { setName(n); }
};

// A sprite on a stage whose mouse is at (mx, my): a 20 × 10 box at (30, 40)
// inside a parent moved by (100, 0).
struct HitFixture {
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>();
    std::shared_ptr<Sprite> parent = Sprite::make();
    std::shared_ptr<Sprite> target = Sprite::make();
    // Adds up to a box covering x 130 to 150 and y 40 to 50 on the stage: the parent's 100 plus
    // the target's 30 gives the left edge.
    HitFixture() {
        parent->setX(100);
        target->graphics()->beginFill(0);
        target->graphics()->drawRect(0, 0, 20, 10);
        target->setX(30);
        target->setY(40);
        parent->addChild(target);
        stage->addChild(parent);
    }
    // Moves the mouse first, because isMouseHit takes no mouse position and reads it from the
    // target's stage. With the defaults, the target's own position and size decide.
    bool hitAt(double mx, double my, std::optional<Point> at = std::nullopt, double w = 0, double h = 0) {
        stage->setMousePosition(mx, my);
        return DisplayUtil::isMouseHit(Value(target), at, w, h);
    }
};

} // namespace

TEST(DisplayUtilClone, CopyOfNestedStructureIsSeparate) {
    auto source = Object::make({{"list", Array::make({1, 2})}, {"inner", Object::make({{"k", "v"}})}});
    Value copy = DisplayUtil::cloneObject(Value(source));
    auto list = copy.asObject()->get("list").asArray();
    // The nested list and object are changed through the copy; a shallow copy would show the third
    // element and the new "k" in the source as well.
    list->push(3);
    copy.asObject()->get("inner").asObject()->set("k", "changed");
    EXPECT_EQ(source->get("list").asArray()->length(), 2u);
    EXPECT_EQ(source->get("inner").asObject()->get("k").toString(), "v");
    EXPECT_EQ(list->join(), "1,2,3");
}

TEST(DisplayUtilClone, RegistersNoClassAlias) {
    auto sprite = Sprite::make();
    sprite->setName("s");
    const auto& info = sprite->classInfo();
    Value copy = DisplayUtil::cloneObject(Value(sprite));
    // The class registry is a shared instance, so an alias left behind by cloning would outlive
    // this call. The copy must still come back as a real Sprite with its name.
    EXPECT_EQ(lang::ClassRegistry::instance().aliasOf(info), "");
    EXPECT_EQ(lang::ClassRegistry::instance().findByAlias("platform.display"), nullptr);
    ASSERT_NE(copy.asNative<Sprite>(), nullptr);
    EXPECT_EQ(copy.asNative<Sprite>()->name(), "s");
}

TEST(DisplayUtil, DuplicateDisplayObjectCopiesLookAndJoinsTheParentOnTop) {
    auto parent = threeChildren();
    auto source = std::dynamic_pointer_cast<Sprite>(parent->getChildAt(0));
    source->setX(7);
    source->setRotation(30);
    source->setFilters({std::make_shared<filters::BlurFilter>(3, 3)});
    source->setCacheAsBitmap(true);
    source->setOpaqueBackground(0x123456);
    source->setScale9Grid(geom::Rectangle(2, 4, 6, 8));

    // The second argument asks for the copy to be added to the source's parent.
    auto copy = DisplayUtil::duplicateDisplayObject(source, true);
    ASSERT_NE(std::dynamic_pointer_cast<Sprite>(copy), nullptr);
    // Comparing whole matrices covers the x of 7 and the rotation of 30 together.
    EXPECT_TRUE(copy->transform().matrix.equals(source->transform().matrix));
    EXPECT_DOUBLE_EQ(copy->rotation(), 30);
    ASSERT_EQ(copy->filters().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<filters::BlurFilter>(copy->filters()[0]), nullptr);
    EXPECT_TRUE(copy->cacheAsBitmap());
    EXPECT_EQ(copy->opaqueBackground(), 0x123456u);
    EXPECT_TRUE(copy->scale9Grid()->equals(geom::Rectangle(2, 4, 6, 8)));
    // The children a, b and c hold the indexes 0 to 2, so a copy placed on top gets 3. The source
    // keeps its own place.
    EXPECT_EQ(parent->getChildIndex(copy.get()), 3);

    // Here the source has no parent, so asking to join it leaves the copy loose instead of
    // failing.
    auto loose = DisplayUtil::duplicateDisplayObject(Sprite::make(), true);
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST(DisplayUtil, DuplicateShowDisplayObjectByKindOfSource) {
    auto bmd = BitmapData::make(2, 2, true, 0xFF00FF00);
    Value fromData = DisplayUtil::duplicateShowDisplayObject(Value(bmd));
    ASSERT_NE(fromData.asNative<BitmapData>(), nullptr);
    // Equal pixels are not enough: the result must be another BitmapData, or later drawing into
    // one would change both.
    EXPECT_NE(fromData.asNative<BitmapData>(), bmd);
    EXPECT_EQ(fromData.asNative<BitmapData>()->getPixel32(1, 1), 0xFF00FF00u);

    Value fromBitmap = DisplayUtil::duplicateShowDisplayObject(Value(std::make_shared<Bitmap>(bmd)));
    ASSERT_NE(fromBitmap.asNative<Bitmap>(), nullptr);
    EXPECT_EQ(fromBitmap.asNative<Bitmap>()->bitmapData()->width(), 2);

    // A half-covered sprite: its transparent part shows the default white.
    auto sprite = Sprite::make();
    sprite->graphics()->beginFill(0x0000FF);
    sprite->graphics()->drawRect(0, 0, 1, 2);
    sprite->graphics()->beginFill(0x0000FF, 0);
    sprite->graphics()->drawRect(1, 0, 1, 2);
    Value fromSprite = DisplayUtil::duplicateShowDisplayObject(Value(sprite));
    auto holder = fromSprite.asNative<Sprite>();
    ASSERT_NE(holder, nullptr);
    // A sprite is not rebuilt as a drawing. The result is a new sprite whose one child is a bitmap
    // with the source's picture.
    ASSERT_EQ(holder->numChildren(), 1);
    auto shown = std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0))->bitmapData();
    // The source is filled with 0x0000FF, and the picture adds full alpha on top: 0xFF0000FF.
    EXPECT_EQ(shown->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(shown->getPixel32(1, 0), 0xFFFFFFFFu);

    auto field = text::TextField::make();
    // The field gets a real size, so the undefined result below comes from its kind and not from
    // an empty area.
    field->setWidth(10);
    field->setHeight(10);
    EXPECT_TRUE(DisplayUtil::duplicateShowDisplayObject(Value(field)).isUndefined());
    // An unsupported kind gives undefined, whereas null throws; callers have to handle the two
    // differently.
    EXPECT_THROW(DisplayUtil::duplicateShowDisplayObject(Value::null()), lang::TypeError);
}

TEST(DisplayUtil, MouseDisabledGreysOutAndEnabledRestores) {
    auto s = Sprite::make();
    s->setFilters({std::make_shared<filters::BlurFilter>()});
    DisplayUtil::mouseDisabled(s);
    EXPECT_FALSE(s->mouseEnabled());
    // One filter is left, so the grey matrix takes the place of the blur instead of being added
    // after it.
    ASSERT_EQ(s->filters().size(), 1u);
    auto grey = std::dynamic_pointer_cast<filters::ColorMatrixFilter>(s->filters()[0]);
    ASSERT_NE(grey, nullptr);
    std::vector<double> expected(DisplayUtil::greyMatrix.begin(), DisplayUtil::greyMatrix.end());
    EXPECT_EQ(grey->matrix(), expected);
    // The first three numbers of a colour matrix are the weights of red, green and blue in the red
    // output. Both sides add up in the same order, which lets the doubles be compared exactly.
    EXPECT_EQ(expected[0] + expected[1] + expected[2],
              DisplayUtil::rLum + DisplayUtil::gLum + DisplayUtil::bLum);

    DisplayUtil::mouseEnabled(s);
    EXPECT_TRUE(s->mouseEnabled());
    // Enabling empties the filter list. The blur set before mouseDisabled does not come back, so a
    // caller that needs its own filters has to set them again.
    EXPECT_TRUE(s->filters().empty());
}

TEST(DisplayUtil, ChildOrderOnEitherDisplayTree) {
    auto classic = threeChildren();
    Value parent(classic);
    // The children are fetched once, before anything moves, because their indexes shift with every
    // call below while these values keep pointing at the same sprites.
    Value a(classic->getChildAt(0)), b(classic->getChildAt(1)), c(classic->getChildAt(2));
    // The top is the end of the child list: "abc" becomes "bca", and toBottom then brings "a" back
    // to index 0.
    DisplayUtil::toTop(parent, a);
    EXPECT_EQ(names(*classic), "bca");
    DisplayUtil::toBottom(parent, a);
    EXPECT_EQ(names(*classic), "abc");
    // The second argument is the child that moves and the third the one it goes in front of in the
    // list, so "c" lands at index 0 and pushes "a" and "b" up.
    DisplayUtil::toBeffore(parent, c, a);
    EXPECT_EQ(names(*classic), "cab");

    // The same calls are repeated on the scene graph's containers, which belong to another class
    // family than the classic sprites.
    auto group = std::make_shared<SceneGroup>();
    std::vector<std::shared_ptr<SceneGroup>> kids;
    for (const char* n : {"x", "y", "z"}) {
        kids.push_back(std::make_shared<SceneGroup>(n));
        group->addChild(kids.back());
    }
    // "xyz" becomes "yzx" when x goes to the top, then "zyx" when z is put before y.
    DisplayUtil::toTop(Value(group), Value(kids[0]));
    DisplayUtil::toBeffore(Value(group), Value(kids[2]), Value(kids[1]));
    std::string order;
    for (int i = 0; i < group->numChildren(); ++i)
        order += group->getChildAt(i)->name();
    EXPECT_EQ(order, "zyx");

    EXPECT_THROW(DisplayUtil::toTop(Value::null(), a), lang::TypeError);
}

TEST(DisplayUtil, RemoveAllAndCleanSub) {
    // Null and a container without children are both accepted quietly, and cleanSub works without
    // a listener.
    DisplayUtil::removeAll(Value::null());
    auto empty = Sprite::make();
    DisplayUtil::removeAll(Value(empty));
    DisplayUtil::cleanSub(Value(empty));

    auto parent = threeChildren();
    DisplayUtil::removeAll(Value(parent));
    EXPECT_EQ(parent->numChildren(), 0);

    parent = threeChildren();
    test::ListenerSpy spy;
    std::vector<std::string> seen;
    // The listener gets each removed child as its first argument. The sign records whether the
    // child still had a parent at that moment.
    DisplayUtil::cleanSub(Value(parent), spy.listener("removed", 1, [&](std::span<const Value> args) {
        auto child = args[0].asNative<display::DisplayObject>();
        seen.push_back(child->name() + (child->parent() ? "+" : "-"));
    }));
    // The minus signs show that a child is detached before the listener hears of it, and the order
    // runs from the bottom child upwards.
    EXPECT_EQ(seen, (std::vector<std::string>{"a-", "b-", "c-"}));
    EXPECT_EQ(parent->numChildren(), 0);

    // Any object offering the members works, and one that never empties does not hang.
    int calls = 0;
    auto stubborn =
        Object::make({{"numChildren", 2}, {"removeChildAt", Value(lang::Function::fromLambda([&](Value) {
                                               ++calls;
                                               return Value();
                                           }))}});
    DisplayUtil::removeAll(Value(stubborn));
    // numChildren stays at 2 whatever removeChildAt does, so the loop has to stop after the first
    // call that makes no progress.
    EXPECT_EQ(calls, 1);
}

TEST(DisplayUtil, MouseHitUsesTheStagePositionAndTheObjectsSize) {
    HitFixture f;
    // The left and top edges belong to the box and the right edge does not: 130 hits, 149 still
    // hits and 150 misses.
    EXPECT_TRUE(f.hitAt(130, 40));
    EXPECT_TRUE(f.hitAt(149, 49));
    EXPECT_FALSE(f.hitAt(150, 45));
    EXPECT_FALSE(f.hitAt(30, 40)); // the parent's offset counts
    // One of the two sizes 0: the object's own size, not 50 by 0.
    EXPECT_FALSE(f.hitAt(170, 45, std::nullopt, 50, 0));
    // With the height 0, the width of 50 is ignored too, and 145 lies within the target's own 20
    // units.
    EXPECT_TRUE(f.hitAt(145, 45, std::nullopt, 50, 0));
    // Both sizes are given now, so the box runs from 130 to 180 and takes in 170.
    EXPECT_TRUE(f.hitAt(170, 45, std::nullopt, 50, 10));
    // The given point replaces the target's own (30, 40) but is still measured inside the parent,
    // so the box starts at (100, 0) and ends at (110, 10).
    EXPECT_TRUE(f.hitAt(105, 5, Point(0, 0), 10, 10));

    f.stage->removeChild(f.parent);
    // This position hit at the start of the test. Once the parent has left the stage, the same
    // target no longer counts as hit.
    EXPECT_FALSE(f.hitAt(130, 40));
    EXPECT_FALSE(DisplayUtil::isMouseHit(Value::null()));
    // Null and a value that is no display object give false and do not throw.
    EXPECT_FALSE(DisplayUtil::isMouseHit(Value(false)));
}

TEST(DisplayUtil, AncestorChecks) {
    auto top = Sprite::make(), middle = Sprite::make();
    top->setName("top");
    top->setAlpha(0.5);
    // The tree is top, then middle, then clicked and leaf side by side. Name and alpha are set on
    // the top sprite, so a check has to climb two levels from clicked to find them.
    top->addChild(middle);
    auto leaf = std::make_shared<Bitmap>();
    auto clicked = Sprite::make();
    middle->addChild(clicked);
    middle->addChild(leaf);

    const auto& spriteClass = Sprite::staticClassInfo();
    EXPECT_TRUE(DisplayUtil::checkParenClass(Value(clicked), spriteClass));
    EXPECT_TRUE(DisplayUtil::checkParenName(Value(clicked), "top"));
    EXPECT_FALSE(DisplayUtil::checkParenName(Value(clicked), "nobody"));
    // The property is a number and the wanted value a string, so the comparison converts between
    // types: "0.5" matches 0.5.
    EXPECT_TRUE(DisplayUtil::checkParenProperty(Value(clicked), "alpha", Value("0.5")));
    EXPECT_FALSE(DisplayUtil::checkParenProperty(Value(clicked), "alpha", Value(0.25)));
    // A member that does not exist is no match, even when the wanted value is undefined.
    EXPECT_FALSE(DisplayUtil::checkParenProperty(Value(clicked), "noSuchMember", Value()));
    EXPECT_TRUE(DisplayUtil::checkParenDis(Value(clicked), Value(top)));
    EXPECT_FALSE(DisplayUtil::checkParenDis(Value(clicked), Value(Sprite::make())));
    // A bitmap is a display object but not an interactive one.
    EXPECT_FALSE(DisplayUtil::checkParenClass(Value(leaf), Bitmap::staticClassInfo()));
    // A string is not a display object, so it fails at once although its text equals the wanted
    // name.
    EXPECT_FALSE(DisplayUtil::checkParenName(Value("top"), "top"));
}

TEST(DisplayUtil, DrawRectReplacesTheDrawingWithARedRectangle) {
    auto s = Sprite::make();
    s->graphics()->beginFill(0x00FF00);
    s->graphics()->drawRect(0, 0, 50, 50);
    DisplayUtil::drawRect(s->graphics(), 4, 3);
    // A single fill means that the green 50 by 50 square was cleared before the red one was drawn.
    // Were it kept, the width below would be 50.
    ASSERT_EQ(s->graphics()->fills().size(), 1u);
    EXPECT_EQ(s->graphics()->fills()[0].color, 0xFF0000u);
    EXPECT_EQ(s->graphics()->fills()[0].alpha, 1.0);
    EXPECT_DOUBLE_EQ(s->width(), 4);
    BitmapData bmp(5, 5, true, 0);
    bmp.draw(*s);
    // In a 4 by 3 rectangle (3, 2) is the last covered pixel; (4, 4) lies outside it and keeps the
    // bitmap's clear background.
    EXPECT_EQ(bmp.getPixel32(3, 2), 0xFFFF0000u);
    EXPECT_EQ(bmp.getPixel32(4, 4), 0u);
    EXPECT_THROW(DisplayUtil::drawRect(nullptr, 1, 1), lang::TypeError);
}

TEST(DisplayUtil, MakeTextFieldWidensToItsTextPlusFive) {
    std::string longText = "a rather long line of text that cannot fit";
    auto probe = text::TextField::make();
    probe->setText(longText);
    probe->setWidth(30);
    // At a width of 30 the text runs over, and maxScrollH tells by how much. The probe measures
    // this with the same text and width that makeTextField receives, so the expected width follows
    // the font in use.
    double overflow = probe->maxScrollH();
    ASSERT_GT(overflow, 0);

    auto field = DisplayUtil::makeTextField(longText, 30);
    EXPECT_DOUBLE_EQ(field->width(), 30 + overflow + 5);
    EXPECT_DOUBLE_EQ(field->height(), field->textHeight() + 10);
    EXPECT_FALSE(field->selectable());
    EXPECT_EQ(field->backgroundColor(), 0x00CC00u);

    auto narrow = DisplayUtil::makeTextField("x", 200, nullptr, true, true, true, true);
    // A single letter fits into 200, so nothing is added for overflow and just the fixed 5
    // remains.
    EXPECT_DOUBLE_EQ(narrow->width(), 205);
    EXPECT_TRUE(narrow->multiline() && narrow->wordWrap() && narrow->border() && narrow->background());
}

TEST(DisplayUtil, BitmapRecordsRoundTrip) {
    auto bmd = BitmapData::make(2, 3, true, 0);
    bmd->setPixel32(0, 0, 0xFF102030);
    bmd->setPixel32(1, 2, 0x80405060);
    auto record = DisplayUtil::bmdToObject(bmd);
    // The order of the keys is compared as well as their names.
    EXPECT_EQ(record->keys(), (std::vector<std::string>{"byte", "w", "h"}));
    EXPECT_EQ(record->get("w").toNumber(), 2);
    EXPECT_EQ(record->get("h").toNumber(), 3);
    auto bytes = record->get("byte").asByteArray();
    // Four bytes per pixel: 2 × 3 × 4 = 24.
    EXPECT_EQ(bytes->length(), 24u);
    // Leaves the reading position at the end, so bytesToBmd has to go back to the start by itself
    // before it reads.
    bytes->setPosition(24);
    auto back = DisplayUtil::bytesToBmd(bytes, 2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(back->getPixel32(x, y), bmd->getPixel32(x, y)) << x << "," << y;

    // The second argument compresses the bytes. They must differ from the plain ones, and
    // unpacking must give exactly those back.
    auto packed = DisplayUtil::bmdToObject(bmd, true)->get("byte").asByteArray();
    EXPECT_NE(packed->data(), bytes->data());
    packed->uncompress();
    EXPECT_EQ(packed->data(), bytes->data());
}

// A picture of 2 by 3 needs 24 bytes and gets 23. For the large size, 65536 × 65536 × 4 is 2 to
// the power of 34, which wraps to 0 in 32 bits and would then pass a plain length check.
TEST(DisplayUtil, BytesToBmdChecksTheLengthFirst) {
    auto bytes = std::make_shared<utils::ByteArray>(std::vector<uint8_t>(23, 0xFF));
    bytes->setPosition(5);
    try {
        DisplayUtil::bytesToBmd(bytes, 2, 3);
        FAIL() << "no error";
    } catch (const lang::EOFError& e) {
        EXPECT_EQ(e.errorID(), 2030);
    }
    // The position was 5 before the call. It is 0 afterwards even though the call threw, so a
    // caller cannot count on its old position.
    EXPECT_EQ(bytes->position(), 0u);
    // A size whose byte count overflows 32 bits is caught too.
    EXPECT_THROW(DisplayUtil::bytesToBmd(bytes, 0x10000, 0x10000), lang::EOFError);
    EXPECT_THROW(DisplayUtil::bytesToBmd(nullptr, 1, 1), lang::TypeError);
}

TEST(DisplayUtil, GetRealBMDCropsToVisiblePixels) {
    // A picture without a visible pixel gives null and not an empty bitmap, so callers have to
    // check the result.
    EXPECT_EQ(DisplayUtil::getRealBMD(BitmapData::make(4, 4, true, 0)), nullptr);
    auto one = BitmapData::make(5, 4, true, 0);
    // An alpha of 0x7F is enough to count as visible, and cropping keeps the half-transparent
    // colour as it is.
    one->setPixel32(3, 2, 0x7F336699);
    auto cropped = DisplayUtil::getRealBMD(one);
    ASSERT_NE(cropped, nullptr);
    // The one visible pixel at (3, 2) sets all four edges of the crop, so it ends up at (0, 0) of
    // a 1 by 1 picture.
    EXPECT_EQ(cropped->width(), 1);
    EXPECT_EQ(cropped->height(), 1);
    EXPECT_EQ(cropped->getPixel32(0, 0), 0x7F336699u);
}

} // namespace displayutil_test
