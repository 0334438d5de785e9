#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "shell/TextureStr.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

Value lampRating(const char* text, double watts, double volts) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(watts), Value(volts)})));
    return Value(record);
}

} // namespace

Value ElecLampBase::lampOptions() {
    return Value(platform::lang::Array::make(
        {lampRating("0.75W,2.5V", 0.75, 2.5), lampRating("2.5W,3V", 2.5, 3), lampRating("5W,3V", 5, 3),
         lampRating("10W,6V", 10, 6), lampRating("25W,36V", 25, 36), lampRating("15W,220V", 15, 220),
         lampRating("100W,220V", 100, 220), Value(0)}));
}

ElecLampBase::ElecLampBase(Differences differences, double unratedR)
    : myR(unratedR), label(std::make_shared<shell::base::ZvLabel>()), mDiff(differences) {
    // The rating stays readable over the wires bound to the posts beside it.
    label->setRaised(true);
    nameLayout("lamp", lamp);
    nameLayout("animation", animation);
    nameLayout("label", label);
}

ElecLampBase::~ElecLampBase() {
    leaveJuggler();
}

void ElecLampBase::makeBulb(const ApparatusAtlas& atlas) {
    lamp = std::make_shared<scene::display::MovieClip>(atlas.textures("lamp0"));
    lamp->setName("lamp");
    lamp->setLoop(false);
    animation = std::make_shared<scene::display::MovieClip>(atlas.textures("animation"), 30);
    animation->setName("animation");
    animation->setLoop(false);
    animation->addEventListener("complete", platform::lang::Function::fromLambda([this] { lampComplete(); }));
}

void ElecLampBase::makeTapHint(const std::string& image) {
    ApparatusAtlas shared(shell::TextureStr::BASE_ELECTRICITY, "BaseElectricity");
    tisi = shared.image(image);
    tisi->setPivotX(tisi->width() / 2);
    tisi->setPivotY(tisi->height());
}

bool ElecLampBase::declares(Member member) const {
    return member == Member::setWorkPower || member == Member::bindWire || member == Member::reContent ||
           member == Member::showResults || BASEElectricity::declares(member);
}

void ElecLampBase::deassignData(const Value& dat, bool) {
    const auto& pair = dat.asArray();
    const Value watts = pair->get(0);
    const Value volts = pair->get(1);
    label->setText(watts.toString() + "W," + volts.toString() + "V");
    myP = watts.toNumber();
    myU = volts.toNumber();
    myR = myU * myU / myP;
    // Before the re-solve, which reads it.
    if (mDiff.ratingSetsResistance) Resistance = myR;
    diyChanged();
    numIndex = dataIndex(*label->text());
}

void ElecLampBase::setWorkPower(double x_U) {
    if (isDamage) return;
    if (mDiff.deafWhileTapHint && tisi->parent()) return;
    const double ratio = std::fabs(x_U / myU);
    if (ratio > over_power) {
        broken(Value(platform::lang::Array::make()));
        return;
    }
    if (mDiff.bulbShownByFrame) lamp->setVisible(true);
    // NaN falls through both comparisons to frame 0.
    const double frame = lamp->numFrames() * ratio / over_power - 1;
    const int32_t shown = frame > 0 ? static_cast<int32_t>(frame) : 0;
    // Every recompute darkens each lamp before it hands out the new voltage,
    // and the supply's alternating output recomputes on every frame: the bulb
    // takes its frame once the results are final, so a lamp that stays as
    // bright changes nothing and the picture is not drawn again.
    if (const auto* s = solver(); s && s->solving()) {
        mPendingFrame = shown;
        return;
    }
    mPendingFrame = -1;
    lamp->setCurrentFrame(shown);
}

void ElecLampBase::showResults() {
    if (mPendingFrame < 0) return;
    lamp->setCurrentFrame(mPendingFrame);
    mPendingFrame = -1;
}

bool ElecLampBase::recordSaysWhole() const {
    if (!objectData.isObject()) return true;
    const Value damaged = objectData.get("isDamage");
    return damaged.isBoolean() && !damaged.toBoolean();
}

void ElecLampBase::broken_animation(const Value&) {
    lamp->setVisible(false);
    addChild(animation);
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->add(animation);
    // One whose last record says it was burnt burns again as the kind says:
    // the bare lamp silently, its burst left where it stands.
    const bool whole = recordSaysWhole();
    if (mDiff.burstAlwaysPlays || whole) animation->play();
    if (mDiff.soundAlwaysPlays || whole) playSound();
}

