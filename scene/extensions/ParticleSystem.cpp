/*
 * Simulates short-lived particles on the CPU and draws them with a single call. Each `advanceTime`
 * retires dead particles, ages the living, emits new ones from a time accumulator and ends in
 * `layOut`, which writes positions and colours into the vertex data; `render` then uploads the
 * living part of it. Particles, vertices and indices grow together in `raiseCapacity`, so slot i
 * owns vertices 4i to 4i + 3. Texture coordinates are written only when slots are made or the
 * texture changes. A context must exist before construction, and a new one triggers a rebuild of
 * program and buffers.
 */
#include "scene/extensions/ParticleSystem.h"

#include "platform/FrameChanges.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/events/Event.h"
#include "scene/textures/Texture.h"
#include "scene/utils/MatrixUtil.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace scene::extensions {

using platform::display3d::Context3D;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using utils::VertexData;

namespace {

// Scratch values shared by the systems to spare allocations; even the const `getBounds` writes
// them, so they hold nothing between calls and calls must not overlap on several threads.
Matrix sHelperMatrix;
Point sHelperPoint;
std::array<double, 4> sRenderAlpha = {1.0, 1.0, 1.0, 1.0};

platform::lang::ArgumentError negative(const char* what) {
    return platform::lang::ArgumentError(std::string(what) + " must not be negative");
}

// The unit square of one slot, mapped onto the texture's region.
VertexData baseQuad(textures::Texture& texture) {
    // Corner order is top left, top right, bottom left, bottom right. The index pattern in
    // `raiseCapacity` and the positions in `layOut` rely on the same order.
    VertexData quad(4);
    quad.setTexCoords(0, 0.0, 0.0);
    quad.setTexCoords(1, 1.0, 0.0);
    quad.setTexCoords(2, 0.0, 1.0);
    quad.setTexCoords(3, 1.0, 1.0);
    texture.adjustVertexData(quad, 0, 4);
    return quad;
}

// The runtime's conversion of a number to a 32-bit integer (NaN and infinities give 0).
int32_t toInt32(double value) {
    // A plain C++ cast of NaN or of a value outside the int range would be undefined behaviour.
    return platform::lang::Value(value).toInt32();
}

} // namespace

// Slots are made by `raiseCapacity`, which cuts the request to the maximum: an initial capacity of
// 128 with a maximum of 50 gives 50 slots. Virtual calls made here still reach this class's
// `createParticle`, which is why subclasses with their own particle type use the other
// constructor.
ParticleSystem::ParticleSystem(textures::TexturePtr texture, double emissionRate, int initialCapacity,
                               int maxCapacity, std::string_view blendFactorSource,
                               std::string_view blendFactorDest)
    : ParticleSystem(std::move(texture), emissionRate, maxCapacity, blendFactorSource, blendFactorDest,
                     NoSlots{}) {
    if (initialCapacity < 0) throw negative("initialCapacity");
    raiseCapacity(initialCapacity);
}

ParticleSystem::ParticleSystem(textures::TexturePtr texture, double emissionRate, int maxCapacity,
                               std::string_view blendFactorSource, std::string_view blendFactorDest, NoSlots)
    : mTexture(std::move(texture)), mVertexData(0, false), mMaxCapacity(std::min(MAX_CAPACITY, maxCapacity)),
      mEmissionRate(emissionRate) {
    // Checked before the first use of the texture; the initialisers above only move the pointer.
    if (!mTexture) throw platform::lang::ArgumentError("texture must not be null");
    if (maxCapacity < 0) throw negative("maxCapacity");
    mPremultipliedAlpha = mTexture->premultipliedAlpha();
    mBlendFactorDestination = blendFactorDest.empty() ? "oneMinusSourceAlpha" : std::string(blendFactorDest);
    // Remembered so that `setTexture` can choose the default again for a texture with another
    // alpha mode.
    mDefaultBlendFactorSource = blendFactorSource.empty();
    if (mDefaultBlendFactorSource)
        mBlendFactorSource = mPremultipliedAlpha ? "one" : "sourceAlpha";
    else
        mBlendFactorSource.assign(blendFactorSource);
    createProgram();
    // Comes last, so a constructor that throws earlier has registered no listener.
    mContextListener.listen(platform::lang::Function::bind(this, &ParticleSystem::onContextCreated));
}

ParticleSystem::~ParticleSystem() = default;

platform::lang::ClassInfo& ParticleSystem::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.extensions::ParticleSystem",
                                          &DisplayObject::staticClassInfo());
    return info;
}

