/*
 * Checks emission timing, slot growth, quad geometry, draw calls and context loss of a particle
 * system without a real GPU. The tests move time by hand through advanceTime() or add particles at
 * once with populate(), then read counts, vertex data or the calls kept by the recording driver.
 * Two subclasses replace the virtual steps: one keeps the base motion but fixes the random number
 * and notes first ages, the other freezes particles where a callback puts them. The driver is
 * created ahead of the textures and systems in each test, and vertex positions are read after an
 * advanceTime() that has written them.
 */
#include "scene/extensions/ParticleSystem.h"

#include "platform/lang/Array.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Stage.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using platform::geom::Point;
using scene::extensions::Particle;
using scene::extensions::ParticleSystem;
using scene_test::errorText;
using scene_test::RecordingDriver;
using scene_test::solidTexture;

namespace {

// The base behaviour with a fixed random number, noting the age each new
// particle is given by its first step.
class TimelineSystem : public ParticleSystem {
  public:
    using ParticleSystem::ParticleSystem;

    std::vector<double> emittedAges;
    // The middle of the range, so a randomly aged particle with a one-second life starts at 0.5
    // and the expected ages are exact numbers.
    double nextRandom = 0.5;

  protected:
    // An age of zero marks a particle that has not been stepped yet. The check must come before
    // the base call, which moves currentTime on and would hide the first step.
    void advanceParticle(Particle& particle, double passedTime) override {
        if (particle.currentTime == 0) emittedAges.push_back(passedTime);
        ParticleSystem::advanceParticle(particle, passedTime);
    }
    double random() override { return nextRandom; }
};

// Particles placed by the test and never moved or aged.
class PlacedSystem : public ParticleSystem {
  public:
    using ParticleSystem::ParticleSystem;

    // Runs at the end of initParticle(), so it may override the two times as well. The base
    // initialiser is not called, so whatever the callback leaves out keeps the value already in
    // the slot.
    std::function<void(Particle&)> place;

  protected:
    void initParticle(Particle& particle) override {
        particle.currentTime = 0;
        particle.totalTime = 1;
        if (place) place(particle);
    }
    // With no ageing, currentTime stays at 0 below a totalTime of 1, so a placed particle outlives
    // any number of advanceTime() calls.
    void advanceParticle(Particle&, double) override {}
};

// Steps the system count times and returns the living count after each step, so the numbers fall
// again as particles die.
std::vector<double> frames(ParticleSystem& system, int count, double passedTime) {
    std::vector<double> emitted;
    for (int i = 0; i < count; ++i) {
        system.advanceTime(passedTime);
        emitted.push_back(system.numParticles());
    }
    return emitted;
}

// The corners of slot `slot`'s quad as "x,y" texts.
std::vector<std::string> corners(const ParticleSystem& system, int slot) {
    std::vector<std::string> result;
    Point p;
    for (int v = 0; v < 4; ++v) {
        // A slot owns four consecutive vertices: slot 1 starts at vertex 4. Their order is top
        // left, top right, bottom left, bottom right.
        system.vertexData().getPosition(slot * 4 + v, p);
        char text[64];
        // Four significant digits swallow the rounding left by sine and cosine, so a corner at
        // 109.9999999 still reads "110".
        std::snprintf(text, sizeof text, "%.4g,%.4g", p.x, p.y);
        result.emplace_back(text);
    }
    return result;
}

} // namespace

TEST(ParticleSystem, QuarterSecondFramesAtFourASecondEmitOneParticleEachAndCompleteOnce) {
    RecordingDriver gpu;
    auto system = std::make_shared<TimelineSystem>(solidTexture(8, 8), 4.0);
    test::ListenerSpy spy;
    system->addEventListener("complete", spy.listener("complete"));
    // Emission lasts one second, which the next four quarter-second frames use up exactly.
    system->start(1.0);
    EXPECT_TRUE(system->isEmitting());

    EXPECT_EQ(frames(*system, 4, 0.25), (std::vector<double>{1, 2, 3, 4}));
    // Each particle is emitted at the very start of its frame and is therefore aged by the whole
    // frame.
    EXPECT_EQ(system->emittedAges, (std::vector<double>{0.25, 0.25, 0.25, 0.25}));
    EXPECT_FALSE(system->isEmitting());
    // Each lives one second: the first dies at the fifth frame, the last at the eighth.
    EXPECT_EQ(frames(*system, 4, 0.25), (std::vector<double>{3, 2, 1, 0}));
    EXPECT_EQ(spy.count("complete"), 1u);
    // Two further frames on the empty, stopped system must not announce completion again.
    frames(*system, 2, 0.25);
    EXPECT_EQ(spy.count("complete"), 1u);
}

