/*
 * Builds particle systems from small generated configuration documents and checks the values read,
 * the rates and limits derived from them, and how single particles move, age and change colour.
 * Each test names just the elements it cares about, and make() merges them into quiet defaults and
 * parses the result. Random numbers come from a script, so positions, sizes and colours can be
 * predicted exactly. The recording driver is created before any system, since make() also creates
 * a texture.
 */
#include "scene/extensions/DesignerParticleSystem.h"

#include "platform/lang/XML.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/extensions/DesignerParticle.h"
#include "scene/utils/Deg2Rad.h"
#include "support/AllocationCounter.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

using scene::extensions::ColorArgb;
using scene::extensions::DesignerParticle;
using scene::extensions::DesignerParticleSystem;
using scene_test::errorText;
using scene_test::RecordingDriver;
using scene_test::solidTexture;

namespace {

// A configuration document: every element at a quiet value (no variance, no
// motion), with `changes` (element name to its attributes) replacing those given.
std::string configText(const std::map<std::string, std::string>& changes = {}) {
    // Names are matched exactly, including the capital F of FinishParticleSizeVariance. As a map,
    // this writes the elements in sorted order and not in the order listed here.
    std::map<std::string, std::string> elements = {
        {"sourcePositionVariance", R"(x="0" y="0")"},
        {"gravity", R"(x="0" y="0")"},
        {"emitterType", R"(value="0")"},
        {"maxParticles", R"(value="200")"},
        {"particleLifeSpan", R"(value="2")"},
        {"particleLifespanVariance", R"(value="0")"},
        {"startParticleSize", R"(value="16")"},
        {"startParticleSizeVariance", R"(value="0")"},
        {"finishParticleSize", R"(value="8")"},
        {"FinishParticleSizeVariance", R"(value="0")"},
        {"angle", R"(value="0")"},
        {"angleVariance", R"(value="0")"},
        {"rotationStart", R"(value="0")"},
        {"rotationStartVariance", R"(value="0")"},
        {"rotationEnd", R"(value="0")"},
        {"rotationEndVariance", R"(value="0")"},
        {"speed", R"(value="0")"},
        {"speedVariance", R"(value="0")"},
        {"radialAcceleration", R"(value="0")"},
        {"radialAccelVariance", R"(value="0")"},
        {"tangentialAcceleration", R"(value="0")"},
        {"tangentialAccelVariance", R"(value="0")"},
        {"maxRadius", R"(value="0")"},
        {"maxRadiusVariance", R"(value="0")"},
        {"minRadius", R"(value="0")"},
        {"rotatePerSecond", R"(value="0")"},
        {"rotatePerSecondVariance", R"(value="0")"},
        {"startColor", R"(red="1" green="1" blue="1" alpha="1")"},
        {"startColorVariance", R"(red="0" green="0" blue="0" alpha="0")"},
        {"finishColor", R"(red="1" green="1" blue="1" alpha="1")"},
        {"finishColorVariance", R"(red="0" green="0" blue="0" alpha="0")"},
        {"blendFuncSource", R"(value="1")"},
        {"blendFuncDestination", R"(value="771")"},
    };
    // An entry replaces the whole attribute text, so an attribute left out of a change is gone
    // from the document and does not fall back to its default. A name not in the table adds a new
    // element.
    for (const auto& [name, attributes] : changes)
        elements[name] = attributes;
    std::string text = "<emitter>\n";
    // The text "missing" is a marker for this helper: the element is left out of the document
    // altogether, which differs from an element that lacks an attribute.
    for (const auto& [name, attributes] : elements)
        if (attributes != "missing") text += "  <" + name + " " + attributes + "/>\n";
    return text + "</emitter>\n";
}

// Random numbers from a list, counted; 0.5 (no variation) once it runs out.
class ScriptedSystem : public DesignerParticleSystem {
  public:
    using DesignerParticleSystem::DesignerParticleSystem;

    std::vector<double> script;
    int draws = 0;

  protected:
    double random() override {
        // Calls past the end of the script are counted too, so draws gives the total number of
        // random values taken. A value of 0.5 is the middle of a variance range and adds nothing,
        // while 1.0 adds the full variance.
        const size_t index = static_cast<size_t>(draws++);
        return index < script.size() ? script[index] : 0.5;
    }
};

// A particle's scale is its size divided by the texture width, so with the default width of 16 the
// standard start size of 16 means scale 1 and the finish size of 8 means 0.5.
std::shared_ptr<ScriptedSystem> make(const std::map<std::string, std::string>& changes = {},
                                     int textureWidth = 16) {
    return std::make_shared<ScriptedSystem>(*platform::lang::XML::parse(configText(changes)),
                                            solidTexture(textureWidth, textureWidth));
}

const DesignerParticle& particle(const DesignerParticleSystem& system, int index = 0) {
    // The cast is not checked at run time, so it holds only for systems whose slots are
    // DesignerParticle objects, and the index must be one that getParticle() accepts.
    return static_cast<const DesignerParticle&>(system.getParticle(index));
}

} // namespace

