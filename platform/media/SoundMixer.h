#pragma once

namespace platform::media {

// The runtime's control of all sound output.
class SoundMixer {
  public:
    // Stops every playing channel; none of them dispatches "soundComplete".
    static void stopAll();
};

} // namespace platform::media