TEST(ParticleSystem, ALongFrameAgesEachNewParticleByTheTimeSinceItsEmission) {
    RecordingDriver gpu;
    TimelineSystem system(solidTexture(8, 8), 4.0);
    system.start();
    system.advanceTime(1.0);
    // At four a second the emissions fall at 0, 0.25, 0.5 and 0.75 seconds into the frame, which
    // leaves 1.0, 0.75, 0.5 and 0.25 seconds to age by.
    EXPECT_EQ(system.emittedAges, (std::vector<double>{1.0, 0.75, 0.5, 0.25}));
    // The oldest has just reached its one-second life but still counts; it goes at the following
    // step.
    EXPECT_EQ(system.numParticles(), 4);
}

TEST(ParticleSystem, AFullSystemDropsParticlesButItsAccumulatorRunsOn) {
    RecordingDriver gpu;
    TimelineSystem system(solidTexture(8, 8), 4.0, 2, 2);
    system.start();
    system.advanceTime(1.0);
    // Both slots are taken by the emissions at 0 and 0.25, so those due at 0.5 and 0.75 seconds
    // are lost.
    EXPECT_EQ(system.emittedAges, (std::vector<double>{1.0, 0.75}));
    // Nothing was saved up: the next quarter emits one particle, aged a quarter.
    system.emittedAges.clear();
    // The particle aged 1.0 dies in this step and frees the slot that the new one takes.
    system.advanceTime(0.25);
    EXPECT_EQ(system.emittedAges, std::vector<double>{0.25});

    // However long the frame at whatever rate, a full system is done quickly.
    system.setEmissionRate(1e12);
    // Ten seconds at this rate means 1e13 emissions, so walking through the dropped ones one by
    // one would never end in a test run.
    system.advanceTime(10.0);
    EXPECT_EQ(system.numParticles(), 2);
}

TEST(ParticleSystem, CapacityDoublesUpToTheLimitAndAnEmptySystemGrowsToo) {
    RecordingDriver gpu;
    TimelineSystem doubling(solidTexture(8, 8), 1000.0, 128, 300);
    doubling.start();
    std::vector<int> capacities;
    for (int i = 0; i < 4; ++i) {
        // A hundred particles arrive per frame and none dies yet. The totals 100 and 200 fit 128
        // and 256 slots; the third frame needs 300, where doubling to 512 is cut to the limit.
        doubling.advanceTime(0.1);
        capacities.push_back(doubling.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{128, 256, 300, 300}));

    TimelineSystem empty(solidTexture(8, 8), 10.0, 0);
    EXPECT_EQ(empty.capacity(), 0);
    empty.start();
    capacities.clear();
    for (int i = 0; i < 4; ++i) {
        // One particle arrives per frame. Doubling zero gives zero, so growth from an empty system
        // needs at least one slot; after that 1, 2 and 4 slots hold 1, 2 and 3 particles, and the
        // fourth still fits.
        empty.advanceTime(0.1);
        capacities.push_back(empty.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4}));

    // A limit above 8192 is lowered to it silently, whereas a negative one throws.
    EXPECT_EQ(TimelineSystem(solidTexture(8, 8), 1.0, 1, 10000).maxCapacity(), 8192);
}