TEST(DesignerParticleSystem, ReadsEveryElementUnderItsOwnNameWithAnglesInDegrees) {
    RecordingDriver gpu;
    // The values differ from one another so that two elements read into each other's fields would
    // show up. The two spellings of the finish size variance carry 2 and 99, and the 2 must win.
    auto system = make({
        {"sourcePositionVariance", R"(x="3" y="4")"},
        {"gravity", R"(x="5" y="-6")"},
        {"emitterType", R"(value="1")"},
        {"particleLifespanVariance", R"(value="0.5")"},
        {"FinishParticleSizeVariance", R"(value="2")"},
        {"finishParticleSizeVariance", R"(value="99")"}, // wrong case: ignored
        {"angle", R"(value="90")"},
        {"rotatePerSecond", R"(value="180")"},
        {"tangentialAccelVariance", R"(value="7")"},
        {"minRadius", R"(value="10")"},
        {"startColor", R"(red="1" green="0.5" blue="0.25" alpha="0.75")"},
        {"finishColorVariance", R"(red="0.1" blue="0.2")"},
    });
    EXPECT_EQ(system->emitterXVariance(), 3);
    EXPECT_EQ(system->emitterYVariance(), 4);
    EXPECT_EQ(system->gravityX(), 5);
    EXPECT_EQ(system->gravityY(), -6);
    EXPECT_EQ(system->emitterType(), DesignerParticleSystem::EMITTER_TYPE_RADIAL);
    EXPECT_EQ(system->lifespanVariance(), 0.5);
    EXPECT_EQ(system->endSizeVariance(), 2);
    EXPECT_EQ(system->emitAngle(), std::numbers::pi / 2);
    EXPECT_EQ(system->rotatePerSecond(), std::numbers::pi);
    EXPECT_EQ(system->tangentialAccelerationVariance(), 7);
    EXPECT_EQ(system->minRadius(), 10);
    EXPECT_EQ(system->startColor().green, 0.5);
    EXPECT_EQ(system->startColor().alpha, 0.75);
    EXPECT_EQ(system->endColorVariance().blue, 0.2);
    // The change gave finishColorVariance no green, and an absent number is read as NaN, not 0.
    // Code that works with these components has to cope with that.
    EXPECT_TRUE(std::isnan(system->endColorVariance().green)) << "a missing attribute";

    // 200 particles living 2 s: 100 a second, every slot made at once.
    EXPECT_EQ(system->emissionRate(), 100);
    EXPECT_EQ(system->capacity(), 200);
    EXPECT_EQ(system->maxCapacity(), 200);
}

TEST(DesignerParticleSystem, BlendCodesNameContextFactorsAndOthersAreRefused) {
    RecordingDriver gpu;
    const std::pair<const char*, const char*> codes[] = {
        {"0", "zero"},
        {"1", "one"},
        {"768", "sourceColor"},
        {"769", "oneMinusSourceColor"},
        {"770", "sourceAlpha"},
        {"771", "oneMinusSourceAlpha"},
        {"772", "destinationAlpha"},
        {"773", "oneMinusDestinationAlpha"},
        {"774", "destinationColor"},
        {"775", "oneMinusDestinationColor"},
        {"x", "zero"},
    };
    // Source and destination get the same code, which shows that both go through the same table.
    // Text that is not a number, such as "x", counts as 0 and gives "zero".
    for (const auto& [code, factor] : codes) {
        auto system = make({{"blendFuncSource", std::string("value=\"") + code + "\""},
                            {"blendFuncDestination", std::string("value=\"") + code + "\""}});
        EXPECT_EQ(system->blendFactorSource(), factor) << code;
        EXPECT_EQ(system->blendFactorDestination(), factor) << code;
    }
    // Without the element the factor is "zero", the same as for code 0. Numbers outside the table
    // are refused while the system is being constructed, and the sign counts: -771 does not pass
    // as 771.
    EXPECT_EQ(make({{"blendFuncDestination", "missing"}})->blendFactorDestination(), "zero");
    EXPECT_EQ(errorText([] {
                  make({{"blendFuncSource", R"(value="2")"}});
              }),
              "ArgumentError: unsupported blending function: 2");
    EXPECT_EQ(errorText([] {
                  make({{"blendFuncDestination", R"(value="-771")"}});
              }),
              "ArgumentError: unsupported blending function: -771");
}

