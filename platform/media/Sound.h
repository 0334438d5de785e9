#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/media/Forward.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::utils {
class ByteArray;
}

namespace platform::media {

// The runtime's sound: encoded audio (mp3, also wav and ogg) decoded whole in
// memory, played on any number of channels at once. A new Sound is empty and
// its play() gives no channel. Sounds are shared objects: events reach a sound
// only while something owns it.
class Sound : public events::EventDispatcher {
  public:
    Sound() = default;
    static SoundPtr make() { return std::make_shared<Sound>(); }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Loads the file behind `url` (see File::fromAddress: a relative address lies
    // in the bundle). The sound is usable when this returns; "complete", or
    // "ioError" when the file cannot be read or decoded, follows on the loop.
    void load(std::string_view url);
    // Decodes `length` bytes of `bytes` from its position, which moves past them.
    // Data that does not decode leaves the sound empty.
    void loadCompressedDataFromByteArray(utils::ByteArray& bytes, uint32_t length);

    // Plays from `startTime` (ms), going back to it `loops` more times. Null when
    // the sound is empty, starts at or past its end, there is no sound output, or
    // every channel is busy.
    SoundChannelPtr play(double startTime = 0, int32_t loops = 0,
                         const SoundTransformPtr& transform = nullptr);

    // How many times play was called, whether a channel came of it or not (an
    // empty sound, no output, every channel busy): what the program asked to
    // be heard, for a check that does not listen.
    uint64_t playCalls() const { return mPlayCalls; }

    // Milliseconds.
    double length() const;
    const std::string& url() const { return mUrl; }
    uint32_t bytesLoaded() const { return mBytesLoaded; }
    uint32_t bytesTotal() const { return mBytesTotal; }

  private:
    bool decode(std::span<const uint8_t> encoded);
    // Dispatches on the loop, while this sound lives.
    void dispatchLater(events::EventPtr event);

    std::shared_ptr<SoundData> mData;
    std::string mUrl;
    uint32_t mBytesLoaded = 0;
    uint32_t mBytesTotal = 0;
    uint64_t mPlayCalls = 0;
};

} // namespace platform::media