void ParticleSystem::registerClass() {
    // The last three properties get a getter alone, as they follow from the simulation's state.
    staticClassInfo()
        .property<ParticleSystem>("emissionRate", &ParticleSystem::emissionRate,
                                  &ParticleSystem::setEmissionRate)
        .property<ParticleSystem>("emitterX", &ParticleSystem::emitterX, &ParticleSystem::setEmitterX)
        .property<ParticleSystem>("emitterY", &ParticleSystem::emitterY, &ParticleSystem::setEmitterY)
        .property<ParticleSystem>("numParticles", &ParticleSystem::numParticles)
        .property<ParticleSystem>("capacity", &ParticleSystem::capacity)
        .property<ParticleSystem>("isEmitting", &ParticleSystem::isEmitting);
}

void ParticleSystem::onContextCreated() {
    // The old buffers and program went with the old context.
    mVertexBuffer = nullptr;
    // Cleared without `dispose`, so that `raiseCapacity` below does not touch buffers of the lost
    // context.
    mIndexBuffer = nullptr;
    mBufferCapacity = 0;
    createProgram();
    // Raising by 0 adds no slots but builds both buffers from the data kept on the CPU. If the
    // maximum was lowered from 128 to 50 meanwhile, 128 slots remain while the buffers hold 50.
    raiseCapacity(0);
}

void ParticleSystem::dispose() {
    // Stopping first keeps a later context from building new buffers for a disposed system. The
    // program is left alone because other systems may share it by name.
    mContextListener.stop();
    if (mVertexBuffer) mVertexBuffer->dispose();
    if (mIndexBuffer) mIndexBuffer->dispose();
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    // With 0 here, a `render` after disposal returns before it would use the null buffers.
    mBufferCapacity = 0;
    DisplayObject::dispose();
}

// Finds or registers the program that suits the texture. The sampler options depend only on format
// and mipmapping, so both form the name, as in "ext.ParticleSystem.compressed+mm", and systems
// whose textures agree in them share one program.
void ParticleSystem::createProgram() {
    const bool mipMap = mTexture->mipMapping();
    const std::string& format = mTexture->format();
    std::string name = "ext.ParticleSystem." + format;
    if (mipMap) name += "+mm";

    mProgram = core::CurrentDriver::program(name);
    if (mProgram) return;

    std::string options = "2d, clamp, linear, ";
    options += mipMap ? "mipnearest" : "mipnone";
    if (format == "compressed")
        options += ", dxt1";
    else if (format == "compressedAlpha")
        options += ", dxt5";
    // The registers must match the bindings in `render`: va0 is the position, va1 the colour, va2
    // the texture coordinates. The matrix fills vc0 to vc3, hence the alpha factors in vc4.
    const std::string vertexShader = "m44 op, va0, vc0 \n"
                                     "mul v0, va1, vc4 \n"
                                     "mov v1, va2      \n";
    const std::string fragmentShader = "tex ft1, v1, fs0 <" + options + "> \n" + "mul oc, ft1, v0";
    mProgram = core::CurrentDriver::registerProgramFromSource(name, vertexShader, fragmentShader);
}

void ParticleSystem::raiseCapacity(int byAmount) {
    // `capacity` is derived from the vertex count, so it has to be read before the loop appends
    // vertices.
    const int oldCapacity = capacity();
    const int newCapacity = std::min(mMaxCapacity, oldCapacity + byAmount);
    // Fetched before anything changes, so a missing context throws with the slots and buffers
    // intact.
    Context3D& context = core::CurrentDriver::requireContext();

    const VertexData baseVertexData = baseQuad(*mTexture);
    // Does nothing when the maximum has been lowered to or below the present capacity; existing
    // slots are kept.
    for (int i = oldCapacity; i < newCapacity; ++i) {
        // Slot 2 starts at vertex 8 and gets the indices 8, 9, 10 and 9, 11, 10: two triangles
        // sharing the diagonal.
        const auto numVertices = static_cast<uint32_t>(i * 4);
        mParticles.push_back(createParticle());
        mVertexData.append(baseVertexData);
        for (uint32_t index : {0u, 1u, 2u, 1u, 3u, 2u})
            mIndices.push_back(numVertices + index);
    }

    // Buffers have a fixed size, so growth means replacing them and uploading the data again.
    if (mVertexBuffer) mVertexBuffer->dispose();
    if (mIndexBuffer) mIndexBuffer->dispose();
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    // Stays 0 until both uploads are done, so if one of the calls below throws, `render` finds no
    // usable slots.
    mBufferCapacity = 0;
    // A context refuses empty buffers; a system without slots draws nothing.
    if (newCapacity <= 0) return;
    mVertexBuffer =
        context.createVertexBuffer(newCapacity * 4, VertexData::ELEMENTS_PER_VERTEX, "staticDraw");
    mVertexBuffer->uploadFromVector(std::span<const double>(mVertexData.rawData()), 0, newCapacity * 4);
    mIndexBuffer = context.createIndexBuffer(newCapacity * 6, "staticDraw");
    mIndexBuffer->uploadFromVector(std::span<const uint32_t>(mIndices), 0, newCapacity * 6);
    mBufferCapacity = newCapacity;
}

