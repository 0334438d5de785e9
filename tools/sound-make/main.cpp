// sound-make: a sound recipe (see tools/support/SoundRecipe.h) -> WAV and/or MP3.
//
//   sound-make [--wav OUT.wav] [--mp3 OUT.mp3] [--lame PROGRAM] RECIPE
//
// The MP3 is encoded by the MP3 encoder program installed with the build tools,
// started with an argument vector.
#include "tools/support/ChildProcess.h"
#include "tools/support/FileBytes.h"
#include "tools/support/SoundRecipe.h"
#include "tools/support/SoundSynth.h"
#include "tools/support/WavFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tools::support;

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "sound-make: %s\n", message.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    std::string wav, mp3, lame = "lame", recipePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--wav" || arg == "--mp3" || arg == "--lame") && i + 1 < argc)
            (arg == "--wav" ? wav : arg == "--mp3" ? mp3 : lame) = argv[++i];
        else if (arg.rfind("--", 0) == 0 || !recipePath.empty())
            fail("usage: sound-make [--wav OUT.wav] [--mp3 OUT.mp3] [--lame PROGRAM] RECIPE");
        else
            recipePath = arg;
    }
    if (recipePath.empty() || (wav.empty() && mp3.empty()))
        fail("usage: sound-make [--wav OUT.wav] [--mp3 OUT.mp3] [--lame PROGRAM] RECIPE");
    const auto text = FileBytes::readText(recipePath);
    if (!text) fail("cannot read " + recipePath);
    std::string error;
    const auto recipe = SoundRecipe::parse(*text, error);
    if (!recipe) fail(recipePath + ": " + error);

    const std::vector<uint8_t> wavBytes = WavFile::encode(SoundSynth::render(*recipe), recipe->sampleRate);
    if (!wav.empty() && !FileBytes::write(wav, wavBytes)) fail("cannot write " + wav);
    if (!mp3.empty()) {
        // The encoder writes beside the target, which appears only once whole.
        const std::string pid = std::to_string(getpid());
        // Absolute paths: the encoder takes no "--", so a name must not look like an option.
        const std::string target = fs::absolute(mp3).string();
        const std::string input = target + ".in" + pid + ".wav", output = target + ".part" + pid;
        if (!FileBytes::write(input, wavBytes)) fail("cannot write " + input);
        const auto run =
            ChildProcess::run({lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "96", input, output});
        std::error_code ignored;
        fs::remove(input, ignored);
        if (!run.ok()) {
            fs::remove(output, ignored);
            fail("the MP3 encoder failed on " + recipePath);
        }
        fs::rename(output, target, ignored);
        if (ignored) fail("cannot write " + mp3);
    }
    return 0;
}
