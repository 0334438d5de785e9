/*
 * Checks the batch that gathers quads of one render state into a single draw: how it grows, when a
 * new quad calls for another batch, and which program, buffers and blend factors a draw uses. A
 * recording driver takes the place of the GPU and logs the context calls, so the tests read their
 * results from that log. The later cases follow a batch through the render pass, a lost context
 * and disposal, and end with compiling a whole subtree into a list of batches. The log keeps
 * growing until it is cleared or the context is replaced, so a test that looks at one draw clears
 * it first.
 */
#include "scene/display/QuadBatch.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/TextureBase.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/core/ProgramRegistry.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"

#include <gtest/gtest.h>

using platform::geom::Matrix;
using platform::geom::Rectangle;
using scene::core::ProgramRegistry;
using scene::core::RenderSupport;
using scene::display::Image;
using scene::display::Quad;
using scene::display::QuadBatch;
using scene::display::QuadBatchPtr;
using scene::display::Sprite;
using scene::textures::Texture;
using scene::textures::TexturePtr;
using scene_test::errorText;
using scene_test::RecordingDriver;

namespace {

std::shared_ptr<Quad> quad(double w = 10, double h = 10, uint32_t color = 0xFFFFFF) {
    return std::make_shared<Quad>(w, h, color);
}

// The calls of one kind since the last clearCalls().
std::vector<const platform::display3d::RecordingContext3D::Call*> callsOf(const RecordingDriver& gpu,
                                                                          std::string_view name) {
    // The pointers lead into the log of the context, so use them before another call is recorded
    // or the log is cleared.
    std::vector<const platform::display3d::RecordingContext3D::Call*> result;
    for (const auto& call : gpu.context().calls())
        if (call.name == name) result.push_back(&call);
    return result;
}

// Which attribute slots the draw left bound with a buffer, in call order.
std::vector<int> boundSlots(const RecordingDriver& gpu) {
    // Calls with a null buffer release a slot after the draw and are left out. The whole log is
    // read, so slots of earlier draws show up too unless it was cleared.
    std::vector<int> result;
    for (const auto* call : callsOf(gpu, "setVertexBufferAt"))
        if (!call->args[1].isNull()) result.push_back(call->args[0].toInt32());
    return result;
}

} // namespace

TEST(QuadBatch, CapacityDoublesFromSixteenUpToTheLimit) {
    RecordingDriver gpu;
    QuadBatch batch;
    EXPECT_EQ(batch.capacity(), 0);
    EXPECT_EQ(batch.numQuads(), 0);
    auto q = quad();
    batch.addQuad(*q);
    // The first quad makes room for 16, and 16 quads of two triangles need 16 * 6 = 96 indices.
    EXPECT_EQ(batch.capacity(), 16);
    EXPECT_EQ(batch.indexData().size(), 96u);
    // Each quad uses the triangles 0, 1, 2 and 1, 3, 2, which share the diagonal from 1 to 2. The
    // next quad repeats the pattern with 4 added.
    EXPECT_EQ(std::vector<uint32_t>(batch.indexData().begin(), batch.indexData().begin() + 12),
              std::vector<uint32_t>({0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}));
    // Brings the batch to 17 quads, one more than fits, so the capacity doubles to 32.
    for (int i = 1; i < 17; ++i)
        batch.addQuad(*q);
    EXPECT_EQ(batch.capacity(), 32);
    while (batch.numQuads() < QuadBatch::MAX_NUM_QUADS)
        batch.addQuad(*q);
    // Doubling would go from 8192 to 16384, but the limit cuts it to 16383.
    EXPECT_EQ(batch.capacity(), 16383);
    // The last index is the third corner of the last quad: 16382 * 4 + 2 = 65530.
    EXPECT_EQ(batch.indexData().back(), 16383u * 4 - 2);

    // One quad more would leave the 16-bit index range: refused, nothing written.
    EXPECT_EQ(errorText([&] { batch.addQuad(*q); }), "RangeError: A quad batch holds at most 16383 quads");
    QuadBatch two;
    two.addQuad(*q);
    two.addQuad(*q);
    // Adding a whole batch has to respect the same limit. Just the first ten characters are
    // compared, which is the error's type without its message.
    EXPECT_EQ(errorText([&] { batch.addQuadBatch(two); }).substr(0, 10), "RangeError");
    EXPECT_EQ(batch.numQuads(), QuadBatch::MAX_NUM_QUADS);
    EXPECT_EQ(batch.vertexData().numVertices(), 16383 * 4);
}

