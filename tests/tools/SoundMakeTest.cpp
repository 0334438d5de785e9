/*
 * Follows a sound recipe from its text to the finished files. SoundRecipe::parse gives a recipe or
 * an error text, SoundSynth::render turns the recipe into 16-bit samples, and the sound-make tool
 * does both and writes WAV and MP3. The recipes here name no rate, and the expected sizes count
 * 44100 samples a second.
 */
#include "ToolRunning.h"

#include "tools/support/FileBytes.h"
#include "tools/support/SoundRecipe.h"
#include "tools/support/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using tools::support::SoundRecipe;
using tools::support::SoundSynth;

namespace {

const char* CHIME = "duration 0.5\n"
                    "voice\nwave sine\nfreq 880\nlength 0.2\ndecay 0.2\nsustain 0\n"
                    "voice\nwave triangle\nfreq 1320 1100\nstart 0.15\nattack 0.01\nrelease 0.1\n"
                    "voice\nwave noise\nlength 0.05\nlowpass 3000\ngain 0.3\n";

SoundRecipe parse(const std::string& text) {
    std::string error;
    auto recipe = SoundRecipe::parse(text, error);
    // A recipe that does not parse marks the test as failed but does not stop it, so an empty
    // recipe is returned in its place.
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(SoundRecipe{});
}

double rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    // Dividing by 32767 puts the result on a scale where full level is 1. The samples must not be
    // empty, or this divides by zero.
    return std::sqrt(sum / samples.size()) / 32767;
}

} // namespace

TEST(SoundMake, RecipeErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"duration 0.2\n", "no voice"},
        {"wave sine\n", "line 1: \"wave\" wants sine, square, triangle, saw or noise, after \"voice\""},
        {"voice\nwave hum\n", "line 2: \"wave\" wants sine, square, triangle, saw or noise, after \"voice\""},
        {"voice\n# a comment\nfreq -3\n", "line 3: \"-3\" is not a number of zero or more"},
        {"voice\nfreq 200 0\n", "line 2: a frequency must be above 0"},
        {"voice\nfreq 1 2 3\n", "line 2: \"freq\" wants one or two numbers"},
        {"gain 0.5\n", "line 1: \"gain\" belongs to a voice: start one with \"voice\""},
        {"voice\nvolume 1\n", "line 2: unknown setting \"volume\""},
        {"duration 11\nvoice\n", "the duration must lie in (0, 10] seconds and the rate in 8000..96000"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundRecipe::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(SoundMake, SoundsLastTheirDurationAtOneLoudness) {
    const auto chime = SoundSynth::render(parse(CHIME));
    // Half a second at 44100 samples a second is 22050. One of the voices is noise, so the
    // comparison below also shows that noise repeats exactly.
    EXPECT_EQ(chime.size(), 22050u);
    EXPECT_TRUE(chime == SoundSynth::render(parse(CHIME))) << "the same recipe gives the same samples";
    // A quiet and a loud recipe come out equally loud, and never clip.
    const auto quiet = SoundSynth::render(parse("duration 0.3\nvoice\nfreq 300\ngain 0.05\n"));
    const auto loud = SoundSynth::render(parse("duration 0.3\nvoice\nwave square\nfreq 300\ngain 5\n"));
    // The target is -16 dB, which is 10 to the power -0.8 or about 0.158 of full scale. The gains
    // 0.05 and 5 differ a hundredfold, yet both recipes must land there.
    EXPECT_NEAR(rms(quiet), std::pow(10, -16 / 20.0), 0.01);
    EXPECT_NEAR(rms(loud), rms(quiet), 0.01);
    // -1 dB is a factor of about 0.891, or 29204 of 32767, so the limit leaves one step for
    // rounding.
    for (const auto* samples : {&chime, &quiet, &loud})
        for (int16_t s : *samples)
            ASSERT_LE(std::abs(s), 29205) << "peaks stay below -1 dB of full scale";
    // The voice starts silent and its envelope ends it at its length.
    const auto blip = SoundSynth::render(parse("duration 0.1\nvoice\nfreq 1000\nlength 0.05\nattack 0.01\n"));
    EXPECT_EQ(blip[0], 0);
    // The voice lasts 0.05 s, and 0.05 times 44100 is 2205, the first sample after its end.
    for (size_t i = 2205; i < blip.size(); ++i)
        ASSERT_EQ(blip[i], 0);
}

TEST(SoundMake, ToolWritesWavAndMp3) {
    tooltest::ScratchFolder dir;
    ASSERT_TRUE(tools::support::FileBytes::writeText(dir / "chime.txt", CHIME));
    ASSERT_EQ(tooltest::runTool("sound-make", {"--wav", dir / "chime.wav", "--mp3", dir / "sub/chime.mp3",
                                               dir / "chime.txt"}),
              0);
    const auto wav = tools::support::FileBytes::read(dir / "chime.wav");
    ASSERT_TRUE(wav);
    // A 44-byte header is followed by two bytes for each sample, so the sound has a single
    // channel.
    EXPECT_EQ(wav->size(), 44u + 22050u * 2);
    EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");
    const auto mp3 = tools::support::FileBytes::read(dir / "sub/chime.mp3");
    ASSERT_TRUE(mp3);
    ASSERT_GT(mp3->size(), 1000u);
    EXPECT_EQ((*mp3)[0], 0xff) << "an MPEG frame header first";
    // An MPEG frame starts with eleven set bits: the whole first byte and the top three bits of
    // this one. A tag in front of the first frame would fail here.
    EXPECT_EQ((*mp3)[1] & 0xe0, 0xe0);
    // Nothing is left beside the output.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "sub"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}
