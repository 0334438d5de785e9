#pragma once

#include "scene/display/shaders/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display3d {
class Context3D;
class Program3D;
} // namespace platform::display3d

namespace scene::display::materials {

// The GPU programs of shader pairs, linked once and shared by every material
// that holds the same two shader objects, with a count of the materials that
// hold each. Identifiers belong to shader objects (the first shader looked up
// gets 1), and the pair of identifiers 1 and 2 has the key "1_2".
//
// Eviction is lazy: only a lookup that leaves more than LAZY_CACHE_SIZE
// programs disposes one, the first unreferenced one in the order of linking.
//
// Programs belong to one context. When a context is created (the first, or one
// after a loss) the programs of contexts that are gone leave the table: their
// holders may still release them, but nobody is handed them again. A lookup on
// another context than the one a program was linked on links a new one.
//
// Process-wide state; everything runs on the one loop thread.
class Program3DCache {
  public:
    using Program3DPtr = std::shared_ptr<platform::display3d::Program3D>;

    static constexpr uint32_t LAZY_CACHE_SIZE = 8;

    Program3DCache() = delete;

    // The program of the pair on `context`, with one more reference. A null
    // shader, or one without byte code, is a TypeError (null object); upload
    // errors pass through and leave nothing in the table.
    static Program3DPtr getProgram3D(platform::display3d::Context3D& context,
                                     const shaders::IShaderPtr& vertexShader,
                                     const shaders::IShaderPtr& fragmentShader);
    // One reference less. Error "Program3D is not in cache" for a program that
    // is not counted or whose count is already 0; the tables are then unchanged.
    static void releaseProgram3D(const Program3DPtr& program3D);
    // The same without the error, for destructors; false when nothing was counted.
    static bool releaseIfCounted(const Program3DPtr& program3D) noexcept;

    // Drops the programs of contexts that are gone or disposed.
    static void dropProgramsOfLostContexts();

    // Programs in the table (for statistics and tests).
    static uint32_t cacheSize();
    // The references of a program, 0 when it is not counted.
    static int numReferences(const platform::display3d::Program3D* program3D);
    // The identifier of a shader; 0 before its first lookup.
    static int shaderUID(const shaders::IShaderPtr& shader);

  private:
    static void flush();
    static void listenForNewContexts();
};

} // namespace scene::display::materials