TEST(QuadBatch, WritingTheCapacity) {
    RecordingDriver gpu;
    QuadBatch batch;
    // A value above the limit is cut to it without an error.
    batch.setCapacity(20000);
    EXPECT_EQ(batch.capacity(), 16383);

    QuadBatch twelve;
    auto q = quad();
    for (int i = 0; i < 12; ++i)
        twelve.addQuad(*q);
    twelve.renderCustom(Matrix(), 1.0, "normal");
    // Taken after the first draw, so the checks below see just the buffers made later.
    const int buffersMade = gpu.context().count("createVertexBuffer");
    twelve.setCapacity(16); // unchanged: the buffers stay
    twelve.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), buffersMade);
    // Shrinking below the number of quads drops those that no longer fit, here two of the twelve,
    // and the buffers are made anew at the next draw.
    twelve.setCapacity(10);
    EXPECT_EQ(twelve.numQuads(), 10);
    twelve.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), buffersMade + 1);

    // Zero and negative values are refused and leave the capacity of 10 in place.
    for (int value : {0, -5})
        EXPECT_EQ(errorText([&] { twelve.setCapacity(value); }), "Error: Capacity must be > 0");
    EXPECT_EQ(twelve.capacity(), 10);
}

TEST(QuadBatch, StateChangeRules) {
    RecordingDriver gpu;
    auto atlas = scene_test::solidTexture(64, 64);
    // Both regions are cut from the same atlas, so they are two texture objects over one GPU
    // texture.
    TexturePtr left = Texture::fromTexture(atlas, Rectangle(0, 0, 32, 32));
    TexturePtr right = Texture::fromTexture(atlas, Rectangle(32, 0, 32, 32));
    TexturePtr other = scene_test::solidTexture(32, 32);

    // An empty batch accepts any quad, whatever its state, because the first quad added decides
    // the state.
    QuadBatch empty;
    EXPECT_FALSE(empty.isStateChange(true, 0.5, other.get(), "none", "add", 1));

    QuadBatch plain;
    auto q = quad();
    plain.addQuad(*q, 1.0, nullptr, {}, nullptr, "normal");
    EXPECT_FALSE(
        plain.isStateChange(true, 0.3, nullptr, "trilinear", "normal")); // tint and smoothing play no part
    EXPECT_TRUE(plain.isStateChange(false, 1.0, nullptr, {}, "add"));
    // A batch without a texture cannot take a textured quad, even with the same blend mode.
    EXPECT_TRUE(plain.isStateChange(false, 1.0, left.get(), "bilinear", "normal"));

    QuadBatch textured;
    auto image = std::make_shared<Image>(left);
    textured.addImage(*image, 1.0, nullptr, "normal");
    // The batch holds one untinted image with bilinear smoothing, and each row after the first
    // changes one thing about the next quad. The first row passes because the GPU textures are
    // compared and not the regions.
    struct Case {
        const char* what;
        bool tinted;
        double alpha;
        const Texture* texture;
        const char* smoothing;
        const char* blendMode;
        bool change;
    } cases[] = {
        {"another region of the same atlas", false, 1.0, right.get(), "bilinear", "normal", false},
        {"another GPU texture", false, 1.0, other.get(), "bilinear", "normal", true},
        {"other smoothing", false, 1.0, right.get(), "none", "normal", true},
        {"tinted", true, 1.0, right.get(), "bilinear", "normal", true},
        {"parent alpha", false, 0.5, right.get(), "bilinear", "normal", true},
        {"blend mode", false, 1.0, right.get(), "bilinear", "add", true},
        {"no texture", false, 1.0, nullptr, "", "normal", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textured.isStateChange(c.tinted, c.alpha, c.texture, c.smoothing, c.blendMode), c.change)
            << c.what;

    QuadBatch nearlyFull;
    // The room is reserved at once, so the loop does not grow the batch step by step.
    nearlyFull.setCapacity(QuadBatch::MAX_NUM_QUADS);
    while (nearlyFull.numQuads() < QuadBatch::MAX_NUM_QUADS - 1)
        nearlyFull.addQuad(*q, 1.0, nullptr, {}, nullptr, "normal");
    // The last argument is the number of quads to come: 16382 + 1 still fits, while 16382 + 2 goes
    // over the limit although the state is the same.
    EXPECT_FALSE(nearlyFull.isStateChange(false, 1.0, nullptr, {}, "normal", 1));
    EXPECT_TRUE(nearlyFull.isStateChange(false, 1.0, nullptr, {}, "normal", 2));
    nearlyFull.addQuad(*q, 1.0, nullptr, {}, nullptr, "normal");
    EXPECT_TRUE(nearlyFull.isStateChange(false, 1.0, nullptr, {}, "normal", 1));
}

TEST(QuadBatch, ProgramsAndAttributesFollowTextureAndTint) {
    RecordingDriver gpu;
    ProgramRegistry& programs = *ProgramRegistry::current();

    QuadBatch coloured;
    auto red = quad(10, 10, 0xFF0000);
    coloured.addQuad(*red);
    coloured.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.context().program(), programs.getProgram("QB_q"));
    // Without a texture, the draw binds slots 0 and 1 and leaves slot 2 alone. The untinted image
    // below does the reverse with 1 and 2.
    EXPECT_EQ(boundSlots(gpu), std::vector<int>({0, 1}));

    // Cleared because boundSlots reads the whole log and would also report the slots of the
    // coloured draw.
    gpu.context().clearCalls();
    QuadBatch textured;
    auto image = std::make_shared<Image>(scene_test::solidTexture(8, 8));
    textured.addImage(*image);
    textured.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.context().program(), programs.getProgram("QB_i.0"));
    EXPECT_EQ(boundSlots(gpu), std::vector<int>({0, 2}));
    // The texture bound must be the underlying GPU texture of the image, not the image's own
    // texture object.
    EXPECT_EQ(callsOf(gpu, "setTextureAt").front()->args[1].toString(),
              platform::lang::Value(image->texture()->base()).toString());

    // Drawn with a parent alpha, the untinted batch needs the colours after all.
    gpu.context().clearCalls();
    textured.renderCustom(Matrix(), 0.5, "normal");
    EXPECT_EQ(gpu.context().program(), programs.getProgram("QB_i.1"));
    EXPECT_EQ(boundSlots(gpu), std::vector<int>({0, 1, 2}));
    // Everything is unbound again after the draw.
    EXPECT_EQ(gpu.context().vertexBufferAt(0), nullptr);
    // A slot or texture left bound would carry over into whatever is drawn next with another
    // layout.
    EXPECT_EQ(gpu.context().vertexBufferAt(1), nullptr);
    EXPECT_EQ(gpu.context().textureAt(0), nullptr);

    // Each row draws one image with its own mix of tint, mip maps, repeat and smoothing, and the
    // registry entry it names must be the program in use afterwards.
    struct Case {
        uint32_t color;
        bool mipMaps, repeat;
        const char* smoothing;
        const char* name;
    } cases[] = {
        {0xFF0000, true, false, "bilinear", "QB_i.3"},
        {0xFFFFFF, false, false, "none", "QB_i.8"},
        {0xFFFFFF, true, true, "trilinear", "QB_i.16"},
    };
    for (const Case& c : cases) {
        auto bitmap = std::make_shared<platform::display::BitmapData>(4, 4, true, 0xFFFFFFFF);
        auto texture = Texture::fromBitmapData(bitmap, c.mipMaps, false, 1, "bgra", c.repeat);
        auto img = std::make_shared<Image>(texture);
        img->setColor(c.color);
        img->setSmoothing(c.smoothing);
        QuadBatch batch;
        batch.addImage(*img);
        batch.renderCustom(Matrix(), 1.0, "normal");
        EXPECT_EQ(gpu.context().program(), programs.getProgram(c.name)) << c.name;
    }
}

