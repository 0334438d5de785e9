/*
 * Builds a dry cell with a fixed 1.5 V source, two posts and a label. The constructor does nearly
 * all the work: it loads the pictures, makes the terminals, applies the layout and then overrides
 * part of it. One step is left for later, when the label reports its creation and onLabelCreated()
 * centres it from its real width.
 */
#include "circuit/experimentalapparatus/electricity/DryBattery.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Image.h"
#include "ui/events/UIEventType.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kDryBatteryLayout =
    R"({"label":{"x":18,"y":57.45,"pivotX":0,"pivotY":0,"ww":97,"hh":31},)"
    R"("bposter1":{"x":129.9,"y":22,"pivotX":26.05,"pivotY":22,"ww":52.1,"hh":50},)"
    R"("proSet":{"x":66.1,"y":-13.9,"pivotX":15.5,"pivotY":16,"ww":31,"hh":16},)"
    R"("power":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":133,"hh":56},)"
    R"("bposter0":{"x":2.1,"y":24,"pivotX":26.05,"pivotY":22,"ww":52.1,"hh":50}})";

} // namespace

DryBattery::DryBattery() : label(std::make_shared<shell::base::ZvLabel>()) {
    // The rating stays readable over the wires bound to the posts beside it.
    label->setRaised(true);
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("label", label);
    nameLayout("power", mBody);
    ApparatusAtlas atlas("ELEC_DRY_BATTERY", "DryBattery");
    xyMessage = kDryBatteryLayout;
    // The picture must exist before the label is set up, because the label takes its width from
    // it.
    mBody = atlas.image("power");
    addChild(mBody);
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    setCategory(ApparatusCategory::isPower);
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    Power = 1.5;
    addChild(bposter0);
    addChild(bposter1);
    updateXY();
    // These positions replace the layout's x values of 2.1 and 129.9 with 2 and 130, so they have
    // to come after updateXY().
    bposter0->setX(2);
    bposter0->setY(24);
    bposter1->setX(130);
    bposter1->setY(22);
    proSet = {66.1, -13.9};
    label->setSize(30);
    label->setWidth(mBody->width());
    label->setAlign("center");
    label->setText("1.5V");
    addChild(label);
    // The handler captures a bare this, so it may run only while the cell is alive.
    label->addEventListener(ui::events::UIEventType::CREATION_COMPLETE,
                            platform::lang::Function::fromLambda([this] { onLabelCreated(); }));
}

platform::lang::ClassInfo& DryBattery::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::DryBattery",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void DryBattery::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<DryBattery>(); });
}

// The label's width is only known once it has drawn: centre it under the cell then.
void DryBattery::onLabelCreated() {
    // One run is enough, so the label's listeners are dropped first. The call names no event type
    // and is not limited to the creation event.
    label->removeEventListeners();
    // Half the body's width minus half the label's: with the body at 0 and 133 wide, a label 97
    // wide lands at 66.5 - 48.5 = 18.
    label->setX(mBody->x() + mBody->width() / 2 - label->width() / 2);
    // height() is that of the whole cell, read while the label still has its former y.
    label->setY(height());
}

// The list borrows the label, which stays owned by the cell.
std::vector<const scene::display::DisplayObject*> DryBattery::readOuts() const {
    return {label.get()};
}

} // namespace circuit::experimentalapparatus::electricity