void ParticleSystem::start(double duration) {
    platform::FrameChanges::mark();
    // Replaces the time left instead of adding to it: `start(2)` during a five-second emission
    // leaves two seconds.
    if (mEmissionRate != 0) mEmissionTime = duration;
}

void ParticleSystem::stop(bool clearParticles) {
    platform::FrameChanges::mark();
    mEmissionTime = 0;
    // Only the count drops; the particle objects stay in their slots for reuse. No "complete"
    // follows, since that event comes from a death in `advanceTime`.
    if (clearParticles) mNumParticles = 0;
}

void ParticleSystem::advanceTime(double passedTime) {
    // Particles that live or come move the picture; an idle system leaves it.
    if (mNumParticles > 0 || mEmissionTime > 0) platform::FrameChanges::mark();
    int particleIndex = 0;
    while (particleIndex < mNumParticles) {
        Particle& particle = *mParticles[static_cast<size_t>(particleIndex)];
        // Tested before ageing, so a particle that reaches its life span in this step is still
        // laid out once and goes in the next step.
        if (particle.currentTime < particle.totalTime) {
            advanceParticle(particle, passedTime);
            ++particleIndex;
            continue;
        }
        if (particleIndex != mNumParticles - 1)
            std::swap(mParticles[static_cast<size_t>(particleIndex)],
                      mParticles[static_cast<size_t>(mNumParticles - 1)]);
        // The index stays put, because the particle swapped in has not been looked at yet. With
        // three living and slot 0 dead, slot 2 moves to slot 0, the count becomes 2 and slot 0 is
        // tested again. Vertices need no swap, as `layOut` rewrites them.
        --mNumParticles;
        if (mNumParticles == 0 && mEmissionTime == 0) {
            // NOTE: listeners may remove this system from its owner; keep it for the rest of the step.
            const auto keepAlive = weak_from_this().lock();
            dispatchEventWith(events::Event::COMPLETE);
        }
    }

    // Read after the loop above, so a "complete" listener that calls `start` gets its first
    // particles in this same step.
    if (mEmissionTime > 0) {
        // Only a positive, finite rate gives a step that ends the loop below.
        if (mEmissionRate > 0 && std::isfinite(mEmissionRate)) {
            const double timeBetweenParticles = 1.0 / mEmissionRate;
            // The accumulator survives between steps, which keeps the rate independent of frame
            // length. From 0, at 10 particles a second and a step of 0.25, three particles are
            // born with ages 0.25, 0.15 and 0.05; the remainder of -0.05 delays the next one by
            // that much.
            mFrameTime += passedTime;
            while (mFrameTime > 0) {
                // The shortcut ends where the loop would: 0.25 left at an interval of 0.1 takes
                // ceil(2.5) = 3 rounds off and leaves -0.05.
                if (mNumParticles >= mMaxCapacity) {
                    // Full: the rounds left would only run the accumulator down,
                    // however many a long frame at a high rate makes.
                    mFrameTime -= std::ceil(mFrameTime / timeBetweenParticles) * timeBetweenParticles;
                    break;
                }
                // Twice zero is zero: an empty system grows by one slot.
                if (mNumParticles == capacity()) raiseCapacity(std::max(capacity(), 1));
                // The count is below the maximum here, so a raise has added at least one slot. A
                // full 128 with a maximum of 200 grows to 200, not 256.
                Particle& particle = *mParticles[static_cast<size_t>(mNumParticles++)];
                initParticle(particle);
                advanceParticle(particle, mFrameTime);
                mFrameTime -= timeBetweenParticles;
            }
        }
        // Clamping gives exactly 0 at the end, which the test for "complete" compares against.
        // `FOREVER` is a marker and is not counted down.
        if (mEmissionTime != FOREVER) mEmissionTime = std::max(0.0, mEmissionTime - passedTime);
    }

    layOut();
}

