#pragma once

#include <cstdint>

struct Mix_Chunk;

namespace platform::media {

// A decoded sound in the output device's format, shared by the Sound that
// loaded it and every channel still playing it.
class SoundData {
  public:
    explicit SoundData(Mix_Chunk* chunk) : mChunk(chunk) {}
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    const uint8_t* bytes() const;
    uint32_t size() const;

  private:
    Mix_Chunk* mChunk;
};

} // namespace platform::media