// Quads that cover what lies beneath them completely are drawn unblended, which
// looks the same; anything with less than full alpha anywhere is blended.
TEST(QuadBatch, BlendsOnlyWhatIsNotFullyOpaque) {
    RecordingDriver gpu;
    // One and zero replace what lies beneath. The other pair adds the part of the background that
    // the source alpha lets through, with the source colour taken as already multiplied by its
    // alpha.
    const auto unblended = std::make_pair(std::string("one"), std::string("zero"));
    const auto normal = std::make_pair(std::string("one"), std::string("oneMinusSourceAlpha"));
    auto fromPixels = [](uint32_t pixel, bool transparent, int size, bool mipMaps) {
        return Texture::fromBitmapData(
            std::make_shared<platform::display::BitmapData>(size, size, transparent, pixel), mipMaps);
    };
    // Opacity has three sources here: vertex alpha, parent alpha and the texture, and any one
    // below full brings blending back. A bitmap made without an alpha channel counts as opaque
    // even though its pixel value has zero in the alpha byte. A null texture means a plain
    // coloured quad.
    struct Case {
        const char* what;
        TexturePtr texture;
        double vertexAlpha, parentAlpha;
        const char* mode;
        std::pair<std::string, std::string> factors;
    } cases[] = {
        {"a coloured quad", nullptr, 1, 1, "normal", unblended},
        {"a see-through vertex", nullptr, 0.5, 1, "normal", normal},
        {"a see-through parent", nullptr, 1, 0.5, "normal", normal},
        {"another blend mode", nullptr, 1, 1, "add", {"one", "one"}},
        {"an opaque picture", fromPixels(0xFF336699, true, 8, false), 1, 1, "normal", unblended},
        {"an opaque picture with its levels", fromPixels(0xFF336699, true, 8, true), 1, 1, "normal",
         unblended},
        {"a bitmap without alpha", fromPixels(0x00336699, false, 8, false), 1, 1, "normal", unblended},
        {"one see-through pixel", nullptr, 1, 1, "normal", normal},
        // With levels, padded to a power of two: the padding is transparent.
        {"an opaque picture padded", fromPixels(0xFF336699, true, 6, true), 1, 1, "normal", normal},
        {"a see-through picture", fromPixels(0x80336699, true, 8, false), 1, 1, "normal", normal},
    };
    {
        // Fills the row "one see-through pixel", whose place in the table is fixed as 7, so the
        // number must change if rows are put in before it. A single pixel at alpha 0xFE, one below
        // full, is enough to need blending. Left null, the row would be drawn as an opaque
        // coloured quad.
        auto bitmap = std::make_shared<platform::display::BitmapData>(8, 8, true, 0xFF336699);
        bitmap->setPixel32(3, 5, 0xFE336699);
        cases[7].texture = Texture::fromBitmapData(bitmap, false);
    }
    for (const Case& c : cases) {
        QuadBatch batch;
        if (c.texture) {
            auto image = std::make_shared<Image>(c.texture);
            image->setAlpha(c.vertexAlpha);
            batch.addImage(*image);
        } else {
            auto q = quad();
            q->setAlpha(c.vertexAlpha);
            batch.addQuad(*q);
        }
        // The parent alpha is handed to the draw and not stored in the vertices, so it has to be
        // weighed separately from the vertex alpha.
        batch.renderCustom(Matrix(), c.parentAlpha, c.mode);
        EXPECT_EQ(gpu.context().blendFactors(), c.factors) << c.what;
    }
}

