/*
 * Gives the texture tests a driver whose GPU work can be inspected without drawing. A Scene
 * installs a factory on a manual host, and each context request builds a SpyContext over a
 * PixelBackend of its own. Tests act through the current driver or the factories, then read the
 * recorded calls, uploads and clears. Losing the context adds a new pair at the end of the list
 * while the old ones stay alive. Two helpers build ATF data and bitmaps of one color as input.
 */
#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/NullBackend.h"
#include "platform/display3D/Stage3D.h"
#include "platform/display3D/Texture.h"
#include "platform/utils/ByteArray.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace texturetest {

using platform::display3d::Context3D;
using platform::display3d::ManualStage3DHost;
using platform::display3d::NullBackend;
using platform::display3d::Stage3D;
using platform::display3d::Stage3DHost;
using platform::display3d::TextureId;

// A backend that draws nothing but keeps what reached the GPU: every uploaded
// level with its pixels, and every clear with the target it went to.
class PixelBackend : public NullBackend {
  public:
    struct Upload {
        uint32_t texture;
        int level, width, height;
        std::vector<uint8_t> bgra;
        // 0xAARRGGBB as stored (premultiplied).
        uint32_t pixel(int x, int y) const {
            // The cast comes before the multiplication so that the offset is computed in size_t.
            // Bytes are stored blue first, so 00 00 FF FF reads as 0xFFFF0000, opaque red.
            const uint8_t* p = &bgra[(static_cast<size_t>(y) * width + x) * 4];
            return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    };
    struct Clear {
        uint32_t target; // 0: the back buffer
        float rgba[4];
    };

    void uploadTexture(TextureId id, int level, int width, int height, const uint8_t* bgra) override {
        // The pixels are copied, since the pointer is only good for as long as the caller keeps
        // its buffer.
        uploads.push_back({id.value, level, width, height,
                           std::vector<uint8_t>(bgra, bgra + static_cast<size_t>(width) * height * 4)});
    }
    // clear() is not told its target, so the last one set is remembered here and stored with each
    // clear.
    void setRenderTarget(TextureId id, bool, int) override { mTarget = id.value; }
    void clear(const float* rgba, float, uint32_t, uint32_t) override {
        // Throws before recording, so a refused clear leaves no entry.
        if (failClear) throw std::runtime_error("the GPU refused to clear");
        clears.push_back({mTarget, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }

    int maxTextureSize() const override { return maxSize; }

    std::vector<Upload> uploads;
    std::vector<Clear> clears;
    bool failClear = false;
    // Can be lowered on a live backend to test textures that are too large.
    int maxSize = 16384;

  private:
    uint32_t mTarget = 0;
};

// A context on a PixelBackend that also logs its calls by name, as the
// recording fake does.
class SpyContext : public Context3D {
  public:
    // The order matters: the base class takes a copy of the pointer and `pixels` binds to the
    // object before the move empties the parameter. `pixels` has to stay declared above mKeep,
    // because members are initialized in the order of declaration.
    SpyContext(std::shared_ptr<PixelBackend> backend, std::string profile, Stage3DHost* host)
        : Context3D(backend, std::move(profile), host), pixels(*backend), mKeep(std::move(backend)) {
        // Set in the body because an inherited member cannot appear in the initializer list.
        mRecording = true;
    }
    int count(std::string_view name) const {
        int n = 0;
        // The comparison adds 1 for an exact match and 0 otherwise.
        for (const std::string& c : calls)
            n += c == name;
        return n;
    }

    std::vector<std::string> calls;
    PixelBackend& pixels;

  protected:
    // Only the name is kept, so tests can count calls but not check their arguments.
    void record(std::string_view name, std::initializer_list<platform::lang::Value>) override {
        calls.emplace_back(name);
    }

  private:
    std::shared_ptr<PixelBackend> mKeep;
};

// A current driver on a Stage3D with a live SpyContext. Lost-context handling
// is on unless asked otherwise, and off again afterwards.
class Scene {
  public:
    // The factory captures `this`, so a Scene must stay where it was built and not be copied or
    // moved. `contexts` is declared before `host`, which means it exists before the factory can
    // run and outlives the host.
    explicit Scene(std::string profile = "baseline", bool handleLostContext = true)
        : host([this](std::string_view p, Stage3DHost& h) -> std::shared_ptr<Context3D> {
              auto context =
                  std::make_shared<SpyContext>(std::make_shared<PixelBackend>(), std::string(p), &h);
              contexts.push_back(context);
              return context;
          }) {
        // This setting is static and shared by all drivers, so it is set before the driver is
        // made.
        scene::core::SceneDriver::setHandleLostContext(handleLostContext);
        stage3D = std::make_shared<Stage3D>(host);
        driver = scene_test::driverOn(host, stage3D, 400, 300, profile);
    }
    ~Scene() {
        // Members would be destroyed only after this body, so the driver is released by hand while
        // the setting still has the value it ran with.
        driver.reset();
        scene::core::SceneDriver::setHandleLostContext(false);
    }

    // Returns the newest context. The list must not be empty, as back() on an empty vector is
    // undefined.
    SpyContext& context() { return *contexts.back(); }
    PixelBackend& gpu() { return context().pixels; }
    // The loss alone is not enough: the replacement context comes with the host's pending work.
    // Afterwards gpu() is another backend with empty lists, and a limit set on the old one is
    // gone.
    void loseContext() {
        stage3D->simulateContextLoss();
        host.runPending();
    }

    std::vector<std::shared_ptr<SpyContext>> contexts;
    ManualStage3DHost host;
    std::shared_ptr<Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

// "bgra" ATF data (short header, this project's body) of 2^log2w x 2^log2h
// pixels and `levels` levels, every pixel `argb`.
inline std::shared_ptr<platform::utils::ByteArray> bgraAtf(int log2w, int log2h, uint32_t argb,
                                                           int levels = 1) {
    // The last three header bytes are the two exponents and the number of levels, so each must fit
    // into a byte.
    std::vector<uint8_t> b = {'A', 'T', 'F', 0, 0, 0, 0, uint8_t(log2w), uint8_t(log2h), uint8_t(levels)};
    for (int k = 0; k < levels; ++k) {
        // Each level halves both sides but never below 1: exponents 3 and 2 give 8 x 4, 4 x 2, 2 x
        // 1 and 1 x 1.
        const uint32_t pixels =
            uint32_t(std::max(1, (1 << log2w) >> k)) * uint32_t(std::max(1, (1 << log2h) >> k));
        // Every level begins with its size in bytes, lowest byte first. The 32 pixels of an 8 x 4
        // level give 128, written as 80 00 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            b.push_back(uint8_t((pixels * 4) >> shift));
        // Writing the lowest byte first gives the order blue, green, red, alpha.
        for (uint32_t i = 0; i < pixels; ++i)
            for (int shift = 0; shift < 32; shift += 8)
                b.push_back(uint8_t(argb >> shift));
    }
    return std::make_shared<platform::utils::ByteArray>(std::move(b));
}

inline std::shared_ptr<platform::display::BitmapData> filled(int w, int h, uint32_t argb) {
    // The true makes the bitmap transparent, so the alpha in `argb` is kept.
    return std::make_shared<platform::display::BitmapData>(w, h, true, argb);
}

} // namespace texturetest
