#pragma once

namespace platform::media {

// Enters Sound, SoundChannel and SoundTransform into the class registry, for
// lookup by qualified name ("platform.media::SoundTransform").
void registerMediaClasses();

} // namespace platform::media
