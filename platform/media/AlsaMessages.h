#pragma once

namespace platform::media {

// The ALSA library writes its own complaints straight to standard error while
// SDL looks for a device: on a machine without a sound card that is a screenful
// of lines about configuration files before the program's one clear line
// saying that sounds play silently. This keeps the library quiet; what went
// wrong still reaches the user through that line.
class AlsaMessages {
  public:
    static void silence();
};

} // namespace platform::media