TEST(ParticleSystem, PopulateGrowsByTheShortfallAgesRandomlyAndStopsAtTheLimit) {
    RecordingDriver gpu;
    TimelineSystem system(solidTexture(8, 8), 1.0, 4, 10);
    system.populate(3);
    EXPECT_EQ(system.capacity(), 4);
    // Three living and five more need eight slots, so the four missing ones are added to the
    // existing four.
    system.populate(5);
    EXPECT_EQ(system.capacity(), 8);
    EXPECT_EQ(system.numParticles(), 8);
    EXPECT_EQ(system.emittedAges, std::vector<double>(8, 0.5)) << "half of each one-second life";
    // 28 particles are asked for in total, but the limit of 10 leaves room for two.
    system.populate(20);
    EXPECT_EQ(system.numParticles(), 10);
    EXPECT_EQ(system.capacity(), 10);

    EXPECT_EQ(errorText([&] { system.populate(-1); }), "ArgumentError: count must not be negative");
    EXPECT_EQ(errorText([&] { system.setMaxCapacity(-1); }),
              "ArgumentError: maxCapacity must not be negative");
    EXPECT_EQ(errorText([&] { TimelineSystem(solidTexture(8, 8), 1.0, 4, -5); }),
              "ArgumentError: maxCapacity must not be negative");
    EXPECT_EQ(errorText([&] { TimelineSystem(solidTexture(8, 8), 1.0, -4); }),
              "ArgumentError: initialCapacity must not be negative");
    EXPECT_EQ(errorText([&] { TimelineSystem(nullptr, 1.0); }), "ArgumentError: texture must not be null");
    // Lowering the limit under the living count adds nothing and takes nothing.
    system.setMaxCapacity(6);
    // Ten living under a limit of 6 makes the free room -4, which has to count as none.
    system.populate(2);
    EXPECT_EQ(system.numParticles(), 10);
}

