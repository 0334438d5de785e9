#include "platform/media/AlsaMessages.h"

// Compiled on its own (see platform/Layer.cmake): the ALSA headers define
// macros that must not reach the rest of the layer.
#include <alsa/asoundlib.h>

namespace platform::media {

namespace {
void ignore(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void AlsaMessages::silence() {
    // SDL opens the same shared library at run time, so the handler set here is
    // the one it reports through.
    snd_lib_error_set_handler(&ignore);
}

} // namespace platform::media
