#pragma once

namespace experimentalapparatus {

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
};

// The plain wire and its two coloured variants.
constexpr bool isElecWireKind(ApparatusKind kind) {
    return kind == ApparatusKind::ElecWire || kind == ApparatusKind::ElecWireRed ||
           kind == ApparatusKind::ElecWireBlue;
}

} // namespace experimentalapparatus
