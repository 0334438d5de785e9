#include "circuit/CircuitClasses.h"
#include "gesture/GestureClasses.h"
#include "popups/PopupsClasses.h"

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

void registerCircuitClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The layers below first: a program enters its top layer and has them all.
    popups::registerPopupsClasses();
    gesture::registerGestureClasses();

    auto& registry = platform::lang::ClassRegistry::instance();

    // The apparatus, each made by its qualified name (the bench's saved "classType").
    using namespace circuit::experimentalapparatus;
    EABase::registerClass();
    BASEElectricity::registerClass();
    electricity::BaseElecResistance::registerClass();
    electricity::BaseElecWire::registerClass();
    electricity::ElecWire::registerClass();
    electricity::ElecWireRed::registerClass();
    electricity::ElecWireBlue::registerClass();
    electricity::DryBattery::registerClass();
    electricity::Battery::registerClass();
    electricity::BatteryHolder::registerClass();
    electricity::ElecLamp::registerClass();
    electricity::ElecLampHolder::registerClass();
    electricity::ElecLampAndHolder::registerClass();
    electricity::ElecAnd::registerClass();
    electricity::ElecOr::registerClass();
    electricity::Capacitance::registerClass();
    electricity::ElecAmpereMeter::registerClass();
    electricity::ElecEnergyEURO::registerClass();
    electricity::ElecEnergyUSA::registerClass();
    electricity::ElecPowerStudent::registerClass();
    electricity::ElecResistance::registerClass();
    electricity::ElecTwo::registerClass();
    electricity::ElecSinglePloeSingleThrowSwitch::registerClass();
    electricity::ElecSlideRheostat::registerClass();
    electricity::ElecSinglePloeDoubleThrowSwitch::registerClass();
    utils::DynamicSprite::registerClass();
    registry.add(EABase::staticClassInfo());
    registry.add(BASEElectricity::staticClassInfo());
    registry.add(electricity::BaseElecResistance::staticClassInfo());
    registry.add(electricity::BaseElecWire::staticClassInfo());
    registry.add(electricity::ElecWire::staticClassInfo());
    registry.add(electricity::ElecWireRed::staticClassInfo());
    registry.add(electricity::ElecWireBlue::staticClassInfo());
    registry.add(electricity::DryBattery::staticClassInfo());
    registry.add(electricity::Battery::staticClassInfo());
    registry.add(electricity::BatteryHolder::staticClassInfo());
    registry.add(electricity::ElecLamp::staticClassInfo());
    registry.add(electricity::ElecLampHolder::staticClassInfo());
    registry.add(electricity::ElecLampAndHolder::staticClassInfo());
    registry.add(electricity::ElecAnd::staticClassInfo());
    registry.add(electricity::ElecOr::staticClassInfo());
    registry.add(electricity::Capacitance::staticClassInfo());
    registry.add(electricity::ElecAmpereMeter::staticClassInfo());
    registry.add(electricity::ElecEnergyEURO::staticClassInfo());
    registry.add(electricity::ElecEnergyUSA::staticClassInfo());
    registry.add(electricity::ElecPowerStudent::staticClassInfo());
    registry.add(electricity::ElecResistance::staticClassInfo());
    registry.add(electricity::ElecTwo::staticClassInfo());
    registry.add(electricity::ElecSinglePloeSingleThrowSwitch::staticClassInfo());
    registry.add(electricity::ElecSlideRheostat::staticClassInfo());
    registry.add(electricity::ElecSinglePloeDoubleThrowSwitch::staticClassInfo());
    registry.add(utils::DynamicSprite::staticClassInfo());
    registry.add(utils::DynamicMovieClip::staticClassInfo());
    electricity::UniversalMetre::registerClass();
    electricity::ElecVoltmeter::registerClass();
    electricity::InlandAmpereMeter::registerClass();
    electricity::InlandVoltmeter::registerClass();
    electricity::InlandElecEnergy::registerClass();
    registry.add(electricity::UniversalMetre::staticClassInfo());
    registry.add(electricity::ElecVoltmeter::staticClassInfo());
    registry.add(electricity::InlandAmpereMeter::staticClassInfo());
    registry.add(electricity::InlandVoltmeter::staticClassInfo());
    registry.add(electricity::InlandElecEnergy::staticClassInfo());
}

} // namespace circuit
