/*
 * Finds, stores and removes shader programs by name in the map kept in the current driver's
 * context data. Lookups go by string_view; a std::string key is built only when set meets a new
 * name.
 */
#include "scene/core/ProgramRegistry.h"

#include "platform/display3D/Program3D.h"
#include "platform/lang/Object.h"
#include "scene/core/SceneDriver.h"

namespace scene::core {

ProgramRegistry* ProgramRegistry::current() {
    SceneDriver* driver = SceneDriver::current();
    if (!driver) return nullptr;
    const platform::lang::Value entry = driver->contextData()->get(SceneDriver::PROGRAM_DATA_NAME);
    return entry.isNative() ? dynamic_cast<ProgramRegistry*>(entry.asNative().get()) : nullptr;
}

const ProgramRegistry::Program3DPtr& ProgramRegistry::getProgram(std::string_view name) const {
    static const Program3DPtr none;
    auto it = mPrograms.find(name);
    return it == mPrograms.end() ? none : it->second;
}

void ProgramRegistry::set(std::string_view name, Program3DPtr program) {
    auto it = mPrograms.find(name);
    if (it == mPrograms.end())
        mPrograms.emplace(std::string(name), std::move(program));
    else
        it->second = std::move(program);
}

void ProgramRegistry::deleteProgram(std::string_view name) {
    auto it = mPrograms.find(name);
    if (it == mPrograms.end()) return;
    // Taken out of the map before dispose, so the name is already forgotten if dispose throws. A
    // null entry is just erased.
    Program3DPtr program = std::move(it->second);
    mPrograms.erase(it);
    if (program) program->dispose();
}

} // namespace scene::core
