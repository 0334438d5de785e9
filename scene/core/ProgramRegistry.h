#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::display3d {
class Context3D;
class Program3D;
} // namespace platform::display3d
namespace platform::utils {
class ByteArray;
}

namespace scene::core {

// Shader programs of one GPU context, registered once under a name and looked
// up by name on every draw. A new context (the first, or one after a loss)
// starts with an empty registry: the programs of the old one are dropped with
// it, not disposed, and their users register them again on first use.
//
// FIXME: the driver's program operations (registerProgram, getProgram, ...) are
// to delegate here once the driver's frame loop arrives; until then drawing code
// asks current() directly.
class ProgramRegistry {
  public:
    using Program3DPtr = std::shared_ptr<platform::display3d::Program3D>;

    explicit ProgramRegistry(std::weak_ptr<platform::display3d::Context3D> context);
    ProgramRegistry(const ProgramRegistry&) = delete;
    ProgramRegistry& operator=(const ProgramRegistry&) = delete;

    // The registry of the current driver's context; null without a context.
    static ProgramRegistry* current();

    // Replaces (and disposes) a program of that name. TypeError (null object)
    // without the context; upload errors pass through after the old program is gone.
    Program3DPtr registerProgram(std::string_view name, const platform::utils::ByteArray& vertexShader,
                                 const platform::utils::ByteArray& fragmentShader);
    // The same from two AGAL texts; MissingContextError without the context.
    Program3DPtr registerProgramFromSource(std::string_view name, std::string_view vertexShader,
                                           std::string_view fragmentShader);
    // Disposes and forgets; an unknown name does nothing.
    void deleteProgram(std::string_view name);
    // Null when none is registered.
    const Program3DPtr& getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const { return mPrograms.contains(name); }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::weak_ptr<platform::display3d::Context3D> mContext;
    std::unordered_map<std::string, Program3DPtr, NameHash, std::equal_to<>> mPrograms;
};

} // namespace scene::core
