/*
 * Forward declarations and shared-pointer aliases, so that headers can name the media types
 * without including their definitions.
 */
#pragma once

#include <memory>

namespace platform::media {

class Sound;
class SoundChannel;
class SoundTransform;
class SoundData;

using SoundPtr = std::shared_ptr<Sound>;
using SoundChannelPtr = std::shared_ptr<SoundChannel>;
using SoundTransformPtr = std::shared_ptr<SoundTransform>;

} // namespace platform::media
