#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Forward.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/geom/Matrix3D.h"
#include "platform/utils/ByteArray.h"
#include "scene/agal/AGALAssembler.h"
#include "support/gpu/HeadlessGl.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace gputest {

// The GPU classes the kit and its tests name, one by one: a using-directive here would
// follow `using namespace gputest` into every test file sharing the unit, where the
// GPU's Texture would meet the scene's.
using platform::display3d::AtfReader;
using platform::display3d::AtfWriter;
using platform::display3d::Context3D;
using platform::display3d::DxtEncoder;
using platform::display3d::GlBackend;
using platform::display3d::IndexBuffer3D;
using platform::display3d::ManualStage3DHost;
using platform::display3d::Program3D;
using platform::display3d::RecordingContext3D;
using platform::display3d::RectangleTexture;
using platform::display3d::Stage3D;
using platform::display3d::TextureBase;
using platform::display3d::VertexBuffer3D;

// The quad-batch programs (colour; texture, untinted and tinted).
inline const char* QUAD_VERTEX = "m44 op, va0, vc1 \nmul v0, va1, vc0 \n";
inline const char* QUAD_FRAGMENT = "mov oc, v0       \n";
inline const char* IMAGE_VERTEX = "m44 op, va0, vc1 \nmov v1, va2      \n";
inline const char* IMAGE_TINTED_VERTEX = "m44 op, va0, vc1 \nmul v0, va1, vc0 \nmov v1, va2      \n";
inline std::string imageFragment(const char* flags) {
    return std::string("tex  oc,  v1, fs0 ") + flags + " \n";
}
inline std::string imageTintedFragment(const char* flags) {
    return std::string("tex ft1,  v1, fs0 ") + flags + " \nmul  oc, ft1,  v0       \n";
}

// One vertex: x, y, r, g, b, a, u, v.
struct Vertex {
    double x, y, r, g, b, a, u, v;
};

inline std::vector<Vertex> quad(double x, double y, double w, double h, double r, double g, double b,
                                double a, double u0 = 0, double v0 = 0, double u1 = 1, double v1 = 1) {
    return {{x, y, r, g, b, a, u0, v0},
            {x + w, y, r, g, b, a, u1, v0},
            {x, y + h, r, g, b, a, u0, v1},
            {x + w, y + h, r, g, b, a, u1, v1}};
}

// The matrix (a, b, c, d, tx, ty) in stage pixels followed by the projection of a
// W x H stage onto clip space, in the column-major raw layout.
inline platform::geom::Matrix3D mvp(double W, double H, double a = 1, double b = 0, double c = 0,
                                    double d = 1, double tx = 0, double ty = 0) {
    const double sx = 2 / W, sy = -2 / H;
    const double raw[16] = {a * sx, b * sy, 0, 0, c * sx,      d * sy,      0, 0,
                            0,      0,      1, 0, tx * sx - 1, ty * sy + 1, 0, 1};
    return platform::geom::Matrix3D(raw);
}

// Draws quads with the quad-batch register layout: vc0 alpha, vc1..vc4 the matrix.
class QuadDrawer {
  public:
    explicit QuadDrawer(Context3D& context) : mContext(context) {}

    std::shared_ptr<Program3D> program(const std::string& vertex, const std::string& fragment,
                                       uint32_t version = 1) {
        scene::agal::AGALAssembler assembler;
        auto p = assembler.assemble2(&mContext, version, vertex, fragment);
        EXPECT_EQ(assembler.error(), "");
        return p;
    }

    void draw(const std::shared_ptr<Program3D>& program, const std::vector<Vertex>& vertices,
              const platform::geom::Matrix3D& matrix, bool colour = true, bool texture = false,
              std::vector<double> alpha = {1, 1, 1, 1}) {
        const int n = static_cast<int>(vertices.size());
        auto vb = mContext.createVertexBuffer(n, 8);
        vb->uploadFromVector(std::span<const double>(&vertices[0].x, vertices.size() * 8), 0, n);
        std::vector<uint32_t> indices;
        for (int q = 0; q < n / 4; ++q)
            for (int k : {0, 1, 2, 1, 3, 2})
                indices.push_back(static_cast<uint32_t>(q * 4 + k));
        auto ib = mContext.createIndexBuffer(static_cast<int>(indices.size()));
        ib->uploadFromVector(indices, 0, static_cast<int>(indices.size()));
        mContext.setProgram(program);
        mContext.setProgramConstantsFromVector("vertex", 0, alpha, 1);
        mContext.setProgramConstantsFromMatrix("vertex", 1, matrix, true);
        mContext.setVertexBufferAt(0, vb, 0, "float2");
        mContext.setVertexBufferAt(1, colour ? vb : nullptr, 2, "float4");
        mContext.setVertexBufferAt(2, texture ? vb : nullptr, 6, "float2");
        mContext.drawTriangles(ib, 0, n / 2);
        mContext.setVertexBufferAt(0, nullptr);
        mContext.setVertexBufferAt(1, nullptr);
        mContext.setVertexBufferAt(2, nullptr);
    }

  private:
    Context3D& mContext;
};

// The back buffer as read back into a transparent bitmap: straight 0xAARRGGBB.
class Readback {
  public:
    explicit Readback(Context3D& context)
        : mBitmap(context.backBufferWidth(), context.backBufferHeight(), true, 0) {
        context.drawToBitmapData(mBitmap);
    }
    uint32_t operator()(int x, int y) const { return mBitmap.getPixel32(x, y); }

  private:
    platform::display::BitmapData mBitmap;
};

// Channels within `tolerance` (the rasteriser rounds blends its own way).
inline ::testing::AssertionResult sameColour(uint32_t actual, uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xff, e = (expected >> shift) & 0xff;
        if (std::abs(a - e) > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "0x%08x, expected 0x%08x", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

inline std::shared_ptr<platform::display::BitmapData> bitmap(int w, int h,
                                                             std::initializer_list<uint32_t> argb) {
    auto b = std::make_shared<platform::display::BitmapData>(w, h, true, 0);
    int i = 0;
    for (uint32_t c : argb) {
        b->setPixel32(i % w, i / w, c);
        ++i;
    }
    return b;
}

} // namespace gputest
