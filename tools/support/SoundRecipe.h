#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools::support {

// A short synthesised sound: voices mixed together, then brought to one
// loudness. Written as a recipe file (see RecipeFile):
//
//     duration 0.2        seconds of the whole sound
//     voice               starts a voice; the lines below set it
//     wave square         sine, square, triangle, saw or noise
//     freq 3200 900       Hz at the start and (optional) at the end, swept evenly in pitch
//     start 0.01          seconds into the sound
//     length 0.08         seconds (default: to the end)
//     attack 0.001        linear rise, seconds
//     decay 0.05          fall to the sustain level, seconds
//     sustain 0.2         level held after the decay, 0..1
//     release 0.02        fall to silence at the voice's end, seconds
//     gain 0.8            the voice's share of the mix
//     lowpass 2000        softens the voice above this frequency, Hz
class SoundRecipe {
  public:
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    struct Voice {
        Wave wave = Wave::Sine;
        double startFrequency = 440, endFrequency = 440;
        double start = 0, length = -1; // length < 0: to the end of the sound
        double attack = 0.005, decay = 0.05, sustain = 1, release = 0.02;
        double gain = 1;
        double lowpass = 0; // 0: none
    };

    double duration = 0.5;
    int sampleRate = 44100;
    double loudness = -16; // dB below full scale of the mix's RMS after levelling
    std::vector<Voice> voices;

    // Null with `error` set ("line 4: ...") for a recipe that cannot be read.
    static std::optional<SoundRecipe> parse(const std::string& text, std::string& error);
};

} // namespace tools::support
