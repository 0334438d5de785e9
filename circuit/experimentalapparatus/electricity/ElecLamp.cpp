#include "circuit/experimentalapparatus/electricity/ElecLamp.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/interfaces/ILampHolder.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "shell/SoundStr.h"
#include "shell/manager/RManager.h"
#include "shell/utils/SceneDriverHitTestObject.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
#include <limits>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// The posts stand on the bulb's axis at the middles of the base and of the
// tip its picture draws: a bound wire end goes to its post's point, and a
// drop binds to the nearer post, so the line midway between them, close to
// where base and tip meet, parts the base's drops from the tip's. The posts'
// hit areas meet where base and tip meet, without overlapping.
constexpr const char* kElecLampLayout =
    R"({"label":{"x":-8.65,"y":78.65,"pivotX":0,"pivotY":0,"ww":74,"hh":17},)"
    R"("instance1":{"x":0,"y":0,"pivotX":-30,"pivotY":-85,"ww":52,"hh":27},)"
    R"("instance3":{"x":0,"y":0,"pivotX":25.65,"pivotY":33,"ww":52,"hh":80},)"
    R"("proSet":{"x":27.65,"y":-12.15,"pivotX":17.5,"pivotY":32,"ww":35,"hh":33},)"
    R"("lamp":{"x":-28.35,"y":-32.15,"pivotX":0,"pivotY":0,"ww":118,"hh":118},)"
    R"("animation":{"x":28.65,"y":34.65,"pivotX":52,"pivotY":52,"ww":102,"hh":99},)"
    R"("lightPoster1":{"x":30.65,"y":67.35,"pivotX":22.5,"pivotY":3.5,"ww":45,"hh":14},)"
    R"("lightPoster0":{"x":30.65,"y":53.85,"pivotX":28.5,"pivotY":23,"ww":57,"hh":33},)"
    R"("instance2":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":118,"hh":118},)"
    R"("instance4":{"x":0,"y":0,"pivotX":52,"pivotY":52,"ww":102,"hh":98}})";

// Where the posts stood before: beside the base, and below the tip.
const ElecLamp::FormerPost kFormerPosts[] = {{"lightPoster0", {11.5, 63.5}}, {"lightPoster1", {28.5, 81.5}}};

// The rating of option 0, for a restore whose option list is unusable.
Value defaultLampRating() {
    return Value(platform::lang::Array::make({Value(0.75), Value(2.5)}));
}

} // namespace

ElecLamp::ElecLamp() : ElecLampBase({.secondEndTurns = false}, std::numeric_limits<double>::quiet_NaN()) {
    nameTerminal("lightPoster0", lightPoster0);
    nameTerminal("lightPoster1", lightPoster1);
    numerical = lampOptions();
    xyMessage = kElecLampLayout;
    ApparatusAtlas atlas("ELEC_LAMP", "ElecLamp");
    lightPoster0 = atlas.poster("lightPoster00000", "lightPoster0");
    lightPoster1 = atlas.poster("lightPoster10000", "lightPoster1");
    lightPoster0->bindinger = addBinPoster(lightPoster0, "lightPoster0");
    lightPoster1->bindinger = addBinPoster(lightPoster1, "lightPoster1");
    makeBulb(atlas);
    addChild(lamp);
    addChild(lightPoster0);
    addChild(lightPoster1);
    label->setSize(30);
    label->setAlign("center");
    label->setWidth(200);
    addChild(label);
    label->addEventListener(ui::events::UIEventType::CREATION_COMPLETE,
                            platform::lang::Function::fromLambda([this] { onLabelCreated(); }));
    makeTapHint("tap0000");
    updateXY();
    deassignData(numerical.asArray()->get(0).get("data"));
    tisi->setX(proSet.x);
    tisi->setY(proSet.y);
    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::LAMP_BURN_OUT);
}

platform::lang::ClassInfo& ElecLamp::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecLamp",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecLamp::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecLamp>(); });
}

std::span<const BASEElectricity::FormerPost> ElecLamp::formerPosts() const {
    return kFormerPosts;
}

void ElecLamp::onLabelCreated() {
    label->removeEventListeners();
    label->setPivotX(label->width() / 2 - lamp->width() / 2);
    label->setX(label->x() - 25);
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

void ElecLamp::removed(const scene::events::EventPtr& e) {
    ElecLampBase::removed(e);
    lightPoster0.reset();
    lightPoster1.reset();
}

void ElecLamp::setData(const Value& obj) {
    objectData = obj;
    Value data = savedRating(obj);
    if (data.isNullish()) data = defaultLampRating();
    deassignData(data, true);
    // A saved frame outside the animation shows its nearest end.
    const int32_t frame = savedMember(obj, "animationCurrentFrame").toInt32();
    animation->setCurrentFrame(std::clamp(frame, 0, animation->numFrames() - 1));
    lamp->setVisible(obj.isObject() && obj.get("lampVisible").toBoolean());
    restoreBurst(obj);
}

} // namespace circuit::experimentalapparatus::electricity
