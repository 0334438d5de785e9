#include "platform/media/AudioDevice.h"

#include "platform/Runtime.h"
#include "platform/media/AlsaMessages.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::media {

namespace {
constexpr int kRate = 44100;
constexpr int kSides = 2;
// About 23 ms at 44.1 kHz: short enough for clicks to sound at once.
constexpr int kBufferFrames = 1024;
} // namespace

AudioDevice& AudioDevice::instance() {
    // Never destroyed: channels may still be playing while the program exits,
    // and SDL_mixer must outlive every chunk.
    static AudioDevice* device = new AudioDevice();
    return *device;
}

bool AudioDevice::tryOpen(const char* driver) {
    if (driver) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts, so the mix effect always sees
    // 16-bit stereo.
    return Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kSides, kBufferFrames, nullptr, 0) == 0;
}

bool AudioDevice::open() {
    if (mState != State::Unopened) return mState == State::Open;
    mState = State::Failed;
    AlsaMessages::silence();
    if (!tryOpen(nullptr)) {
        std::fprintf(stderr, "sound: no audio output (%s); sounds play silently\n", SDL_GetError());
        if (!tryOpen("dummy")) {
            std::fprintf(stderr, "sound: disabled (%s)\n", SDL_GetError());
            return false;
        }
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(&AudioDevice::onChannelFinished);
    int rate = kRate, sides = kSides;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &sides);
    mFrameBytes = static_cast<uint32_t>(sides) * (SDL_AUDIO_BITSIZE(format) / 8);
    mBytesPerMs = rate * static_cast<double>(mFrameBytes) / 1000.0;
    mState = State::Open;
    return true;
}

AudioDevice::DecodeResult AudioDevice::decode(std::span<const uint8_t> encoded,
                                              std::shared_ptr<SoundData>& out) {
    out.reset();
    if (!open()) return DecodeResult::NoDevice;
    if (encoded.empty()) return DecodeResult::BadData;
    SDL_RWops* source = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    if (!source) return DecodeResult::BadData;
    // Closed here rather than by the decoder, which did not always close a
    // source it was asked to close (a 72-byte source lost per sound). The chunk
    // holds samples of its own, so the source may go at once.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) return DecodeResult::BadData;
    out = std::make_shared<SoundData>(chunk);
    return DecodeResult::Decoded;
}

void AudioDevice::ensurePump() {
    Runtime& runtime = Runtime::current();
    if (&runtime == mPumpRuntime && !mPumpRuntimeLife.expired()) return;
    if (mPumpRuntime && !mPumpRuntimeLife.expired()) mPumpRuntime->removePump(mPumpId);
    mPumpId = runtime.addPump([this] {
        deliverCompletions();
        return false;
    });
    mPumpRuntime = &runtime;
    mPumpRuntimeLife = runtime.lifeToken();
}

int AudioDevice::start(const SoundChannelPtr& channel, const uint8_t* bytes, uint32_t length, int loops,
                       const SoundTransform::Gains& gains) {
    if (!open()) return -1;
    ensurePump();
    auto free = std::find_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return !s.channel; });
    if (free == mSlots.end()) return -1;
    int c = static_cast<int>(free - mSlots.begin());
    Slot& slot = *free;
    // Nothing should be playing here; a halt makes sure, and its report carries
    // the previous play's number, which no longer matches.
    Mix_HaltChannel(c);
    slot.segment = Mix_QuickLoad_RAW(const_cast<uint8_t*>(bytes), length);
    if (!slot.segment) return -1;
    slot.channel = channel;
    slot.play = ++mLastPlay;
    slot.playing.store(slot.play);
    slot.mixed.store(0);
    setGains(c, gains);
    Mix_Volume(c, MIX_MAX_VOLUME);
    Mix_RegisterEffect(c, &AudioDevice::onMix, nullptr, this);
    if (Mix_PlayChannel(c, slot.segment, std::max(loops, 0)) != c) {
        Mix_UnregisterAllEffects(c);
        release(slot);
        return -1;
    }
    return c;
}

void AudioDevice::setGains(int mixerChannel, const SoundTransform::Gains& gains) {
    Slot& slot = mSlots[mixerChannel];
    slot.ll.store(gains.ll, std::memory_order_relaxed);
    slot.lr.store(gains.lr, std::memory_order_relaxed);
    slot.rl.store(gains.rl, std::memory_order_relaxed);
    slot.rr.store(gains.rr, std::memory_order_relaxed);
}

void AudioDevice::release(Slot& slot) {
    slot.channel.reset();
    if (slot.segment) {
        Mix_FreeChunk(slot.segment);
        slot.segment = nullptr;
    }
}

void AudioDevice::halt(int mixerChannel) {
    Slot& slot = mSlots[mixerChannel];
    if (!slot.channel) return;
    // Forgotten first, so the report the halt makes is dropped.
    SoundChannelPtr keep = std::move(slot.channel);
    Mix_HaltChannel(mixerChannel);
    release(slot);
}

void AudioDevice::haltAll() {
    for (Slot& slot : mSlots)
        if (SoundChannelPtr channel = slot.channel) // kept alive through its stop
            channel->stop();
}

void AudioDevice::deliverCompletions() {
    {
        std::lock_guard lock(mFinishedLock);
        if (mFinished.empty()) return;
        mDelivering.swap(mFinished);
    }
    for (const Finished& f : mDelivering) {
        Slot& slot = mSlots[f.mixerChannel];
        if (!slot.channel || slot.play != f.play) continue;
        SoundChannelPtr channel = std::move(slot.channel);
        release(slot);
        // Each listener's failure is its own; the others still hear of their sounds.
        Runtime::current().guard([&] { channel->complete(); });
    }
    mDelivering.clear();
}

void AudioDevice::onChannelFinished(int mixerChannel) {
    if (mixerChannel < 0 || mixerChannel >= kChannels) return;
    AudioDevice& self = instance();
    uint32_t play = self.mSlots[mixerChannel].playing.load();
    std::lock_guard lock(self.mFinishedLock);
    self.mFinished.push_back({mixerChannel, play});
}

void AudioDevice::onMix(int mixerChannel, void* stream, int length, void* device) {
    Slot& slot = static_cast<AudioDevice*>(device)->mSlots[mixerChannel];
    slot.mixed.fetch_add(static_cast<uint64_t>(length), std::memory_order_relaxed);
    float ll = slot.ll.load(std::memory_order_relaxed), lr = slot.lr.load(std::memory_order_relaxed);
    float rl = slot.rl.load(std::memory_order_relaxed), rr = slot.rr.load(std::memory_order_relaxed);
    if (ll == 1 && lr == 0 && rl == 0 && rr == 1) return;
    auto* samples = static_cast<int16_t*>(stream);
    auto clip = [](float v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); };
    for (int i = 0; i + 1 < length / 2; i += 2) {
        float l = samples[i], r = samples[i + 1];
        samples[i] = clip(ll * l + rl * r);
        samples[i + 1] = clip(lr * l + rr * r);
    }
}

} // namespace platform::media
