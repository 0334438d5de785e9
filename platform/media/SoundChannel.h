#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/media/Forward.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

// One play of a sound. The output keeps the channel alive while it plays, so
// a sound started with no channel kept still plays to its end. When the play
// ends by itself the channel dispatches "soundComplete" on the loop thread;
// stop() ends it quietly.
class SoundChannel : public events::EventDispatcher {
  public:
    SoundChannel(std::shared_ptr<SoundData> data, double startTime, uint32_t segmentBytes, int loops,
                 const SoundTransform& transform);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Milliseconds into the sound: from the start time, back to it on each loop,
    // and where playback ended once it has.
    double position() const;
    // A copy; assigning one applies it to the playing sound.
    SoundTransformPtr soundTransform() const;
    void setSoundTransform(const SoundTransformPtr& transform);
    void stop();

    bool isPlaying() const { return mMixerChannel >= 0; }
    // The SDL_mixer channel while playing, else -1.
    int mixerChannel() const { return mMixerChannel; }

  private:
    friend class AudioDevice;
    friend class Sound;
    // The play ended by itself: the output lets go of the channel after this.
    void complete();
    void started(int mixerChannel) { mMixerChannel = mixerChannel; }
    double segmentMs() const;

    std::shared_ptr<SoundData> mData;
    double mStartTime;
    uint32_t mSegmentBytes;
    int mLoops;
    SoundTransform mTransform;
    int mMixerChannel = -1;
    double mEndPosition = 0;
};

} // namespace platform::media
