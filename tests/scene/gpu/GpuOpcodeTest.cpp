// What each AGAL instruction computes on the GPU, read back one pixel at a time.
#include "GpuTestKit.h"

#include <algorithm>
#include <array>
#include <functional>

using namespace gputest;

namespace {

using Vec = std::array<double, 4>;

class GpuOpcode : public ::testing::Test {
  protected:
    // The software rasteriser's fast path for BGRA targets mixes up products and
    // swizzles of two constants, which no program of the scene computes (their
    // pixel tests run on BGRA): the instructions are checked on RGBA.
    static std::shared_ptr<Context3D> rgbaContext() {
        ::setenv("LAB_GL_BGRA", "0", 1);
        auto context = test::HeadlessGl::makeContext();
        ::unsetenv("LAB_GL_BGRA");
        return context;
    }
    GpuOpcode() : context(rgbaContext()), drawer(*context) {
        context->configureBackBuffer(8, 8, 0, false);
        context->setDepthTest(false, "always");
        context->setBlendFactors("one", "zero");
    }

    // Runs `fragment` over the whole target with fc0 on set from `constants` and
    // returns the colour it wrote, channels 0 to 1.
    Vec run(const std::string& fragment, const std::vector<double>& constants, uint32_t version = 1) {
        return run(drawer.program(QUAD_VERTEX, fragment, version), constants);
    }
    Vec run(const std::shared_ptr<Program3D>& program, const std::vector<double>& constants) {
        context->clear(0, 0, 0, 0);
        context->setProgramConstantsFromVector("fragment", 0, constants);
        drawer.draw(program, quad(0, 0, 8, 8, 1, 1, 1, 1), mvp(8, 8));
        return pixel();
    }
    Vec pixel() {
        // The raw target, not a bitmap: channels above alpha would not survive straight colour.
        std::vector<uint32_t> pixels(64);
        context->backend().readBackBuffer(pixels.data(), 8, 8);
        const uint32_t p = pixels[4 * 8 + 4];
        return {((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0, (p >> 24) / 255.0};
    }

    std::shared_ptr<Context3D> context;
    QuadDrawer drawer;
};

::testing::AssertionResult near(const Vec& actual, const Vec& expected) {
    for (int k = 0; k < 4; ++k) {
        const double e = std::clamp(expected[k], 0.0, 1.0);
        if (std::abs(actual[k] - e) > 1.5 / 255)
            return ::testing::AssertionFailure()
                   << "channel " << k << " is " << actual[k] << ", expected " << e << " (" << actual[0]
                   << ", " << actual[1] << ", " << actual[2] << ", " << actual[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(GpuOpcode, EachInstructionComputesItsMeaning) {
    // a = fc0, b = fc1; fc2..fc5 also serve as matrix rows.
    const Vec a = {0.2, 0.4, 0.6, 0.8}, b = {0.5, 0.25, 0.75, 0.8};
    const std::vector<double> c = {
        0.2, 0.4, 0.6,  0.8, 0.5, 0.25, 0.75, 0.8,  // fc0, fc1
        0.5, 0,   0,    0,   0,   0.25, 0,    0.1,  // fc2, fc3
        0,   0,   1,    0,   0.1, 0.1,  0.1,  0.1,  // fc4, fc5
        4,   16,  0.25, 1.5, -1,  -2,   0,    -0.5, // fc6, fc7
    };
    auto each = [](const std::function<double(double, double)>& f, const Vec& x, const Vec& y) {
        return Vec{f(x[0], y[0]), f(x[1], y[1]), f(x[2], y[2]), f(x[3], y[3])};
    };
    const double d3 = a[0] * b[0] + a[1] * b[1] + a[2] * b[2], d4 = d3 + a[3] * b[3];
    const double third = 1 / std::sqrt(3.0);
    struct Case {
        const char* source;
        Vec expected;
    } cases[] = {
        {"mov ft0, fc0", a},
        {"add ft0, fc0, fc1", each(std::plus<>(), a, b)},
        {"sub ft0, fc1, fc0", each(std::minus<>(), b, a)},
        {"mul ft0, fc0, fc1", each(std::multiplies<>(), a, b)},
        {"div ft0, fc0, fc1", {0.4, 1, 0.8, 1}},
        {"min ft0, fc0, fc1", each([](double x, double y) { return std::min(x, y); }, a, b)},
        {"max ft0, fc0, fc1", each([](double x, double y) { return std::max(x, y); }, a, b)},
        {"dp3 ft0, fc0, fc1", {d3, d3, d3, d3}},
        {"dp4 ft0, fc0, fc1", {d4, d4, d4, d4}},
        {"sge ft0, fc0, fc1", {0, 1, 0, 1}},
        {"slt ft0, fc0, fc1", {1, 0, 1, 0}},
        {"seq ft0, fc0, fc1", {0, 0, 0, 1}},
        {"sne ft0, fc0, fc1", {1, 1, 1, 0}},
        {"pow ft0, fc0, fc1", each([](double x, double y) { return std::pow(x, y); }, a, b)},
        {"rcp ft0, fc6", {0.25, 0.0625, 4, 1 / 1.5}},
        {"sqt ft0, fc1", each([](double x, double) { return std::sqrt(x); }, b, b)},
        {"rsq ft0, fc6", {0.5, 0.25, 2, 1 / std::sqrt(1.5)}},
        {"log ft0, fc6", {2, 4, -2, std::log2(1.5)}},
        {"exp ft0, fc7", {0.5, 0.25, 1, std::exp2(-0.5)}},
        {"frc ft0, fc7", {0, 0, 0, 0.5}},
        {"abs ft0, fc7", {1, 2, 0, 0.5}},
        {"sgn ft0, fc7\nadd ft0, ft0, fc4.z", {0, 0, 1, 0}},
        {"sat ft0, fc7\nadd ft0, ft0, fc5", {0.1, 0.1, 0.1, 0.1}},
        {"sin ft0, fc0", each([](double x, double) { return std::sin(x); }, a, a)},
        {"cos ft0, fc0", each([](double x, double) { return std::cos(x); }, a, a)},
        // Negative results would clamp to 0 in the target: shift them back up by 1.
        {"neg ft0, fc0\nadd ft0, ft0, fc4.z", {0.8, 0.6, 0.4, 0.2}},
        {"sub ft0, fc0, fc1\nadd ft0, ft0, fc4.z", each([](double x, double y) { return x - y + 1; }, a, b)},
        {"nrm ft0.xyz, fc5\nmov ft0.w, fc0.x", {third, third, third, 0.2}},
        // (0, 0, 1) x (0.5, 0, 0) = (0, 0.5, 0); the other order gives -0.5.
        {"crs ft0.xyz, fc4, fc2\nmov ft0.w, fc1.x", {0, 0.5, 0, 0.5}},
        // Write masks take the swizzled source position by position.
        {"mov ft0, fc1\nmov ft0.yw, fc0.x", {0.5, 0.2, 0.75, 0.2}},
        {"mov ft0, fc1\nmov ft0.zw, fc0.xy", {0.5, 0.25, 0.4, 0.4}},
        {"mov ft0, fc0.wzyx", {0.8, 0.6, 0.4, 0.2}},
        // Matrices: each result component is the source dotted with one register.
        {"m44 ft0, fc0, fc2", {0.1, 0.18, 0.6, 0.2}},
        {"m34 ft0.xyz, fc0, fc2\nmov ft0.w, fc1.x", {0.1, 0.18, 0.6, 0.5}},
        {"m33 ft0.xyz, fc0, fc2\nmov ft0.w, fc1.x", {0.1, 0.1, 0.6, 0.5}},
        // kil discards the pixel when its one component is below zero.
        {"kil fc7.x\nmov ft0, fc0", {0, 0, 0, 0}},
        {"kil fc7.z\nmov ft0, fc0", a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        EXPECT_TRUE(near(run(std::string(k.source) + "\nmov oc, ft0", c), k.expected));
    }
}

TEST_F(GpuOpcode, MatrixRowsMayBeVaryingsOrAttributes) {
    // The rows of a matrix operand are four consecutive registers of any readable type.
    context->setProgramConstantsFromVector(
        "vertex", 5, std::vector<double>{0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    auto varyings = drawer.program("m44 op, va0, vc1\nmov v0, vc5\nmov v1, vc6\nmov v2, vc7\nmov v3, vc8\n",
                                   "m44 ft0, fc0, v0\nmov oc, ft0\n");
    EXPECT_TRUE(near(run(varyings, {0.2, 0.4, 0.6, 0.8}), {0.1, 0.1, 0.6, 0.8}));

    // va1..va4 hold the rows, one register a row, the same for every vertex.
    auto attributes = drawer.program("m44 op, va0, vc1\nm44 v0, vc9, va1\n", "mov oc, v0\n");
    context->setProgramConstantsFromVector("vertex", 9, std::vector<double>{0.2, 0.4, 0.6, 0.8});
    std::vector<double> rows = {0, 0, 0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<double> vertices;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {8.0, 0.0}, {0.0, 8.0}, {8.0, 8.0}}) {
        rows[0] = x;
        rows[1] = y;
        vertices.insert(vertices.end(), rows.begin(), rows.end());
    }
    auto vb = context->createVertexBuffer(4, 18);
    vb->uploadFromVector(vertices, 0, 4);
    auto ib = context->createIndexBuffer(6);
    ib->uploadFromVector(std::vector<uint32_t>{0, 1, 2, 1, 3, 2}, 0, 6);
    context->clear(0, 0, 0, 0);
    context->setProgram(attributes);
    context->setProgramConstantsFromMatrix("vertex", 1, mvp(8, 8), true);
    context->setVertexBufferAt(0, vb, 0, "float2");
    for (int row = 0; row < 4; ++row)
        context->setVertexBufferAt(1 + row, vb, 2 + 4 * row, "float4");
    context->drawTriangles(ib);
    for (int i = 0; i < 5; ++i)
        context->setVertexBufferAt(i, nullptr);
    EXPECT_TRUE(near(pixel(), {0.1, 0.1, 0.6, 0.8}));
}