TEST(QuadBatch, AlphaConstantScalesTheWholeColourOnlyWhenPremultiplied) {
    RecordingDriver gpu;
    for (bool pma : {true, false}) {
        QuadBatch batch;
        auto q = std::make_shared<Quad>(10, 10, 0xFFFFFF, pma);
        batch.addQuad(*q);
        gpu.context().clearCalls();
        batch.renderCustom(Matrix(), 0.5, "normal");
        const auto* constants = gpu.context().last("setProgramConstantsFromVector");
        ASSERT_NE(constants, nullptr);
        // Premultiplied colours must shrink together with their alpha, so at 0.5 all four parts
        // are 0.5. Otherwise the colour parts stay at 1 and just the last part carries the alpha.
        const double a = pma ? 0.5 : 1.0;
        std::vector<double> values;
        for (int i = 0; i < 4; ++i)
            values.push_back(constants->args[2].asArray()->get(i).toNumber());
        EXPECT_EQ(values, std::vector<double>({a, a, a, 0.5})) << pma;
    }
}

TEST(QuadBatch, AddingTransformsScalesAlphaAndTakesTheFirstQuadsState) {
    RecordingDriver gpu;
    QuadBatch batch;
    auto q = quad(10, 20);
    q->setX(5);
    q->setBlendMode("add");
    // No blend mode is passed, so the batch takes "add" from the quad itself. The 0.5 is a parent
    // alpha, which is multiplied into the vertex alpha.
    batch.addQuad(*q, 0.5);
    EXPECT_EQ(batch.blendMode(), "add");
    EXPECT_TRUE(batch.premultipliedAlpha());
    // The quad's own x of 5 is already worked into the vertices, so the bounds start there.
    EXPECT_TRUE(batch.getBounds(&batch).equals(Rectangle(5, 0, 10, 20)));
    EXPECT_EQ(batch.getVertexAlpha(0, 3), 0.5);
    // The colour reads back as plain white, without the alpha mixed in, although the batch is
    // premultiplied.
    EXPECT_EQ(batch.getVertexColor(0, 3), 0xFFFFFFu);

    Matrix scale(2, 0, 0, 2, 0, 0);
    QuadBatch outer;
    // Alphas multiply: the 0.5 already stored times 0.5 gives 0.25, while the second copy, added
    // with 1.0, keeps 0.5. The matrix doubles the rectangle (5, 0, 10, 20) to (10, 0, 20, 40).
    outer.addQuadBatch(batch, 0.5, &scale, "screen");
    outer.addQuadBatch(batch, 1.0, &scale);
    EXPECT_EQ(outer.numQuads(), 2);
    // The second batch was added without a mode and does not alter the one set by the first.
    EXPECT_EQ(outer.blendMode(), "screen");
    EXPECT_EQ(outer.getQuadAlpha(0), 0.25);
    EXPECT_EQ(outer.getQuadAlpha(1), 0.5);
    Rectangle bounds;
    EXPECT_TRUE(outer.getQuadBounds(1, nullptr, bounds).equals(Rectangle(10, 0, 20, 40)));

    outer.setQuadColor(1, 0x00FF00);
    EXPECT_EQ(outer.getVertexColor(1, 2), 0x00FF00u);
    // The matrix is applied on top of the vertices as they stand, so the left edge moves from 10
    // to 110. Quad 1 is not affected.
    outer.transformQuad(0, Matrix(1, 0, 0, 1, 100, 0));
    EXPECT_TRUE(outer.getQuadBounds(0, nullptr, bounds).equals(Rectangle(110, 0, 20, 40)));
    EXPECT_EQ(outer.capacity(), 2); // added batches grow it to what they need
    // Two quads have the indices 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(errorText([&] { outer.setQuadAlpha(2, 1.0); }).substr(0, 10), "RangeError");

    // The copy takes over edits made to single quads as well, such as the green set on quad 1.
    auto copy = outer.clone();
    EXPECT_EQ(copy->numQuads(), 2);
    EXPECT_EQ(copy->capacity(), 2);
    EXPECT_EQ(copy->blendMode(), "screen");
    EXPECT_EQ(copy->getVertexColor(1, 2), 0x00FF00u);
}

