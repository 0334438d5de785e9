/*
 * Plays a generated tone through SDL_mixer and checks decoding, loading, playback, transforms and
 * completion. The tone is encoded to mp3 once for the suite, and tests decode it into sounds of
 * their own. Events go to a spy and arrive when the manual runtime turns its loop, so tests check
 * that the spy is empty first and then advance time. Channels can outlive the sound and the
 * pointers a test holds, which is why they are all stopped after each test.
 */
#include "platform/media/Sound.h"

#include "platform/PlatformClasses.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/filesystem/File.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundTransform.h"
#include "platform/utils/ByteArray.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"
#include "support/TempFolder.h"

#include <SDL2/SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using platform::events::Event;
using platform::media::Sound;
using platform::media::SoundChannelPtr;
using platform::media::SoundMixer;
using platform::media::SoundPtr;
using platform::media::SoundTransform;
using platform::utils::ByteArray;
using test::TempFolder;

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
std::string toneWav(double seconds, int rate = 44100) {
    auto n = static_cast<uint32_t>(seconds * rate);
    std::string wav;
    // Writes the lowest bytes first, as WAV requires, whatever the byte order of the machine:
    // 44100 is 0xAC44 and goes out in four bytes as 44 AC 00 00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    // The size counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, plus two bytes per sample.
    put(36 + n * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<uint32_t>(rate), 4);
    // Bytes per second, then below it bytes per sample frame and bits per sample. They must agree
    // with each other: one channel of 16 bits is 2 bytes.
    put(static_cast<uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(n * 2, 4);
    // Samples go through int16_t first so that negative ones keep their two's complement bits;
    // converting a negative double straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < n; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))), 2);
    return wav;
}

class SoundTest : public testing::Test {
  protected:
    static constexpr double kToneMs = 300;
    // Long enough for work posted to the loop to have run.
    static constexpr double kLoopTurnMs = 20;

    // The tone as mp3, encoded once for the suite by the same encoder the asset
    // build uses.
    static void SetUpTestSuite() {
        TempFolder work;
        TempFolder::write(work / "tone.wav", toneWav(kToneMs / 1000));
        std::string command = "lame --quiet -b 64 '" + work / "tone.wav" + "' '" + work / "tone.mp3" + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "lame is needed (tools/debian-packages.txt)";
        mp3() = TempFolder::read(work / "tone.mp3");
    }
    // Returns a reference, so the suite setup can assign through it and the tests then share the
    // same bytes.
    static std::string& mp3() {
        static std::string bytes;
        return bytes;
    }

    // A failed assertion in the suite setup leaves the bytes empty. Stopping here keeps the test
    // body from running and failing in less obvious ways.
    void SetUp() override { ASSERT_FALSE(mp3().empty()); }
    void TearDown() override { SoundMixer::stopAll(); }

    static ByteArray bytesOf(const std::string& s) {
        return ByteArray(std::vector<uint8_t>(s.begin(), s.end()));
    }

    // Decodes the shared bytes into a new sound on each call, so a test can drop or change its
    // sound without touching another's. The byte array is local, and the sound must stay playable
    // after it is gone.
    SoundPtr tone() {
        auto sound = Sound::make();
        ByteArray bytes = bytesOf(mp3());
        sound->loadCompressedDataFromByteArray(bytes, bytes.length());
        return sound;
    }

    // Records the completion and also the thread on which the listener ran, which the completion
    // test compares with its own.
    void listen(const SoundChannelPtr& channel) {
        channel->addEventListener(Event::SOUND_COMPLETE, spy.listener("complete", 1, [this](auto) {
            completedOn = std::this_thread::get_id();
        }));
    }

    test::ManualRuntime runtime;
    test::ListenerSpy spy;
    // Until a completion arrives this is the default id, which matches no running thread.
    std::thread::id completedOn;
};

TEST_F(SoundTest, DecodesMp3FromBytes) {
    ByteArray bytes = bytesOf(mp3());
    // Loading reads from the current position and moves it on by what it took, so the array is
    // rewound first and expected to be at its end afterwards.
    bytes.setPosition(0);
    auto sound = Sound::make();
    sound->loadCompressedDataFromByteArray(bytes, bytes.length());
    EXPECT_EQ(bytes.position(), bytes.length());
    // The encoder pads the stream by a frame or two.
    EXPECT_GE(sound->length(), kToneMs - 1);
    EXPECT_LE(sound->length(), kToneMs + 100);
    EXPECT_EQ(sound->bytesTotal(), bytes.length());
}

TEST_F(SoundTest, EmptyAndUndecodableSoundsPlayNothing) {
    Sound empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.play(), nullptr);

    auto garbage = Sound::make();
    ByteArray junk = bytesOf("this is not audio at all, not even close");
    // Bad data is not reported by an exception here: the sound keeps length 0 and play returns
    // null, so callers have to check the channel.
    EXPECT_NO_THROW(garbage->loadCompressedDataFromByteArray(junk, junk.length()));
    EXPECT_EQ(garbage->length(), 0);
    EXPECT_EQ(garbage->play(), nullptr);

    // Starting at or past the end plays nothing either.
    auto sound = tone();
    EXPECT_EQ(sound->play(sound->length() + 1), nullptr);

    // Each was still asked to play, once: what a check that does not listen counts.
    EXPECT_EQ(empty.playCalls(), 1u);
    EXPECT_EQ(garbage->playCalls(), 1u);
    EXPECT_EQ(sound->playCalls(), 1u);
}

