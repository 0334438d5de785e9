// The shape base: lazy builds, the uv matrix, uploads and one draw call per
// shape, bounds and hit tests, and what a new GPU context does.
#include "scene/display/graphics/Graphic.h"
#include "scene/RenderTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/graphics/GraphicsTestKit.h"
#include "scene/display/materials/StandardMaterial.h"
#include "scene/errors/MissingContextError.h"
#include "scene/events/Event.h"

#include <gtest/gtest.h>

using graphics_test::meshField;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using scene::core::RenderSupport;
using scene::display::graphics::Graphic;
using scene_test::RecordingDriver;

namespace {

// A shape whose mesh the test sets: one triangle with u, v = 1, 2 at every
// vertex until told otherwise. It counts its builds.
class TestShape : public Graphic {
  public:
    // The bounds are set here and no build is asked for, so bounds and hit tests work on a shape
    // whose mesh was never built.
    TestShape() {
        minBounds = {0, 0};
        maxBounds = {10, 20};
    }
    void change() { setGeometryInvalid(); }

    // Nine numbers a vertex: x, y, z, four of colour, then u and v. The corners are (0, 0), (10,
    // 0) and (0, 20), which match the bounds.
    std::vector<double> mesh = {0, 0, 0, 1, 1, 1,  1, 1, 2, 10, 0, 0, 1, 1,
                                1, 1, 1, 2, 0, 20, 0, 1, 1, 1,  1, 1, 2};
    std::vector<uint32_t> triangles = {0, 1, 2};
    int builds = 0;

  protected:
    // Copies mesh, so the uv matrix that the base applies to its own vertices never reaches it and
    // each build starts from the plain values.
    void buildGeometry() override {
        ++builds;
        vertices = mesh;
        indices = triangles;
    }
};

// A recording context with a render support over it.
struct Gpu {
    RecordingDriver driver;
    RenderSupport support;

    // One whole frame. nextFrame starts the draw count again, and finishQuadBatch sends out the
    // quads still waiting in the batch, without which a trailing quad would go undrawn.
    void draw(scene::display::DisplayObject& object) {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, 400, 300);
        object.render(support, 1.0);
        support.finishQuadBatch();
    }
    // A shape with its mesh to build, drawn once.
    std::shared_ptr<TestShape> drawnShape() {
        auto shape = std::make_shared<TestShape>();
        shape->change();
        draw(*shape);
        return shape;
    }
};

} // namespace

TEST(Graphic, BuildsOnlyAfterMarkingItselfInvalid) {
    Gpu gpu;
    auto shape = std::make_shared<TestShape>();
    gpu.draw(*shape);
    // Having a mesh to give is not enough: change() has not been called.
    EXPECT_EQ(shape->builds, 0);
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 0);

    // Two indices: built, but no buffers and no draw.
    shape->triangles = {0, 1};
    shape->change();
    gpu.draw(*shape);
    EXPECT_EQ(shape->builds, 1);
    EXPECT_EQ(gpu.driver.context().count("createVertexBuffer"), 0);

    shape->triangles = {0, 1, 2};
    shape->change();
    gpu.draw(*shape);
    gpu.draw(*shape);
    // One build for the two indices and one for the three; the last draw reuses the second.
    // drawTriangles counts over all frames so far, drawCount only for the latest one, hence 2
    // against 1.
    EXPECT_EQ(shape->builds, 2);
    EXPECT_EQ(gpu.driver.context().count("createVertexBuffer"), 1);
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 2);
    EXPECT_EQ(gpu.support.drawCount(), 1);
}

