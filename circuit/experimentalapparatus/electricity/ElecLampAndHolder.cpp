/*
 * Builds a lamp that already sits in its holder and gives it a rating before the constructor ends.
 * The constructor finishes in bindLamped, which stores the option list and lets the base's
 * initData turn one option into the label, myR and Resistance. Brightness, burst and tap hint are
 * run by ElecLampBase. What is added here concerns the burnt state: getData records it as
 * isDamage, setData burns the lamp again from it, and repairE clears it in the last record.
 */
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "platform/media/SoundMixer.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "shell/SoundStr.h"
#include "shell/manager/RManager.h"

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// The pieces join into one JSON object, so each piece but the last has to end in its comma. The
// terminals at x 24.5 and 190.5 lie 24.5 from either end of the 215 wide lampholder.
constexpr const char* kElecLampAndHolderLayout =
    R"({"bposter1":{"x":190.5,"y":33.5,"pivotX":32.5,"pivotY":33.5,"ww":69,"hh":67},)"
    R"("bposter0":{"x":24.5,"y":33.5,"pivotX":32.5,"pivotY":33.5,"ww":69,"hh":67},)"
    R"("lamp":{"x":50.65,"y":-73.35,"pivotX":0,"pivotY":0,"ww":118,"hh":118},)"
    R"("label":{"x":9.35,"y":68.85,"pivotX":0,"pivotY":0,"ww":200,"hh":14},)"
    R"("installTisi":{"x":80,"y":-41.15,"pivotX":0,"pivotY":0,"ww":55,"hh":50},)"
    R"("lampholder":{"x":0,"y":13,"pivotX":0,"pivotY":0,"ww":215,"hh":52},)"
    R"("proSet":{"x":105.65,"y":-56.15,"pivotX":17.5,"pivotY":32,"ww":35,"hh":33},)"
    R"("animation":{"x":108,"y":-6.35,"pivotX":52,"pivotY":52,"ww":102,"hh":98}})";

} // namespace

// Because of deafWhileTapHint, a lamp that has burnt out ignores voltages until repairE takes the
// hint off again.
ElecLampAndHolder::ElecLampAndHolder()
    : ElecLampBase({.burstAlwaysPlays = true,
                    .soundAlwaysPlays = true,
                    .deafWhileTapHint = true,
                    .bulbShownByFrame = true,
                    .ratingSetsResistance = true},
                   0) {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    setCategory(elecLampAndHolder);
    xyMessage = kElecLampAndHolderLayout;
    ApparatusAtlas atlas(elecLampAndHolder, "ElecLampAndHolder");
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    makeBulb(atlas);
    bg = atlas.image("lampholder0");
    addChild(bg);
    addChild(lamp);
    addChild(bposter0);
    addChild(bposter1);
    label->setSize(30);
    label->setAlign("center");
    label->setWidth(bg->width());
    addChild(label);
    makeTapHint("tap0");
    updateXY();
    // These follow updateXY so that 35 stands for both terminals, where the layout gives 33.5.
    bg->setY(13);
    bposter1->setY(35);
    bposter0->setY(35);
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->add(lamp);
    lamp->pause();
    lamp->setCurrentFrame(0);
    tisi->setX(proSet.x);
    tisi->setY(proSet.y);
    burnSound = shell::manager::RManager::getInstance().getSound(shell::SoundStr::LAMP_BURN_OUT);
    // Last, because it needs the bulb and the label. Option 0 is 0.75 W at 2.5 V, so myR and
    // Resistance become 2.5 * 2.5 / 0.75, about 8.33.
    bindLamped(0, lampOptions());
}

platform::lang::ClassInfo& ElecLampAndHolder::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecLampAndHolder",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecLampAndHolder::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecLampAndHolder>(); });
}

bool ElecLampAndHolder::bindLamped(uint32_t index, const Value& lampNumerical) {
    // The list has to be in place before initData, which looks the index up in it. The result is
    // true even when the index does not fit and option 0 is used instead.
    numerical = lampNumerical;
    lamp->setVisible(true);
    setCategory(ApparatusCategory::isWorker);
    initData(static_cast<int32_t>(index));
    return true;
}

void ElecLampAndHolder::repairE() {
    ElecLampBase::repairE();
    // The last record no longer counts as burnt. A changed copy: the record
    // itself may stand in the undo history.
    if (objectData.isObject()) {
        auto record = platform::lang::Object::make();
        const auto& old = objectData.asObject();
        for (const auto& key : old->keys())
            record->set(key, old->get(key));
        // Set after the loop, or the old flag copied from the record would replace it.
        record->set("isDamage", Value(false));
        objectData = Value(record);
    }
}

void ElecLampAndHolder::removed(const scene::events::EventPtr& e) {
    ElecLampBase::removed(e);
    bposter0.reset();
    bposter1.reset();
}

// Replaces the base's isDamage, which is true whenever the burst is on the lamp. Both tests are
// needed: lampComplete adds the hint only when the burst ends, so until then the running burst
// alone tells that the lamp is burnt.
platform::lang::ObjectPtr ElecLampAndHolder::getData() {
    auto data = ElecLampBase::getData();
    // Burnt means the tap hint shows: the burst has run out, or runs out
    // towards it.
    data->set("isDamage", Value(tisi->parent() != nullptr || burstPlaysOn()));
    return data;
}

void ElecLampAndHolder::setData(const Value& obj) {
    restoreHolder(obj);
    if (obj.isObject() && obj.get("isDamage").toBoolean()) {
        // restoreHolder has already set the bulb from lampVisible; a burnt lamp hides it whatever
        // the record says there.
        lamp->setVisible(false);
        broken(Value(platform::lang::Array::make()));
        // This has to follow broken: with soundAlwaysPlays the burst brings its sound whatever the
        // record says, and loading a burnt lamp should stay silent.
        platform::media::SoundMixer::stopAll();
    }
}

} // namespace circuit::experimentalapparatus::electricity
