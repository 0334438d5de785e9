#pragma once

#include "platform/display3D/GpuBackend.h"
#include "platform/display3D/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display3d {

// One linked GPU program and what a draw needs to know of it. Shared by every
// Program3D whose byte code is the same; frees the GPU program with its last user.
struct LinkedProgram {
    std::weak_ptr<GpuBackend> backend;
    ProgramId id;
    std::vector<uint8_t> vertexCode;
    std::vector<uint8_t> fragmentCode;
    int vertexConstants = 0;
    int fragmentConstants = 0;
    uint32_t attributes = 0; // bit i: va<i> read
    uint32_t samplers = 0;   // bit i: fs<i> sampled
    SamplerState samplerStates[8];
    uint8_t samplerFormats[8] = {}; // 0 rgba, 1 dxt1, 2 dxt5

    ~LinkedProgram();
};

} // namespace platform::display3d
