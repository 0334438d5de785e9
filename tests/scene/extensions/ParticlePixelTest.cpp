// A particle system configured from a designer document written here, run for
// a second and a half and drawn on a real OpenGL ES context (headless), read
// back and kept as "particles.png" under the build folder: a warm fountain
// rising from the bottom middle, adding up where particles overlap.
#include "platform/lang/XML.h"
#include "scene/GlScene.h"
#include "scene/extensions/DesignerParticleSystem.h"
#include "scene/textures/Texture.h"

#include <cmath>
#include <random>

using platform::display::BitmapData;
using scene::extensions::DesignerParticleSystem;
using scene_test::blue;
using scene_test::green;
using scene_test::red;

namespace {

constexpr uint32_t PARTICLE_BACKGROUND = 0x101020;

const char* FOUNTAIN = R"(<?xml version="1.0"?>
<emitter>
  <sourcePositionVariance x="6" y="0"/>
  <gravity x="0" y="60"/>
  <emitterType value="0"/>
  <maxParticles value="300"/>
  <particleLifeSpan value="1.2"/>
  <particleLifespanVariance value="0.4"/>
  <startParticleSize value="14"/>
  <startParticleSizeVariance value="4"/>
  <finishParticleSize value="4"/>
  <FinishParticleSizeVariance value="2"/>
  <angle value="270"/>
  <angleVariance value="20"/>
  <rotationStart value="0"/>
  <rotationStartVariance value="0"/>
  <rotationEnd value="0"/>
  <rotationEndVariance value="0"/>
  <speed value="100"/>
  <speedVariance value="25"/>
  <radialAcceleration value="0"/>
  <radialAccelVariance value="0"/>
  <tangentialAcceleration value="0"/>
  <tangentialAccelVariance value="0"/>
  <maxRadius value="0"/>
  <maxRadiusVariance value="0"/>
  <minRadius value="0"/>
  <rotatePerSecond value="0"/>
  <rotatePerSecondVariance value="0"/>
  <startColor red="1" green="0.7" blue="0.2" alpha="1"/>
  <startColorVariance red="0" green="0.1" blue="0" alpha="0"/>
  <finishColor red="0.9" green="0.15" blue="0" alpha="0"/>
  <finishColorVariance red="0" green="0" blue="0" alpha="0"/>
  <blendFuncSource value="1"/>
  <blendFuncDestination value="1"/>
</emitter>)";

// The same fountain on every run.
class SeededFountain : public DesignerParticleSystem {
  public:
    using DesignerParticleSystem::DesignerParticleSystem;

  protected:
    double random() override { return mUniform(mEngine); }

  private:
    std::mt19937 mEngine{20240611};
    std::uniform_real_distribution<double> mUniform{0.0, 1.0};
};

// 32 x 32, white, opaque in the middle and fading to the rim.
std::shared_ptr<BitmapData> softDisc() {
    auto bitmap = std::make_shared<BitmapData>(32, 32, true, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5) / 16;
            if (d < 1) bitmap->setPixel32(x, y, static_cast<uint32_t>((1 - d) * 255) << 24 | 0xFFFFFF);
        }
    return bitmap;
}

} // namespace

TEST(ParticlePixels, AFountainFromADesignerDocument) {
    scene_test::GlScene gl(320, 180);
    auto fountain = std::make_shared<SeededFountain>(
        *platform::lang::XML::parse(FOUNTAIN), scene::textures::Texture::fromBitmapData(softDisc(), false));
    fountain->setEmitterX(160);
    fountain->setEmitterY(170);
    gl.stage->addChild(fountain);
    fountain->start();
    for (int frame = 0; frame < 90; ++frame)
        fountain->advanceTime(1.0 / 60);
    EXPECT_GT(fountain->numParticles(), 150);

    const BitmapData& shot = gl.renderFrame(PARTICLE_BACKGROUND);
    gl.save("particles.png");

    // Lit pixels fill the column above the emitter and stay warm; the corners stay dark.
    int lit = 0, warm = 0;
    for (int y = 40; y < 175; ++y)
        for (int x = 120; x < 200; ++x) {
            const uint32_t c = shot.getPixel32(x, y);
            if (red(c) < 0x40) continue;
            ++lit;
            if (red(c) >= green(c) && green(c) >= blue(c)) ++warm;
        }
    EXPECT_GT(lit, 1500);
    EXPECT_GT(warm, lit * 9 / 10);
    for (const auto& corner : {std::pair{2, 2}, {317, 2}, {2, 177}, {317, 177}})
        EXPECT_EQ(shot.getPixel32(corner.first, corner.second) & 0xFFFFFF, PARTICLE_BACKGROUND);
}
