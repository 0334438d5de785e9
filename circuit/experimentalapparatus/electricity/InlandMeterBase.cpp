#include "circuit/experimentalapparatus/electricity/InlandMeterBase.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/BaseElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "platform/Trace.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/utils/Deg2Rad.h"
#include "shell/SoundStr.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"

#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

InlandMeterBase::InlandMeterBase(const char* atlasKey, double r1, double r2, const char* unit)
    : bposter0(std::make_shared<utils::DynamicSprite>()), bposter1(std::make_shared<utils::DynamicSprite>()),
      bposter2(std::make_shared<utils::DynamicSprite>()), title(std::make_shared<shell::base::ZvLabel>()),
      mUnit(unit) {
    namePoster("bposter0", bposter0);
    namePoster("bposter1", bposter1);
    namePoster("bposter2", bposter2);
    ApparatusAtlas atlas(atlasKey, atlasKey, "_png");
    skin = atlas.image("box0000");
    pointer = atlas.image("zhen0000");
    syring = atlas.image("dizuo");
    panel = atlas.image("num");
    needlePart = std::make_unique<NeedleMeter>(*this, atlas, pointer);
    auto& tisi = needlePart->tisi;
    proSet = {130, -55};
    tisi->setX(proSet.x);
    tisi->setY(proSet.y + 30);

    addChild(skin);
    addChild(panel);
    addChild(pointer);
    addChild(syring);
    auto& movie = needlePart->movie;
    addChild(movie);
    movie->setX(movie->x() - 10);
    movie->setY(movie->y() - 30);

    // The case rises above the face to hold the reading.
    skin->setY(-CASE_BAND);
    panel->setX(35);
    panel->setY(25);
    pointer->setPivotX(pointer->width() / 2);
    pointer->setPivotY(pointer->height());
    pointer->setX(130);
    pointer->setY(pointer->height() + 50);
    syring->setX(115);
    syring->setY(148);

    poster(atlas, r1, r2);

    title->setSize(30);
    title->setColor(0xFFFFFF);
    // The label has not measured itself yet: its height still reads 0.
    title->setY(-25 - title->height());
    title->setX(35);
    addChild(title);
    title->setText("0 " + mUnit);

    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::BURN_OUT);
}

InlandMeterBase::~InlandMeterBase() = default;

void InlandMeterBase::poster(const ApparatusAtlas& atlas, double r1, double r2) {
    // A post stands where the case draws it, and its picture, the hit area,
    // lies centred around it: a wire end bound to the post goes to the post's
    // own point, which must be the middle of what the case shows.
    constexpr double kPostsY = 220;
    const std::pair<utils::DynamicSpritePtr*, double> places[] = {
        {&bposter0, 80}, {&bposter1, 150}, {&bposter2, 225}};
    int i = 0;
    for (const auto& [post, x] : places) {
        (*post)->setName("bposter" + std::to_string(i++));
        const auto picture = atlas.image("post0000");
        (*post)->addChild(picture);
        (*post)->setPivotX(picture->width() / 2);
        (*post)->setPivotY(picture->height() / 2);
        addChild(*post);
        (*post)->setX(x);
        (*post)->setY(kPostsY);
    }
    bar1_ = std::make_shared<BaseElecResistance>(this);
    bposter0->bindinger = addBinPoster(bposter0, "bposter0", bar1_.get());
    bposter1->bindinger = addBinPoster(bposter1, "bposter1", bar1_.get());
    bar1_->set_bposter(bposter0, bposter1, r1);
    mParts.push_back(bar1_.get());

    bar2_ = std::make_shared<BaseElecResistance>(this);
    mJunction = std::make_shared<utils::DynamicSprite>();
    mJunction->setName("bposterX1");
    mJunction->bindinger = addBinPoster(mJunction, "bposterX1", bar2_.get());
    bposter2->bindinger = addBinPoster(bposter2, "bposter2", bar2_.get());
    bar2_->set_bposter(mJunction, bposter2, r2);
    mParts.push_back(bar2_.get());

    mConductor = std::make_shared<BaseElecWire>();
    mConductor->set_bindingers(bposter1, mJunction);
    mParts.push_back(mConductor.get());
}

bool InlandMeterBase::declares(Member member) const {
    return member == Member::caculateBranchOver || member == Member::reContent ||
           BASEElectricity::declares(member);
}

std::string InlandMeterBase::getPropertySetClassName() {
    // The small panel's qualified name, by which the controller makes it.
    return "cn.com.zelvor.physics.view.property::MinPropertySet";
}

void InlandMeterBase::turnNeedle(double rotation, double seconds) {
    needlePart->swingTo(rotation, seconds);
}

void InlandMeterBase::caculateBranchOver() {
    if (bar1_->isBreak) return;
    const double u2 = bar2_->tempPower;
    const double value = reading(bar1_->tempPower, u2);
    platform::trace(platform::lang::NumberFormat::toString(value));
    // Rounded to the shown hundredths: 2.999999991 V across a 3 V battery is 3 V.
    const double shown =
        platform::lang::NumberFormat::parseFloat(platform::lang::NumberFormat::toFixed(value, 2));
    title->setText(platform::lang::NumberFormat::toString(shown == 0 ? 0 : shown) + " " + mUnit);
    show(value, u2 != 0);
}

void InlandMeterBase::burnDown(const std::string& dir) {
    if (isDamage) return;
    doBurnDown(dir, true);
    // The rest of the circuit learns that the common terminal is open: without
    // this re-solve it would go on conducting until something else changed.
    broken();
}

void InlandMeterBase::doBurnDown(const std::string& dir, bool _playSound) {
    title->setText("0 " + mUnit);
    // The common terminal opens from the next solve on; the path between the
    // two range terminals still conducts.
    bar1_->isBreak = true;
    if (needlePart->burn(dir, isDamage || !_playSound)) playSound();
    isDamage = true;
}

void InlandMeterBase::repairE() {
    bar1_->isBreak = false;
    needlePart->repair();
    needlePart->swingTo(restAngle());
    BASEElectricity::repairE();
}

void InlandMeterBase::setData(const Value& obj) {
    BASEElectricity::setData(obj);
    isDamage = obj.isObject() && obj.get("isDamage").toBoolean();
    if (isDamage) doBurnDown("right", false);
}

void InlandMeterBase::removed(const scene::events::EventPtr& e) {
    needlePart->leaveJuggler();
    BASEElectricity::removed(e);
}

scene::display::DisplayObjectPtr InlandMeterBase::burntHint() const {
    return needlePart ? needlePart->tisi : nullptr;
}

std::vector<const scene::display::DisplayObject*> InlandMeterBase::readOuts() const {
    return {panel.get()};
}

} // namespace circuit::experimentalapparatus::electricity
