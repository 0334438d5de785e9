/*
 * Supplies the run-time class description of ThridPartyLoginButtonVO, built once at the first call
 * with NativeObject's description as its parent.
 */
#include "model/model/vo/ThridPartyLoginButtonVO.h"

#include "platform/lang/ClassInfo.h"

namespace model::model::vo {

platform::lang::ClassInfo& ThridPartyLoginButtonVO::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model.vo::ThridPartyLoginButtonVO",
                                          &NativeObject::staticClassInfo());
    return info;
}

} // namespace model::model::vo
