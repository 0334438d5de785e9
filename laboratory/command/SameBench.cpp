#include "laboratory/command/SameBench.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace laboratory::command {

using platform::lang::Value;

namespace {

// Record members that move with nobody touching the bench: a wire's line
// swings to rest between its ends (which are recorded on their own), the
// student supply's alternating output turns over on every frame, and an energy
// meter counts on while current flows through it. A bench that differs only
// in these was not changed by anyone.
constexpr std::array<std::string_view, 4> OWN_MOTION = {"lineShapeArray", "flagT", "lap_n", "labelTextArray"};

bool ownMotion(std::string_view key) {
    return std::find(OWN_MOTION.begin(), OWN_MOTION.end(), key) != OWN_MOTION.end();
}

bool emptyBench(const Value& v) {
    return v.isNullish() || (v.isArray() && v.asArray()->length() == 0);
}

} // namespace

bool SameBench::same(const Value& a, const Value& b) {
    if (emptyBench(a) || emptyBench(b)) return emptyBench(a) && emptyBench(b);
    if (!a.isArray() || !b.isArray()) return sameValue(a, b);
    const auto& x = a.asArray();
    const auto& y = b.asArray();
    if (x->length() != y->length()) return false;
    for (uint32_t i = 0; i < x->length(); ++i)
        if (!sameRecord(x->get(i), y->get(i))) return false;
    return true;
}

bool SameBench::sameInAnyOrder(const Value& a, const Value& b) {
    if (same(a, b)) return true;
    if (!a.isArray() || !b.isArray()) return false;
    const auto& x = a.asArray()->items();
    const auto& y = b.asArray()->items();
    if (x.size() != y.size()) return false;
    // Each record of one matched with its own record of the other; a bench
    // holds tens of apparatus, so pairing them by search costs nothing.
    std::vector<bool> taken(y.size(), false);
    for (const Value& record : x) {
        size_t j = 0;
        while (j < y.size() && (taken[j] || !sameRecord(record, y[j])))
            ++j;
        if (j == y.size()) return false;
        taken[j] = true;
    }
    return true;
}

bool SameBench::sameRecord(const Value& a, const Value& b) {
    if (!a.isObject() || !b.isObject()) return sameValue(a, b);
    const auto& x = a.asObject();
    const auto& y = b.asObject();
    size_t counted = 0;
    for (const auto& [key, value] : x->members()) {
        if (ownMotion(key)) continue;
        if (!y->has(key) || !sameValue(value, y->get(key))) return false;
        ++counted;
    }
    const auto& members = y->members();
    return counted == static_cast<size_t>(std::count_if(members.begin(), members.end(),
                                                        [](const auto& m) { return !ownMotion(m.first); }));
}

bool SameBench::sameValue(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toNumber();
        const double y = b.toNumber();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (a.isArray() && b.isArray()) {
        const auto& x = a.asArray();
        const auto& y = b.asArray();
        if (x->length() != y->length()) return false;
        for (uint32_t i = 0; i < x->length(); ++i)
            if (!sameValue(x->get(i), y->get(i))) return false;
        return true;
    }
    if (a.isObject() && b.isObject()) {
        const auto& x = a.asObject();
        const auto& y = b.asObject();
        if (x->size() != y->size()) return false;
        for (const auto& [key, value] : x->members())
            if (!y->has(key) || !sameValue(value, y->get(key))) return false;
        return true;
    }
    return a.strictEquals(b);
}

} // namespace laboratory::command
