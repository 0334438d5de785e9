#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "gesture/GestureManager.h"
#include "gesture/data/GestureVars.h"
#include "gesture/data/PanGesture.h"
#include "gesture/data/TapGesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/events/Touch.h"
#include "tween/FullTween.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Function;
using platform::lang::Value;

namespace {

// "throwSwitch" names no member: both base pictures stay at the origin.
constexpr const char* kSingleThrowLayout =
    R"({"ganMc":{"x":60.6,"y":57.8,"pivotX":24,"pivotY":29.5,"ww":217,"hh":42.5},)"
    R"("bposter0":{"x":12.65,"y":102.25,"pivotX":33.1,"pivotY":29.05,"ww":66.2,"hh":55.05},)"
    R"("proSet":{"x":111.4,"y":6.3,"pivotX":0,"pivotY":0,"ww":33.7,"hh":22},)"
    R"("bposter1":{"x":236,"y":102.25,"pivotX":33.1,"pivotY":29.05,"ww":66.2,"hh":55.05},)"
    R"("throwSwitch":{"x":0,"y":-2.2,"pivotX":0,"pivotY":0,"ww":256,"hh":132}})";

// The red handle and its cap at the blade's free end, in the blade's picture.
const platform::geom::Rectangle kSingleThrowGrip(185, 0, 31, 34);

} // namespace

ElecSinglePloeSingleThrowSwitch::ElecSinglePloeSingleThrowSwitch() {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("ganMc", ganMc);
    ApparatusAtlas atlas("ELEC_SINGLEPLOESINGLETHROWSWITCH", "ElecSinglePloeSingleThrowSwitch");
    xyMessage = kSingleThrowLayout;
    setCategory(ApparatusCategory::isConductor);
    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    ganMc->setName("ganMc");
    ganMc->addChild(atlas.image("ganMc0000"));
    // The base picked up by the bench: the same picture, unseen, under the blade.
    auto pickUp = atlas.image("throwSwitch0000");
    pickUp->setAlpha(0);
    addChild(pickUp);
    btn = std::make_shared<scene::display::Quad>(80, 70, 0x000000, true);
    // "button" in the name keeps a tap on the handle the switch's own: the shell
    // then opens no panel over it.
    btn->setName("btn_button");
    btn->setAlpha(0);
    ganMc->addChild(btn);
    btn->setX(ganMc->getChildAt(0)->width() - 50);
    btn->setY(-20);
    grip = atlas.raisedPiece("ganMc0000", kSingleThrowGrip);
    grip->setTouchable(false);
    ganMc->addChild(grip);
    mRaised[0] = {btn.get(), {grip.get()}};
    isBreak = true;
    addChild(ganMc);
    // The base again, seen, over the blade's hinge; touches go to what lies under it.
    auto base = atlas.image("throwSwitch0000");
    base->setTouchable(false);
    addChild(base);
    addChild(bposter0);
    addChild(bposter1);
    updateXY();
    ganMc->setRotation(openAng);

    tapClick = gesture::data::TapGesture::create(
        Function::bind(this, &ElecSinglePloeSingleThrowSwitch::onTapRecognized));
    auto pan =
        gesture::data::PanGesture::create(Function::bind(this, &ElecSinglePloeSingleThrowSwitch::panBegin),
                                          Function::bind(this, &ElecSinglePloeSingleThrowSwitch::panChange),
                                          Function::bind(this, &ElecSinglePloeSingleThrowSwitch::panEnd));
    auto vars = gesture::data::GestureVars::create();
    vars->onPan(pan).onTap(tapClick);
    gesture::GestureManager::add(btn, vars->vars(), false);
}

platform::lang::ClassInfo& ElecSinglePloeSingleThrowSwitch::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch",
        &BASEElectricity::staticClassInfo());
    return info;
}

void ElecSinglePloeSingleThrowSwitch::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecSinglePloeSingleThrowSwitch>(); });
}

bool ElecSinglePloeSingleThrowSwitch::declares(Member member) const {
    return member == Member::bindWire || BASEElectricity::declares(member);
}

