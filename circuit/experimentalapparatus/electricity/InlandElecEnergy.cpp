#include "circuit/experimentalapparatus/electricity/InlandElecEnergy.h"

#include "platform/lang/ClassInfo.h"
#include "shell/TextureStr.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr const char* kInlandElecEnergyLayout =
    R"({"bposter0":{"pivotX":12,"y":228.2,"pivotY":15.5,"x":60.55},)"
    R"("proSet":{"pivotX":13.35,"y":-11.3,"pivotY":20.3,"x":105.5},)"
    R"("bposter1":{"pivotX":12,"y":228.2,"pivotY":15.5,"x":150.9},)"
    R"("bg":{"pivotX":0,"y":0,"pivotY":0,"x":0},)"
    R"("speed_head":{"pivotX":0,"y":127.9,"pivotY":0,"x":31}})";

// The same embedded atlas as the American meter, under the same name, with a
// face of its own: on the bench, as in the toolbox, it is its own kind.
constexpr ElecEnergyMeter::Face kInlandFace{shell::TextureStr::ELEC_ENERGY_USA,
                                            "ElecEnergyUSA",
                                            kInlandElecEnergyLayout,
                                            "bposter00000",
                                            "bposter10000",
                                            "speed_head0000",
                                            33,
                                            80,
                                            "0",
                                            false,
                                            false,
                                            "inland_bg"};

bool isDigit(const std::optional<std::string>& text) {
    return text && text->size() == 1 && (*text)[0] >= '0' && (*text)[0] <= '9';
}

} // namespace

InlandElecEnergy::InlandElecEnergy() : ElecEnergyMeter(kInlandFace) {}

platform::lang::ClassInfo& InlandElecEnergy::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::InlandElecEnergy",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void InlandElecEnergy::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<InlandElecEnergy>(); });
}

void InlandElecEnergy::setData(const platform::lang::Value& obj) {
    ElecEnergyMeter::setData(obj);
    // A file whose counter is short or holds no digits shows "0" where a digit is missing.
    for (const auto& digit : arr)
        if (!isDigit(digit->text())) digit->setText("0");
}

} // namespace circuit::experimentalapparatus::electricity
