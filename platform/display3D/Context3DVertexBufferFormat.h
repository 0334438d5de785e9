/*
 * String constants for how a vertex attribute is laid out in its buffer: one to four floats, or
 * four single bytes.
 */
#pragma once

namespace platform::display3d {

// Vertex attribute formats of setVertexBufferAt.
struct Context3DVertexBufferFormat {
    static constexpr const char* BYTES_4 = "bytes4";
    static constexpr const char* FLOAT_1 = "float1";
    static constexpr const char* FLOAT_2 = "float2";
    static constexpr const char* FLOAT_3 = "float3";
    static constexpr const char* FLOAT_4 = "float4";
};

} // namespace platform::display3d