TEST(Graphic, TheUvMatrixActsOnceOnTheBuiltCoordinates) {
    Gpu gpu;
    auto shape = std::make_shared<TestShape>();
    shape->change();
    const Matrix twice(2, 0, 0, 2, 0, 0);
    shape->setUVMatrix(&twice);
    gpu.draw(*shape);
    EXPECT_EQ(meshField(*shape, 7), (std::vector<double>{2, 2, 2}));

    // Set again: still twice the built values, re-uploaded without a build.
    shape->setUVMatrix(&twice);
    gpu.draw(*shape);
    EXPECT_EQ(meshField(*shape, 7), (std::vector<double>{2, 2, 2}));
    // v starts at 2, so doubling once gives 4; a matrix applied on top of the earlier result would
    // give 8.
    EXPECT_EQ(meshField(*shape, 8), (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(shape->builds, 1);
    EXPECT_EQ(gpu.driver.context().count("createVertexBuffer"), 1);

    const Matrix shifted(1, 0, 0, 1, 0.5, 0);
    shape->setUVMatrix(&shifted);
    shape->change();
    gpu.draw(*shape);
    // The new matrix replaces the old: 1 + 0.5 = 1.5, where the doubling as well would give 2.5 or
    // more.
    EXPECT_EQ(meshField(*shape, 7), (std::vector<double>{1.5, 1.5, 1.5}));
    shape->setUVMatrix(nullptr);
    // Without a draw, validateNow alone brings back the built values.
    shape->validateNow();
    EXPECT_EQ(meshField(*shape, 7), (std::vector<double>{1, 1, 1}));
}

TEST(Graphic, ARedrawKeepsItsBuffersUnlessItNeedsLargerOnes) {
    Gpu gpu;
    auto shape = std::make_shared<TestShape>();
    shape->change();
    gpu.draw(*shape);
    shape->mesh[0] = 5; // moved, same size
    shape->change();
    gpu.draw(*shape);
    EXPECT_EQ(gpu.driver.context().count("createVertexBuffer"), 1);
    EXPECT_EQ(meshField(*shape, 0), (std::vector<double>{5, 10, 0}));

    // Appends a copy of the first vertex, making 36 numbers and 6 indices where the buffers were
    // made for 27 and 3.
    shape->mesh.insert(shape->mesh.end(), shape->mesh.begin(), shape->mesh.begin() + 9);
    shape->triangles = {0, 1, 2, 1, 2, 3};
    shape->change();
    gpu.draw(*shape);
    EXPECT_EQ(gpu.driver.context().count("createVertexBuffer"), 2);
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 3);

    // Fewer points again: the larger buffers serve, their spare indices empty triangles.
    shape->mesh.resize(27);
    shape->triangles = {0, 1, 2};
    shape->change();
    gpu.draw(*shape);
    EXPECT_EQ(gpu.driver.context().count("createVertexBuffer"), 2);
    EXPECT_EQ(gpu.driver.context().count("createIndexBuffer"), 2);
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 4);
}

TEST(Graphic, EachShapeIsOneDrawCallInItsPlaceAmongTheQuads) {
    Gpu gpu;
    auto sprite = std::make_shared<scene::display::Sprite>();
    sprite->addChild(std::make_shared<scene::display::Quad>(10, 10, 0xFF0000));
    for (int i = 0; i < 3; ++i) {
        auto shape = std::make_shared<TestShape>();
        shape->change();
        sprite->addChild(shape);
    }
    sprite->addChild(std::make_shared<scene::display::Quad>(10, 10, 0xFF0000));
    // Drops whatever was recorded during construction, so the list holds this frame alone.
    gpu.driver.context().clearCalls();
    gpu.draw(*sprite);
    // The first quad, three shapes (each drawing its whole index buffer), the last quad.
    EXPECT_EQ(gpu.driver.drawnTriangles(), (std::vector<int>{2, -1, -1, -1, 2}));
    EXPECT_EQ(gpu.support.drawCount(), 5);
    // Each shape's draw leaves the context as the quad batches expect it.
    EXPECT_EQ(gpu.driver.context().vertexBufferAt(2), nullptr);
    EXPECT_EQ(gpu.driver.context().textureAt(0), nullptr);
}

TEST(Graphic, BlendModeOfTheShapeOrOfTheSupportWithStraightAlpha) {
    Gpu gpu;
    auto shape = gpu.drawnShape();
    // No blend mode was set on the shape, so these factors come from the support.
    EXPECT_EQ(gpu.driver.context().blendFactors(),
              std::make_pair(std::string("sourceAlpha"), std::string("oneMinusSourceAlpha")));
    shape->setBlendMode("add");
    gpu.draw(*shape);
    EXPECT_EQ(gpu.driver.context().blendFactors(),
              std::make_pair(std::string("sourceAlpha"), std::string("destinationAlpha")));
}

TEST(Graphic, RenderingWithoutAContextIsAnErrorThatTheNextRenderRetries) {
    auto shape = std::make_shared<TestShape>();
    shape->change();
    RenderSupport support;
    // The failed render must not mark the shape as done, or the later one would have nothing to
    // draw.
    EXPECT_THROW(shape->render(support, 1.0), scene::errors::MissingContextError);
    Gpu gpu;
    gpu.draw(*shape);
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 1);
}

