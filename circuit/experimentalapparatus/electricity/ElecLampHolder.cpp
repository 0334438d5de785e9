/*
 * Builds a holder that starts empty, with a hidden bulb, myR 0 and a running install hint, and
 * becomes a lamp once it gets a rating. A dropped lamp comes in through bindLamp and a saved one
 * through setData; both reach initData, which removes the hint for good before the base applies
 * the option. The bulb's visibility doubles as the mark of an occupied holder. The hint runs on
 * the scene's juggler, so each way out of the holder has to take it off there.
 */
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "shell/SoundStr.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// The same numbers as for the lamp already in its holder, with the terminals keyed lightPoster0
// and lightPoster1. The keys must match the names registered in the constructor.
constexpr const char* kElecLampHolderLayout =
    R"({"lightPoster1":{"x":190.5,"y":33.5,"pivotX":32.5,"pivotY":33.5,"ww":69,"hh":67},)"
    R"("lightPoster0":{"x":24.5,"y":33.5,"pivotX":32.5,"pivotY":33.5,"ww":69,"hh":67},)"
    R"("lamp":{"x":50.65,"y":-73.35,"pivotX":0,"pivotY":0,"ww":118,"hh":118},)"
    R"("label":{"x":9.35,"y":68.85,"pivotX":0,"pivotY":0,"ww":200,"hh":14},)"
    R"("installTisi":{"x":80,"y":-41.15,"pivotX":0,"pivotY":0,"ww":55,"hh":50},)"
    R"("lampholder":{"x":0,"y":13,"pivotX":0,"pivotY":0,"ww":215,"hh":52},)"
    R"("proSet":{"x":105.65,"y":-56.15,"pivotX":17.5,"pivotY":32,"ww":35,"hh":33},)"
    R"("animation":{"x":108,"y":-6.35,"pivotX":52,"pivotY":52,"ww":102,"hh":98}})";

// Can be null, so callers test the result before they use it.
scene::animation::Juggler* sceneJuggler() {
    return scene::core::CurrentDriver::juggler();
}

} // namespace

// ratingSetsResistance stays false, so a rating changes myR and leaves Resistance alone. The burst
// always plays, but its sound only when the last record says the lamp was whole.
ElecLampHolder::ElecLampHolder() : ElecLampBase({.burstAlwaysPlays = true}, 0) {
    nameTerminal("lightPoster0", lightPoster0);
    nameTerminal("lightPoster1", lightPoster1);
    nameLayout("installTisi", installTisi);
    setCategory("ElecLampHolder");
    xyMessage = kElecLampHolderLayout;
    ApparatusAtlas atlas("ELEC_LAMP_HOLDER", "ElecLampHolder");
    lightPoster0 = atlas.poster("lightPoster00000", "lightPoster0");
    lightPoster1 = atlas.poster("lightPoster10000", "lightPoster1");
    lightPoster0->bindinger = addBinPoster(lightPoster0, "lightPoster0");
    lightPoster1->bindinger = addBinPoster(lightPoster1, "lightPoster1");
    makeBulb(atlas);
    // bindLamp reads a visible bulb as an occupied holder. For the same reason bulbShownByFrame
    // stays off: otherwise a voltage on an empty holder would show the bulb and the next lamp
    // would be refused.
    lamp->setVisible(false);
    bg = atlas.image("lampholder0000");
    addChild(bg);
    addChild(lamp);
    addChild(lightPoster0);
    addChild(lightPoster1);
    label->setSize(30);
    label->setAlign("center");
    label->setWidth(bg->width());
    addChild(label);
    makeTapHint("tap0000");
    ApparatusAtlas shared(shell::TextureStr::BASE_ELECTRICITY, "BaseElectricity");
    installTisi = std::make_shared<scene::display::MovieClip>(shared.textures("installationTips"), 30);
    installTisi->setName("installTisi");
    addChild(installTisi);
    if (auto* juggler = sceneJuggler()) juggler->add(installTisi);
    updateXY();
    bg->setY(13);
    lightPoster1->setY(35);
    lightPoster0->setY(35);
    if (auto* juggler = sceneJuggler()) juggler->add(lamp);
    lamp->pause();
    lamp->setCurrentFrame(0);
    tisi->setX(proSet.x);
    tisi->setY(proSet.y);
    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::LAMP_BURN_OUT);
}

// The base destructor takes only the bulb and the burst off the juggler. The hint is still set
// here if no rating was ever applied.
ElecLampHolder::~ElecLampHolder() {
    if (installTisi)
        if (auto* juggler = sceneJuggler()) juggler->remove(installTisi.get());
}

platform::lang::ClassInfo& ElecLampHolder::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecLampHolder",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecLampHolder::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecLampHolder>(); });
}

Value ElecLampHolder::bindLamp(uint32_t index, const Value& lampNumerical) {
    numerical = lampNumerical;
    // Reads the option directly, without the fallback to option 0 that initData has, so the list
    // must hold an option at this index. Index 3 of lampOptions gives [10, 6], which makes myR 6 *
    // 6 / 10 = 3.6.
    const Value data = numerical.asArray()->get(index).get("data");
    // The cast gives null when there is no parent or it is no shell. The shell gets the rating
    // before the check below, so it is told even when the answer is false.
    if (auto* shell = dynamic_cast<interfaces::IEquipmentShell*>(parent())) shell->deassignData(data);
    // A holder restored with its lamp is offered again: it takes the rating and says no.
    if (lamp->visible()) return Value(false);
    lamp->setVisible(true);
    setCategory(ApparatusCategory::isWorker);
    initData(static_cast<int32_t>(index));
    return Value(true);
}

// Also called from restoreHolder, since it is virtual, so a restore takes the hint away just as a
// dropped lamp does.
void ElecLampHolder::initData(int32_t index) {
    removeInstallTisi();
    ElecLampBase::initData(index);
}

void ElecLampHolder::removeInstallTisi() {
    if (!installTisi) return;
    if (auto* juggler = sceneJuggler()) juggler->remove(installTisi.get());
    installTisi->removeFromParent();
    // Clearing the pointer makes a second call return at once, and tells removed and the
    // destructor that nothing is left to detach.
    installTisi.reset();
}

void ElecLampHolder::removed(const scene::events::EventPtr& e) {
    if (installTisi) {
        if (auto* juggler = sceneJuggler()) juggler->remove(installTisi.get());
        installTisi->removeFromParent();
    }
    // The base takes the burst off the juggler but knows nothing of the hint, which is why that is
    // detached first. The terminals are let go only after the base is done.
    ElecLampBase::removed(e);
    lightPoster0.reset();
    lightPoster1.reset();
}

void ElecLampHolder::setData(const Value& obj) {
    // A saved burst is put back at its frame without being started. The restored lampVisible also
    // decides whether bindLamp will accept a lamp later.
    restoreHolder(obj);
}

} // namespace circuit::experimentalapparatus::electricity