TEST_F(SoundTest, LoadByAddressIsUsableAtOnceAndReportsOnTheLoop) {
    TempFolder tmp;
    // Relative and app: addresses are looked up in this folder, so it has to be set before the
    // first load.
    platform::filesystem::File::setApplicationDirectory(tmp / "bundle");
    TempFolder::write(tmp / "bundle/sounds/click.mp3", mp3());
    TempFolder::write(tmp / "bundle/sounds/broken.mp3", "garbage");

    struct Case {
        std::string url;
        const char* event;
    };
    const Case cases[] = {
        {"sounds/click.mp3", "complete"},
        {"app:///sounds/click.mp3", "complete"},
        {"file://" + tmp / "bundle/sounds/click.mp3", "complete"},
        {"sounds/none.mp3", "ioError"},
        {"sounds/broken.mp3", "ioError"},
        {"http://example.invalid/a.mp3", "ioError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The spy is shared by all rows; without this, events of the previous row would show up in
        // the next one.
        spy.clear();
        auto sound = Sound::make();
        sound->addEventListener(Event::COMPLETE, spy.listener("complete"));
        sound->addEventListener("ioError", spy.listener("ioError"));
        sound->load(c.url);
        bool good = std::string(c.event) == "complete";
        // The data is already decoded when load returns, so the length tells success from failure
        // before any event is sent.
        EXPECT_EQ(sound->length() > 0, good);
        EXPECT_TRUE(spy.calls().empty()) << "events wait for the loop";
        runtime.advanceTime(kLoopTurnMs);
        // Comparing the whole list also rules out a second event, such as complete following
        // ioError.
        ASSERT_EQ(spy.tags(), std::vector<std::string>{c.event});
        if (!good) {
            auto error = spy.calls()[0].args[0].asNative<platform::events::ErrorEvent>();
            ASSERT_TRUE(error);
            // The message quotes the address as the caller gave it, not the path it was resolved
            // to.
            EXPECT_EQ(error->text(), "Error #2032: Stream Error. URL: " + c.url);
        }
    }
}

TEST_F(SoundTest, PlayStopAndTransforms) {
    auto sound = tone();
    auto channel = sound->play(100, 0, SoundTransform::make(0.5, -1));
    ASSERT_TRUE(channel);
    listen(channel);
    // Kept so that SDL_mixer can be asked about the same channel after the stop, independently of
    // what the channel object says.
    int mixerChannel = channel->mixerChannel();
    EXPECT_TRUE(Mix_Playing(mixerChannel));
    // The position is measured from the start of the sound, not from where playback began, so
    // starting at 100 ms reads at least 100.
    EXPECT_GE(channel->position(), 100);
    EXPECT_LE(channel->position(), sound->length());

    // The transform goes out as a copy and comes back in by assignment.
    auto transform = channel->soundTransform();
    EXPECT_EQ(transform->volume(), 0.5);
    transform->setVolume(0.25);
    EXPECT_EQ(channel->soundTransform()->volume(), 0.5);
    channel->setSoundTransform(transform);
    EXPECT_EQ(channel->soundTransform()->volume(), 0.25);

    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(Mix_Playing(mixerChannel));
    // Stopping freezes the position. A second stop and 500 ms on the loop, more than the 300 ms
    // tone lasts, must neither move it nor bring a completion.
    double stoppedAt = channel->position();
    channel->stop();
    runtime.advanceTime(500);
    EXPECT_EQ(channel->position(), stoppedAt);
    EXPECT_TRUE(spy.calls().empty()) << "a stopped channel does not complete";
}

TEST_F(SoundTest, CompletionReportedOnTheAudioThreadArrivesOnTheLoop) {
    auto sound = tone();
    // Long enough that it cannot end by itself during the test.
    auto channel = sound->play(0, 1000);
    ASSERT_TRUE(channel);
    listen(channel);
    int mixerChannel = channel->mixerChannel();
    // A halt that is not ours reaches the finish report like the audio thread's own.
    std::thread([mixerChannel] { Mix_HaltChannel(mixerChannel); }).join();
    EXPECT_TRUE(spy.calls().empty());

    // No time has to pass: turning the loop once is enough to deliver what the other thread
    // posted.
    runtime.advanceTime(0);
    ASSERT_EQ(spy.tags(), std::vector<std::string>{"complete"});
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_FALSE(channel->isPlaying());
    // A finished channel reports the full length as its position, even though the halt came long
    // before the end.
    EXPECT_DOUBLE_EQ(channel->position(), sound->length());
    runtime.advanceTime(100);
    EXPECT_EQ(spy.calls().size(), 1u);
}

TEST_F(SoundTest, StopAllStopsChannelsNobodyKept) {
    auto sound = tone();
    // The returned channel is dropped on purpose: playback must go on without anyone holding it,
    // and stopAll must still find it.
    sound->play(0, 1000);
    auto kept = sound->play(0, 1000);
    ASSERT_TRUE(kept);
    listen(kept);
    sound.reset(); // playing channels keep the samples
    // With -1 SDL_mixer counts all playing channels, so the result is 2 just because the teardown
    // of earlier tests left none running.
    EXPECT_EQ(Mix_Playing(-1), 2);
    SoundMixer::stopAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(kept->isPlaying());
    runtime.advanceTime(100);
    // Being stopped this way is like stop() on the channel itself: no completion follows.
    EXPECT_TRUE(spy.calls().empty());
}

TEST(SoundTransform, GainsFromVolumePanAndMatrix) {
    struct Case {
        SoundTransform transform;
        // The first letter is the source side and the second the output side, so lr is the share
        // of the left input sent to the right output. Swapped sides therefore give {0, 1, 1, 0}.
        SoundTransform::Gains gains; // ll, lr, rl, rr
    };
    SoundTransform swapped;
    swapped.setLeftToLeft(0);
    swapped.setLeftToRight(1);
    swapped.setRightToLeft(1);
    swapped.setRightToRight(0);
    // Panning lowers the side it moves away from and leaves the other alone: pan 0.25 gives left 1
    // - 0.25 = 0.75 and right 1. Volume 2 and pan -3 are limited to 1 and -1, and a volume that is
    // not a number is silent.
    const Case cases[] = {
        {SoundTransform(), {1, 0, 0, 1}},
        {SoundTransform(0.5, 0), {0.5, 0, 0, 0.5}},
        {SoundTransform(1, -1), {1, 0, 0, 0}},
        {SoundTransform(1, 0.25), {0.75, 0, 0, 1}},
        {SoundTransform(2, -3), {1, 0, 0, 0}},
        {SoundTransform(NAN, 0), {0, 0, 0, 0}},
        {swapped, {0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        auto g = c.transform.gains();
        EXPECT_FLOAT_EQ(g.ll, c.gains.ll);
        EXPECT_FLOAT_EQ(g.lr, c.gains.lr);
        EXPECT_FLOAT_EQ(g.rl, c.gains.rl);
        EXPECT_FLOAT_EQ(g.rr, c.gains.rr);
    }
}

TEST_F(SoundTest, TransformsByNameGoOutAsCopies) {
    // The classes must be registered before one can be looked up by name.
    platform::registerPlatformClasses();
    auto made = platform::lang::getDefinitionByName("platform.media::SoundTransform").factory()();
    ASSERT_TRUE(made->setProperty("volume", platform::lang::Value(0.3)));
    // The factory returns a general object pointer, and this cast is not checked at run time; it
    // holds because the name looked up above is that of SoundTransform.
    auto channel = tone()->play(0, 1000, std::static_pointer_cast<SoundTransform>(made));
    ASSERT_TRUE(channel);
    platform::lang::Value out = channel->getProperty("soundTransform");
    EXPECT_DOUBLE_EQ(out.asNative<SoundTransform>()->volume(), 0.3);
    // Changes just the copy that was read out; the channel stays at 0.3 until the copy is assigned
    // back.
    out.asNative<SoundTransform>()->setVolume(0.9);
    EXPECT_DOUBLE_EQ(channel->soundTransform()->volume(), 0.3);
    ASSERT_TRUE(channel->setProperty("soundTransform", out));
    EXPECT_DOUBLE_EQ(channel->soundTransform()->volume(), 0.9);
}

} // namespace