TEST(Graphic, ANewContextRebuildsTheMeshAndTheProgram) {
    Gpu gpu;
    auto shape = gpu.drawnShape();
    auto& material = static_cast<scene::display::materials::StandardMaterial&>(*shape->material());
    // Holding the old program keeps its address taken, so the comparison at the end cannot match a
    // new program placed there by chance.
    auto oldProgram = material.program();
    ASSERT_NE(oldProgram, nullptr);

    gpu.driver.loseAndRestoreContext();
    // Gone at the loss already, before the next draw asks for a new one.
    EXPECT_EQ(material.program(), nullptr);
    gpu.draw(*shape);
    EXPECT_EQ(shape->builds, 2);
    // 1 and not 2: the restored context starts a count of its own.
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 1);
    EXPECT_NE(material.program(), oldProgram);
}

TEST(Graphic, DisposeUnregistersAndMayBeCalledTwice) {
    // The driver comes first: a shape registers with the driver present when it is constructed.
    RecordingDriver gpu;
    EXPECT_FALSE(gpu.driver->hasEventListener(scene::events::Event::CONTEXT3D_CREATE));
    auto shape = std::make_shared<TestShape>();
    EXPECT_TRUE(gpu.driver->hasEventListener(scene::events::Event::CONTEXT3D_CREATE));
    shape->dispose();
    EXPECT_FALSE(gpu.driver->hasEventListener(scene::events::Event::CONTEXT3D_CREATE));
    shape->dispose();
    EXPECT_EQ(shape->material(), nullptr);
    // (1, 1) lies in the box, so the miss is due to dispose alone.
    EXPECT_EQ(shape->hitTest({1, 1}), nullptr);
    // A shape dropped without dispose lets go of its registration too.
    std::make_shared<TestShape>().reset();
    EXPECT_FALSE(gpu.driver->hasEventListener(scene::events::Event::CONTEXT3D_CREATE));
}

TEST(Graphic, BoundsGrowUnscaledByThePrecisionDistance) {
    auto parent = std::make_shared<scene::display::Sprite>();
    auto shape = std::make_shared<TestShape>();
    parent->addChild(shape);
    shape->setScaleX(2);
    shape->setScaleY(2);
    shape->setPrecisionHitTest(true);
    shape->setPrecisionHitTestDistance(5);
    // The box of 10 x 20 is doubled to 20 x 40 and then grown by 5 on each side: 30 x 50 from (-5,
    // -5). Growing before scaling would give 40 x 60.
    EXPECT_TRUE(shape->getBounds(parent.get()).equals(Rectangle(-5, -5, 30, 50)));
    EXPECT_TRUE(shape->getBounds(shape.get()).equals(Rectangle(-5, -5, 20, 30)));
}

TEST(Graphic, HitTestsUseAHalfOpenBoxAndShapeHitTestAClosedOne) {
    auto shape = std::make_shared<TestShape>();
    // The same right and bottom edges, x = 10 and y = 20, miss in hitTest and hit in shapeHitTest.
    EXPECT_EQ(shape->hitTest({0, 0}), shape.get());
    EXPECT_EQ(shape->hitTest({10, 5}), nullptr);
    EXPECT_EQ(shape->hitTest({5, 20}), nullptr);
    EXPECT_TRUE(shape->shapeHitTest(10, 5));
    EXPECT_TRUE(shape->shapeHitTest(5, 20));
    EXPECT_FALSE(shape->shapeHitTest(10.5, 5));

    shape->setTouchable(false);
    EXPECT_EQ(shape->hitTest({1, 1}, true), nullptr);
    EXPECT_EQ(shape->hitTest({1, 1}, false), shape.get());

    // Precise: the base asks the grown box again, with its edges included.
    shape->setPrecisionHitTest(true);
    shape->setPrecisionHitTestDistance(1);
    // The box grown by 1 ends at x = 11: 10.5 is inside, while 11 is still refused by the
    // half-open test that runs first.
    EXPECT_EQ(shape->hitTest({10.5, 5}), shape.get());
    EXPECT_EQ(shape->hitTest({11, 5}), nullptr);
}

TEST(Graphic, ShapesOfOneDriverShareShadersButNotMaterials) {
    RecordingDriver gpu;
    auto a = std::make_shared<TestShape>();
    auto b = std::make_shared<TestShape>();
    EXPECT_NE(a->material(), b->material());
    EXPECT_EQ(a->material()->vertexShader(), b->material()->vertexShader());
    EXPECT_EQ(a->material()->fragmentShader(), b->material()->fragmentShader());
    a->material()->setColor(0x123456);
    // Colour lives in the material, so sharing shaders does not share it; b keeps the default
    // white.
    EXPECT_EQ(b->material()->color(), 0xFFFFFFu);

    // A second driver becomes the current one, and a shape made from here on gets shaders from
    // that driver's own set.
    scene_test::QuietDriver other;
    auto c = std::make_shared<TestShape>();
    EXPECT_NE(c->material()->vertexShader(), a->material()->vertexShader());
}
