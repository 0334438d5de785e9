/*
 * Reads an emitter's settings from XML and moves its particles. The constructor parses the
 * document first, because the blend factors, capacity and emission rate it hands to the base
 * system come from there. initParticle draws a particle's random start and end values and stores
 * the differences as rates per second; advanceParticle then only applies those rates. Most setting
 * changes therefore reach particles initialised later, while emitter type, gravity and minimum
 * radius are read at each step and act on living particles too.
 */
#include "scene/extensions/DesignerParticleSystem.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Value.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "scene/extensions/DesignerParticle.h"
#include "scene/textures/Texture.h"
#include "scene/utils/Deg2Rad.h"

#include <cmath>

namespace scene::extensions {

using platform::lang::NumberFormat;
using platform::lang::XML;

namespace {

// The attribute of the first child element of that name; empty when either is
// missing. Later duplicates of an element are ignored.
std::string attributeOf(const XML& config, std::string_view element, std::string_view attribute) {
    const platform::lang::XMLListPtr elements = config.child(element);
    if (!elements || elements->length() == 0) return {};
    return elements->at(0)->attributeValue(attribute);
}

double getFloatValue(const XML& config, std::string_view element) {
    return NumberFormat::parseFloat(attributeOf(config, element, "value"));
}

int getIntValue(const XML& config, std::string_view element) {
    // toInt32 turns the NaN of a missing element into 0, where a plain cast of NaN to int would be
    // undefined.
    return platform::lang::Value(NumberFormat::parseInt(attributeOf(config, element, "value"))).toInt32();
}

ColorArgb getColor(const XML& config, std::string_view element) {
    const auto component = [&](std::string_view name) {
        return NumberFormat::parseFloat(attributeOf(config, element, name));
    };
    return ColorArgb(component("red"), component("green"), component("blue"), component("alpha"));
}

std::string getBlendFunc(const XML& config, std::string_view element) {
    const int value = getIntValue(config, element);
    // The codes follow OpenGL's numbering of blend factors; 770 in decimal is 0x302 and gives
    // sourceAlpha.
    switch (value) {
    case 0:
        return "zero";
    case 1:
        return "one";
    case 0x300:
        return "sourceColor";
    case 0x301:
        return "oneMinusSourceColor";
    case 0x302:
        return "sourceAlpha";
    case 0x303:
        return "oneMinusSourceAlpha";
    case 0x304:
        return "destinationAlpha";
    case 0x305:
        return "oneMinusDestinationAlpha";
    case 0x306:
        return "destinationColor";
    case 0x307:
        return "oneMinusDestinationColor";
    default:
        throw platform::lang::ArgumentError("unsupported blending function: " + std::to_string(value));
    }
}

// At least 0.01; NaN stays NaN.
double atLeastMinimumLifespan(double value) {
    // The lifespan divides the particle count in updateEmissionRate, so the floor keeps the rate
    // finite: 500 particles at 0.01 give 50000 per second.
    return value < 0.01 ? 0.01 : value;
}

// Raised to 0.1 when below it; NaN stays NaN.
double atLeastMinimumSize(double value) {
    // Keeps a wide variance from producing a zero or negative scale: a size of 5 varied by -8
    // becomes 0.1, not -3.
    return value < 0.1 ? 0.1 : value;
}

} // namespace

DesignerParticleSystem::DesignerParticleSystem(const XML& config, textures::TexturePtr texture)
    : ParticleSystem(std::move(texture), 0, MAX_CAPACITY, {}, {}, NoSlots{}) {
    // The base was built with placeholder values, since the configuration can only be parsed once
    // this class's members exist.
    const BlendFactors blend = parseConfig(config);
    setBlendFactorSource(blend.source);
    setBlendFactorDestination(blend.destination);
    setMaxCapacity(mMaxNumParticles);
    // From the number as configured, even where the capacity stops at its limit.
    updateEmissionRate();
    // The slots are made here and not during base construction, when a virtual call would not yet
    // reach this class's createParticle. The limit must already be set.
    raiseCapacity(mMaxNumParticles);
}

DesignerParticleSystem::~DesignerParticleSystem() = default;

platform::lang::ClassInfo& DesignerParticleSystem::staticClassInfo() {
    // Built on the first call, which also obtains the parent's info first, so the order of static
    // initialisation between source files does not matter.
    static platform::lang::ClassInfo info("scene.extensions::DesignerParticleSystem",
                                          &ParticleSystem::staticClassInfo());
    return info;
}

DesignerParticleSystem::BlendFactors DesignerParticleSystem::parseConfig(const XML& config) {
    mEmitterXVariance = NumberFormat::parseFloat(attributeOf(config, "sourcePositionVariance", "x"));
    mEmitterYVariance = NumberFormat::parseFloat(attributeOf(config, "sourcePositionVariance", "y"));
    mGravityX = NumberFormat::parseFloat(attributeOf(config, "gravity", "x"));
    mGravityY = NumberFormat::parseFloat(attributeOf(config, "gravity", "y"));
    mEmitterType = getIntValue(config, "emitterType");
    mMaxNumParticles = getIntValue(config, "maxParticles");
    // Zero passes, and so does a missing element, which reads as 0.
    if (mMaxNumParticles < 0) throw platform::lang::ArgumentError("maxParticles must not be negative");
    mLifespan = atLeastMinimumLifespan(getFloatValue(config, "particleLifeSpan"));
    mLifespanVariance = getFloatValue(config, "particleLifespanVariance");
    mStartSize = getFloatValue(config, "startParticleSize");
    mStartSizeVariance = getFloatValue(config, "startParticleSizeVariance");
    mEndSize = getFloatValue(config, "finishParticleSize");
    // Element names are case-sensitive and this one is looked up with a capital F. If the name
    // does not match, the variance is NaN, and so are the end size and scale change of each
    // particle.
    mEndSizeVariance = getFloatValue(config, "FinishParticleSizeVariance");
    mEmitAngle = utils::deg2rad(getFloatValue(config, "angle"));
    mEmitAngleVariance = utils::deg2rad(getFloatValue(config, "angleVariance"));
    mStartRotation = utils::deg2rad(getFloatValue(config, "rotationStart"));
    mStartRotationVariance = utils::deg2rad(getFloatValue(config, "rotationStartVariance"));
    mEndRotation = utils::deg2rad(getFloatValue(config, "rotationEnd"));
    mEndRotationVariance = utils::deg2rad(getFloatValue(config, "rotationEndVariance"));
    mSpeed = getFloatValue(config, "speed");
    mSpeedVariance = getFloatValue(config, "speedVariance");
    mRadialAcceleration = getFloatValue(config, "radialAcceleration");
    mRadialAccelerationVariance = getFloatValue(config, "radialAccelVariance");
    mTangentialAcceleration = getFloatValue(config, "tangentialAcceleration");
    mTangentialAccelerationVariance = getFloatValue(config, "tangentialAccelVariance");
    mMaxRadius = getFloatValue(config, "maxRadius");
    mMaxRadiusVariance = getFloatValue(config, "maxRadiusVariance");
    mMinRadius = getFloatValue(config, "minRadius");
    mRotatePerSecond = utils::deg2rad(getFloatValue(config, "rotatePerSecond"));
    mRotatePerSecondVariance = utils::deg2rad(getFloatValue(config, "rotatePerSecondVariance"));
    mStartColor = getColor(config, "startColor");
    mStartColorVariance = getColor(config, "startColorVariance");
    mEndColor = getColor(config, "finishColor");
    mEndColorVariance = getColor(config, "finishColorVariance");
    // These have no members in this class; the constructor passes them on to the base system.
    BlendFactors blend;
    blend.source = getBlendFunc(config, "blendFuncSource");
    blend.destination = getBlendFunc(config, "blendFuncDestination");
    return blend;
}

void DesignerParticleSystem::updateEmissionRate() {
    // With 500 particles and a lifespan of 2 the rate is 250 per second, so about 250 x 2 = 500
    // are alive at once.
    setEmissionRate(mMaxNumParticles / mLifespan);
}

void DesignerParticleSystem::setMaxNumParticles(int value) {
    // Comes first because it throws on a negative value, leaving the count and the rate as they
    // were.
    setMaxCapacity(value);
    // Read back so that the rate follows the capped number, not the requested one.
    mMaxNumParticles = maxCapacity();
    updateEmissionRate();
}

void DesignerParticleSystem::setLifespan(double value) {
    mLifespan = atLeastMinimumLifespan(value);
    updateEmissionRate();
}

std::unique_ptr<Particle> DesignerParticleSystem::createParticle() {
    // initParticle and advanceParticle cast each slot to this type without a check, so the three
    // must change together.
    return std::make_unique<DesignerParticle>();
}

double DesignerParticleSystem::vary(double value, double variance) {
    // For value 10 and variance 3, a random number of 0 gives 7, 0.5 gives 10 and 0.75 gives 11.5.
    // A number is drawn even when the variance is 0.
    return value + variance * (random() * 2.0 - 1.0);
}

void DesignerParticleSystem::varyComponents(ColorArgb& color, const ColorArgb& variance) {
    // A component without variance draws no random number.
    if (variance.red != 0) color.red = vary(color.red, variance.red);
    // A NaN variance differs from 0, so it still draws and makes the component NaN.
    if (variance.green != 0) color.green = vary(color.green, variance.green);
    if (variance.blue != 0) color.blue = vary(color.blue, variance.blue);
    if (variance.alpha != 0) color.alpha = vary(color.alpha, variance.alpha);
}

void DesignerParticleSystem::initParticle(Particle& aParticle) {
    // Every slot was made by createParticle above.
    auto& particle = static_cast<DesignerParticle&>(aParticle);

    // The variance may exceed the lifespan: 1 with variance 1.5 and a random number of 0.1 gives
    // -0.2, which the test below rejects.
    const double lifespan = vary(mLifespan, mLifespanVariance);
    // A particle without life counts as emitted and keeps what its slot held.
    if (lifespan <= 0) return;

    particle.currentTime = 0;
    particle.totalTime = lifespan;

    particle.x = vary(emitterX(), mEmitterXVariance);
    particle.y = vary(emitterY(), mEmitterYVariance);
    // The emitter's own position, not the varied one: gravity particles measure their radial
    // direction from here, even after the emitter has moved on.
    particle.startX = emitterX();
    particle.startY = emitterY();

    const double angle = vary(mEmitAngle, mEmitAngleVariance);
    const double speed = vary(mSpeed, mSpeedVariance);
    particle.velocityX = speed * std::cos(angle);
    particle.velocityY = speed * std::sin(angle);

    // The values for both emitter types are filled in whichever is active, so a switch of type in
    // mid-flight does not meet NaN.
    particle.emitRadius = vary(mMaxRadius, mMaxRadiusVariance);
    // Based on the unvaried radius: with a maximum of 100, a particle starting at 100 reaches 0 at
    // the end of its life, one starting at 120 ends at 20.
    particle.emitRadiusDelta = mMaxRadius / lifespan;
    // A second draw, independent of the angle used for the velocity.
    particle.emitRotation = vary(mEmitAngle, mEmitAngleVariance);
    particle.emitRotationDelta = vary(mRotatePerSecond, mRotatePerSecondVariance);
    particle.radialAcceleration = vary(mRadialAcceleration, mRadialAccelerationVariance);
    particle.tangentialAcceleration = vary(mTangentialAcceleration, mTangentialAccelerationVariance);

    const double startSize = atLeastMinimumSize(vary(mStartSize, mStartSizeVariance));
    const double endSize = atLeastMinimumSize(vary(mEndSize, mEndSizeVariance));
    const double textureWidth = texture()->width();
    particle.scale = startSize / textureWidth;
    // For a texture 32 wide, sizes 64 to 32 over 2 seconds give a scale of 2 changing by -0.5 per
    // second, so it ends at 1.
    particle.scaleDelta = ((endSize - startSize) / lifespan) / textureWidth;

    ColorArgb& color = particle.colorArgb;
    color.copyFrom(mStartColor);
    varyComponents(color, mStartColorVariance);
    // A copy, so that varying it leaves the configured end colour untouched.
    ColorArgb end(mEndColor);
    varyComponents(end, mEndColorVariance);
    ColorArgb& delta = particle.colorArgbDelta;
    delta.red = (end.red - color.red) / lifespan;
    delta.green = (end.green - color.green) / lifespan;
    delta.blue = (end.blue - color.blue) / lifespan;
    delta.alpha = (end.alpha - color.alpha) / lifespan;

    const double startRotation = vary(mStartRotation, mStartRotationVariance);
    const double endRotation = vary(mEndRotation, mEndRotationVariance);
    particle.rotation = startRotation;
    // The difference is not wrapped to a single turn: from 0 to 4 pi the particle spins round
    // twice.
    particle.rotationDelta = (endRotation - startRotation) / lifespan;
}

void DesignerParticleSystem::advanceParticle(Particle& aParticle, double passedTime) {
    auto& particle = static_cast<DesignerParticle&>(aParticle);

    const double restTime = particle.totalTime - particle.currentTime;
    // Cuts the last step to the life that is left, so the linear changes stop at their end values:
    // at 0.95 of 1.0, a step of 0.1 becomes 0.05.
    passedTime = restTime > passedTime ? passedTime : restTime;
    particle.currentTime += passedTime;

    // Every type other than radial is treated as gravity.
    if (mEmitterType == EMITTER_TYPE_RADIAL) {
        particle.emitRotation += particle.emitRotationDelta * passedTime;
        particle.emitRadius -= particle.emitRadiusDelta * passedTime;
        // Around the emitter where it stands now: radial particles follow it.
        particle.x = emitterX() - std::cos(particle.emitRotation) * particle.emitRadius;
        // The offset is subtracted, so at angle 0 the particle sits to the left of the emitter, at
        // emitterX minus the radius.
        particle.y = emitterY() - std::sin(particle.emitRotation) * particle.emitRadius;
        // Puts the particle in the same state as one whose time has run out; its size, rotation
        // and colour still take this step.
        if (particle.emitRadius < mMinRadius) particle.currentTime = particle.totalTime;
    } else {
        const double distanceX = particle.x - particle.startX;
        const double distanceY = particle.y - particle.startY;
        double distanceScalar = std::sqrt(distanceX * distanceX + distanceY * distanceY);
        // Avoids dividing by zero for a particle still at its start, where the direction becomes
        // (0, 0) and only gravity acts.
        if (distanceScalar < 0.01) distanceScalar = 0.01;

        // The unit vector away from the start. An offset of (3, 4) has distance 5 and gives (0.6,
        // 0.8); the tangential direction used below is that vector turned by 90 degrees, (-0.8,
        // 0.6).
        const double radialX = distanceX / distanceScalar;
        const double radialY = distanceY / distanceScalar;

        particle.velocityX += passedTime * (mGravityX + radialX * particle.radialAcceleration -
                                            radialY * particle.tangentialAcceleration);
        particle.velocityY += passedTime * (mGravityY + radialY * particle.radialAcceleration +
                                            radialX * particle.tangentialAcceleration);
        // Uses the velocity just updated: from rest, with a gravity of 100 and a step of 0.1, the
        // velocity becomes 10 and the particle moves by 1 in this same step.
        particle.x += particle.velocityX * passedTime;
        particle.y += particle.velocityY * passedTime;
    }

    particle.scale += particle.scaleDelta * passedTime;
    particle.rotation += particle.rotationDelta * passedTime;

    ColorArgb& color = particle.colorArgb;
    const ColorArgb& delta = particle.colorArgbDelta;
    // The running components may leave 0..1 and are not clamped here, since that would bend the
    // linear change towards the end colour.
    color.red += delta.red * passedTime;
    color.green += delta.green * passedTime;
    color.blue += delta.blue * passedTime;
    color.alpha += delta.alpha * passedTime;

    particle.color = color.toRgb();
    // Alpha travels separately because toRgb leaves it out, and unlike the packed channels it is
    // passed on unclamped.
    particle.alpha = color.alpha;
}

} // namespace scene::extensions
