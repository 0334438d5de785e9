/*
 * Checks that two scene objects hit each other when their bounds share an area on the stage. One
 * quad sits in a shifted parent, so comparing local positions would give wrong answers.
 */
#include "shell/utils/SceneDriverHitTestObject.h"

#include "platform/lang/Error.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"

#include <gtest/gtest.h>

using scene::display::Quad;
using scene::display::Sprite;
using shell::utils::SceneDriverHitTestObject;

TEST(SceneDriverHitTestObject, OverlapNeedsPositiveAreaOnTheStage) {
    auto stage = std::make_shared<scene::display::Stage>(200, 200);
    auto a = std::make_shared<Quad>(10, 10);
    auto b = std::make_shared<Quad>(10, 10);
    auto c = std::make_shared<Quad>(10, 10);
    auto parent = std::make_shared<Sprite>();
    parent->setX(5);
    stage->addChild(parent);
    parent->addChild(a);
    stage->addChild(b);
    stage->addChild(c);
    b->setX(14); // a spans 5..15 on the stage: one unit of overlap
    c->setX(15); // touches a along its right edge only
    // b covers 14 to 24, so the shared strip is 1 wide and 10 high.
    EXPECT_TRUE(SceneDriverHitTestObject::hitTestObject(a.get(), b.get()));
    EXPECT_FALSE(SceneDriverHitTestObject::hitTestObject(a.get(), c.get()));
    EXPECT_TRUE(SceneDriverHitTestObject::hitTestObject(a.get(), a.get()));
    // The two quads now share just the point (15, 10), which has no area.
    c->setY(10); // corner contact with a
    c->setX(15);
    EXPECT_FALSE(SceneDriverHitTestObject::hitTestObject(a.get(), c.get()));
    // A missing object is an error, not a miss.
    EXPECT_THROW(SceneDriverHitTestObject::hitTestObject(a.get(), nullptr), platform::lang::TypeError);
}