TEST(DesignerParticleSystem, LifespanAndParticleCountSetTheRateAndTheLimit) {
    RecordingDriver gpu;
    const struct {
        const char* lifespan;
        const char* maxParticles;
        double rate;
        int capacity;
    } cases[] = {
        {"0", "500", 50000, 500},
        {"-3", "500", 50000, 500},
        {"10", "10000", 1000, 8192},
        {"1", "0", 0, 0},
    };
    // Lifespans of 0 and -3 are both raised to 0.01, giving 500 / 0.01 = 50000 a second. In the
    // third case the rate comes from the configured count, 10000 / 10 = 1000, although the
    // capacity is cut to 8192.
    for (const auto& c : cases) {
        auto system = make({{"particleLifeSpan", std::string("value=\"") + c.lifespan + "\""},
                            {"maxParticles", std::string("value=\"") + c.maxParticles + "\""}});
        EXPECT_EQ(system->emissionRate(), c.rate) << c.lifespan << " " << c.maxParticles;
        EXPECT_EQ(system->capacity(), c.capacity) << c.lifespan << " " << c.maxParticles;
    }

    auto system = make();
    // Here the limit is applied before the rate is worked out: 10000 becomes 8192, and 8192 / 2
    // seconds = 4096. Reading the same count from a document keeps the full number for the rate,
    // as the cases above show.
    system->setMaxNumParticles(10000);
    EXPECT_EQ(system->maxNumParticles(), 8192);
    EXPECT_EQ(system->emissionRate(), 4096);
    system->setLifespan(0);
    EXPECT_EQ(system->lifespan(), 0.01);
    EXPECT_EQ(errorText([] {
                  make({{"maxParticles", R"(value="-1")"}});
              }),
              "ArgumentError: maxParticles must not be negative");
    // The setter refuses a negative count with a message about maxCapacity, while the document
    // reader names maxParticles. Both texts are compared in full, so rewording either one breaks
    // this test.
    EXPECT_EQ(errorText([&] { system->setMaxNumParticles(-1); }),
              "ArgumentError: maxCapacity must not be negative");
}

TEST(DesignerParticleSystem, AGravityParticleFliesAlongItsAngleAndSizesHaveAFloor) {
    RecordingDriver gpu;
    auto system = make({{"angle", R"(value="90")"},
                        {"speed", R"(value="100")"},
                        {"particleLifeSpan", R"(value="10")"},
                        {"maxParticles", R"(value="1")"},
                        {"startParticleSize", R"(value="0.05")"},
                        {"finishParticleSize", R"(value="32")"}},
                       /*textureWidth=*/16);
    // The first particle counts as born at the very start of the first step, so after two steps of
    // 0.5 it is a full second old and has flown 100 units. Its start size of 0.05 is raised to
    // 0.1, and it gains 31.9 / 10 = 3.19 in that second: 3.29 / 16 = 0.205625.
    system->start();
    system->advanceTime(0.5);
    system->advanceTime(0.5);
    const DesignerParticle& p = particle(*system);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 100, 1e-9) << "down the screen";
    EXPECT_NEAR(p.scale, (0.1 + (32 - 0.1) / 10) / 16, 1e-12) << "started at 0.1, grown for a second";
    EXPECT_EQ(p.color, 0xFFFFFFu);
}

TEST(DesignerParticleSystem, ARadialParticleCirclesTheEmitterAndDiesInsideTheMinimumRadius) {
    RecordingDriver gpu;
    auto system = make({{"emitterType", R"(value="1")"},
                        {"maxRadius", R"(value="100")"},
                        {"minRadius", R"(value="10")"},
                        {"particleLifeSpan", R"(value="1")"},
                        {"maxParticles", R"(value="1")"}});
    test::ListenerSpy spy;
    system->addEventListener("complete", spy.listener("complete"));
    system->start();
    system->advanceTime(0.05);
    // Stopping ends the emission but lets the living particle run on. With no successor to come,
    // its death empties the system and "complete" can be sent.
    system->stop();
    std::vector<int> living;
    for (int frame = 2; frame <= 20; ++frame) {
        system->advanceTime(0.05);
        if (frame == 10) {
            // Half way: radius 50, at angle 0 on the emitter's left; it follows the emitter.
            EXPECT_NEAR(particle(*system).x, -50, 1e-9);
            // The radius shrinks by 100 a second, so it is 50 after ten frames and 45 after
            // eleven. The new emitter position takes effect in the next step, where x becomes 30 -
            // 45 = -15.
            system->setEmitterX(30);
        }
        if (frame == 11) {
            EXPECT_NEAR(particle(*system).x, 30 - 45, 1e-9);
        }
        living.push_back(system->numParticles());
    }
    // Alive through 0.9 s, gone once its radius fell under 10.
    EXPECT_EQ(living[15], 1) << "at 0.85 s";
    // The loop starts at frame 2, so entry 15 belongs to frame 17, or 0.85 s, when the radius is
    // still 15. By the last frame it has dropped below 10, before the lifespan of one second would
    // have ended the particle by itself.
    EXPECT_EQ(living.back(), 0);
    EXPECT_EQ(spy.count("complete"), 1u);
}

