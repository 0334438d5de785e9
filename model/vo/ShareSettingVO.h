#pragma once

#include "platform/lang/NativeObject.h"

#include <string>
#include <vector>

namespace model::vo {

// The share menu: the social package's target names and, position by
// position, the default and pressed image of each target's button.
class ShareSettingVO : public platform::lang::NativeObject {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::vector<std::string> shareType;
    std::vector<std::string> shareDefaultSkinArray;
    std::vector<std::string> shareDownSkinArray;
};

} // namespace model::vo
