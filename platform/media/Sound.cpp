/*
 * Loads encoded audio, keeps it decoded in mData and starts plays of it on the shared AudioDevice.
 * load() and loadCompressedDataFromByteArray() both go through decode(); only load() announces its
 * outcome, with an event sent from a later turn of the loop. play() picks a byte range of mData
 * and hands it to a new SoundChannel, which shares ownership of the samples, so loading again does
 * not disturb plays in progress.
 */
#include "platform/media/Sound.h"

#include "platform/Runtime.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundData.h"
#include "platform/media/SoundTransform.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

using lang::NativeObject;
using lang::Value;

lang::ClassInfo& Sound::staticClassInfo() {
    static lang::ClassInfo info("platform.media::Sound", &EventDispatcher::staticClassInfo());
    return info;
}

void Sound::registerClass() {
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<Sound>(); });
    info.property<Sound>("length", &Sound::length)
        .property<Sound>("url", &Sound::url)
        .property<Sound>("bytesLoaded", &Sound::bytesLoaded)
        .property<Sound>("bytesTotal", &Sound::bytesTotal);
    auto self = [](NativeObject& o) -> Sound& { return static_cast<Sound&>(o); };
    // Scripts may leave out trailing arguments; a missing one reads as a default Value instead of
    // running past the span.
    auto arg = [](std::span<const Value> args, size_t i) { return i < args.size() ? args[i] : Value(); };
    info.addMethod("play",
                   [self, arg](NativeObject& o, std::span<const Value> args) {
                       return Value(self(o).play(arg(args, 0).isUndefined() ? 0 : arg(args, 0).toNumber(),
                                                 arg(args, 1).toInt32(),
                                                 arg(args, 2).asNative<SoundTransform>()));
                   })
        .addMethod("load",
                   [self, arg](NativeObject& o, std::span<const Value> args) {
                       self(o).load(arg(args, 0).toString());
                       return Value();
                   })
        .addMethod("loadCompressedDataFromByteArray",
                   [self, arg](NativeObject& o, std::span<const Value> args) {
                       auto bytes = arg(args, 0).isByteArray() ? arg(args, 0).asByteArray() : nullptr;
                       if (!bytes) throw lang::nullObjectError();
                       self(o).loadCompressedDataFromByteArray(*bytes, arg(args, 1).toUint32());
                       return Value();
                   });
}

bool Sound::decode(std::span<const uint8_t> encoded) {
    // NoDevice counts as success, so load() then ends in "complete" and not in "ioError".
    auto result = AudioDevice::instance().decode(encoded, mData);
    // Without any sound output the sound is silently empty; that is not the data's fault.
    return result != AudioDevice::DecodeResult::BadData;
}

void Sound::load(std::string_view url) {
    mUrl = std::string(url);
    // The old samples go first, so a load that fails before decoding leaves nothing of the
    // previous sound to play.
    mData.reset();
    mBytesLoaded = mBytesTotal = 0;
    bool ok = false;
    if (auto file = filesystem::File::fromAddress(url)) {
        try {
            filesystem::FileStream in;
            in.open(*file, filesystem::FileMode::READ);
            utils::ByteArray bytes;
            in.readBytes(bytes);
            in.close();
            // Set before decoding, so a file that was read but did not decode still shows its
            // size.
            mBytesLoaded = mBytesTotal = bytes.length();
            ok = decode(bytes.data());
        } catch (const lang::Error&) {
            ok = false;
        }
    }
    if (ok)
        dispatchLater(std::make_shared<events::Event>(events::Event::COMPLETE));
    else
        dispatchLater(std::make_shared<events::IOErrorEvent>(
            events::IOErrorEvent::IO_ERROR, false, false, "Error #2032: Stream Error. URL: " + mUrl, 2032));
}

void Sound::loadCompressedDataFromByteArray(utils::ByteArray& bytes, uint32_t length) {
    // A length beyond the data is cut to what is left: 1000 asked with 300 available decodes 300
    // and moves the position by 300.
    uint32_t n = std::min(length, bytes.bytesAvailable());
    decode(n ? std::span<const uint8_t>(bytes.data()).subspan(bytes.position(), n)
             : std::span<const uint8_t>());
    bytes.setPosition(bytes.position() + n);
    mBytesLoaded = mBytesTotal = n;
}

void Sound::dispatchLater(events::EventPtr event) {
    // The timer holds only a weak pointer, so a waiting event does not keep the sound alive. If
    // the sound is gone by then the event is dropped; otherwise the locked pointer holds it
    // through the dispatch.
    std::weak_ptr<NativeObject> weak = weak_from_this();
    Runtime::current().setTimeout(
        [weak, event] {
            if (auto self = std::static_pointer_cast<Sound>(weak.lock())) self->dispatchEvent(event);
        },
        0);
}

double Sound::length() const {
    // The rate is 0 until the device is open, which would make the division meaningless; the
    // length is then 0.
    double perMs = AudioDevice::instance().bytesPerMs();
    return mData && perMs > 0 ? mData->size() / perMs : 0;
}

SoundChannelPtr Sound::play(double startTime, int32_t loops, const SoundTransformPtr& transform) {
    ++mPlayCalls;
    auto& device = AudioDevice::instance();
    if (!mData || !device.isOpen()) return nullptr;
    // NaN, infinite and negative start times all mean the beginning.
    startTime = std::isfinite(startTime) ? std::max(startTime, 0.0) : 0.0;
    // Rounding down to whole frames keeps the left and right samples in step. At 176.4 bytes per
    // ms and 4 bytes per frame, 1 ms gives 44.1, so 44 frames and offset 176.
    uint64_t frames = static_cast<uint64_t>(startTime * device.bytesPerMs() / device.frameBytes());
    uint64_t offset = frames * device.frameBytes();
    if (offset >= mData->size()) return nullptr;
    auto segment = static_cast<uint32_t>(mData->size() - offset);
    // The channel is built before the start because the output takes a shared pointer to it; if no
    // mixer channel is free, it is simply dropped.
    auto channel = std::make_shared<SoundChannel>(mData, startTime, segment, loops,
                                                  transform ? *transform : SoundTransform());
    int mixerChannel =
        device.start(channel, mData->bytes() + offset, segment, loops, channel->mTransform.gains());
    if (mixerChannel < 0) return nullptr;
    // Even a very short play cannot complete before this on the loop thread, since its end is only
    // queued for the loop.
    channel->started(mixerChannel);
    return channel;
}

} // namespace platform::media
