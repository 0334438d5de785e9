/*
 * Describes the popup row to the run-time class system, so that rows can be created through a
 * factory and their two texts read and written by property name.
 */
#include "model/vo/EyeDataVO.h"

#include "platform/lang/ClassInfo.h"

namespace model::vo {

platform::lang::ClassInfo& EyeDataVO::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model.vo::EyeDataVO",
                                          &NativeObject::staticClassInfo());
    return info;
}

void EyeDataVO::registerClass() {
    // The accessors cast without a check, so they must only be given an EyeDataVO.
    staticClassInfo()
        .setFactory([] { return std::make_shared<EyeDataVO>(); })
        .addProperty(
            "label",
            [](const NativeObject& o) {
                return platform::lang::Value(static_cast<const EyeDataVO&>(o).label);
            },
            [](NativeObject& o, const platform::lang::Value& v) {
                // Null and undefined become the empty string instead of going through toString;
                // broadCastString below follows the same rule.
                static_cast<EyeDataVO&>(o).label = v.isNullish() ? std::string() : v.toString();
            })
        .addProperty(
            "broadCastString",
            [](const NativeObject& o) {
                return platform::lang::Value(static_cast<const EyeDataVO&>(o).broadCastString);
            },
            [](NativeObject& o, const platform::lang::Value& v) {
                static_cast<EyeDataVO&>(o).broadCastString = v.isNullish() ? std::string() : v.toString();
            });
}

} // namespace model::vo
