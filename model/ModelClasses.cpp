#include "model/ModelClasses.h"
#include "shell/ShellClasses.h"

#include "model/data/ExperimentData.h"
#include "model/data/UserData.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "model/proxy/URLRequestProxy.h"
#include "model/proxy/UserDataProxy.h"
#include "model/vo/EyeDataVO.h"
#include "model/vo/ShareSettingVO.h"
#include "model/vo/ThridPartyLoginButtonVO.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace model {

void registerModelClasses() {
    // The layers this one stands on first (its line of the layer table).
    shell::registerShellClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<data::ExperimentData>();
    registry.enter<data::UserData>();
    registry.enter<model::proxy::PhysicsDataProxy>();
    registry.enter<model::proxy::UserDataProxy>();
    registry.enter<model::proxy::ConfigProxy>();
    registry.enter<model::proxy::URLRequestProxy>();
    registry.enter<model::proxy::ThridPartyProxy>();
    registry.enter<model::vo::EyeDataVO>();
    registry.enter<model::vo::ShareSettingVO>();
    registry.enter<model::vo::ThridPartyLoginButtonVO>();
    // The model start-up command registers these two aliases, in this order,
    // before anything is read or written.
    platform::lang::registerClassAlias(data::ExperimentData::ALIAS, data::ExperimentData::staticClassInfo());
    platform::lang::registerClassAlias(data::UserData::ALIAS, data::UserData::staticClassInfo());
}

} // namespace model
