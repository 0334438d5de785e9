/*
 * Checks how a movie clip turns passing time into frames, sounds and "complete" events, with and
 * without looping, and how it reacts when frames, durations or the frame rate change. A spy clip
 * records the number of each frame whose sound would play, and the fixture records the frame shown
 * at each "complete". Most expected values follow from the frame length, which is one second
 * divided by the frame rate. The current index and the texture on show are compared separately,
 * since a clip could update one without the other.
 */
#include "scene/display/MovieClip.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/media/Sound.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/animation/Juggler.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::lang::Function;
using scene::display::MovieClip;
using scene::textures::TexturePtr;
using scene_test::errorText;

namespace {

// A clip whose frame sounds are recorded by frame number instead of played.
class SpyClip : public MovieClip {
  public:
    // Every frame gets a sound object of its own, because playSound finds the frame number by
    // comparing sounds.
    SpyClip(const std::vector<TexturePtr>& textures, double fps) : MovieClip(textures, fps) {
        for (int32_t i = 0; i < numFrames(); ++i)
            setFrameSound(i, platform::media::Sound::make());
    }

    // Finds the frame by comparing textures and returns the first match, so it is reliable only
    // while each frame has a texture of its own. Gives -1 if the shown texture belongs to no
    // frame.
    int32_t shownFrame() const {
        for (int32_t i = 0; i < numFrames(); ++i)
            if (texture() == getFrameTexture(i)) return i;
        return -1;
    }

    // Mutable because playSound is const in the base class and still has to record.
    mutable std::vector<int32_t> sounds;

  protected:
    void playSound(const platform::media::SoundPtr& sound) const override {
        for (int32_t i = 0; i < numFrames(); ++i)
            if (getFrameSound(i) == sound) sounds.push_back(i);
    }
};

// The driver is a member of the fixture, while the clips are local to each test, so the driver is
// there before a clip is made and outlives it.
class MovieClips : public ::testing::Test {
  protected:
    std::shared_ptr<SpyClip> clip(int frames, double fps) {
        std::vector<TexturePtr> textures;
        for (int i = 0; i < frames; ++i)
            textures.push_back(scene_test::solidTexture(4, 4, 0xFF000000u + i));
        return std::make_shared<SpyClip>(textures, fps);
    }
    // Counts "complete" events; each records the frame shown at that moment.
    void listen(SpyClip& c) {
        // The clip is captured by reference, not by shared pointer, so the listener does not keep
        // its own clip alive.
        c.addEventListener("complete",
                           Function::fromLambda([this, &c] { completes.push_back(c.shownFrame()); }));
    }

    scene_test::RecordingDriver gpu;
    std::vector<int32_t> completes;
};

} // namespace

TEST_F(MovieClips, StepsPlayTheSoundsOfTheFramesEntered) {
    struct Case {
        const char* what;
        bool listener;
        double step;
        std::vector<int32_t> sounds;
        int32_t frame;
        std::vector<int32_t> completes;
    } cases[] = {
        {"within the first run", false, 0.1, {1}, 1, {}},
        {"looping without a listener wraps", false, 0.45, {1, 2, 3, 0, 1}, 1, {}},
        {"a listener hears each run end", true, 0.45, {1, 2, 3, 3, 1}, 1, {3}},
    };
    for (const Case& c : cases) {
        // The record belongs to the fixture and would otherwise carry over from the case before.
        completes.clear();
        auto movie = clip(4, 12);
        if (c.listener) listen(*movie);
        movie->advanceTime(c.step);
        EXPECT_EQ(movie->sounds, c.sounds) << c.what;
        EXPECT_EQ(movie->currentFrame(), c.frame) << c.what;
        EXPECT_EQ(movie->shownFrame(), c.frame) << c.what;
        EXPECT_EQ(completes, c.completes) << c.what;
    }
}

