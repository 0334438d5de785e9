/*
 * Holds volume, pan and the channel matrix, and turns them into the four gains used for mixing.
 * The setters store values as given; limits are applied only when gains() is computed, so a script
 * reads back what it wrote.
 */
#include "platform/media/SoundTransform.h"

#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {
double clamp01(double v) {
    // std::clamp lets NaN through, so it is caught first and becomes 0.
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}
} // namespace

lang::ClassInfo& SoundTransform::staticClassInfo() {
    static lang::ClassInfo info("platform.media::SoundTransform", &NativeObject::staticClassInfo());
    return info;
}

void SoundTransform::registerClass() {
    auto& info = staticClassInfo();
    using T = SoundTransform;
    info.setFactory([] { return std::make_shared<SoundTransform>(); });
    info.property<T>("volume", &T::volume, &T::setVolume)
        .property<T>("pan", &T::pan, &T::setPan)
        .property<T>("leftToLeft", &T::leftToLeft, &T::setLeftToLeft)
        .property<T>("leftToRight", &T::leftToRight, &T::setLeftToRight)
        .property<T>("rightToLeft", &T::rightToLeft, &T::setRightToLeft)
        .property<T>("rightToRight", &T::rightToRight, &T::setRightToRight);
}

SoundTransform::Gains SoundTransform::gains() const {
    double volume = clamp01(mVolume);
    double pan = std::isnan(mPan) ? 0 : std::clamp(mPan, -1.0, 1.0);
    // Panning only takes away from the far side.
    double left = volume * (pan > 0 ? 1 - pan : 1);
    double right = volume * (pan < 0 ? 1 + pan : 1);
    // Pan works on the output side, so `left` scales both gains that feed the left output. Volume
    // 0.8 and pan 0.5 give left 0.4 and right 0.8; with the default matrix that is ll 0.4 and rr
    // 0.8.
    return {
        static_cast<float>(left * clamp01(mLeftToLeft)), static_cast<float>(right * clamp01(mLeftToRight)),
        static_cast<float>(left * clamp01(mRightToLeft)), static_cast<float>(right * clamp01(mRightToRight))};
}

} // namespace platform::media
