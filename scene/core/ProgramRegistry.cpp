#include "scene/core/ProgramRegistry.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/Program3D.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/errors/MissingContextError.h"

#include <vector>

namespace scene::core {

using platform::display3d::Context3D;

namespace {

struct Entry {
    const Context3D* context;
    std::weak_ptr<void> life;
    std::unique_ptr<ProgramRegistry> registry;
};

// One registry per live context; there are rarely more than two.
std::vector<Entry>& registries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

ProgramRegistry::ProgramRegistry(std::weak_ptr<Context3D> context) : mContext(std::move(context)) {}

ProgramRegistry* ProgramRegistry::current() {
    SceneDriver* driver = SceneDriver::current();
    if (!driver) return nullptr;
    const std::shared_ptr<Context3D>& context = driver->context3D();
    if (!context) return nullptr;
    auto& entries = registries();
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->life.expired()) {
            it = entries.erase(it);
        } else if (it->context == context.get()) {
            return it->registry.get();
        } else {
            ++it;
        }
    }
    entries.push_back({context.get(), context->lifeToken(), std::make_unique<ProgramRegistry>(context)});
    return entries.back().registry.get();
}

ProgramRegistry::Program3DPtr
ProgramRegistry::registerProgram(std::string_view name, const platform::utils::ByteArray& vertexShader,
                                 const platform::utils::ByteArray& fragmentShader) {
    deleteProgram(name);
    const std::shared_ptr<Context3D> context = mContext.lock();
    if (!context) throw platform::lang::nullObjectError();
    Program3DPtr program = context->createProgram();
    program->upload(vertexShader, fragmentShader);
    mPrograms.emplace(std::string(name), program);
    return program;
}

ProgramRegistry::Program3DPtr ProgramRegistry::registerProgramFromSource(std::string_view name,
                                                                         std::string_view vertexShader,
                                                                         std::string_view fragmentShader) {
    deleteProgram(name);
    const std::shared_ptr<Context3D> context = mContext.lock();
    if (!context) throw errors::MissingContextError();
    Program3DPtr program =
        RenderSupport::assembleAgal(vertexShader, fragmentShader, context->createProgram());
    mPrograms.emplace(std::string(name), program);
    return program;
}

void ProgramRegistry::deleteProgram(std::string_view name) {
    auto it = mPrograms.find(name);
    if (it == mPrograms.end()) return;
    Program3DPtr program = std::move(it->second);
    mPrograms.erase(it);
    if (program) program->dispose();
}

const ProgramRegistry::Program3DPtr& ProgramRegistry::getProgram(std::string_view name) const {
    static const Program3DPtr none;
    auto it = mPrograms.find(name);
    return it == mPrograms.end() ? none : it->second;
}

} // namespace scene::core
