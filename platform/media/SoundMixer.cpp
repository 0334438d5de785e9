/*
 * Stops all sound by passing the request to the shared AudioDevice.
 */
#include "platform/media/SoundMixer.h"

#include "platform/media/AudioDevice.h"

namespace platform::media {

void SoundMixer::stopAll() {
    AudioDevice::instance().haltAll();
}

} // namespace platform::media
