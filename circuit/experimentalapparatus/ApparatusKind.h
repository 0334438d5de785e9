#pragma once

namespace circuit::experimentalapparatus {

// One tag per apparatus class, so that code which must tell kinds apart (the
// solver, the binding rules) compares tags instead of class names. Kinds built
// later add their own tag here.
enum class ApparatusKind {
    EABase,
    BASEElectricity,
    BaseElecResistance,
    BaseElecWire,
    ElecWire,
    ElecWireRed,
    ElecWireBlue,
    ElecPowerStudent,
    // Kinds the solver tells apart; their classes come with their own apparatus.
    DryBattery,
    BatteryHolder,
    Battery,
    ElecLampHolder,
    ElecLamp,
    ElecLampAndHolder,
    Capacitance,
    ElecResistance,
    ElecSinglePloeSingleThrowSwitch,
    ElecSinglePloeDoubleThrowSwitch,
    ElecSlideRheostat,
    ElecTwo,
    ElecAnd,
    ElecOr,
    ElecAmpereMeter,
    ElecVoltmeter,
    UniversalMetre,
    InlandAmpereMeter,
    InlandVoltmeter,
    InlandElecEnergy,
    ElecEnergyEURO,
    ElecEnergyUSA,
};

// The plain wire and its two coloured variants.
constexpr bool isElecWireKind(ApparatusKind kind) {
    return kind == ApparatusKind::ElecWire || kind == ApparatusKind::ElecWireRed ||
           kind == ApparatusKind::ElecWireBlue;
}

// Conductors as the solver sees them: user wires and the wire part of a
// compound apparatus.
constexpr bool isWireKind(ApparatusKind kind) {
    return isElecWireKind(kind) || kind == ApparatusKind::BaseElecWire;
}

constexpr bool isBatteryKind(ApparatusKind kind) {
    return kind == ApparatusKind::DryBattery || kind == ApparatusKind::BatteryHolder ||
           kind == ApparatusKind::Battery;
}

constexpr bool isLampKind(ApparatusKind kind) {
    return kind == ApparatusKind::ElecLampHolder || kind == ApparatusKind::ElecLamp;
}

constexpr bool isGateKind(ApparatusKind kind) {
    return kind == ApparatusKind::ElecAnd || kind == ApparatusKind::ElecOr;
}

} // namespace circuit::experimentalapparatus
