#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::lang {

// A fault of the program, not of its input: a class read by name was never
// entered in the registry. Not a runtime Error, so handlers that catch those do
// not swallow it.
class UnregisteredClassError : public std::logic_error {
  public:
    explicit UnregisteredClassError(const std::string& className)
        : std::logic_error("class " + className + " was never registered") {}
};

// Qualified class names and AMF aliases to class tables. Classes are entered by
// explicit registration calls at start-up (each layer has one), never by static
// initialisers, so the order is known and tests can register what they need.
class ClassRegistry {
  public:
    static ClassRegistry& instance();

    // The one call a class list makes per class: fills T's table by its
    // registerClass(), when it has one, the first time only, and enters it. A
    // list entered again changes no class's members.
    template <typename T> const ClassInfo& enter() {
        ClassInfo& info = T::staticClassInfo();
        if constexpr (requires { T::registerClass(); }) fill(info, &T::registerClass);
        add(info);
        return info;
    }
    // Enters a table as it stands (one with nothing to fill, or a test's own).
    void add(const ClassInfo& info);
    // The class named, or null: the quiet lookup for callers that probe for a
    // class a program may leave out.
    const ClassInfo* find(std::string_view qualifiedName) const;
    // Every class entered, in order of name.
    std::vector<const ClassInfo*> classes() const;

    void registerClassAlias(std::string alias, const ClassInfo& info);
    const ClassInfo* findByAlias(std::string_view alias) const;
    // The alias under which a class was registered, or empty.
    std::string aliasOf(const ClassInfo& info) const;

    // When on, a by-name read that meets a class never entered here throws
    // UnregisteredClassError naming it, so a layer that skipped its class list is
    // found at once. On in debug builds and in tests; a release build reads
    // undefined as before.
    static void setCheckRegistration(bool on);
    static bool checkRegistration();
    // Throws UnregisteredClassError while registration is checked and `info` was
    // never entered: a member a by-name read misses there is a missing class
    // list, not a missing member, since the table was never filled.
    static void requireEntered(const ClassInfo& info);

  private:
    void fill(ClassInfo& info, void (*registerClass)());

    std::unordered_map<std::string, const ClassInfo*> mByName;
    std::unordered_map<std::string, const ClassInfo*> mByAlias;
    std::unordered_map<const ClassInfo*, std::string> mAliasOf;
    // The fills that have run: a class without a fill of its own names its
    // base's, which fills the base's table and must not run twice.
    std::unordered_set<void (*)()> mFillsRun;
};

// "int", "Number", "String", "Boolean", "Array", "Object", "Function", "null",
// "void", or a native class's qualified name.
std::string getQualifiedClassName(const Value& value);
// The class named, or throws ReferenceError "Variable <name> is not defined."
// (UnregisteredClassError while registration is checked).
const ClassInfo& getDefinitionByName(std::string_view qualifiedName);
// The class named, or null, quietly, for optional classes.
const ClassInfo* findDefinitionByName(std::string_view qualifiedName);
// Accepts the dotted form ("pkg.Class") as well as "pkg::Class".
std::string normaliseClassName(std::string_view name);
void registerClassAlias(std::string alias, const ClassInfo& info);

} // namespace platform::lang
