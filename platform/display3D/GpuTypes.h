#pragma once

#include "platform/display3D/AgalProgram.h"

#include <cstdint>

namespace platform::display3d {

// The typed vocabulary between Context3D and a GpuBackend. Names given by callers
// ("sourceAlpha", "float2", ...) are checked and turned into these once, in Context3D.

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    DestinationColor,
    OneMinusDestinationColor,
};
enum class CompareMode : uint8_t { Always, Equal, Greater, GreaterEqual, Less, LessEqual, Never, NotEqual };
enum class TriangleFace : uint8_t { None, Front, Back, FrontAndBack };
enum class TextureFormat : uint8_t { Bgra, BgraPacked4444, Compressed, CompressedAlpha };
enum class VertexFormat : uint8_t { Bytes4, Float1, Float2, Float3, Float4 };

// Handles of GPU objects. 0 is "none"; a handle is only meaningful to the backend
// that made it.
struct BufferId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TextureId&) const = default;
};
struct ProgramId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Bgra;
    bool renderTarget = false;
    bool rectangle = false;
};

struct ScissorBox {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0; // pixels, top-left origin
};

struct AttributeBinding {
    BufferId buffer;
    int strideBytes = 0;
    int offsetBytes = 0;
    VertexFormat format = VertexFormat::Float4;
};

// Sampler state as the program's texture instruction gives it.
struct SamplerState {
    bool linear = false;
    uint8_t mip = 0; // 0 none, 1 nearest, 2 linear
    bool repeat = false;
    bool operator==(const SamplerState&) const = default;
};

struct TextureBinding {
    TextureId texture;
    SamplerState sampler;
};

// Everything one draw call needs. Pointers refer to the context's own arrays and
// are only read during the call.
struct DrawCall {
    ProgramId program;
    const float* vertexConstants = nullptr;
    int vertexConstantCount = 0; // registers
    const float* fragmentConstants = nullptr;
    int fragmentConstantCount = 0;
    AttributeBinding attributes[8];
    uint32_t attributeMask = 0;
    TextureBinding textures[8];
    uint32_t textureMask = 0;
    BlendFactor blendSource = BlendFactor::One;
    BlendFactor blendDestination = BlendFactor::Zero;
    bool depthMask = true;
    CompareMode depthCompare = CompareMode::Less;
    TriangleFace culling = TriangleFace::None;
    bool colorMask[4] = {true, true, true, true};
    ScissorBox scissor;
    BufferId indexBuffer;
    int firstIndex = 0;
    int indexCount = 0;
};

} // namespace platform::display3d
