/*
 * Declares the stateless conversions between names and typed GPU values. A caller typically passes
 * the optional from one of the parsing functions straight to require, which either unwraps it or
 * turns the empty case into an exception with a readable message.
 */
#pragma once

#include "platform/display3D/GpuTypes.h"
#include "platform/lang/Error.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::display3d {

// The runtime's names of the GPU vocabulary and their typed values.
class GpuNames {
  public:
    static std::optional<BlendFactor> blendFactor(std::string_view name);
    static const char* name(BlendFactor f);
    static std::optional<CompareMode> compareMode(std::string_view name);
    static const char* name(CompareMode m);
    static std::optional<TriangleFace> triangleFace(std::string_view name);
    static const char* name(TriangleFace f);
    static std::optional<TextureFormat> textureFormat(std::string_view name);
    static const char* name(TextureFormat f);
    static std::optional<VertexFormat> vertexFormat(std::string_view name);
    static const char* name(VertexFormat f);
    static int components(VertexFormat f);
    static bool isProfile(std::string_view name);

    // The value, or an ArgumentError naming the call and the unknown name.
    template <typename T>
    static T require(std::optional<T> value, const char* call, const char* what, std::string_view given) {
        // The caller supplies the wording: call "setCulling", what "face" and given "left"
        // produce: Context3D.setCulling: unknown face "left". The original text is passed
        // separately because an empty optional no longer holds it.
        if (!value)
            throw lang::ArgumentError(std::string("Context3D.") + call + ": unknown " + what + " \"" +
                                      std::string(given) + "\"");
        return *value;
    }
};

} // namespace platform::display3d
