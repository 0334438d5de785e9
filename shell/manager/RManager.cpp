/*
 * Builds the shared resource manager on first request and returns that same object until a reset
 * drops it; the next request then builds another.
 */
#include "shell/manager/RManager.h"

#include "shell/SingletonReset.h"
#include "shell/manager/RManagerImpl.h"

namespace shell::manager {

namespace {
std::shared_ptr<RManagerImpl>& instance() {
    static std::shared_ptr<RManagerImpl> made;
    return made;
}
} // namespace

interfaces::IRManager& RManager::getInstance() {
    auto& made = instance();
    if (!made) {
        auto manager = std::make_shared<RManagerImpl>();
        manager->start();
        // Stored only after start() returns: if that throws, the next call begins afresh.
        made = std::move(manager);
        SingletonReset::enroll([] { instance().reset(); });
    }
    return *made;
}

void RManager::shareStartUpLoad(bool on) {
    RManagerImpl::shareStartUpLoad(on);
}

} // namespace shell::manager
