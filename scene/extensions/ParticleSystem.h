#pragma once

#include "scene/animation/IAnimatable.h"
#include "scene/core/ContextListener.h"
#include "scene/display/DisplayObject.h"
#include "scene/extensions/Particle.h"
#include "scene/textures/Forward.h"
#include "scene/utils/VertexData.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display3d {
class IndexBuffer3D;
class Program3D;
class VertexBuffer3D;
} // namespace platform::display3d

namespace scene::extensions {

// Emits, ages and draws many small textured quads with one draw call, from
// vertex and index buffers and a GPU program of its own. Whoever owns it adds
// it to a juggler (or calls advanceTime) so that it moves each frame.
//
// Every particle slot is made once and reused: the first numParticles() slots
// are the living particles, in no particular order; a dead one swaps places with
// the last living one. Capacity grows by doubling during emission, never past
// maxCapacity. The base behaviour lets particles fall, fade and grow in random
// colours; subclasses replace createParticle, initParticle and advanceParticle.
//
// "complete" is dispatched when emission has ended and the last particle dies.
class ParticleSystem : public display::DisplayObject, public animation::IAnimatable {
  public:
    static constexpr int MAX_CAPACITY = 8192;
    // Emission without end.
    static constexpr double FOREVER = std::numeric_limits<double>::max();

    // ArgumentError "texture must not be null", and for a negative capacity
    // "initialCapacity must not be negative" or "maxCapacity must not be
    // negative". Empty blend factor names take the defaults: "one" (or
    // "sourceAlpha" for a texture without premultiplied alpha) and
    // "oneMinusSourceAlpha". MissingContextError without a context.
    ParticleSystem(textures::TexturePtr texture, double emissionRate, int initialCapacity = 128,
                   int maxCapacity = MAX_CAPACITY, std::string_view blendFactorSource = {},
                   std::string_view blendFactorDest = {});
    ~ParticleSystem() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Frees the buffers and stops listening for new contexts; the texture stays
    // its owner's.
    void dispose() override;
    // A rectangle without size at the system's origin: the particles play no part.
    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    // MissingContextError without a context (when there are particles to draw).
    void render(core::RenderSupport& support, double parentAlpha) override;

    // Emits for `duration` seconds; nothing happens at an emission rate of 0.
    void start(double duration = FOREVER);
    // Ends emission; the living particles die their own deaths, or vanish at once.
    void stop(bool clearParticles = false);
    void advanceTime(double passedTime) override;
    // Adds `count` particles at once (as many as fit under maxCapacity), each
    // aged by a random part of its life. ArgumentError "count must not be
    // negative".
    void populate(int count);

    bool isEmitting() const { return mEmissionTime > 0 && mEmissionRate > 0; }
    int capacity() const { return mVertexData.numVertices() / 4; }
    int numParticles() const { return mNumParticles; }
    int maxCapacity() const { return mMaxCapacity; }
    // At most MAX_CAPACITY; the buffers neither shrink nor grow now.
    // ArgumentError "maxCapacity must not be negative".
    void setMaxCapacity(int value);
    double emissionRate() const { return mEmissionRate; }
    void setEmissionRate(double value) { mEmissionRate = value; }
    double emitterX() const { return mEmitterX; }
    void setEmitterX(double value) { mEmitterX = value; }
    double emitterY() const { return mEmitterY; }
    void setEmitterY(double value) { mEmitterY = value; }
    // Names of context blend factors, passed on unchecked.
    const std::string& blendFactorSource() const { return mBlendFactorSource; }
    void setBlendFactorSource(std::string_view value);
    const std::string& blendFactorDestination() const { return mBlendFactorDestination; }
    void setBlendFactorDestination(std::string_view value) { mBlendFactorDestination.assign(value); }
    const textures::TexturePtr& texture() const { return mTexture; }
    // Maps every slot onto the new texture and follows its premultiplied alpha
    // (a default source factor with it). ArgumentError "texture must not be null".
    void setTexture(textures::TexturePtr value);

    // A living particle; RangeError "Invalid particle index" outside 0..numParticles - 1.
    const Particle& getParticle(int index) const;
    // Four vertices a slot, as the last advanceTime laid them out.
    const utils::VertexData& vertexData() const { return mVertexData; }

  protected:
    struct NoSlots {};
    // For subclasses that make their own particles: no slot exists until the
    // subclass's constructor calls raiseCapacity, when createParticle is its own.
    ParticleSystem(textures::TexturePtr texture, double emissionRate, int maxCapacity,
                   std::string_view blendFactorSource, std::string_view blendFactorDest, NoSlots);

    virtual std::unique_ptr<Particle> createParticle();
    virtual void initParticle(Particle& particle);
    virtual void advanceParticle(Particle& particle, double passedTime);
    // Uniform in [0, 1).
    virtual double random();

    // Adds slots up to capacity + byAmount (at most maxCapacity) and rebuilds
    // the buffers. MissingContextError without a context, changing nothing.
    void raiseCapacity(int byAmount);

  private:
    void onContextCreated();
    void createProgram();
    void layOut();

    textures::TexturePtr mTexture;
    std::vector<std::unique_ptr<Particle>> mParticles;
    double mFrameTime = 0;
    std::shared_ptr<platform::display3d::Program3D> mProgram;
    utils::VertexData mVertexData;
    std::shared_ptr<platform::display3d::VertexBuffer3D> mVertexBuffer;
    std::vector<uint32_t> mIndices;
    std::shared_ptr<platform::display3d::IndexBuffer3D> mIndexBuffer;
    // Slots the GPU buffers hold; below capacity after a lost context when
    // maxCapacity was lowered meanwhile.
    int mBufferCapacity = 0;
    int mNumParticles = 0;
    int mMaxCapacity;
    double mEmissionRate;
    double mEmissionTime = 0;
    double mEmitterX = 0;
    double mEmitterY = 0;
    bool mPremultipliedAlpha;
    std::string mBlendFactorSource;
    std::string mBlendFactorDestination;
    // The source factor follows the texture's alpha mode until someone sets it.
    bool mDefaultBlendFactorSource = false;
    core::ContextListener mContextListener;
};

} // namespace scene::extensions