TEST(QuadBatch, RenderJoinsThePassOnlyWhenBatchable) {
    RecordingDriver gpu;
    RenderSupport support;
    auto q = quad();
    auto own = std::make_shared<QuadBatch>();
    own->addQuad(*q);
    own->addQuad(*q);

    support.batchQuad(*q, 1.0);
    // A batchable batch is merged into the pass like loose quads, so 1 + 2 + 1 quads of two
    // triangles go out as one draw of 8.
    own->setBatchable(true);
    own->render(support, 1.0);
    support.batchQuad(*q, 1.0);
    support.finishQuadBatch();
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({8}));
    EXPECT_EQ(support.drawCount(), 1);

    gpu.context().clearCalls();
    // Starts the draw count again, so the 3 below does not include the draw above.
    support.nextFrame();
    support.batchQuad(*q, 1.0);
    own->setBatchable(false);
    // A batch that is not batchable draws itself. The quad waiting in the pass has to be drawn
    // before it to keep the order, hence draws of 2, 4 and 2 triangles.
    own->render(support, 1.0);
    support.batchQuad(*q, 1.0);
    support.finishQuadBatch();
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({2, 4, 2}));
    EXPECT_EQ(support.drawCount(), 3);

    // With no quads, a draw must not touch the context at all, not even to set a program or a
    // blend mode.
    QuadBatch empty;
    gpu.context().clearCalls();
    empty.render(support, 1.0);
    empty.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_TRUE(gpu.context().calls().empty());
}

