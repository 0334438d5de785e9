#pragma once

#include "platform/media/Forward.h"
#include "platform/media/SoundTransform.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

struct Mix_Chunk;

namespace platform {
class Runtime;
}

namespace platform::media {

// The sound output on SDL_mixer, shared by every sound: it opens the device on
// first use, plays channels, and brings the ends of playback back to the loop.
//
// If the system's audio device cannot be opened, the silent dummy device is
// used instead, so sounds still run their course and complete; only if that
// fails too is sound disabled (nothing decodes, play gives no channel).
//
// NOTE: SDL_mixer reports the end of a channel on its audio thread (or inside
// a halt on the caller's thread). That report only queues the mixer channel and
// the play it belonged to; the loop's pump turns the queue into "soundComplete"
// events on the loop thread. A play that was stopped is forgotten before the
// halt, so its report finds nothing and is dropped.
class AudioDevice {
  public:
    static constexpr int kChannels = 32;

    static AudioDevice& instance();

    // Opens the output if that has not been tried yet; false when there is none.
    bool open();
    bool isOpen() const { return mState == State::Open; }

    enum class DecodeResult { Decoded, NoDevice, BadData };
    // A whole encoded file (mp3, wav, ogg) decoded into the device's format.
    DecodeResult decode(std::span<const uint8_t> encoded, std::shared_ptr<SoundData>& out);
    // Output bytes per millisecond, and per frame (all sides of one sample).
    double bytesPerMs() const { return mBytesPerMs; }
    uint32_t frameBytes() const { return mFrameBytes; }

    // Starts `channel` playing `length` bytes at `bytes` (inside its data), then
    // `loops` more times. Returns the mixer channel, or -1 when all are busy.
    int start(const SoundChannelPtr& channel, const uint8_t* bytes, uint32_t length, int loops,
              const SoundTransform::Gains& gains);
    void setGains(int mixerChannel, const SoundTransform::Gains& gains);
    // Bytes played on the mixer channel since its play started.
    uint64_t mixedBytes(int mixerChannel) const {
        return mSlots[mixerChannel].mixed.load(std::memory_order_relaxed);
    }
    // Ends a play without "soundComplete".
    void halt(int mixerChannel);
    void haltAll();

    // Loop thread: finishes the plays whose end was reported and dispatches
    // their "soundComplete".
    void deliverCompletions();

  private:
    enum class State { Unopened, Open, Failed };
    struct Slot {
        // Loop thread only.
        SoundChannelPtr channel;
        uint32_t play = 0;
        Mix_Chunk* segment = nullptr;
        // Shared with the audio thread.
        std::atomic<uint32_t> playing{0};
        std::atomic<uint64_t> mixed{0};
        std::atomic<float> ll{1}, lr{0}, rl{0}, rr{1};
    };
    struct Finished {
        int mixerChannel;
        uint32_t play;
    };

    AudioDevice() = default;
    bool tryOpen(const char* driver);
    void ensurePump();
    void release(Slot& slot);
    static void onChannelFinished(int mixerChannel);
    static void onMix(int mixerChannel, void* stream, int length, void* self);

    State mState = State::Unopened;
    double mBytesPerMs = 0;
    uint32_t mFrameBytes = 4;
    std::array<Slot, kChannels> mSlots;
    uint32_t mLastPlay = 0;

    std::mutex mFinishedLock;
    std::vector<Finished> mFinished;
    std::vector<Finished> mDelivering;

    Runtime* mPumpRuntime = nullptr;
    std::weak_ptr<void> mPumpRuntimeLife;
    uint32_t mPumpId = 0;
};

} // namespace platform::media
