/*
 * Enters the circuit layer's apparatus classes into the process-wide class registry, after running
 * the registration functions of the shell, gesture and tween layers. The includes supply the
 * definition of each class named below, and one function then passes each type to the registry as
 * a template argument. The list is written out by hand, so a new apparatus needs both its include
 * and its own entry here.
 */
#include "circuit/CircuitClasses.h"
#include "gesture/GestureClasses.h"
#include "shell/ShellClasses.h"
#include "tween/TweenClasses.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/BaseElecWire.h"
#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/BatteryHolder.h"
#include "circuit/experimentalapparatus/electricity/Capacitance.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecAnd.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyEURO.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecOr.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecTwo.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/ElecWireBlue.h"
#include "circuit/experimentalapparatus/electricity/ElecWireRed.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/InlandElecEnergy.h"
#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace circuit {

// Runs straight through with no return value and no check of its own: the three lower layers
// first, then one entry per class. Nothing here reports a failed entry to the caller.
void registerCircuitClasses() {
    // The layers this one stands on first (its line of the layer table).
    shell::registerShellClasses();
    gesture::registerGestureClasses();
    tween::registerTweenClasses();

    // The apparatus, each made by its qualified name (the bench's saved "classType").
    using namespace circuit::experimentalapparatus;
    // Bound by reference so that the entries land in the shared registry; a plain auto would ask
    // for a separate copy.
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<EABase>();
    registry.enter<BASEElectricity>();
    // Entered in its own right, not just as a base: Elect_Update tests for exactly this kind when
    // it looks for a part of a compound apparatus and follows its zuheBox to the owner.
    registry.enter<electricity::BaseElecResistance>();
    registry.enter<electricity::BaseElecWire>();
    registry.enter<electricity::ElecWire>();
    registry.enter<electricity::ElecWireRed>();
    registry.enter<electricity::ElecWireBlue>();
    registry.enter<electricity::DryBattery>();
    registry.enter<electricity::Battery>();
    registry.enter<electricity::BatteryHolder>();
    registry.enter<electricity::ElecLamp>();
    registry.enter<electricity::ElecLampHolder>();
    registry.enter<electricity::ElecLampAndHolder>();
    registry.enter<electricity::ElecAnd>();
    registry.enter<electricity::ElecOr>();
    // Elect_Update picks this kind out in its solves: it measures the target voltage with 1000000
    // ohm in the branch, then charges through 0.1 ohm.
    registry.enter<electricity::Capacitance>();
    registry.enter<electricity::ElecAmpereMeter>();
    registry.enter<electricity::ElecEnergyEURO>();
    registry.enter<electricity::ElecEnergyUSA>();
    // Elect_Update reaches this supply through the zuheBox of its parts, and treats power_mode 1
    // as the alternating output.
    registry.enter<electricity::ElecPowerStudent>();
    registry.enter<electricity::ElecResistance>();
    registry.enter<electricity::ElecTwo>();
    registry.enter<electricity::ElecSinglePloeSingleThrowSwitch>();
    registry.enter<electricity::ElecSlideRheostat>();
    registry.enter<electricity::ElecSinglePloeDoubleThrowSwitch>();
    // The two utils classes go through the same registry as the electrical ones; the using
    // directive above lets both namespaces be written short, within this function only.
    registry.enter<utils::DynamicSprite>();
    registry.enter<utils::DynamicMovieClip>();
    // In mode 2 Elect_Update gives this meter the magnitude of voltage over current, so 3 V at 0.5
    // A reads 6 ohm; a zero or NaN current is replaced by 1e-6 to keep the division finite.
    registry.enter<electricity::UniversalMetre>();
    registry.enter<electricity::ElecVoltmeter>();
    registry.enter<electricity::InlandAmpereMeter>();
    registry.enter<electricity::InlandVoltmeter>();
    registry.enter<electricity::InlandElecEnergy>();
}

} // namespace circuit
