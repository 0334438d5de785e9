#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <string>
#include <vector>

namespace scene::utils {

// A class whose static members are embedded assets, as the runtime's type
// description lists them: each member with its name, whether it is a constant
// or a variable, its declared type ("Class" for an asset class) and its value
// (as a rule a textures::AssetClass). The asset manager takes the constants of
// type "Class" first, then the variables of type "Class", each in this order.
class EmbeddedAssets : public platform::lang::NativeObject {
  public:
    struct Member {
        std::string name;
        bool constant = true;
        std::string declaredType = "Class";
        platform::lang::Value value;
    };

    // `qualifiedName` is "package::Class".
    explicit EmbeddedAssets(std::string qualifiedName, std::vector<Member> members = {})
        : mQualifiedName(std::move(qualifiedName)), mMembers(std::move(members)) {}

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& qualifiedName() const { return mQualifiedName; }
    // The part after the last "::".
    std::string shortName() const;
    const std::vector<Member>& members() const { return mMembers; }
    void addMember(Member member) { mMembers.push_back(std::move(member)); }

  private:
    std::string mQualifiedName;
    std::vector<Member> mMembers;
};

} // namespace scene::utils
