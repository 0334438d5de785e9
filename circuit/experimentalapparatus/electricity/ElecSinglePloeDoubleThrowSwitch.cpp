#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "util/TraceChannel.h"

#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// "bg2" names no member: the base stays at the origin.
constexpr const char* kDoubleThrowLayout =
    R"({"proSet":{"x":198.25,"y":21.55,"pivotX":12,"pivotY":21,"ww":24,"hh":21},)"
    R"("ganMc":{"x":206.25,"y":59.6,"pivotX":23.65,"pivotY":14.4,"ww":217,"hh":28},)"
    R"("bposter1":{"x":192.85,"y":104.6,"pivotX":31.4,"pivotY":31.4,"ww":62.8,"hh":62.8},)"
    R"("bg2":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":402,"hh":132},)"
    R"("bposter2":{"x":382.3,"y":104.6,"pivotX":31.4,"pivotY":31.4,"ww":62.8,"hh":62.8},)"
    R"("bposter0":{"x":21.9,"y":104.6,"pivotX":31.4,"pivotY":31.4,"ww":62.8,"hh":62.8}})";

// The red handle at the blade's free end, in the blade's picture.
const platform::geom::Rectangle kDoubleThrowGrip(175, 2.5, 40, 24);

constexpr double kDegrees = 180 / std::numbers::pi;

double deg2rad(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

ElecSinglePloeDoubleThrowSwitch::ElecSinglePloeDoubleThrowSwitch() {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameTerminal("bposter2", bposter2);
    nameLayout("ganMc", ganMc);
    ApparatusAtlas atlas("ELEC_SINGLEPLOEDOUBLETHROWSWITCH", "ElecSinglePloeDoubleThrowSwitch");
    xyMessage = kDoubleThrowLayout;
    setCategory(ApparatusCategory::isConductor);
    ganMc->setName("ganMc");
    ganMc->addChild(atlas.image("ganMc0000"));
    btn = std::make_shared<scene::display::Quad>(100, 150, 0x000000, true);
    // "button" in the name keeps a tap on the handle the switch's own: the shell
    // then opens no panel over it.
    btn->setName("btn_button");
    btn->setAlpha(0);
    btn->setX(ganMc->getChildAt(0)->width() - 50);
    btn->setY(-60);
    ganMc->addChild(btn);
    // The handle stands over the wires by its picture alone: the drag area
    // `btn` reaches over the posts beside a thrown blade, and found before
    // the wires it would keep their ends there from every finger.
    grip = atlas.raisedPiece("ganMc0000", kDoubleThrowGrip);
    grip->setName("grip_button");
    ganMc->addChild(grip);
    mRaised[0] = {grip.get(), {grip.get()}};
    addChild(ganMc);
    bg1 = atlas.image("bg20000");
    bg1->setTouchable(false);
    addChild(bg1);
    // The base but for the blade's swing: where the bench picks the switch up.
    auto grip = std::make_shared<scene::display::Quad>(bg1->width(), bg1->height() - 80, 0xFF0000, true);
    grip->setAlpha(0);
    grip->setY(80);
    addChild(grip);
    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    bposter2 = atlas.poster("bposter20000", "bposter2");
    for (const auto& post : {bposter0, bposter1, bposter2}) {
        post->bindinger = addBinPoster(post, post->name());
        addChild(post);
    }
    updateXY();
    ganMc->setRotation(openAng);
    mTouchListener = platform::lang::Function::bind(this, &ElecSinglePloeDoubleThrowSwitch::btn_touch);
    addEventListener(scene::events::TouchEvent::TOUCH, mTouchListener);
}

platform::lang::ClassInfo& ElecSinglePloeDoubleThrowSwitch::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "experimentalApparatus.Electricity::ElecSinglePloeDoubleThrowSwitch",
        &BASEElectricity::staticClassInfo());
    return info;
}

void ElecSinglePloeDoubleThrowSwitch::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecSinglePloeDoubleThrowSwitch>(); });
}

bool ElecSinglePloeDoubleThrowSwitch::declares(Member member) const {
    return member == Member::bindWire || BASEElectricity::declares(member);
}

void ElecSinglePloeDoubleThrowSwitch::btn_touch(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event || !stage()) return;
    const auto touch = event->getTouch(stage());
    if (!touch) return;
    using scene::events::TouchPhase;
    const std::string_view phase = touch->phase();
    if (phase == TouchPhase::BEGAN) {
        // Only a drag that begins on the handle takes the blade; one begun
        // elsewhere is the bench's, to move the whole switch.
        btnCanDrag = btn->hitTest(touch->getLocation(*btn), false) != nullptr;
        if (btnCanDrag) setCannotSystemDrag(true);
    } else if (phase == TouchPhase::MOVED && btnCanDrag) {
        const platform::geom::Point p = touch->getLocation(*this);
        double H = std::atan2(p.y - ganMc->y(), p.x - ganMc->x()) * kDegrees;
        // Below the hinge the blade lies on the contact of that side.
        if (H >= 0 && H < 90)
            H = 0;
        else if (H >= 90)
            H = -180;
        ganMc->setRotation(deg2rad(H));
        checkChange();
    } else if (phase == TouchPhase::ENDED) {
        setCannotSystemDrag(false);
        btnCanDrag = false;
    }
}

void ElecSinglePloeDoubleThrowSwitch::checkChange() {
    const double d = ganMc->rotation() * kDegrees;
    type = 0;
    if (d > -90) {
        if (d >= -11) {
            type = 2;
            util::TraceChannel::write("放手后右边");
        } else {
            util::TraceChannel::write("关闭右边");
        }
    } else if (d <= -171) {
        type = 1;
        util::TraceChannel::write("放手后左边");
    } else {
        util::TraceChannel::write("关闭左边");
    }
    diyChanged();
}

void ElecSinglePloeDoubleThrowSwitch::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    wireHead->setCurrentFrame(bindPoster == bposter0->bindinger.lock().get() ? 5 : 4);
    wireHead->setAlpha(1.0);
    dragIng();
}

platform::lang::ObjectPtr ElecSinglePloeDoubleThrowSwitch::getData() {
    auto data = BASEElectricity::getData();
    data->set("rotation", Value(ganMc->rotation()));
    return data;
}

void ElecSinglePloeDoubleThrowSwitch::setData(const Value& obj) {
    objectData = obj;
    // A saved file is outside input. An angle that is no finite number restores
    // the new switch; one below the hinge goes where a drag would put the blade
    // (right of the hinge on the right contact, left of it on the left), so the
    // blade is never drawn on one contact while the other is joined.
    double rotation = obj.isObject() ? obj.get("rotation").toNumber() : openAng;
    if (!std::isfinite(rotation)) rotation = openAng;
    ganMc->setRotation(rotation);
    const double d = ganMc->rotation() * kDegrees;
    if (d >= 0 && d < 90) ganMc->setRotation(0);
    if (d >= 90) ganMc->setRotation(-std::numbers::pi);
    checkChange();
}

void ElecSinglePloeDoubleThrowSwitch::removed(const scene::events::EventPtr& e) {
    removeEventListener(scene::events::TouchEvent::TOUCH, mTouchListener);
    BASEElectricity::removed(e);
}

} // namespace circuit::experimentalapparatus::electricity