void ParticleSystem::layOut() {
    const double textureWidth = mTexture->width();
    const double textureHeight = mTexture->height();
    std::span<double> data = mVertexData.rawData();
    constexpr size_t STRIDE = VertexData::ELEMENTS_PER_VERTEX;
    constexpr size_t COLOR = VertexData::COLOR_OFFSET;

    for (int i = 0; i < mNumParticles; ++i) {
        const Particle& particle = *mParticles[static_cast<size_t>(i)];
        // An index into doubles, not vertices: slot 2 begins 8 * STRIDE values into the data.
        const size_t first = static_cast<size_t>(i) * 4 * STRIDE;
        // Half the size in whole units, cut off before halving: a width of 33 at scale 0.5 gives
        // 16.5, then 16, then 8.
        const double xOffset = toInt32(textureWidth * particle.scale) >> 1;
        const double yOffset = toInt32(textureHeight * particle.scale) >> 1;
        // Channels become fractions: 0xFF8000 gives 1.0, about 0.502 and 0.
        const double red = ((particle.color >> 16) & 0xFF) / 255.0;
        const double green = ((particle.color >> 8) & 0xFF) / 255.0;
        const double blue = (particle.color & 0xFF) / 255.0;

        double positions[8];
        const double x = particle.x, y = particle.y;
        // A NaN angle counts as no rotation; otherwise it would turn the eight coordinates into
        // NaN.
        if (particle.rotation != 0 && !std::isnan(particle.rotation)) {
            const double cos = std::cos(particle.rotation);
            const double sin = std::sin(particle.rotation);
            // A corner offset (dx, dy) turns into (cos * dx - sin * dy, sin * dx + cos * dy). At a
            // quarter turn with offsets 8 and 4, the corner (-8, -4) lands at (4, -8).
            const double cosX = cos * xOffset, cosY = cos * yOffset;
            const double sinX = sin * xOffset, sinY = sin * yOffset;
            const double rotated[8] = {x - cosX + sinY, y - sinX - cosY, x + cosX + sinY, y + sinX - cosY,
                                       x - cosX - sinY, y - sinX + cosY, x + cosX - sinY, y + sinX + cosY};
            std::copy(std::begin(rotated), std::end(rotated), positions);
        } else {
            const double straight[8] = {x - xOffset, y - yOffset, x + xOffset, y - yOffset,
                                        x - xOffset, y + yOffset, x + xOffset, y + yOffset};
            std::copy(std::begin(straight), std::end(straight), positions);
        }

        for (size_t v = 0; v < 4; ++v) {
            double* vertex = data.data() + first + v * STRIDE;
            vertex[0] = positions[2 * v];
            vertex[1] = positions[2 * v + 1];
            vertex[COLOR] = red;
            vertex[COLOR + 1] = green;
            vertex[COLOR + 2] = blue;
            vertex[COLOR + 3] = particle.alpha;
        }
    }
}

void ParticleSystem::populate(int count) {
    if (count < 0) throw negative("count");
    // Never below 0: maxCapacity may have been lowered under the living count.
    count = std::max(0, std::min(count, mMaxCapacity - mNumParticles));
    // With 100 living, 128 slots and a maximum of 200, a request for 150 is cut to 100 and raises
    // the capacity by 72.
    if (mNumParticles + count > capacity()) raiseCapacity(mNumParticles + count - capacity());
    for (int i = 0; i < count; ++i) {
        Particle& particle = *mParticles[static_cast<size_t>(mNumParticles + i)];
        initParticle(particle);
        // Needs `initParticle` first, as that sets the life span the random age is a part of.
        advanceParticle(particle, random() * particle.totalTime);
    }
    mNumParticles += count;
}

void ParticleSystem::render(core::RenderSupport& support, double parentAlpha) {
    if (mNumParticles == 0) return;
    noteDrawn(support);
    // Quads batched so far must be drawn first, or they would end up on top of particles that
    // belong above them.
    support.finishQuadBatch();
    support.raiseDrawCount();

    const double alpha = parentAlpha * this->alpha();
    // Premultiplied colours have to fade together with their alpha; otherwise only the alpha
    // channel is scaled.
    if (mTexture->premultipliedAlpha())
        sRenderAlpha = {alpha, alpha, alpha, alpha};
    else
        sRenderAlpha = {1.0, 1.0, 1.0, alpha};
    Context3D& context = core::CurrentDriver::requireContext();

    // Never past the buffers: after a lost context they may hold fewer slots
    // than particles live.
    const int count = std::min(mNumParticles, mBufferCapacity);
    if (count == 0) return;
    // Only the living slots are sent. The index buffer needs no update, since its pattern does not
    // depend on the particles.
    mVertexBuffer->uploadFromVector(std::span<const double>(mVertexData.rawData()), 0, count * 4);

    context.setBlendFactors(mBlendFactorSource, mBlendFactorDestination);
    context.setTextureAt(0, mTexture->base());
    context.setProgram(mProgram);
    context.setProgramConstantsFromMatrix("vertex", 0, support.mvpMatrix3D(), true);
    context.setProgramConstantsFromVector("vertex", 4, sRenderAlpha, 1);
    context.setVertexBufferAt(0, mVertexBuffer, VertexData::POSITION_OFFSET, "float2");
    context.setVertexBufferAt(1, mVertexBuffer, VertexData::COLOR_OFFSET, "float4");
    context.setVertexBufferAt(2, mVertexBuffer, VertexData::TEXCOORD_OFFSET, "float2");
    // The count is in triangles, two for each quad.
    context.drawTriangles(mIndexBuffer, 0, count * 2);

    // Bindings stay on the context until changed, so they are cleared for later draws that use
    // fewer streams.
    context.setTextureAt(0, nullptr);
    context.setVertexBufferAt(0, nullptr);
    context.setVertexBufferAt(1, nullptr);
    context.setVertexBufferAt(2, nullptr);
}

