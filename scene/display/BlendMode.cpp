/*
 * Maps blend mode names to pairs of source and destination factors, with one table for straight
 * and one for premultiplied alpha. Lookup and registration go through the same two tables, which
 * are built with the standard modes on first use and shared by the whole program. A mode
 * registered at run time is thus found by later lookups just like a built-in one.
 */
#include "scene/display/BlendMode.h"

#include "platform/lang/Error.h"

#include <functional>
#include <unordered_map>

namespace scene::display {

namespace {

// Together with std::equal_to<> the is_transparent mark allows lookups by string_view without
// building a std::string. This relies on a string and a view of the same text hashing alike, which
// the standard guarantees.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, BlendMode::Factors, NameHash, std::equal_to<>>;

// The GPU context's blend factor names.
constexpr const char* ONE = "one";
constexpr const char* ZERO = "zero";
constexpr const char* SOURCE_ALPHA = "sourceAlpha";
constexpr const char* DESTINATION_ALPHA = "destinationAlpha";
constexpr const char* DESTINATION_COLOR = "destinationColor";
constexpr const char* ONE_MINUS_SOURCE_ALPHA = "oneMinusSourceAlpha";
constexpr const char* ONE_MINUS_SOURCE_COLOR = "oneMinusSourceColor";
constexpr const char* ONE_MINUS_DESTINATION_ALPHA = "oneMinusDestinationAlpha";

// Index 0 straight alpha, index 1 premultiplied alpha.
std::array<Table, 2>& tables() {
    static std::array<Table, 2> t{
        Table{
            {"none", {ONE, ZERO}},
            {"normal", {SOURCE_ALPHA, ONE_MINUS_SOURCE_ALPHA}},
            // NOTE: straight-alpha "add" keeps the destination alpha as its
            // destination factor, unlike the premultiplied row.
            {"add", {SOURCE_ALPHA, DESTINATION_ALPHA}},
            {"multiply", {DESTINATION_COLOR, ONE_MINUS_SOURCE_ALPHA}},
            {"screen", {SOURCE_ALPHA, ONE}},
            {"erase", {ZERO, ONE_MINUS_SOURCE_ALPHA}},
            {"below", {ONE_MINUS_DESTINATION_ALPHA, DESTINATION_ALPHA}},
        },
        Table{
            {"none", {ONE, ZERO}},
            {"normal", {ONE, ONE_MINUS_SOURCE_ALPHA}},
            {"add", {ONE, ONE}},
            {"multiply", {DESTINATION_COLOR, ONE_MINUS_SOURCE_ALPHA}},
            {"screen", {ONE, ONE_MINUS_SOURCE_COLOR}},
            {"erase", {ZERO, ONE_MINUS_SOURCE_ALPHA}},
            {"below", {ONE_MINUS_DESTINATION_ALPHA, DESTINATION_ALPHA}},
        },
    };
    return t;
}

} // namespace

// An unknown name throws and adds nothing. The reference points into the table: it survives later
// insertions, but registering the same name again can change the factors it shows.
const BlendMode::Factors& BlendMode::getBlendFactors(std::string_view mode, bool premultipliedAlpha) {
    const Table& modes = tables()[premultipliedAlpha ? 1 : 0];
    auto it = modes.find(mode);
    if (it == modes.end()) throw platform::lang::ArgumentError("Invalid blend mode");
    return it->second;
}

void BlendMode::registerMode(std::string_view name, std::string_view sourceFactor,
                             std::string_view destFactor, bool premultipliedAlpha) {
    Factors pair{std::string(sourceFactor), std::string(destFactor)};
    Table& chosen = tables()[premultipliedAlpha ? 1 : 0];
    Table& other = tables()[premultipliedAlpha ? 0 : 1];
    // The other table gets the pair only if it lacks the name, so a new mode works with both kinds
    // of alpha. Registering "glow" as premultiplied fills both tables; registering it again as
    // straight then replaces only the straight entry. The copy has to come before the move below.
    if (!other.contains(name)) other.emplace(std::string(name), pair);
    chosen.insert_or_assign(std::string(name), std::move(pair));
}

} // namespace scene::display
