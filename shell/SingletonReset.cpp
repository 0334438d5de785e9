#include "shell/SingletonReset.h"

#include <utility>
#include <vector>

namespace shell {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void SingletonReset::enroll(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void SingletonReset::resetAll() {
    // A reset may make (and enroll) nothing new, but take the list first anyway so
    // that whatever it enrolls belongs to the next round.
    auto list = std::move(resets());
    resets().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

} // namespace shell
