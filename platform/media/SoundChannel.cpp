/*
 * Follows one play of a sound and lets the program read its position, change its transform or stop
 * it. mMixerChannel decides the state: from started() until stop() or complete() it is 0 or more,
 * and position() is worked out from the device's byte count; otherwise position() returns the
 * stored mEndPosition.
 */
#include "platform/media/SoundChannel.h"

#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoundData.h"

#include <algorithm>

namespace platform::media {

// Negative loop counts become 0. mEndPosition begins at the start time, which position() reports
// until started() is called.
SoundChannel::SoundChannel(std::shared_ptr<SoundData> data, double startTime, uint32_t segmentBytes,
                           int loops, const SoundTransform& transform)
    : mData(std::move(data)), mStartTime(startTime), mSegmentBytes(segmentBytes), mLoops(std::max(loops, 0)),
      mTransform(transform), mEndPosition(startTime) {}

lang::ClassInfo& SoundChannel::staticClassInfo() {
    static lang::ClassInfo info("platform.media::SoundChannel", &EventDispatcher::staticClassInfo());
    return info;
}

void SoundChannel::registerClass() {
    auto& info = staticClassInfo();
    info.property<SoundChannel>("position", &SoundChannel::position)
        .property<SoundChannel>("soundTransform", &SoundChannel::soundTransform,
                                &SoundChannel::setSoundTransform);
    info.addMethod("stop", [](lang::NativeObject& o, std::span<const lang::Value>) {
        static_cast<SoundChannel&>(o).stop();
        return lang::Value();
    });
}

double SoundChannel::segmentMs() const {
    double perMs = AudioDevice::instance().bytesPerMs();
    return perMs > 0 ? mSegmentBytes / perMs : 0;
}

double SoundChannel::position() const {
    if (mMixerChannel < 0) return mEndPosition;
    const auto& device = AudioDevice::instance();
    uint64_t mixed = device.mixedBytes(mMixerChannel);
    // At least 1, so the division below cannot be by zero.
    uint64_t segment = std::max<uint64_t>(mSegmentBytes, 1);
    // The round is capped at the last loop, and the rest at one segment. With 1000-byte segments
    // and 2 loops, 2500 mixed bytes give round 2 and 500 within; 3200 give round 2 and 1000
    // within, the end.
    uint64_t round = std::min<uint64_t>(mixed / segment, static_cast<uint64_t>(mLoops));
    uint64_t within = std::min(mixed - round * segment, segment);
    return mStartTime + within / device.bytesPerMs();
}

SoundTransformPtr SoundChannel::soundTransform() const {
    return std::make_shared<SoundTransform>(mTransform);
}

void SoundChannel::setSoundTransform(const SoundTransformPtr& transform) {
    mTransform = transform ? *transform : SoundTransform();
    if (mMixerChannel >= 0) AudioDevice::instance().setGains(mMixerChannel, mTransform.gains());
}

void SoundChannel::stop() {
    if (mMixerChannel < 0) return;
    // Must come before mMixerChannel is cleared, as position() would then return the old
    // mEndPosition.
    mEndPosition = position();
    int c = mMixerChannel;
    mMixerChannel = -1;
    // The samples must outlive the halt: the audio thread reads them until then.
    auto data = std::move(mData);
    // NOTE: the output lets go of this channel here, which may destroy it; no
    // member is touched after this line.
    AudioDevice::instance().halt(c);
}

void SoundChannel::complete() {
    // The state is settled before the dispatch, so listeners already see a channel that is not
    // playing and stands at its end.
    mEndPosition = mStartTime + segmentMs();
    mMixerChannel = -1;
    mData.reset();
    dispatchEvent(std::make_shared<events::Event>(events::Event::SOUND_COMPLETE));
}

} // namespace platform::media
