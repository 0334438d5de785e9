#include "circuit/experimentalapparatus/electricity/ElecLamp.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/_BindingPoster.h"
#include "circuit/experimentalapparatus/interfaces/ILampHolder.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "shell/SoundStr.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"
#include "shell/utils/SceneDriverHitTestObject.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
#include <cmath>

namespace experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

constexpr const char* kElecLampLayout =
    R"({"label":{"x":-8.65,"y":78.65,"pivotX":0,"pivotY":0,"ww":74,"hh":17},)"
    R"("instance1":{"x":0,"y":0,"pivotX":-30,"pivotY":-85,"ww":52,"hh":27},)"
    R"("instance3":{"x":0,"y":0,"pivotX":25.65,"pivotY":33,"ww":52,"hh":80},)"
    R"("proSet":{"x":27.65,"y":-12.15,"pivotX":17.5,"pivotY":32,"ww":35,"hh":33},)"
    R"("lamp":{"x":-28.35,"y":-32.15,"pivotX":0,"pivotY":0,"ww":118,"hh":118},)"
    R"("animation":{"x":28.65,"y":34.65,"pivotX":52,"pivotY":52,"ww":102,"hh":99},)"
    R"("lightPoster1":{"x":28.5,"y":81.5,"pivotX":22.5,"pivotY":2.5,"ww":45,"hh":14},)"
    R"("lightPoster0":{"x":11.5,"y":63.5,"pivotX":11.5,"pivotY":24.5,"ww":57,"hh":33},)"
    R"("instance2":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":118,"hh":118},)"
    R"("instance4":{"x":0,"y":0,"pivotX":52,"pivotY":52,"ww":102,"hh":98}})";

Value lampRating(const char* text, double watts, double volts) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(watts), Value(volts)})));
    return Value(record);
}

// The rating of option 0, for a restore whose option list is unusable.
Value defaultLampRating() {
    return Value(platform::lang::Array::make({Value(0.75), Value(2.5)}));
}

} // namespace

ElecLamp::ElecLamp() : label(std::make_shared<shell::base::ZvLabel>()) {
    numerical = Value(platform::lang::Array::make(
        {lampRating("0.75W,2.5V", 0.75, 2.5), lampRating("2.5W,3V", 2.5, 3), lampRating("5W,3V", 5, 3),
         lampRating("10W,6V", 10, 6), lampRating("25W,36V", 25, 36), lampRating("15W,220V", 15, 220),
         lampRating("100W,220V", 100, 220), Value(0)}));
    xyMessage = kElecLampLayout;
    ApparatusAtlas atlas("ELEC_LAMP", "ElecLamp");
    lightPoster0 = atlas.poster("lightPoster00000", "lightPoster0");
    lightPoster1 = atlas.poster("lightPoster10000", "lightPoster1");
    lightPoster0->bindinger = addBinPoster(lightPoster0, "lightPoster0");
    lightPoster1->bindinger = addBinPoster(lightPoster1, "lightPoster1");
    lamp = std::make_shared<scene::display::MovieClip>(atlas.textures("lamp0"));
    lamp->setName("lamp");
    lamp->setLoop(false);
    animation = std::make_shared<scene::display::MovieClip>(atlas.textures("animation"), 30);
    animation->setName("animation");
    animation->setLoop(false);
    animation->addEventListener("complete", platform::lang::Function::fromLambda([this] { lampComplete(); }));
    addChild(lamp);
    addChild(lightPoster0);
    addChild(lightPoster1);
    label->setSize(30);
    label->setAlign("center");
    label->setWidth(200);
    addChild(label);
    label->addEventListener(ui::events::UIEventType::CREATION_COMPLETE,
                            platform::lang::Function::fromLambda([this] { onLabelCreated(); }));
    ApparatusAtlas shared(shell::TextureStr::BASE_ELECTRICITY, "BaseElectricity");
    tisi = shared.image("tap0000");
    tisi->setPivotX(tisi->width() / 2);
    tisi->setPivotY(tisi->height());
    updateXY();
    deassignData(numerical.asArray()->get(0).get("data"));
    tisi->setX(proSet.x);
    tisi->setY(proSet.y);
    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::LAMP_BURN_OUT);
}

ElecLamp::~ElecLamp() {
    leaveJuggler();
}

platform::lang::ClassInfo& ElecLamp::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecLamp",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecLamp::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecLamp>(); });
}

bool ElecLamp::declares(Member member) const {
    return member == Member::setWorkPower || member == Member::bindWire || member == Member::reContent ||
           BASEElectricity::declares(member);
}

BASEElectricity::PosterMember ElecLamp::posterMember(std::string_view name) const {
    if (name == "lightPoster0") return {true, lightPoster0};
    if (name == "lightPoster1") return {true, lightPoster1};
    return BASEElectricity::posterMember(name);
}