TEST(QuadBatch, UploadsOncePerChangeAndRebuildsBuffersForANewContext) {
    RecordingDriver gpu;
    QuadBatch batch;
    auto q = quad();
    batch.addQuad(*q);
    batch.renderCustom(Matrix(), 1.0, "normal");
    // Nothing changed between the two draws, so the second uses the buffers of the first.
    batch.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), 1);
    EXPECT_EQ(gpu.context().count("createIndexBuffer"), 1);

    gpu.loseAndRestoreContext();
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), 1); // made at "context3DCreate"
    batch.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({2}));

    // Without a context, a batch that must make buffers says so.
    gpu.driver.reset();
    // A fresh batch is needed, because this one has no buffers yet and must ask for a context when
    // drawn. Adding quads works without one.
    QuadBatch orphan;
    orphan.addQuad(*q);
    EXPECT_EQ(errorText([&] { orphan.renderCustom(Matrix(), 1.0, "normal"); }),
              "MissingContextError: SceneDriver context is missing");
}

TEST(QuadBatch, DisposeLeavesAnEmptyUsableBatch) {
    RecordingDriver gpu;
    QuadBatch batch;
    auto q = quad();
    batch.addQuad(*q);
    batch.renderCustom(Matrix(), 1.0, "normal");
    batch.dispose();
    // Disposing twice must do no harm.
    batch.dispose();
    EXPECT_EQ(batch.numQuads(), 0);
    EXPECT_EQ(batch.capacity(), 0);
    gpu.loseAndRestoreContext(); // no longer listening
    // Had the batch gone on listening, it would have made buffers for the new context, as a live
    // batch does.
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), 0);
    // Adding a quad after dispose makes room again and the next draw creates new buffers, so
    // dispose is not final.
    batch.addQuad(*q);
    batch.renderCustom(Matrix(), 1.0, "normal");
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({2}));
}

