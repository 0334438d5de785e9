#pragma once

#include "platform/media/Forward.h"
#include "scene/animation/IAnimatable.h"
#include "scene/display/Image.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <vector>

namespace scene::display {

// An image that shows a sequence of textures as frames, each with its own
// duration (1 / fps by default) and an optional sound played when the clip
// steps onto it. It plays only while a juggler advances it; it loops by default
// and, when it does not loop or someone listens, announces the end of a run
// with "complete". Changing the frame rate keeps each frame's share of the time.
//
// A clip never disposes its textures. A step allocates nothing and visits only
// the frames it passes; the texture is replaced at most once per step.
class MovieClip : public Image, public animation::IAnimatable {
  public:
    // ArgumentError "Empty texture array", or "Invalid fps: " plus the number.
    explicit MovieClip(const std::vector<textures::TexturePtr>& textures, double fps = 12);
    ~MovieClip() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // A negative duration takes the default frame duration; 0 stays 0.
    void addFrame(textures::TexturePtr texture, platform::media::SoundPtr sound = nullptr,
                  double duration = -1);
    // Inserts before `frameID`, 0 to numFrames; ArgumentError "Invalid frame id".
    void addFrameAt(int32_t frameID, textures::TexturePtr texture, platform::media::SoundPtr sound = nullptr,
                    double duration = -1);
    // ArgumentError "Invalid frame id"; IllegalOperationError "Movie clip must
    // not be empty" for the only frame. A current frame that falls off the end
    // moves to the new last frame.
    void removeFrameAt(int32_t frameID);

    // Frame ids 0 to numFrames - 1; others are ArgumentError "Invalid frame id".
    const textures::TexturePtr& getFrameTexture(int32_t frameID) const;
    void setFrameTexture(int32_t frameID, textures::TexturePtr texture);
    const platform::media::SoundPtr& getFrameSound(int32_t frameID) const;
    void setFrameSound(int32_t frameID, platform::media::SoundPtr sound);
    double getFrameDuration(int32_t frameID) const;
    void setFrameDuration(int32_t frameID, double duration);

    void play() { mPlaying = true; }
    void pause() { mPlaying = false; }
    // Pauses and goes back to frame 0 (showing it and playing its sound).
    void stop();

    // NOTE: "complete" listeners run inside and may change or release the clip.
    void advanceTime(double passedTime) override;

    double totalTime() const;
    double currentTime() const { return mCurrentTime; }
    int32_t numFrames() const { return static_cast<int32_t>(mTextures.size()); }
    bool loop() const { return mLoop; }
    void setLoop(bool value) { mLoop = value; }
    bool muted() const { return mMuted; }
    void setMuted(bool value) { mMuted = value; }
    int32_t currentFrame() const { return mCurrentFrame; }
    // Shows the frame from its start. ArgumentError "Invalid frame id" for an id
    // outside the frames, before anything changes.
    void setCurrentFrame(int32_t value);
    double fps() const { return 1.0 / mDefaultFrameDuration; }
    // Scales every duration and the current time; "Invalid fps: " for 0 or less.
    void setFps(double value);
    bool isPlaying() const;
    bool isComplete() const { return !mLoop && mCurrentTime >= totalTime(); }

  protected:
    // Plays a frame's sound once from its start, keeping no control of it.
    virtual void playSound(const platform::media::SoundPtr& sound) const;

  private:
    void init(const std::vector<textures::TexturePtr>& textures, double fps);
    void updateStartTimes();
    void checkFrameID(int32_t frameID) const;
    void playFrameSound(int32_t frameID) const;

    std::vector<textures::TexturePtr> mTextures;
    std::vector<platform::media::SoundPtr> mSounds;
    std::vector<double> mDurations;
    std::vector<double> mStartTimes;
    double mDefaultFrameDuration = 0;
    double mCurrentTime = 0;
    int32_t mCurrentFrame = 0;
    bool mLoop = true;
    bool mPlaying = true;
    bool mMuted = false;
};

} // namespace scene::display