EABase::LayoutMember ElecLamp::layoutMember(std::string_view name) {
    if (name == "lightPoster0") return {true, lightPoster0.get(), nullptr};
    if (name == "lightPoster1") return {true, lightPoster1.get(), nullptr};
    if (name == "lamp") return {true, lamp.get(), nullptr};
    if (name == "animation") return {true, animation.get(), nullptr};
    if (name == "label") return {true, label.get(), nullptr};
    return BASEElectricity::layoutMember(name);
}

void ElecLamp::onLabelCreated() {
    label->removeEventListeners();
    label->setPivotX(label->width() / 2 - lamp->width() / 2);
    label->setX(label->x() - 25);
}

void ElecLamp::deassignData(const Value& dat, bool) {
    const auto& pair = dat.asArray();
    const Value watts = pair->get(0);
    const Value volts = pair->get(1);
    label->setText(watts.toString() + "W," + volts.toString() + "V");
    myP = watts.toNumber();
    myU = volts.toNumber();
    myR = myU * myU / myP;
    diyChanged();
    numIndex = dataIndex(*label->text());
}

void ElecLamp::setWorkPower(double x_U) {
    if (isDamage) return;
    const double ratio = std::fabs(x_U / myU);
    if (ratio > over_power) {
        broken(Value(platform::lang::Array::make()));
        return;
    }
    // NaN falls through both comparisons to frame 0.
    const double frame = lamp->numFrames() * ratio / over_power - 1;
    lamp->setCurrentFrame(frame > 0 ? static_cast<int32_t>(frame) : 0);
}

void ElecLamp::broken_animation(const Value&) {
    lamp->setVisible(false);
    addChild(animation);
    if (auto* juggler = scene::core::SceneDriver::juggler()) juggler->add(animation);
    // A lamp with no record yet burns as a fresh one; one whose last record says
    // it was burnt burns again silently, its animation left where it stands.
    const bool fresh = !objectData.isObject() ||
                       (objectData.get("isDamage").isBoolean() && !objectData.get("isDamage").toBoolean());
    if (fresh) {
        animation->play();
        playSound();
    }
}

void ElecLamp::lampComplete() {
    leaveJuggler();
    addChild(tisi);
}

void ElecLamp::leaveJuggler() {
    if (auto* juggler = scene::core::SceneDriver::juggler()) juggler->remove(animation.get());
}

void ElecLamp::repairE() {
    if (tisi->parent() == this) tisi->removeFromParent();
    lamp->setVisible(true);
    animation->setCurrentFrame(0);
    animation->removeFromParent();
    BASEElectricity::repairE();
}

bool ElecLamp::bindEquipment() {
    for (const auto& candidate : get_relation("[ElecLampHolder]")) {
        if (!shell::utils::SceneDriverHitTestObject::hitTestObject(this, candidate.get())) continue;
        auto* holder = dynamic_cast<interfaces::ILampHolder*>(candidate.get());
        if (!holder) continue;
        platform::trace("numIndex:" + std::to_string(numIndex));
        platform::trace("numerical[numIndex]:" + numerical.asArray()->get(numIndex).get("data").toString());
        return holder->bindLamp(numIndex, numerical).toBoolean();
    }
    return false;
}

void ElecLamp::bindWire(_BindingPoster* bindPoster, utils::DynamicMovieClip* wireHead) {
    if (bindPoster != lightPoster0->bindinger.lock().get()) return;
    wireHead->setAlpha(1.0);
    wireHead->setCurrentFrame(5);
    dragIng();
}

void ElecLamp::removed(const scene::events::EventPtr& e) {
    leaveJuggler();
    BASEElectricity::removed(e);
    lightPoster0.reset();
    lightPoster1.reset();
}

platform::lang::ObjectPtr ElecLamp::getData() {
    auto data = BASEElectricity::getData();
    data->set("numIndex", Value(numIndex));
    data->set("animationCurrentFrame", Value(animation->currentFrame()));
    data->set("lampVisible", Value(lamp->visible()));
    data->set("containsAnimation", Value(contains(animation.get())));
    return data;
}

void ElecLamp::setData(const Value& obj) {
    objectData = obj;
    auto saved = [&](std::string_view key) { return obj.isObject() ? obj.get(key) : Value(); };
    Value data = savedOptionData(saved("numIndex"), 2);
    if (data.isNullish()) data = defaultLampRating();
    deassignData(data, true);
    // A saved frame outside the animation shows its nearest end.
    const int32_t last = animation->numFrames() - 1;
    const int32_t frame = std::clamp(saved("animationCurrentFrame").toInt32(), 0, last);
    animation->setCurrentFrame(frame);
    lamp->setVisible(saved("lampVisible").toBoolean());
    if (saved("containsAnimation").toBoolean()) {
        addChild(animation);
        animation->setCurrentFrame(frame);
    }
}

} // namespace experimentalapparatus::electricity