TEST(QuadBatch, CompilingASubtreeInheritsBlendModesAndSkipsInvisibleChildren) {
    RecordingDriver gpu;
    auto sprite = std::make_shared<Sprite>();
    sprite->setBlendMode("add");
    sprite->setX(100); // the root's own transformation is not applied
    // Neither child sets a blend mode, so both take "add" from the sprite and fit into one batch.
    // Their different colours do not part them.
    auto a = quad(10, 10);
    auto b = quad(10, 10, 0xFF0000);
    b->setX(20);
    auto hidden = quad(10, 10);
    hidden->setVisible(false);
    sprite->addChild(a);
    sprite->addChild(hidden);
    sprite->addChild(b);

    std::vector<QuadBatchPtr> batches;
    // The list is both input and output: compile refills the batches it finds, starting with the
    // first, and cuts off those it does not need.
    for (int i = 0; i < 5; ++i)
        batches.push_back(std::make_shared<QuadBatch>());
    const QuadBatchPtr kept = batches[0];
    QuadBatch::compile(*sprite, batches);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0], kept);
    EXPECT_EQ(batches[0]->numQuads(), 2);
    EXPECT_EQ(batches[0]->blendMode(), "add");
    // The visible quads span 0 to 10 and 20 to 30. The sprite's x of 100 would move these bounds
    // if it were applied.
    EXPECT_TRUE(batches[0]->getBounds(batches[0].get()).equals(Rectangle(0, 0, 30, 10)));

    // A mode set on the child itself wins over the inherited one and differs from that of the
    // first quad, so a second batch begins.
    b->setBlendMode("multiply");
    for (int i = 0; i < 4; ++i)
        batches.push_back(std::make_shared<QuadBatch>());
    QuadBatch::compile(*sprite, batches);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1]->blendMode(), "multiply");

    // This box is neither a quad nor a container that compile can walk into, and the error names
    // its class.
    auto group = scene_test::Box::make(5, 5);
    sprite->addChild(group);
    EXPECT_EQ(errorText([&] { QuadBatch::compile(*sprite, batches); }),
              "Error: Unsupported display object: " + group->classInfo().name());
}

TEST(QuadBatch, CompilingPlacesAFiltersImageByItsMode) {
    RecordingDriver gpu;
    auto filtered = std::make_shared<QuadBatch>();
    auto wide = quad(50, 5);
    // The blend mode is given so that the filter's quad and the child's quad share a state and end
    // up in one batch, where their order can be read.
    filtered->addQuad(*wide, 1.0, nullptr, {}, nullptr, "normal");

    for (const char* mode : {"above", "below", "replace"}) {
        auto sprite = std::make_shared<Sprite>();
        auto child = std::make_shared<Sprite>();
        child->addChild(quad(10, 10));
        auto filter = std::make_shared<scene_test::RecordingFilter>();
        filter->setMode(mode);
        // The filter hands this batch to compile as its result. Its quad is 50 wide and the
        // child's 10, so the width tells which is which.
        filter->output = filtered;
        child->setFilter(filter);
        sprite->addChild(child);
        // A filter on the root of the compile plays no part.
        auto rootFilter = std::make_shared<scene_test::RecordingFilter>();
        sprite->setFilter(rootFilter);

        std::vector<QuadBatchPtr> batches;
        QuadBatch::compile(*sprite, batches);
        ASSERT_EQ(batches.size(), 1u) << mode;
        // Quads are listed in drawing order, with later ones on top: "above" puts the 50 last,
        // "below" puts it first, and "replace" leaves the child's own quad out.
        std::vector<double> widths;
        Rectangle bounds;
        for (int i = 0; i < batches[0]->numQuads(); ++i)
            widths.push_back(batches[0]->getQuadBounds(i, nullptr, bounds).width);
        const std::vector<double> expected = std::string(mode) == "above"   ? std::vector<double>{10, 50}
                                             : std::string(mode) == "below" ? std::vector<double>{50, 10}
                                                                            : std::vector<double>{50};
        EXPECT_EQ(widths, expected) << mode;
        // The root's filter is not asked for a result at all, so its record stays empty.
        EXPECT_TRUE(rootFilter->compiled.empty());
        sprite->setFilter(nullptr);
    }
}
