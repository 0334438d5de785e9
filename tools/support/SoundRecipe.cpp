/*
 * Turns recipe text into a SoundRecipe in one pass over its lines. A "voice" line appends a voice
 * with default settings, and the voice settings after it go to the last one added, while duration,
 * rate and loudness belong to the whole sound and may stand anywhere. The first bad line ends the
 * parse with its number in the error. What concerns the recipe as a whole is checked after the
 * last line.
 */
#include "tools/support/SoundRecipe.h"

#include "tools/support/RecipeFile.h"

#include <cmath>
#include <map>

namespace tools::support {

namespace {

// std::stod stops at the first character it cannot use, so the count must cover the whole text:
// "0.4s" uses 3 of 4 and fails. It also reads "inf" and "nan", which isfinite turns away, and
// throws for text without a number or out of range.
bool toNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<SoundRecipe> SoundRecipe::parse(const std::string& text, std::string& error) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    SoundRecipe recipe;
    const RecipeFile file = RecipeFile::parse(text);
    for (const RecipeFile::Line& line : file.lines()) {
        // Fills in the error and returns nullopt, so that a failing line can end the parse in one
        // statement.
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(line.number) + ": " + why;
            return std::nullopt;
        };
        if (line.key == "voice") {
            recipe.voices.emplace_back();
            continue;
        }
        const auto words = line.words();
        // Taken before the number loop, since its value is a word that toNumber would reject.
        if (line.key == "wave") {
            auto it = waves.find(line.value);
            if (it == waves.end() || recipe.voices.empty())
                return bad("\"wave\" wants sine, square, triangle, saw or noise, after \"voice\"");
            recipe.voices.back().wave = it->second;
            continue;
        }
        std::vector<double> values;
        // Every remaining key takes numbers, so they are read before the key is known; an unknown
        // key with a bad value is reported for the value.
        for (const std::string& w : words) {
            double v = 0;
            if (!toNumber(w, v) || v < 0) return bad("\"" + w + "\" is not a number of zero or more");
            values.push_back(v);
        }
        const bool freq = line.key == "freq";
        if (values.empty() || values.size() > (freq ? 2u : 1u))
            return bad("\"" + line.key + "\" wants " + (freq ? "one or two numbers" : "one number"));
        // With a single number, back() is that same number. The synthesiser sweeps by the ratio of
        // end to start, which has no meaning with a zero.
        if (freq && (values[0] == 0 || values.back() == 0)) return bad("a frequency must be above 0");
        const double v = values[0];
        if (line.key == "duration" || line.key == "rate" || line.key == "loudness") {
            if (line.key == "duration")
                recipe.duration = v;
            else if (line.key == "rate")
                recipe.sampleRate = static_cast<int>(v);
            else
                recipe.loudness = -v; // written as the number of dB below full scale
            continue;
        }
        if (recipe.voices.empty())
            return bad("\"" + line.key + "\" belongs to a voice: start one with \"voice\"");
        Voice& voice = recipe.voices.back();
        // One number holds the pitch steady: "freq 440" sets both ends to 440, "freq 3200 900"
        // sweeps.
        if (freq) {
            voice.startFrequency = v;
            voice.endFrequency = values.size() > 1 ? values[1] : v;
        } else if (line.key == "start") {
            voice.start = v;
        } else if (line.key == "length") {
            voice.length = v;
        } else if (line.key == "attack") {
            voice.attack = v;
        } else if (line.key == "decay") {
            voice.decay = v;
        } else if (line.key == "sustain") {
            voice.sustain = v;
        } else if (line.key == "release") {
            voice.release = v;
        } else if (line.key == "gain") {
            voice.gain = v;
        } else if (line.key == "lowpass") {
            voice.lowpass = v;
        } else {
            return bad("unknown setting \"" + line.key + "\"");
        }
    }
    if (recipe.voices.empty()) {
        error = "no voice";
        return std::nullopt;
    }
    // Checked last, so the order of the lines does not matter and the defaults are covered too.
    // These limits also bound the number of samples to 960000.
    if (recipe.duration <= 0 || recipe.duration > 10 || recipe.sampleRate < 8000 ||
        recipe.sampleRate > 96000) {
        error = "the duration must lie in (0, 10] seconds and the rate in 8000..96000";
        return std::nullopt;
    }
    return recipe;
}

} // namespace tools::support
