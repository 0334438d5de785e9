#include "circuit/experimentalapparatus/electricity/BatteryHolder.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "scene/display/MovieClip.h"

#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// Each post stands where the tray's picture draws it, its small hit area
// centred on it: a bound wire end goes to its post's point.
constexpr const char* kBatteryHolderLayout =
    R"({"bposter0":{"x":32,"y":58,"pivotX":5,"pivotY":5,"ww":10,"hh":10},)"
    R"("label":{"x":2.45,"y":79,"pivotX":0,"pivotY":0,"ww":232,"hh":10},)"
    R"("bposter1":{"x":350,"y":56,"pivotX":5,"pivotY":5,"ww":10,"hh":10},)"
    R"("proSet":{"x":183.95,"y":-9.5,"pivotX":15.5,"pivotY":16,"ww":31,"hh":16},)"
    R"("tisi":{"x":156.45,"y":-32.5,"pivotX":0,"pivotY":0,"ww":38,"hh":28},)"
    R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":372,"hh":83}})";

// The frame of the body that shows two cells in the holder.
constexpr int32_t kTwoCellsFrame = 2;

} // namespace

BatteryHolder::BatteryHolder() : label(std::make_shared<shell::base::ZvLabel>()) {
    // The rating stays readable over the wires bound to the posts beside it.
    label->setRaised(true);
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("label", label);
    nameLayout("bg", powerUi);
    xyMessage = kBatteryHolderLayout;
    ApparatusAtlas atlas("ELEC_BATTERY_HOLDER", "BatteryHolder");
    // Never played: it only picks a picture, so it stays off the juggler.
    powerUi = std::make_shared<scene::display::MovieClip>(atlas.textures("bg"), 12);
    powerUi->setName("bg");
    addChild(powerUi);
    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    setCategory(ApparatusCategory::isPower);
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    addChild(bposter0);
    addChild(bposter1);
    label->setSize(30);
    label->setAlign("center");
    addChild(label);
    updateXY();
    label->setX(0);
    label->setWidth(powerUi->width());
    powerUi->setCurrentFrame(kTwoCellsFrame);
    Power = 3;
    label->setText("3V");
    bPsArr[0]->body_name = ApparatusCategory::isPower;
    bPsArr[1]->body_name = ApparatusCategory::isPower;
    diyChanged();
}

platform::lang::ClassInfo& BatteryHolder::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::BatteryHolder",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void BatteryHolder::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<BatteryHolder>(); });
}

bool BatteryHolder::declares(Member member) const {
    return member == Member::bindWire || BASEElectricity::declares(member);
}

void BatteryHolder::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    wireHead->setCurrentFrame(bindPoster == bposter0->bindinger.lock().get() ? 5 : 4);
    wireHead->setAlpha(1.0);
    dragIng();
}

platform::lang::ObjectPtr BatteryHolder::getData() {
    auto data = BASEElectricity::getData();
    data->set("xyMessage", Value(xyMessage));
    data->set("Power", Value(Power));
    data->set("labelText", label->text() ? Value(*label->text()) : Value::null());
    return data;
}

// Restores the voltage and the label only: the bench re-solves after a restore.
// A saved voltage that is no finite number keeps the holder's own, so no NaN
// source ever reaches the solver.
void BatteryHolder::setData(const Value& obj) {
    objectData = obj;
    const Value layout = savedMember(obj, "xyMessage");
    xyMessage = layout.isNullish() ? std::string() : layout.toString();
    const double volts = savedMember(obj, "Power").toNumber();
    if (std::isfinite(volts)) Power = volts;
    const Value text = savedMember(obj, "labelText");
    label->setText(text.isNullish() ? std::nullopt : std::optional<std::string>(text.toString()));
}

std::vector<const scene::display::DisplayObject*> BatteryHolder::readOuts() const {
    return {label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
