#pragma once

#include <memory>

namespace experimentalapparatus {
class EABase;
class BASEElectricity;
enum class ApparatusKind;
using EABasePtr = std::shared_ptr<EABase>;
using BASEElectricityPtr = std::shared_ptr<BASEElectricity>;
} // namespace experimentalapparatus

namespace experimentalapparatus::electricity {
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
} // namespace experimentalapparatus::electricity

namespace experimentalapparatus::utils {
class CustomStandardMaterial;
class DisplayUtil;
class DynamicMovieClip;
class DynamicSprite;
using DynamicMovieClipPtr = std::shared_ptr<DynamicMovieClip>;
using DynamicSpritePtr = std::shared_ptr<DynamicSprite>;
} // namespace experimentalapparatus::utils

namespace experimentalapparatus::interfaces {
class ICircuitSolver;
class IElecWire;
class IEquipmentShell;
class IPowerSupplyBinding;
} // namespace experimentalapparatus::interfaces