Rectangle& ParticleSystem::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    getTransformationMatrix(targetSpace, sHelperMatrix);
    utils::MatrixUtil::transformCoords(sHelperMatrix, 0, 0, sHelperPoint);
    resultRect.setTo(sHelperPoint.x, sHelperPoint.y, 0, 0);
    return resultRect;
}

const Particle& ParticleSystem::getParticle(int index) const {
    if (index < 0 || index >= mNumParticles) throw platform::lang::RangeError("Invalid particle index");
    // The index is only good until the next `advanceTime`, which may move another particle into
    // this slot.
    return *mParticles[static_cast<size_t>(index)];
}

std::unique_ptr<Particle> ParticleSystem::createParticle() {
    // Called once for a new slot, not once for a birth; the slot owns the result and reuses it.
    return std::make_unique<Particle>();
}

void ParticleSystem::initParticle(Particle& particle) {
    // Slots are reused, so whatever the last life left must be reset here. Alpha and scale are
    // left out because `advanceParticle`, called right after, derives them from the age.
    particle.x = mEmitterX;
    particle.y = mEmitterY;
    particle.currentTime = 0;
    particle.totalTime = 1;
    // Truncation keeps the result within 24 bits: 0.5 gives 0x7FFFFF.
    particle.color = static_cast<uint32_t>(random() * 0xFFFFFF);
}

void ParticleSystem::advanceParticle(Particle& particle, double passedTime) {
    particle.y += passedTime * 250;
    // Uses the age before this step, so a newborn has alpha 1 and scale 0; at age 0.25 of 1 they
    // are 0.75 and 0.25. A subclass that keeps this method must set a life span other than 0.
    particle.alpha = 1.0 - particle.currentTime / particle.totalTime;
    particle.scale = 1.0 - particle.alpha;
    particle.currentTime += passedTime;
}

double ParticleSystem::random() {
    // One engine, seeded on first use, serves the systems that do not override this method.
    static std::mt19937_64 engine{std::random_device{}()};
    static std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return uniform(engine);
}

void ParticleSystem::setMaxCapacity(int value) {
    if (value < 0) throw negative("maxCapacity");
    // Living particles above a lowered limit are kept; `advanceTime` and `populate` just add no
    // more until enough have died.
    mMaxCapacity = std::min(MAX_CAPACITY, value);
}

void ParticleSystem::setBlendFactorSource(std::string_view value) {
    mBlendFactorSource.assign(value);
    // From now on `setTexture` leaves the factor alone, even if the value equals the default.
    mDefaultBlendFactorSource = false;
}

void ParticleSystem::setTexture(textures::TexturePtr value) {
    if (!value) throw platform::lang::ArgumentError("texture must not be null");
    platform::FrameChanges::mark();
    mTexture = std::move(value);
    mPremultipliedAlpha = mTexture->premultipliedAlpha();
    if (mDefaultBlendFactorSource) mBlendFactorSource = mPremultipliedAlpha ? "one" : "sourceAlpha";
    // Must follow the assignment of the texture, whose format and mipmapping select the program.
    createProgram();

    // Every slot takes the new texture's region; the buffers follow at the next render.
    const VertexData baseVertexData = baseQuad(*mTexture);
    // Only texture coordinates change here; the quads take the new texture's size at the next
    // `layOut`.
    Point texCoords;
    for (int slot = 0; slot < capacity(); ++slot)
        for (int v = 0; v < 4; ++v) {
            baseVertexData.getTexCoords(v, texCoords);
            mVertexData.setTexCoords(slot * 4 + v, texCoords.x, texCoords.y);
        }
}

} // namespace scene::extensions