TEST(DesignerParticleSystem, ColourComponentsWithoutVarianceDrawNoRandomNumber) {
    RecordingDriver gpu;
    auto plain = make();
    // populate() makes particles directly, without start() or a time step, so the count covers
    // exactly one particle. The four colour variances are 0 and take no number from the sequence.
    plain->populate(1);
    // Life, position (2), angle, speed, radius, turn, turning speed, two
    // accelerations, two sizes, two rotations; then the age that populate gives.
    EXPECT_EQ(plain->draws, 15);

    // The red variance is drawn right after the sizes.
    auto varied = make({{"startColorVariance", R"(red="0.5" green="0" blue="0" alpha="0")"}});
    // Twelve neutral values use up the draws from life to the two sizes, so the 1.0 that follows
    // lands on the red variance. A new draw placed before the colours would shift it to another
    // property and change the result.
    varied->script = std::vector<double>(12, 0.5);
    varied->script.push_back(1.0);
    varied->populate(1);
    EXPECT_EQ(varied->draws, 16);
    // 1 + 0.5 at the start, heading for 1 over two seconds, aged one.
    EXPECT_DOUBLE_EQ(particle(*varied).colorArgb.red, 1.25);
    EXPECT_EQ(particle(*varied).color, 0xFFFFFFu) << "packed clamped";
}

// The script is empty, so each draw is 0.5 and the particles live exactly two seconds despite the
// variances. The 120 warm-up frames last that long, so the measured second sees old particles die
// while new ones are born.
TEST(DesignerParticleSystem, AWarmFrameAllocatesNothing) {
    RecordingDriver gpu;
    auto system = make({{"speed", R"(value="50")"},
                        {"angleVariance", R"(value="180")"},
                        {"particleLifespanVariance", R"(value="1")"},
                        {"startColorVariance", R"(red="0.2" green="0.2" blue="0.2" alpha="0")"}});
    system->start();
    for (int frame = 0; frame < 120; ++frame)
        system->advanceTime(1.0 / 60);
    ASSERT_GT(system->numParticles(), 100);
    const uint64_t before = testsupport::AllocationCounter::count();
    for (int frame = 0; frame < 60; ++frame)
        system->advanceTime(1.0 / 60);
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
}

TEST(ColorArgb, PacksClampedComponentsAndUnpacksFractions) {
    // Half of 255 is 127.5 and is cut down to 127, hence 7F and not 80. Values above 1 are held at
    // FF, and negative values and NaN become 00, so no component can spill into its neighbour.
    EXPECT_EQ(ColorArgb(1.0, 0.5, 0.0).toRgb(), 0xFF7F00u);
    EXPECT_EQ(ColorArgb(2.0, -1.0, NAN).toRgb(), 0xFF0000u);
    EXPECT_EQ(ColorArgb(0, 0, 0, 1.0).toArgb(), 0xFF000000u);

    const ColorArgb unpacked = ColorArgb::createFromArgb(0x80FF0000);
    // Unpacking divides by 255, so 0x80 gives 128 / 255, slightly more than one half. A colour
    // made from plain RGB has alpha 0, whereas fromRgb() on an existing colour leaves its alpha as
    // it was.
    EXPECT_EQ(unpacked.alpha, 128 / 255.0);
    EXPECT_EQ(unpacked.red, 1.0);
    EXPECT_EQ(unpacked.green, 0.0);
    EXPECT_EQ(ColorArgb::createFromRgb(0xFFFFFF).alpha, 0.0);
    ColorArgb kept(0, 0, 0, 0.3);
    kept.fromRgb(0x0000FF);
    EXPECT_EQ(kept.alpha, 0.3);
    EXPECT_EQ(kept.blue, 1.0);

    EXPECT_EQ(scene::utils::deg2rad(180), 3.141592653589793);
}