TEST_F(MovieClips, AClipThatDoesNotLoopEndsOnceAtItsLastFrame) {
    auto movie = clip(4, 4);
    movie->setLoop(false);
    listen(*movie);
    movie->advanceTime(0.5);
    // Frames of 0.25 make a run of 1.0, and two halves add up to that without rounding, so the
    // clip meets its end exactly and not beyond it.
    movie->advanceTime(0.5); // lands exactly on the total time
    EXPECT_EQ(completes, std::vector<int32_t>{3});
    movie->advanceTime(0.5);
    EXPECT_EQ(completes.size(), 1u);
    EXPECT_TRUE(movie->isComplete());
    EXPECT_FALSE(movie->isPlaying());
    // The time stops at the total, and later steps do not add to it.
    EXPECT_EQ(movie->currentTime(), 1.0);

    // Silently without a listener; one added later hears nothing.
    completes.clear();
    auto silent = clip(2, 4);
    silent->setLoop(false);
    silent->advanceTime(1);
    listen(*silent);
    silent->advanceTime(1);
    EXPECT_TRUE(completes.empty());
    // Frame 1 sounds when it is entered and again when the step runs past the end of the clip.
    EXPECT_EQ(silent->sounds, (std::vector<int32_t>{1, 1}));

    auto single = clip(1, 4);
    single->setLoop(false);
    // The only frame lasts 0.25, so 0.3 runs past the end and plays its sound although the frame
    // does not change.
    single->advanceTime(0.3);
    EXPECT_EQ(single->sounds, std::vector<int32_t>{0});
}

