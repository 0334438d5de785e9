/*
 * Draws a two-terminal switch and turns a tap into a change of circuit state. The constructor lays
 * out the board, nuts, lever and post sprites and binds a terminal to each post. Touches heard on
 * the board or the lever go to onTouch, which flips the state through setClosed; that keeps
 * `isBreak` and the lever's angle in step before it reports the change. Both posts can also be
 * looked up by name, with other names left to the base class.
 */
#include "support/circuit/TestSwitch.h"

#include "platform/lang/Function.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"

namespace testsupport {

namespace {

circuit::experimentalapparatus::utils::DynamicSpritePtr switchPost(double x) {
    auto sprite = std::make_shared<circuit::experimentalapparatus::utils::DynamicSprite>();
    // The 30 by 30 area is shifted by half its size, so the sprite's own origin is the centre of
    // the post. At x = 15 it covers 0 to 30 across and 5 to 35 down.
    auto area = std::make_shared<scene::display::Quad>(30, 30);
    area->setX(-15);
    area->setY(-15);
    sprite->addChild(area);
    sprite->setX(x);
    sprite->setY(TestSwitch::kHeight / 2);
    return sprite;
}

} // namespace

TestSwitch::TestSwitch() {
    auto board = std::make_shared<scene::display::Quad>(kWidth, kHeight, 0x6b7b8c);
    addChild(board);
    // The posts are drawn into the board; the terminal sprites are hit areas.
    for (double x : {15.0, kWidth - 15}) {
        auto nut = std::make_shared<scene::display::Quad>(16, 16, 0x202428);
        nut->setX(x - 8);
        nut->setY(kHeight / 2 - 8);
        addChild(nut);
    }
    // The lever is 210 long, from the first post at 15 to the second at 225. Its pivot is halfway
    // down its thickness of 6, at its left end, so it turns about the first post.
    lever = std::make_shared<scene::display::Quad>(kWidth - 30, 6, 0xe0a040);
    lever->setPivotY(3);
    lever->setX(15);
    lever->setY(kHeight / 2);
    addChild(lever);
    bposter0 = switchPost(15);
    bposter1 = switchPost(kWidth - 15);
    bposter0->setName("bposter0");
    bposter1->setName("bposter1");
    addChild(bposter0);
    addChild(bposter1);
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    board->addEventListener(scene::events::TouchEvent::TOUCH,
                            platform::lang::Function::bind(this, &TestSwitch::onTouch));
    lever->addEventListener(scene::events::TouchEvent::TOUCH,
                            platform::lang::Function::bind(this, &TestSwitch::onTouch));
}

circuit::experimentalapparatus::BASEElectricity::PosterMember
TestSwitch::posterMember(std::string_view name) const {
    if (name == "bposter0") return {true, bposter0};
    if (name == "bposter1") return {true, bposter1};
    return BASEElectricity::posterMember(name);
}

circuit::experimentalapparatus::EABase::LayoutMember TestSwitch::layoutMember(std::string_view name) {
    if (name == "bposter0") return {true, bposter0.get(), nullptr};
    if (name == "bposter1") return {true, bposter1.get(), nullptr};
    return BASEElectricity::layoutMember(name);
}

// `isBreak` has to be set before diyChanged, so that whatever reacts to the change reads the new
// state. The change is reported even when the switch already was in the state asked for.
void TestSwitch::setClosed(bool closed) {
    isBreak = !closed;
    // An open lever stands up from its first post.
    lever->setRotation(closed ? 0 : -0.6);
    diyChanged();
}

void TestSwitch::onTouch(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    // Acts on the end of a touch alone, so one press and release flips the switch once.
    if (!event || !event->getTouch(this, scene::events::TouchPhase::ENDED)) return;
    // Passing `isBreak` is the toggle: an open switch has it true and so becomes closed.
    setClosed(isBreak);
}

} // namespace testsupport
