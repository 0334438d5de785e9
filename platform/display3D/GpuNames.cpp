/*
 * Translates between the text names that callers use for GPU settings and the enum values of
 * GpuTypes.h. Each enum has one constant table of name and value pairs, and both directions read
 * that same table, so a name and its value cannot drift apart. Text goes through lookup and yields
 * an empty optional when no row matches; values go through nameOf and yield an empty string.
 * Vertex format sizes and profile names are answered without a table. Nothing here keeps state or
 * throws, so rejecting an unknown name is left to the caller.
 */
#include "platform/display3D/GpuNames.h"

#include <array>
#include <utility>

namespace platform::display3d {

namespace {

// Scans the rows in order and compares the whole text, case included. With kVertex, "float2"
// matches the third row and gives VertexFormat::Float2, while "Float2" runs off the end and gives
// nullopt.
template <typename E, size_t N>
std::optional<E> lookup(const std::array<std::pair<const char*, E>, N>& table, std::string_view name) {
    for (const auto& [text, value] : table)
        if (name == text) return value;
    return std::nullopt;
}

// The reverse scan. The pointer returned is to a string literal, so it stays valid for the whole
// run and must not be freed.
template <typename E, size_t N>
const char* nameOf(const std::array<std::pair<const char*, E>, N>& table, E value) {
    for (const auto& [text, v] : table)
        if (v == value) return text;
    return "";
}

// In this and the following tables the stated size must equal the number of rows. A larger size
// would still compile but leave null text pointers at the end, which lookup would then compare
// with. A new enumerator needs a row here too, or its name comes back empty.
constexpr std::array<std::pair<const char*, BlendFactor>, 10> kBlend{{
    {"zero", BlendFactor::Zero},
    {"one", BlendFactor::One},
    {"sourceColor", BlendFactor::SourceColor},
    {"oneMinusSourceColor", BlendFactor::OneMinusSourceColor},
    {"sourceAlpha", BlendFactor::SourceAlpha},
    {"oneMinusSourceAlpha", BlendFactor::OneMinusSourceAlpha},
    {"destinationAlpha", BlendFactor::DestinationAlpha},
    {"oneMinusDestinationAlpha", BlendFactor::OneMinusDestinationAlpha},
    {"destinationColor", BlendFactor::DestinationColor},
    {"oneMinusDestinationColor", BlendFactor::OneMinusDestinationColor},
}};
constexpr std::array<std::pair<const char*, CompareMode>, 8> kCompare{{
    {"always", CompareMode::Always},
    {"equal", CompareMode::Equal},
    {"greater", CompareMode::Greater},
    {"greaterEqual", CompareMode::GreaterEqual},
    {"less", CompareMode::Less},
    {"lessEqual", CompareMode::LessEqual},
    {"never", CompareMode::Never},
    {"notEqual", CompareMode::NotEqual},
}};
constexpr std::array<std::pair<const char*, TriangleFace>, 4> kFace{{
    {"none", TriangleFace::None},
    {"front", TriangleFace::Front},
    {"back", TriangleFace::Back},
    {"frontAndBack", TriangleFace::FrontAndBack},
}};
constexpr std::array<std::pair<const char*, TextureFormat>, 4> kTexture{{
    {"bgra", TextureFormat::Bgra},
    {"bgraPacked4444", TextureFormat::BgraPacked4444},
    {"compressed", TextureFormat::Compressed},
    {"compressedAlpha", TextureFormat::CompressedAlpha},
}};
constexpr std::array<std::pair<const char*, VertexFormat>, 5> kVertex{{
    {"bytes4", VertexFormat::Bytes4},
    {"float1", VertexFormat::Float1},
    {"float2", VertexFormat::Float2},
    {"float3", VertexFormat::Float3},
    {"float4", VertexFormat::Float4},
}};

} // namespace

std::optional<BlendFactor> GpuNames::blendFactor(std::string_view n) {
    return lookup(kBlend, n);
}
const char* GpuNames::name(BlendFactor f) {
    return nameOf(kBlend, f);
}
std::optional<CompareMode> GpuNames::compareMode(std::string_view n) {
    return lookup(kCompare, n);
}
const char* GpuNames::name(CompareMode m) {
    return nameOf(kCompare, m);
}
std::optional<TriangleFace> GpuNames::triangleFace(std::string_view n) {
    return lookup(kFace, n);
}
const char* GpuNames::name(TriangleFace f) {
    return nameOf(kFace, f);
}
std::optional<TextureFormat> GpuNames::textureFormat(std::string_view n) {
    return lookup(kTexture, n);
}
const char* GpuNames::name(TextureFormat f) {
    return nameOf(kTexture, f);
}
std::optional<VertexFormat> GpuNames::vertexFormat(std::string_view n) {
    return lookup(kVertex, n);
}
const char* GpuNames::name(VertexFormat f) {
    return nameOf(kVertex, f);
}

int GpuNames::components(VertexFormat f) {
    switch (f) {
    case VertexFormat::Float1:
        return 1;
    case VertexFormat::Float2:
        return 2;
    case VertexFormat::Float3:
        return 3;
    // Bytes4 lands here together with Float4: it holds four components as well, though each is one
    // byte rather than a float.
    default:
        return 4;
    }
}

// Exact, case-sensitive match against the six accepted profiles; an empty name is refused.
bool GpuNames::isProfile(std::string_view n) {
    for (const char* p : {"baselineConstrained", "baseline", "baselineExtended", "standardConstrained",
                          "standard", "standardExtended"})
        if (n == p) return true;
    return false;
}

} // namespace platform::display3d