TEST(ParticleSystem, QuadsAreHalfTheScaledTextureAroundEachParticleTurnedByItsRotation) {
    RecordingDriver gpu;
    // The odd width matters: half of 33 is cut from 16.5 to 16, giving 84 to 116 around x = 100.
    // At scale 0.01 both halves, 0.165 and 0.1, become 0 and the quad shrinks to a point.
    PlacedSystem system(solidTexture(33, 20), 1.0, 4);
    const struct {
        double scale, rotation;
        // For the quarter turn, the top-left offset (-16, -10) becomes (10, -16), which lands at
        // 110,34. A NaN rotation is drawn as no rotation.
        std::vector<std::string> corners;
    } cases[] = {
        {1.0, 0, {"84,40", "116,40", "84,60", "116,60"}},
        {0.01, 0, {"100,50", "100,50", "100,50", "100,50"}},
        // A quarter turn clockwise on screen: the top-left corner goes to the top right.
        {1.0, std::numbers::pi / 2, {"110,34", "110,66", "90,34", "90,66"}},
        {1.0, NAN, {"84,40", "116,40", "84,60", "116,60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Clears the particle of the previous case, so the new one takes slot 0, the slot read
        // below.
        system.stop(true);
        system.place = [&](Particle& p) {
            p.x = 100;
            p.y = 50;
            p.scale = c.scale;
            p.rotation = c.rotation;
            p.color = 0x336699;
            p.alpha = 0.25;
        };
        system.populate(1);
        // A step of zero time still writes the particle's quad into the vertex data.
        system.advanceTime(0);
        EXPECT_EQ(corners(system, 0), c.corners);
        EXPECT_EQ(system.vertexData().getColor(3), 0x336699u);
        EXPECT_EQ(system.vertexData().getAlpha(3), 0.25);
    }
}

TEST(ParticleSystem, RenderDrawsTheLivingParticlesInOneCallWithItsBlendFactors) {
    RecordingDriver gpu;
    scene::core::RenderSupport support;
    auto premultiplied = std::make_shared<PlacedSystem>(solidTexture(8, 8), 1.0, 4);
    // Drops the calls made while the system was built, so the check for no calls sees just the
    // render.
    gpu.context().clearCalls();
    premultiplied->render(support, 1.0);
    EXPECT_TRUE(gpu.context().calls().empty()) << "no particle, no call";

    premultiplied->populate(3);
    premultiplied->advanceTime(0);
    premultiplied->setAlpha(0.5);
    premultiplied->render(support, 0.8);
    // Three living particles make six triangles; the four slots of the buffer would make eight.
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>{6});
    EXPECT_EQ(support.drawCount(), 1);
    EXPECT_EQ(gpu.context().blendFactors(),
              (std::pair<std::string, std::string>("one", "oneMinusSourceAlpha")));
    // The object's alpha 0.5 times the parent's 0.8 is 0.4. With premultiplied colours it scales
    // all four channels, while the straight texture further down changes the alpha channel alone.
    EXPECT_EQ(gpu.context().last("setProgramConstantsFromVector")->args[2].toString(), "0.4,0.4,0.4,0.4");
    EXPECT_EQ(gpu.context().textureAt(0), nullptr) << "unbound afterwards";

    auto straight = std::make_shared<PlacedSystem>(scene::textures::Texture::empty(8, 8, false, false), 1.0,
                                                   4, 8192, "", "one");
    EXPECT_EQ(straight->blendFactorSource(), "sourceAlpha");
    straight->populate(1);
    straight->render(support, 0.5);
    EXPECT_EQ(gpu.context().blendFactors(), (std::pair<std::string, std::string>("sourceAlpha", "one")));
    EXPECT_EQ(gpu.context().last("setProgramConstantsFromVector")->args[2].toString(), "1,1,1,0.5");
}

TEST(ParticleSystem, ANewTextureRemapsEverySlotAndBringsItsAlphaMode) {
    RecordingDriver gpu;
    auto atlas = solidTexture(64, 64);
    auto region = scene::textures::Texture::fromTexture(atlas, platform::geom::Rectangle(32, 0, 32, 32));
    PlacedSystem system(region, 1.0, 2);
    Point uv;
    // Vertex 7 is the bottom-right corner of slot 1. The region ends at 64 of 64 across and 32 of
    // 64 down, hence 1 and 0.5. No particle lives here: texture coordinates belong to slots.
    system.vertexData().getTexCoords(7, uv);
    EXPECT_EQ(uv.x, 1.0);
    EXPECT_EQ(uv.y, 0.5);
    EXPECT_EQ(system.blendFactorSource(), "one");

    system.setTexture(scene::textures::Texture::empty(16, 16, false, false));
    for (int vertex : {4, 7}) {
        system.vertexData().getTexCoords(vertex, uv);
        EXPECT_EQ(uv.x, vertex == 4 ? 0.0 : 1.0);
        EXPECT_EQ(uv.y, vertex == 4 ? 0.0 : 1.0);
    }
    EXPECT_EQ(system.blendFactorSource(), "sourceAlpha");

    // A factor set by hand stays.
    system.setBlendFactorSource("destinationColor");
    // The atlas would bring back "one" if the factor were still chosen from the texture.
    system.setTexture(atlas);
    EXPECT_EQ(system.blendFactorSource(), "destinationColor");
    EXPECT_EQ(errorText([&] { system.setTexture(nullptr); }), "ArgumentError: texture must not be null");
}

TEST(ParticleSystem, ANewContextRebuildsBuffersNoLargerThanTheLimitAndDrawingStaysInside) {
    RecordingDriver gpu;
    scene::core::RenderSupport support;
    auto system = std::make_shared<PlacedSystem>(solidTexture(8, 8), 1.0, 10);
    system->populate(10);
    system->setMaxCapacity(4);

    gpu.loseAndRestoreContext();
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), 1);
    // Four particles of four vertices each, although ten are alive.
    EXPECT_EQ(gpu.context().last("createVertexBuffer")->args[0].toInt32(), 16);
    gpu.context().clearCalls();
    system->render(support, 1.0);
    // Drawing must stop at the four quads that fit the rebuilt buffers, eight triangles instead of
    // twenty.
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>{8});

    // A disposed system no longer follows new contexts.
    system->dispose();
    gpu.loseAndRestoreContext();
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), 0);
}

TEST(ParticleSystem, BoundsAreThePointOfItsOriginAndAJugglerMovesIt) {
    RecordingDriver gpu;
    auto parent = scene_test::Group::make();
    auto system = std::make_shared<TimelineSystem>(solidTexture(8, 8), 4.0);
    parent->addChild(system);
    system->setX(30);
    system->setY(40);
    system->setScaleX(3);
    // The origin has no extent, so the scale of 3 cannot widen the rectangle.
    EXPECT_EQ(system->getBounds(parent.get()).toString(), platform::geom::Rectangle(30, 40, 0, 0).toString());

    scene::animation::Juggler juggler;
    juggler.add(system);
    system->start();
    juggler.advanceTime(0.25);
    EXPECT_EQ(system->numParticles(), 1);
}
