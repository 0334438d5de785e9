#include "scene/utils/Execute.h"

#include <algorithm>
#include <array>
#include <vector>

namespace scene::utils {

using platform::lang::Value;

void execute(const platform::lang::FunctionPtr& func, std::span<const Value> args) {
    if (!func) return;
    const size_t wanted = static_cast<size_t>(std::max(func->length(), 0));
    if (args.size() >= wanted) {
        func->call(args.first(wanted));
        return;
    }
    // Padding uses null, not the undefined that a listener call would pass.
    std::vector<Value> padded(args.begin(), args.end());
    padded.resize(wanted, Value::null());
    func->call(padded);
}

} // namespace scene::utils
