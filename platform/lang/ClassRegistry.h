#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::lang {

// Qualified class names and AMF aliases to class tables. Classes are entered by
// explicit registration calls at start-up (each layer has one), never by static
// initialisers, so the order is known and tests can register what they need.
class ClassRegistry {
  public:
    static ClassRegistry& instance();

    void add(const ClassInfo& info);
    const ClassInfo* find(std::string_view qualifiedName) const;
    // Every class entered, in order of name.
    std::vector<const ClassInfo*> classes() const;

    void registerClassAlias(std::string alias, const ClassInfo& info);
    const ClassInfo* findByAlias(std::string_view alias) const;
    // The alias under which a class was registered, or empty.
    std::string aliasOf(const ClassInfo& info) const;

  private:
    std::unordered_map<std::string, const ClassInfo*> mByName;
    std::unordered_map<std::string, const ClassInfo*> mByAlias;
    std::unordered_map<const ClassInfo*, std::string> mAliasOf;
};

// "int", "Number", "String", "Boolean", "Array", "Object", "Function", "null",
// "void", or a native class's qualified name.
std::string getQualifiedClassName(const Value& value);
// The class named, or throws ReferenceError "Variable <name> is not defined.".
const ClassInfo& getDefinitionByName(std::string_view qualifiedName);
// Accepts the dotted form ("pkg.Class") as well as "pkg::Class".
std::string normaliseClassName(std::string_view name);
void registerClassAlias(std::string alias, const ClassInfo& info);

} // namespace platform::lang
