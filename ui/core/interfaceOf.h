#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <typeinfo>

namespace ui::core {

// `object` as the interface `I`, or null when it has none: a dynamic_cast that
// remembers the concrete classes found without `I`. Layout and validation ask
// this of every item on every pass, and a cast that fails walks the whole class
// tree each time; whether a class has an interface never changes, so a miss
// seen once is answered by a few pointer comparisons from then on. Hits still
// cast. A class seen under two type records (one per shared object) is merely
// cast again; the few slots are reused in turn, so a miss forgotten is only
// cast again too.
template <typename I, typename T> I* interfaceOf(T* object) {
    static constexpr std::size_t kSlots = 8;
    static std::array<std::atomic<const std::type_info*>, kSlots> misses{};
    static std::atomic<std::size_t> next{0};
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    for (const auto& slot : misses)
        if (slot.load(std::memory_order_relaxed) == type) return nullptr;
    I* found = dynamic_cast<I*>(object);
    if (!found)
        misses[next.fetch_add(1, std::memory_order_relaxed) % kSlots].store(type, std::memory_order_relaxed);
    return found;
}

} // namespace ui::core
