#pragma once

#include "platform/lang/NativeObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::display3d {
class Program3D;
}

namespace scene::core {

// The shader programs of one GPU context by name: the program map that a
// driver keeps in its Stage3D's context data. Every new context (the first, or
// one after a loss) gets a new empty map; the programs of the old one are
// dropped with it, not disposed, and their users register them again.
class ProgramRegistry : public platform::lang::NativeObject {
  public:
    using Program3DPtr = std::shared_ptr<platform::display3d::Program3D>;

    // The map of the current driver; null without one.
    static ProgramRegistry* current();

    // Null when none is registered.
    const Program3DPtr& getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const { return mPrograms.contains(name); }
    // Stores without disposing anything.
    void set(std::string_view name, Program3DPtr program);
    // Disposes and forgets; an unknown name does nothing.
    void deleteProgram(std::string_view name);
    size_t size() const { return mPrograms.size(); }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, Program3DPtr, NameHash, std::equal_to<>> mPrograms;
};

} // namespace scene::core
