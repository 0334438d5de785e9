/*
 * Declares the apparatus classes and their shared pointer aliases without defining them, so
 * headers can name them in pointers, references and signatures without including each other. Code
 * that calls a member or derives from one of these classes still has to include its full header.
 */
#pragma once

#include <memory>

namespace circuit::experimentalapparatus {
class EABase;
class BASEElectricity;
// Declared without an underlying type, so it is int; the full definition must agree with that.
enum class ApparatusKind;
using EABasePtr = std::shared_ptr<EABase>;
using BASEElectricityPtr = std::shared_ptr<BASEElectricity>;
} // namespace circuit::experimentalapparatus

namespace circuit::experimentalapparatus::electricity {
class Terminal;
class BaseElecResistance;
class BaseElecWire;
class ElecWire;
class ElecWireRed;
class ElecWireBlue;
class IPowerTerminals;
class WirePen;
class Capacitance;
class ElecAmpereMeter;
class NeedleMeter;
class ElecEnergyMeter;
class ElecEnergyEURO;
class ElecEnergyUSA;
class ElecPowerStudent;
using TerminalPtr = std::shared_ptr<Terminal>;
using ElecWirePtr = std::shared_ptr<ElecWire>;
} // namespace circuit::experimentalapparatus::electricity

namespace circuit::experimentalapparatus::utils {
class CustomStandardMaterial;
class DisplayUtil;
class DynamicMovieClip;
class DynamicSprite;
using DynamicMovieClipPtr = std::shared_ptr<DynamicMovieClip>;
using DynamicSpritePtr = std::shared_ptr<DynamicSprite>;
} // namespace circuit::experimentalapparatus::utils

namespace circuit::experimentalapparatus::interfaces {
class ICircuitSolver;
class IElecWire;
class IEquipmentShell;
class IPowerSupplyBinding;
} // namespace circuit::experimentalapparatus::interfaces
