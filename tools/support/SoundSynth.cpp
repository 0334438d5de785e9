/*
 * Renders each voice sample by sample into one mix of doubles, then scales the mix and converts it
 * to 16 bits. For each sample the oscillator runs through the low-pass filter before the envelope
 * and gain are applied. Voices with noise share one generator state, so their order in the recipe
 * affects the samples.
 */
#include "tools/support/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::support {

namespace {

// The strict comparisons also guard the divisions: an attack, decay or release of 0 skips its
// branch. Release multiplies the current level, so a voice too short to finish its attack still
// fades to silence: with 0.01 s left of a 0.02 s release the level is halved.
double envelope(const SoundRecipe::Voice& v, double t, double length) {
    double level;
    if (t < v.attack)
        level = t / v.attack;
    else if (t < v.attack + v.decay)
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.sustain;
    const double untilEnd = length - t;
    if (untilEnd < v.release) level *= std::max(0.0, untilEnd / v.release);
    return level;
}

double wave(SoundRecipe::Wave shape, double phase, uint32_t& noise) {
    switch (shape) {
    case SoundRecipe::Wave::Sine:
        return std::sin(2 * std::numbers::pi * phase);
    case SoundRecipe::Wave::Square:
        return phase < 0.5 ? 1 : -1;
    case SoundRecipe::Wave::Triangle:
        return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case SoundRecipe::Wave::Saw:
        return 2 * phase - 1;
    // A xorshift step: a state of 0 would stay 0, so the seed must not be 0. The division maps the
    // 32-bit range to about -1..1.
    case SoundRecipe::Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return noise / 2147483647.5 - 1;
    }
    return 0;
}

} // namespace

std::vector<int16_t> SoundSynth::render(const SoundRecipe& recipe) {
    const size_t count = static_cast<size_t>(std::lround(recipe.duration * recipe.sampleRate));
    const double dt = 1.0 / recipe.sampleRate;
    std::vector<double> mix(count, 0.0);
    uint32_t noise = 0x9E3779B9u;
    for (const SoundRecipe::Voice& v : recipe.voices) {
        // A voice without a length lasts to the end of the sound; one that starts after the end
        // gets 0 rather than a negative length.
        const double length = v.length >= 0 ? v.length : std::max(0.0, recipe.duration - v.start);
        const size_t first = static_cast<size_t>(std::lround(v.start * recipe.sampleRate));
        const size_t n = static_cast<size_t>(std::lround(length * recipe.sampleRate));
        // One-pole low-pass: each sample moves this share of the way to the input.
        const double smoothing = v.lowpass > 0 ? 1 - std::exp(-2 * std::numbers::pi * v.lowpass * dt) : 1;
        double phase = 0, filtered = 0;
        // Whatever runs past the end of the sound is cut off.
        for (size_t i = 0; i < n && first + i < count; ++i) {
            const double t = i * dt;
            // An even sweep in pitch: the frequency changes by a constant ratio a second.
            const double progress = length > 0 ? t / length : 0;
            // Halfway from 3200 to 900 Hz this gives about 1697 Hz, the geometric middle.
            const double frequency =
                v.startFrequency * std::pow(v.endFrequency / std::max(v.startFrequency, 1e-9), progress);
            filtered += smoothing * (wave(v.wave, phase, noise) - filtered);
            mix[first + i] += v.gain * envelope(v, t, length) * filtered;
            // The phase is summed up step by step, so a changing frequency makes no jumps in the
            // wave; only the fraction is kept, which wave() relies on.
            phase += frequency * dt;
            phase -= std::floor(phase);
        }
    }
    // One loudness for every sound: the mix's RMS is brought to the recipe's
    // level, unless that would push a peak past -1 dB of full scale.
    double sumSquares = 0, peak = 0;
    for (double s : mix) {
        sumSquares += s * s;
        peak = std::max(peak, std::abs(s));
    }
    const double rms = count ? std::sqrt(sumSquares / count) : 0;
    // A silent mix keeps scale 0, which avoids dividing by zero. Otherwise the smaller factor
    // wins: at -16 dB, an RMS of 0.1 asks for 1.58, but a peak of 0.8 allows only 1.11.
    double scale = 0;
    if (rms > 0) scale = std::min(std::pow(10, recipe.loudness / 20) / rms, std::pow(10, -1.0 / 20) / peak);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767));
    return samples;
}

} // namespace tools::support
