#pragma once

#include "scene/extensions/ColorArgb.h"
#include "scene/extensions/ParticleSystem.h"

#include <string>

namespace platform::lang {
class XML;
}

namespace scene::extensions {

// A particle system whose emitter is described by a particle configuration
// document. Every start value is a base value plus a symmetric random variance;
// particles either fly under gravity with radial and tangential acceleration
// (emitter type 0) or spiral in towards the emitter (type 1), while size,
// rotation and colour change linearly over each life. Angles are radians here
// and degrees in the document.
//
// All slots (maxParticles, at most MAX_CAPACITY) exist from the start, and the
// emission rate maxParticles / lifespan keeps about that many alive.
class DesignerParticleSystem : public ParticleSystem {
  public:
    static constexpr int EMITTER_TYPE_GRAVITY = 0;
    static constexpr int EMITTER_TYPE_RADIAL = 1;

    // ArgumentError "unsupported blending function: " plus the value for a blend
    // code outside the table, "maxParticles must not be negative", and the base
    // system's errors. Missing elements read as NaN (numbers), 0 (integers) and
    // "zero" (blend factors).
    DesignerParticleSystem(const platform::lang::XML& config, textures::TexturePtr texture);
    ~DesignerParticleSystem() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    int emitterType() const { return mEmitterType; }
    void setEmitterType(int value) { mEmitterType = value; }
    double emitterXVariance() const { return mEmitterXVariance; }
    void setEmitterXVariance(double value) { mEmitterXVariance = value; }
    double emitterYVariance() const { return mEmitterYVariance; }
    void setEmitterYVariance(double value) { mEmitterYVariance = value; }
    int maxNumParticles() const { return mMaxNumParticles; }
    // Also the capacity limit (so at most MAX_CAPACITY); the emission rate follows.
    // ArgumentError "maxCapacity must not be negative".
    void setMaxNumParticles(int value);
    double lifespan() const { return mLifespan; }
    // At least 0.01; the emission rate follows.
    void setLifespan(double value);
    double lifespanVariance() const { return mLifespanVariance; }
    void setLifespanVariance(double value) { mLifespanVariance = value; }
    double startSize() const { return mStartSize; }
    void setStartSize(double value) { mStartSize = value; }
    double startSizeVariance() const { return mStartSizeVariance; }
    void setStartSizeVariance(double value) { mStartSizeVariance = value; }
    double endSize() const { return mEndSize; }
    void setEndSize(double value) { mEndSize = value; }
    double endSizeVariance() const { return mEndSizeVariance; }
    void setEndSizeVariance(double value) { mEndSizeVariance = value; }
    double emitAngle() const { return mEmitAngle; }
    void setEmitAngle(double value) { mEmitAngle = value; }
    double emitAngleVariance() const { return mEmitAngleVariance; }
    void setEmitAngleVariance(double value) { mEmitAngleVariance = value; }
    double startRotation() const { return mStartRotation; }
    void setStartRotation(double value) { mStartRotation = value; }
    double startRotationVariance() const { return mStartRotationVariance; }
    void setStartRotationVariance(double value) { mStartRotationVariance = value; }
    double endRotation() const { return mEndRotation; }
    void setEndRotation(double value) { mEndRotation = value; }
    double endRotationVariance() const { return mEndRotationVariance; }
    void setEndRotationVariance(double value) { mEndRotationVariance = value; }
    double speed() const { return mSpeed; }
    void setSpeed(double value) { mSpeed = value; }
    double speedVariance() const { return mSpeedVariance; }
    void setSpeedVariance(double value) { mSpeedVariance = value; }
    double gravityX() const { return mGravityX; }
    void setGravityX(double value) { mGravityX = value; }
    double gravityY() const { return mGravityY; }
    void setGravityY(double value) { mGravityY = value; }
    double radialAcceleration() const { return mRadialAcceleration; }
    void setRadialAcceleration(double value) { mRadialAcceleration = value; }
    double radialAccelerationVariance() const { return mRadialAccelerationVariance; }
    void setRadialAccelerationVariance(double value) { mRadialAccelerationVariance = value; }
    double tangentialAcceleration() const { return mTangentialAcceleration; }
    void setTangentialAcceleration(double value) { mTangentialAcceleration = value; }
    double tangentialAccelerationVariance() const { return mTangentialAccelerationVariance; }
    void setTangentialAccelerationVariance(double value) { mTangentialAccelerationVariance = value; }
    double maxRadius() const { return mMaxRadius; }
    void setMaxRadius(double value) { mMaxRadius = value; }
    double maxRadiusVariance() const { return mMaxRadiusVariance; }
    void setMaxRadiusVariance(double value) { mMaxRadiusVariance = value; }
    double minRadius() const { return mMinRadius; }
    void setMinRadius(double value) { mMinRadius = value; }
    double rotatePerSecond() const { return mRotatePerSecond; }
    void setRotatePerSecond(double value) { mRotatePerSecond = value; }
    double rotatePerSecondVariance() const { return mRotatePerSecondVariance; }
    void setRotatePerSecondVariance(double value) { mRotatePerSecondVariance = value; }
    const ColorArgb& startColor() const { return mStartColor; }
    void setStartColor(const ColorArgb& value) { mStartColor = value; }
    const ColorArgb& startColorVariance() const { return mStartColorVariance; }
    void setStartColorVariance(const ColorArgb& value) { mStartColorVariance = value; }
    const ColorArgb& endColor() const { return mEndColor; }
    void setEndColor(const ColorArgb& value) { mEndColor = value; }
    const ColorArgb& endColorVariance() const { return mEndColorVariance; }
    void setEndColorVariance(const ColorArgb& value) { mEndColorVariance = value; }

  protected:
    std::unique_ptr<Particle> createParticle() override;
    void initParticle(Particle& particle) override;
    void advanceParticle(Particle& particle, double passedTime) override;

  private:
    struct BlendFactors {
        std::string source;
        std::string destination;
    };
    BlendFactors parseConfig(const platform::lang::XML& config);
    void updateEmissionRate();
    // value + variance x (2r - 1), with a fresh r.
    double vary(double value, double variance);
    // Each component varied by its own variance, in the order red, green, blue, alpha.
    void varyComponents(ColorArgb& color, const ColorArgb& variance);

    int mEmitterType = EMITTER_TYPE_GRAVITY;
    double mEmitterXVariance = 0;
    double mEmitterYVariance = 0;
    int mMaxNumParticles = 0;
    double mLifespan = 0;
    double mLifespanVariance = 0;
    double mStartSize = 0;
    double mStartSizeVariance = 0;
    double mEndSize = 0;
    double mEndSizeVariance = 0;
    double mEmitAngle = 0;
    double mEmitAngleVariance = 0;
    double mStartRotation = 0;
    double mStartRotationVariance = 0;
    double mEndRotation = 0;
    double mEndRotationVariance = 0;
    double mSpeed = 0;
    double mSpeedVariance = 0;
    double mGravityX = 0;
    double mGravityY = 0;
    double mRadialAcceleration = 0;
    double mRadialAccelerationVariance = 0;
    double mTangentialAcceleration = 0;
    double mTangentialAccelerationVariance = 0;
    double mMaxRadius = 0;
    double mMaxRadiusVariance = 0;
    double mMinRadius = 0;
    double mRotatePerSecond = 0;
    double mRotatePerSecondVariance = 0;
    ColorArgb mStartColor;
    ColorArgb mStartColorVariance;
    ColorArgb mEndColor;
    ColorArgb mEndColorVariance;
};

} // namespace scene::extensions
