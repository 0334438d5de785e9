/*
 * Gives the share menu object its run-time class description, built on first use with
 * NativeObject's as parent.
 */
#include "model/vo/ShareSettingVO.h"

#include "platform/lang/ClassInfo.h"

namespace model::vo {

platform::lang::ClassInfo& ShareSettingVO::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model.vo::ShareSettingVO",
                                          &NativeObject::staticClassInfo());
    return info;
}

} // namespace model::vo
