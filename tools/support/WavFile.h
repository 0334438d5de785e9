#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tools::support {

// A mono 16-bit PCM WAV file, the input of the MP3 encoder.
class WavFile {
  public:
    static std::vector<uint8_t> encode(std::span<const int16_t> samples, int sampleRate);
};

} // namespace tools::support
