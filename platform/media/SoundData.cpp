/*
 * Owns one SDL_mixer chunk, frees it on destruction and exposes its sample buffer and byte length.
 */
#include "platform/media/SoundData.h"

#include <SDL2/SDL_mixer.h>

namespace platform::media {

SoundData::~SoundData() {
    Mix_FreeChunk(mChunk);
}

const uint8_t* SoundData::bytes() const {
    return mChunk->abuf;
}

uint32_t SoundData::size() const {
    return mChunk->alen;
}

} // namespace platform::media
