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
    // The layers below first: a program enters its top layer and has them all.
    shell::registerShellClasses();

    static bool filled = false;
    if (!filled) {
        filled = true;
        data::ExperimentData::registerClass();
        data::UserData::registerClass();
        model::vo::EyeDataVO::registerClass();
    }
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(data::ExperimentData::staticClassInfo());
    registry.add(data::UserData::staticClassInfo());
    registry.add(model::proxy::PhysicsDataProxy::staticClassInfo());
    registry.add(model::proxy::UserDataProxy::staticClassInfo());
    registry.add(model::proxy::ConfigProxy::staticClassInfo());
    registry.add(model::proxy::URLRequestProxy::staticClassInfo());
    registry.add(model::proxy::ThridPartyProxy::staticClassInfo());
    registry.add(model::vo::EyeDataVO::staticClassInfo());
    registry.add(model::vo::ShareSettingVO::staticClassInfo());
    registry.add(model::vo::ThridPartyLoginButtonVO::staticClassInfo());
    // The model start-up command registers these two aliases, in this order,
    // before anything is read or written.
    platform::lang::registerClassAlias(data::ExperimentData::ALIAS, data::ExperimentData::staticClassInfo());
    platform::lang::registerClassAlias(data::UserData::ALIAS, data::UserData::staticClassInfo());
}

} // namespace model
