#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/media/Forward.h"

namespace platform::media {

// The runtime's volume and stereo settings of a sound: `volume` 0..1, `pan`
// -1 (left) .. 1 (right), and the channel matrix (how much of each input side
// goes to each output side).
class SoundTransform : public lang::NativeObject {
  public:
    explicit SoundTransform(double volume = 1, double pan = 0) : mVolume(volume), mPan(pan) {}
    static SoundTransformPtr make(double volume = 1, double pan = 0) {
        return std::make_shared<SoundTransform>(volume, pan);
    }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double volume() const { return mVolume; }
    void setVolume(double v) { mVolume = v; }
    double pan() const { return mPan; }
    void setPan(double v) { mPan = v; }
    double leftToLeft() const { return mLeftToLeft; }
    void setLeftToLeft(double v) { mLeftToLeft = v; }
    double leftToRight() const { return mLeftToRight; }
    void setLeftToRight(double v) { mLeftToRight = v; }
    double rightToLeft() const { return mRightToLeft; }
    void setRightToLeft(double v) { mRightToLeft = v; }
    double rightToRight() const { return mRightToRight; }
    void setRightToRight(double v) { mRightToRight = v; }

    // The gains that turn an input frame (l, r) into the output frame
    // (ll*l + rl*r, lr*l + rr*r), with volume and pan applied; out-of-range
    // settings are clamped.
    struct Gains {
        float ll, lr, rl, rr;
    };
    Gains gains() const;

  private:
    double mVolume;
    double mPan;
    double mLeftToLeft = 1;
    double mLeftToRight = 0;
    double mRightToLeft = 0;
    double mRightToRight = 1;
};

} // namespace platform::media