TEST_F(MovieClips, ALoopThatEndedExactlyStartsOverSilently) {
    auto movie = clip(4, 4);
    movie->advanceTime(1.0);
    // A looping clip that lands exactly on its end stays on the last frame and wraps with the next
    // step. As the step did not run past the end, the sound of frame 3 is heard just once.
    EXPECT_EQ(movie->currentFrame(), 3);
    movie->advanceTime(0.1);
    EXPECT_EQ(movie->currentFrame(), 0);
    EXPECT_EQ(movie->shownFrame(), 0);
    EXPECT_EQ(movie->sounds, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(MovieClips, TheFrameRateScalesEveryDurationAndTheClipKeepsItsPlace) {
    auto movie = clip(4, 12);
    // Frame 1 now runs from 1/12 to 1/3, so the time 0.2 lies inside it.
    movie->setFrameDuration(1, 0.25);
    movie->advanceTime(0.2);
    ASSERT_EQ(movie->currentFrame(), 1);
    // Going from 12 to 24 halves every duration and the current time as well: 0.25 becomes 0.125
    // and 0.2 becomes 0.1. Frame 1 now runs from about 0.042 to 0.167, so the clip is still in it.
    movie->setFps(24);
    EXPECT_DOUBLE_EQ(movie->currentTime(), 0.1);
    EXPECT_DOUBLE_EQ(movie->getFrameDuration(0), 1.0 / 24);
    EXPECT_DOUBLE_EQ(movie->getFrameDuration(1), 0.125);
    EXPECT_DOUBLE_EQ(movie->fps(), 24);
    EXPECT_EQ(movie->currentFrame(), 1);
    // The rate is checked before anything is scaled, so 24 is still in force afterwards.
    EXPECT_EQ(errorText([&] { movie->setFps(0); }), "ArgumentError: Invalid fps: 0");
    EXPECT_DOUBLE_EQ(movie->fps(), 24);
    EXPECT_EQ(errorText([&] { clip(1, -1); }), "ArgumentError: Invalid fps: -1");
    EXPECT_EQ(errorText([] { MovieClip({}, 12); }), "ArgumentError: Empty texture array");
}

TEST_F(MovieClips, FramesAreAddedAndRemovedWithTheirDurations) {
    auto movie = clip(1, 10);
    movie->addFrame(scene_test::solidTexture(4, 4));
    // A duration of 0 is taken literally and is not replaced by the default of 1 / 10.
    movie->addFrame(scene_test::solidTexture(4, 4), nullptr, 0);
    movie->addFrameAt(0, scene_test::solidTexture(4, 4), nullptr, 0.5);
    EXPECT_EQ(movie->numFrames(), 4);
    EXPECT_DOUBLE_EQ(movie->getFrameDuration(0), 0.5);
    EXPECT_DOUBLE_EQ(movie->getFrameDuration(2), 0.1);
    EXPECT_DOUBLE_EQ(movie->getFrameDuration(3), 0.0);
    // The durations are 0.5, 0.1, 0.1 and 0.
    EXPECT_DOUBLE_EQ(movie->totalTime(), 0.7);

    // With four frames the valid ids are 0 to 3, so these two lie just outside on either side.
    for (int32_t bad : {-1, 4}) {
        EXPECT_EQ(errorText([&] { movie->removeFrameAt(bad); }), "ArgumentError: Invalid frame id") << bad;
        EXPECT_EQ(errorText([&] { movie->getFrameTexture(bad); }), "ArgumentError: Invalid frame id") << bad;
    }
    EXPECT_EQ(errorText([&] { movie->addFrameAt(5, scene_test::solidTexture(4, 4)); }),
              "ArgumentError: Invalid frame id");
    auto single = clip(1, 10);
    // The last frame cannot be removed, just as an empty list is refused at construction.
    EXPECT_EQ(errorText([&] { single->removeFrameAt(0); }),
              "IllegalOperationError: Movie clip must not be empty");
}

TEST_F(MovieClips, RemovingTheFramesUpToTheCurrentOneKeepsTheIndexInside) {
    auto movie = clip(4, 4);
    // Frame 3 begins at 0.75. Once two frames are gone the clip lasts only 0.5, so the index has
    // to move back to stay within the list.
    movie->setCurrentFrame(3);
    movie->removeFrameAt(3);
    EXPECT_EQ(movie->currentFrame(), 2);
    movie->removeFrameAt(2);
    EXPECT_EQ(movie->currentFrame(), 1);
    movie->sounds.clear();
    movie->advanceTime(0.1); // already past the shorter end: starts again
    EXPECT_EQ(movie->currentFrame(), 0);
    EXPECT_EQ(movie->shownFrame(), 0);
}

TEST_F(MovieClips, AnInvalidCurrentFrameChangesNothing) {
    auto movie = clip(3, 4);
    movie->setCurrentFrame(2);
    // Choosing a frame sets the time to its start, 2 * 0.25, and plays its sound.
    EXPECT_DOUBLE_EQ(movie->currentTime(), 0.5);
    EXPECT_EQ(movie->shownFrame(), 2);
    EXPECT_EQ(movie->sounds, std::vector<int32_t>{2});
    for (int32_t bad : {-1, 3, 4}) {
        EXPECT_EQ(errorText([&] { movie->setCurrentFrame(bad); }), "ArgumentError: Invalid frame id") << bad;
        EXPECT_EQ(movie->currentFrame(), 2);
        EXPECT_DOUBLE_EQ(movie->currentTime(), 0.5);
    }

    // Muted first, because stop goes back to frame 0, which would otherwise play a sound of its
    // own.
    movie->setMuted(true);
    movie->stop();
    EXPECT_EQ(movie->sounds, std::vector<int32_t>{2});
    EXPECT_EQ(movie->currentFrame(), 0);
    EXPECT_EQ(movie->currentTime(), 0);
    EXPECT_FALSE(movie->isPlaying());
    movie->advanceTime(1);
    EXPECT_EQ(movie->currentFrame(), 0);
}

TEST_F(MovieClips, AJugglerPlaysAClipAndAListenerMayStopIt) {
    auto movie = clip(4, 4);
    movie->addEventListener("complete", Function::fromLambda([&] { movie->stop(); }));
    scene::animation::Juggler juggler;
    juggler.add(movie);
    // 0.6 lies in frame 2, which runs from 0.5 to 0.75.
    juggler.advanceTime(0.6);
    EXPECT_EQ(movie->currentFrame(), 2);
    juggler.advanceTime(0.6); // ends the run; the listener stops it, the rest is dropped
    EXPECT_EQ(movie->currentFrame(), 0);
    EXPECT_FALSE(movie->isPlaying());
    // The second step enters 3 and plays it again at the end of the run. The final 0 comes from
    // stop inside the listener, and the 0.2 left of the step has no effect on a stopped clip.
    EXPECT_EQ(movie->sounds, (std::vector<int32_t>{1, 2, 3, 3, 0}));
}