void ElecLampBase::lampComplete() {
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(animation.get());
    addChild(tisi);
}

void ElecLampBase::leaveJuggler() {
    if (auto* juggler = scene::core::CurrentDriver::juggler()) {
        if (animation) juggler->remove(animation.get());
        if (lamp) juggler->remove(lamp.get());
    }
}

bool ElecLampBase::burstPlaysOn() const {
    const auto* juggler = scene::core::CurrentDriver::juggler();
    return contains(animation.get()) && animation->isPlaying() && juggler &&
           juggler->contains(animation.get());
}

void ElecLampBase::repairE() {
    if (tisi->parent() == this) tisi->removeFromParent();
    lamp->setVisible(true);
    // A burst still running plays on out of sight and shows the tap hint when done.
    animation->setCurrentFrame(0);
    animation->removeFromParent();
    BASEElectricity::repairE();
}

void ElecLampBase::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    const bool first = !bPsArr.empty() && bindPoster == bPsArr.front().get();
    if (!first && !mDiff.secondEndTurns) return;
    wireHead->setCurrentFrame(first ? 5 : 4);
    wireHead->setAlpha(1.0);
    dragIng();
}

void ElecLampBase::removed(const scene::events::EventPtr& e) {
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(animation.get());
    BASEElectricity::removed(e);
}

platform::lang::ObjectPtr ElecLampBase::getData() {
    auto data = BASEElectricity::getData();
    data->set("numIndex", Value(numIndex));
    // A step taken as the burst starts (at the end of the touch that burnt the
    // lamp) would otherwise bring the burst back frozen at its first frame.
    const int32_t frame = burstPlaysOn() ? animation->numFrames() - 1 : animation->currentFrame();
    data->set("animationCurrentFrame", Value(frame));
    // One rebuilt from a burnt record shows its burst unmarked until a solve
    // burns it again: it is recorded burnt, as it was, so that the record it
    // came from and its own agree.
    if (contains(animation.get())) data->set("isDamage", Value(true));
    data->set("lampVisible", Value(lamp->visible()));
    data->set("containsAnimation", Value(contains(animation.get())));
    return data;
}

Value ElecLampBase::savedRating(const Value& obj) const {
    return usableRating(savedMember(obj, "numIndex"));
}

// A rating whose resistance is no finite number (numbers too large) would hand
// the solver a NaN or infinite lamp: the lamp refuses it as it refuses a zero.
bool ElecLampBase::acceptsRating(const Value& values) const {
    if (!positiveValues(values, 2)) return false;
    const double watts = values.asArray()->get(0).toNumber();
    const double volts = values.asArray()->get(1).toNumber();
    return std::isfinite(volts * volts / watts);
}

Value ElecLampBase::usableRating(const Value& savedIndex) const {
    return savedOptionData(savedIndex);
}

void ElecLampBase::initData(int32_t index) {
    const Value data = usableRating(Value(index));
    if (!data.isNullish()) deassignData(data);
}

// The workspace restores the option list before this; a saved index or option
// that does not fit it restores option 0, and a list without one usable
// option is dropped, so the holder stays unrated instead of failing.
void ElecLampBase::restoreHolder(const Value& obj) {
    objectData = obj;
    int32_t index = 0;
    if (numerical.isArray() && numerical.asArray()->length() > 1) {
        const Value data = savedRating(obj);
        if (!data.isNullish()) {
            deassignData(data, true);
            index = static_cast<int32_t>(numIndex);
        } else {
            numerical = Value::null();
        }
    }
    lamp->setVisible(obj.isObject() && obj.get("lampVisible").toBoolean());
    initData(index);
    restoreBurst(obj);
}

void ElecLampBase::restoreBurst(const Value& obj) {
    if (!obj.isObject() || !obj.get("containsAnimation").toBoolean()) return;
    addChild(animation);
    const int32_t frame =
        std::clamp(obj.get("animationCurrentFrame").toInt32(), 0, animation->numFrames() - 1);
    animation->setCurrentFrame(frame);
}

scene::display::DisplayObjectPtr ElecLampBase::burntHint() const {
    return tisi;
}

std::vector<const scene::display::DisplayObject*> ElecLampBase::readOuts() const {
    return {label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