void ElecSinglePloeSingleThrowSwitch::onTapRecognized(
    const std::shared_ptr<gesture::events::VornGestureEvent>&) {
    // A tap while the blade still swings is ignored, and solves nothing.
    if (tween::FullTween::isTweening(Value(ganMc))) return;
    isBreak = !isBreak;
    tween::FullTween::to(Value(ganMc), kTweenSeconds,
                         Value(platform::lang::Object::make({{"rotation", Value(isBreak ? openAng : 0.0)}})));
    // The circuit hears the new state at once, before the blade arrives.
    diyChanged();
}

double ElecSinglePloeSingleThrowSwitch::fingerAngle(const gesture::events::VornGestureEvent& event) const {
    auto* manager = event.gm();
    const auto touch = manager ? manager->getTouch() : nullptr;
    if (!touch) return std::numeric_limits<double>::quiet_NaN();
    const platform::geom::Point p = globalToLocal(platform::geom::Point(touch->globalX(), touch->globalY()));
    return std::atan2(p.y - ganMc->y(), p.x - ganMc->x());
}

void ElecSinglePloeSingleThrowSwitch::panBegin(
    const std::shared_ptr<gesture::events::VornGestureEvent>& event) {
    setCannotSystemDrag(true);
    // The finger takes the blade from a tap's swing still under way: left
    // running, the swing would finish at its own end while the state follows
    // the finger, and the blade would show the other state.
    tween::FullTween::killTweensOf(Value(ganMc));
    downRota = ganMc->rotation();
    downAng = event ? fingerAngle(*event) : std::numeric_limits<double>::quiet_NaN();
}

void ElecSinglePloeSingleThrowSwitch::panChange(
    const std::shared_ptr<gesture::events::VornGestureEvent>& event) {
    const double a = event ? fingerAngle(*event) : std::numeric_limits<double>::quiet_NaN();
    // The finger's angle now, less the blade's at touch-down, plus the finger's
    // at touch-down: the first step jumps by about twice the finger's offset
    // from the blade, which is how the switch has always felt.
    if (std::isfinite(a) && std::isfinite(downRota) && std::isfinite(downAng)) updata(a - downRota + downAng);
    setCannotSystemDrag(true);
}

void ElecSinglePloeSingleThrowSwitch::panEnd(const std::shared_ptr<gesture::events::VornGestureEvent>&) {
    setCannotSystemDrag(false);
}

void ElecSinglePloeSingleThrowSwitch::updata(double ang) {
    // No angle at all leaves the blade open rather than drawn nowhere.
    if (std::isnan(ang)) ang = openAng;
    if (ang > 0) {
        ang = 0;
        isBreak = false;
    } else {
        ang = std::max(ang, openAng);
        isBreak = ang <= kOpenThreshold;
    }
    diyChanged();
    ganMc->setRotation(ang);
}

void ElecSinglePloeSingleThrowSwitch::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    wireHead->setCurrentFrame(bindPoster == bposter0->bindinger.lock().get() ? 5 : 4);
    wireHead->setAlpha(1.0);
    dragIng();
}

double ElecSinglePloeSingleThrowSwitch::restingRotation() const {
    // The only tween the blade runs is a tap's, and the tap set the state it
    // swings to. Recorded mid-swing, the angle would restore the state the tap
    // left: a step taken at the touch's end, or a save straight after, would
    // bring the switch back as it was before the tap.
    if (tween::FullTween::isTweening(Value(ganMc))) return isBreak ? openAng : 0.0;
    return ganMc->rotation();
}

platform::lang::ObjectPtr ElecSinglePloeSingleThrowSwitch::getData() {
    auto data = BASEElectricity::getData();
    data->set("rotation", Value(restingRotation()));
    return data;
}

void ElecSinglePloeSingleThrowSwitch::setData(const Value& obj) {
    objectData = obj;
    // A saved file is outside input: an angle that is no finite number restores
    // the switch as it comes new, open.
    double rotation = obj.isObject() ? obj.get("rotation").toNumber() : openAng;
    if (!std::isfinite(rotation)) rotation = openAng;
    ganMc->setRotation(rotation);
    updata(rotation);
}

void ElecSinglePloeSingleThrowSwitch::removed(const scene::events::EventPtr& e) {
    gesture::GestureManager::removeAll(btn);
    BASEElectricity::removed(e);
}

} // namespace circuit::experimentalapparatus::electricity
