// Context3D's checks, state and program cache, on the recording fake.
#include "GpuTestKit.h"

#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/NullBackend.h"
#include "platform/display3D/RecordingContext3D.h"
#include "platform/display3D/Texture.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <optional>

using namespace gputest;
using platform::display3d::GlslSources;
using platform::lang::Error;

namespace {

// Spells out malformed byte code that the assembler would not produce.
platform::utils::ByteArray bytes(std::vector<uint8_t> b) {
    return platform::utils::ByteArray(std::move(b));
}

// The result is copied out before the local assembler goes away. A source the assembler refuses
// yields empty bytes rather than an exception, which the first row of the bad byte code test
// relies on. Conditions and a second colour output are tried with version 2.
platform::utils::ByteArray assemble(const char* mode, const char* source, uint32_t version = 1) {
    scene::agal::AGALAssembler assembler;
    return *assembler.assemble(mode, source, version);
}

// Gives the error text of a failed upload, or an empty string if it succeeded. Each failure also
// checks that the program was left without a linked GPU program.
std::string uploadError(Context3D& context, const platform::utils::ByteArray& vertex,
                        const platform::utils::ByteArray& fragment) {
    auto program = context.createProgram();
    try {
        program->upload(vertex, fragment);
    } catch (const Error& e) {
        EXPECT_EQ(program->linked(), nullptr);
        return e.what();
    }
    return "";
}

} // namespace

// The calls are checked at three levels: the recorded names and arguments, the state the context
// reports back, and the draw that reached the backend underneath.
TEST(Context3D, RecordsCallsAndKeepsState) {
    auto context = RecordingContext3D::create();
    context->configureBackBuffer(320, 240, 0, false);
    context->setBlendFactors("sourceAlpha", "oneMinusSourceAlpha");
    const platform::geom::Rectangle clip(1.5, 2, 30, 40);
    context->setScissorRectangle(&clip);
    context->setProgramConstantsFromVector("vertex", 0, std::vector<double>{1, 0.5, 0.25, 0}, 1);
    context->setProgramConstantsFromMatrix("vertex", 1, mvp(2, 2, 1, 2, 3, 4, 5, 6), true);
    auto program = context->createProgram();
    program->upload(assemble("vertex", QUAD_VERTEX), assemble("fragment", QUAD_FRAGMENT));
    auto vb = context->createVertexBuffer(4, 8);
    auto ib = context->createIndexBuffer(6);
    context->setProgram(program);
    context->setVertexBufferAt(0, vb, 0, "float2");
    // Each vertex holds 8 values: the float2 at offset 0 takes values 0 and 1, and this float4
    // takes 2 to 5.
    context->setVertexBufferAt(1, vb, 2, "float4");
    context->drawTriangles(ib, 0, 2);
    context->present();

    // Only calls on the context itself are listed; the program's upload between createProgram and
    // createVertexBuffer leaves no entry.
    EXPECT_EQ(
        context->callNames(),
        (std::vector<std::string>{"configureBackBuffer", "setBlendFactors", "setScissorRectangle",
                                  "setProgramConstantsFromVector", "setProgramConstantsFromMatrix",
                                  "createProgram", "createVertexBuffer", "createIndexBuffer", "setProgram",
                                  "setVertexBufferAt", "setVertexBufferAt", "drawTriangles", "present"}));
    EXPECT_EQ(context->last("setBlendFactors")->args[1].toString(), "oneMinusSourceAlpha");
    EXPECT_EQ(context->last("setScissorRectangle")->args[0].toString(), clip.toString());
    EXPECT_EQ(context->last("drawTriangles")->args[2].toInt32(), 2);
    EXPECT_EQ(context->blendFactors(),
              (std::pair<std::string, std::string>{"sourceAlpha", "oneMinusSourceAlpha"}));
    // The fraction survives: the context reports the rectangle as it was given, not rounded to
    // whole pixels.
    EXPECT_EQ(context->scissorRectangle()->x, 1.5);
    EXPECT_EQ(context->vertexBufferFormatAt(1), "float4");
    EXPECT_EQ(context->vertexBufferOffsetAt(1), 2);
    // Transposed: vc1 and vc2 hold the matrix's first two rows (a, c, 0, tx), (b, d, 0, ty).
    EXPECT_EQ(context->programConstant("vertex", 1), (std::array<float, 4>{1, 3, 0, 4}));
    // On a 2 x 2 target x becomes x + 3y + 5 and then loses 1, hence the 4 in the first row. The y
    // row is turned upside down as well: 1 - (2x + 4y + 6) gives -2, -4 and -5.
    EXPECT_EQ(context->programConstant("vertex", 2), (std::array<float, 4>{-2, -4, 0, -5}));
    EXPECT_EQ(context->programConstant("vertex", 0), (std::array<float, 4>{1, 0.5, 0.25, 0}));
    // Two triangles of three indices each.
    EXPECT_EQ(context->nullBackend().lastDraw().indexCount, 6);
    EXPECT_TRUE(context->nullBackend().lastDraw().scissor.enabled);
}

TEST(Context3D, UnknownNamesAndRangesAreRefused) {
    auto context = RecordingContext3D::create();
    EXPECT_THROW(context->setBlendFactors("one", "half"), platform::lang::ArgumentError);
    // The source factor "one" was valid, so this also shows that the names are checked before
    // either factor is stored.
    EXPECT_EQ(context->blendFactors().second, "zero") << "a refused call changes nothing";
    EXPECT_THROW(context->setDepthTest(false, "sometimes"), platform::lang::ArgumentError);
    EXPECT_THROW(context->setCulling("sideways"), platform::lang::ArgumentError);
    // A width of 100 is no power of two; the plain textures need one, unlike rectangle textures.
    EXPECT_THROW(context->createTexture(100, 64, "bgra", false), platform::lang::ArgumentError);
    EXPECT_THROW(context->createTexture(64, 64, "rgb", false), platform::lang::ArgumentError);
    EXPECT_THROW(context->createRectangleTexture(10, 10, "compressed", false), platform::lang::ArgumentError);
    EXPECT_THROW(context->createVertexBuffer(4, 8, "forever"), platform::lang::ArgumentError);
    auto vb = context->createVertexBuffer(4, 8);
    // There are eight vertex inputs, 0 to 7, so 8 is the first index outside.
    EXPECT_THROW(context->setVertexBufferAt(8, vb), platform::lang::RangeError);
    // A float4 from offset 6 would end at value 10 of a vertex that has only 8.
    EXPECT_THROW(context->setVertexBufferAt(0, vb, 6, "float4"), platform::lang::RangeError);
    EXPECT_THROW(context->setVertexBufferAt(0, vb, 0, "float5"), platform::lang::ArgumentError);
    // Eight values fill two registers, 250 and 251, beyond the 128 vertex constants of the default
    // profile.
    EXPECT_THROW(context->setProgramConstantsFromVector("vertex", 250, std::vector<double>(8)),
                 platform::lang::RangeError);
    // Four values are enough for one register, but two are asked for.
    EXPECT_THROW(context->setProgramConstantsFromVector("fragment", 0, std::vector<double>(4), 2),
                 platform::lang::RangeError);
    // Two vertices of 8 values need 16 numbers, and only 8 are given.
    EXPECT_THROW(vb->uploadFromVector(std::vector<double>(8), 0, 2), platform::lang::RangeError);
    auto ib = context->createIndexBuffer(3);
    // Indices are 16 bits wide, so 70000 is refused rather than cut down to a different vertex.
    EXPECT_THROW(ib->uploadFromVector(std::vector<uint32_t>{0, 1, 70000}, 0, 3), platform::lang::RangeError);
    EXPECT_TRUE(Context3D::hasOperation("createRectangleTexture"));
    EXPECT_NE(context->classInfo().findMethod("createRectangleTexture"), nullptr);
    EXPECT_FALSE(Context3D::hasOperation("createCubeTexture"));
}

// The test removes one obstacle at a time, and each message names the next one. It therefore also
// pins the order of the checks: back buffer, vertex buffers, textures, then a texture that is both
// read and drawn into.
TEST(Context3D, DrawsOnlyWhatTheProgramCanRead) {
    auto context = RecordingContext3D::create();
    auto ib = context->createIndexBuffer(6);
    // Every draw in here must throw. One that goes through is reported as a failure, because
    // reaching the end of the try block would otherwise pass unnoticed.
    auto expectError = [&](const char* message) {
        try {
            context->drawTriangles(ib);
            ADD_FAILURE() << "drew without: " << message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    auto program = context->createProgram();
    program->upload(assemble("vertex", IMAGE_VERTEX),
                    assemble("fragment", imageFragment("<2d,linear>").c_str()));
    context->setProgram(program);
    expectError(
        "Context3D.drawTriangles: configureBackBuffer must be called before drawing to the back buffer");
    context->configureBackBuffer(64, 64, 0);
    expectError("Context3D.drawTriangles: the program reads va0, but no vertex buffer is set for it");
    auto vb = context->createVertexBuffer(4, 8);
    context->setVertexBufferAt(0, vb, 0, "float2");
    // This float2 takes values 6 and 7 and so just fits the vertex. Input va1 stays unset, which
    // is allowed because the program does not read it.
    context->setVertexBufferAt(2, vb, 6, "float2");
    expectError("Context3D.drawTriangles: the program samples fs0, but no texture is set for it");
    auto texture = context->createTexture(4, 4, "bgra", true);
    context->setTextureAt(0, texture);
    context->setRenderToTexture(texture);
    expectError("Context3D.drawTriangles: the texture at fs0 is also the render target");
    // Leaving the texture ends the conflict while it stays bound at fs0, so the same draw now
    // succeeds. The refused attempts have not been counted.
    context->setRenderToBackBuffer();
    context->drawTriangles(ib);
    EXPECT_EQ(context->drawCalls(), 1);
    // Three triangles need nine indices, but the buffer holds six.
    EXPECT_THROW(context->drawTriangles(ib, 0, 3), platform::lang::RangeError);

    // Indices past the vertex buffers would make the GPU read outside them: they are
    // refused whether or not error checking is on.
    ib->uploadFromVector(std::vector<uint32_t>{0, 1, 2, 1, 3, 4}, 0, 6);
    EXPECT_THROW(context->drawTriangles(ib), platform::lang::RangeError);
    context->setEnableErrorChecking(true);
    EXPECT_THROW(context->drawTriangles(ib), platform::lang::RangeError);
    // The buffer has vertices 0 to 3, and the bad index 4 belongs to the second triangle. Only the
    // indices of the drawn range are checked, so the first triangle, 0, 1, 2, may be drawn.
    context->drawTriangles(ib, 0, 1);
    EXPECT_EQ(context->drawCalls(), 2) << "the triangles drawn stay inside the buffers";
    // A disposed texture is unbound everywhere.
    texture->dispose();
    EXPECT_EQ(context->textureAt(0), nullptr);
}

TEST(Context3D, BadByteCodeFailsWithAClearError) {
    auto context = RecordingContext3D::create();
    const auto vertex = assemble("vertex", QUAD_VERTEX);
    const auto fragment = assemble("fragment", QUAD_FRAGMENT);
    // Each row joins one broken program with a sound partner, so the message can only come from
    // the broken one. The m44 row shows why a range check must look past the named register: a
    // matrix takes four, so vc126 reaches up to vc129.
    struct Case {
        platform::utils::ByteArray vertex, fragment;
        const char* error;
    } cases[] = {
        {assemble("vertex", "mov vt8, va0"), fragment,
         "AGAL vertex program: the byte code is empty (did its assembly fail?)"},
        {vertex, bytes({1, 2, 3}), "AGAL fragment program: the byte code does not start with an AGAL header"},
        {fragment, fragment, "AGAL vertex program: the byte code is a fragment program"},
        {assemble("vertex", ""), fragment, "AGAL vertex program: the program has no instructions"},
        {bytes({0xa0, 1, 0, 0, 0, 0xa1, 0, 0x30, 0, 0, 0}), fragment,
         "AGAL vertex program: 4 bytes of instructions is not a whole number of 24-byte instructions"},
        {assemble("vertex", "mov vt0, va0"), fragment,
         "AGAL vertex program: never writes the output position (op)"},
        {vertex, assemble("fragment", "mov ft0, v0"),
         "AGAL fragment program: never writes the output colour (oc)"},
        {assemble("vertex", "m44 op, va0, vc126"), fragment,
         "AGAL vertex program, instruction 0 (m44): matrix register vc129 is out of range (at most 128 in "
         "AGAL "
         "version 1)"},
        {vertex, assemble("fragment", "tex oc, v0, fs0 <2d, video>"),
         "AGAL fragment program, instruction 0 (tex): texture format 3 of sampler fs0 is not supported"},
        {vertex, assemble("fragment", "tex oc, v0, fs1 <cube>"),
         "AGAL fragment program, instruction 0 (tex): cube textures are not offered (sampler fs1)"},
        {vertex, assemble("fragment", "ife fc0.x, fc0.y\nmov oc, v0", 2),
         "AGAL fragment program: 1 condition(s) not closed with \"eif\""},
        {vertex, assemble("fragment", "mov oc, v0\nmov oc1, v0", 2),
         "AGAL fragment program, instruction 1 (mov): destination register oc1 is out of range (at most 1 in "
         "AGAL "
         "version 2)"},
    };
    // Unknown operation codes are named.
    platform::utils::ByteArray unknown = vertex;
    // The header takes 7 bytes, so byte 7 is where the first instruction's operation code starts;
    // 0x22 is the 34 in the message.
    unknown.data()[7] = 0x22;
    EXPECT_EQ(uploadError(*context, unknown, fragment),
              "AGAL vertex program, instruction 0 (?): unknown operation code 34");
    for (const Case& c : cases)
        EXPECT_EQ(uploadError(*context, c.vertex, c.fragment), c.error);
    // Every fault is found while the byte code is read, before the backend is asked to link
    // anything.
    EXPECT_EQ(context->nullBackend().programsLinked(), 0);
}

// Two counters are compared here: programsLinked counts every link ever made and never falls,
// while livePrograms counts those that still exist.
TEST(Context3D, ProgramsWithEqualByteCodeShareOneGpuProgram) {
    auto context = RecordingContext3D::create();
    const auto vertex = assemble("vertex", QUAD_VERTEX);
    const auto fragment = assemble("fragment", QUAD_FRAGMENT);
    auto a = context->createProgram();
    auto b = context->createProgram();
    a->upload(vertex, fragment);
    b->upload(vertex, fragment);
    EXPECT_EQ(a->linked(), b->linked());
    EXPECT_EQ(context->nullBackend().programsLinked(), 1);
    auto c = context->createProgram();
    // The same vertex code with another fragment code is a different pair and needs a link of its
    // own.
    c->upload(vertex, assemble("fragment", "mov oc, v0.zyxw"));
    EXPECT_EQ(context->nullBackend().programsLinked(), 2);
    // The two users let go in different ways, one by dispose and one by destruction, and both must
    // release their share. What remains alive is the program of c.
    a->dispose();
    b.reset();
    EXPECT_EQ(context->nullBackend().livePrograms(), 1u) << "the shared program goes with its last user";
    auto d = context->createProgram();
    d->upload(vertex, fragment);
    // Equal byte code is linked again, so the cache did not keep the program after its last user
    // had gone.
    EXPECT_EQ(context->nullBackend().programsLinked(), 3);
}

TEST(Context3D, TranslationOfRelativeAddressingAndMasks) {
    auto context = RecordingContext3D::create();
    auto program = context->createProgram();
    program->upload(assemble("vertex", "mov vt0.xz, vc[va1.y+3].wzyx\nm44 op, vt0, vc0\nmov v2, va0"),
                    assemble("fragment", "mov oc, v2"));
    const GlslSources& s = context->nullBackend().lastSources();
    // The index is known only at run time, so it is clamped to the 128 registers declared. The
    // outer .xz picks two components to match the write mask: vt0.x receives the register's w and
    // vt0.z its y.
    EXPECT_NE(s.vertex.find("vt0.xz = (vc[clamp(int(va1.y) + 3, 0, 127)].wzyx).xz;"), std::string::npos)
        << s.vertex;
    EXPECT_NE(s.vertex.find("uniform vec4 vc[128];"), std::string::npos);
    // AGAL depth runs from 0 to w and OpenGL's from -w to w: z = 0 becomes -w, and z = w stays w.
    // The y axis is negated in the same step.
    EXPECT_NE(s.vertex.find("gl_Position = vec4(op.x, -op.y, op.z * 2.0 - op.w, op.w);"), std::string::npos);
    EXPECT_NE(s.fragment.find("in vec4 v2;"), std::string::npos);
    // The fragment program reads no constants, so none are declared for it.
    EXPECT_EQ(s.fragmentConstants, 0);
}

namespace {
// Hears what each present tells the host about the window's change.
class AreaHost : public platform::display3d::ManualStage3DHost {
  public:
    // A null pointer means that the whole window may have changed, and it is stored as an empty
    // optional. Otherwise the box is copied, so the record does not depend on the pointer after
    // the call.
    void markPresentedArea(const Context3D& context,
                           const platform::display3d::ScissorBox* changed) override {
        counts.push_back(context.presentCount());
        areas.push_back(changed ? std::optional(*changed) : std::nullopt);
    }
    std::vector<uint64_t> counts;
    std::vector<std::optional<platform::display3d::ScissorBox>> areas;
};

// An empty optional matches no box, so a report of the whole window fails the comparison.
bool same(const std::optional<platform::display3d::ScissorBox>& a, int x, int y, int w, int h) {
    return a && a->x == x && a->y == y && a->width == w && a->height == h;
}
} // namespace

TEST(Context3D, TellsTheHostWhereAPresentInPartChangedTheWindow) {
    // The context gets a plain pointer to the host, so the host is declared first and is destroyed
    // after it.
    AreaHost host;
    auto context =
        std::make_shared<Context3D>(std::make_shared<platform::display3d::NullBackend>(), "baseline", &host);
    context->configureBackBuffer(320, 240, 0, false);
    context->setPresentOrigin(5, 7);
    const platform::geom::Rectangle part(10, 20, 30, 40);
    // The first picture is new everywhere, even when a part is named.
    context->present(part);
    context->present(part);
    // A present without a rectangle covers the whole window and is reported without a box.
    context->present();
    context->present(part);
    // A moved or resized back buffer shows another picture.
    context->setPresentOrigin(6, 7);
    context->present(part);
    context->configureBackBuffer(320, 200, 0, false);
    context->present(part);
    // The resize was used up by the present before, so this one can be reported in part again.
    context->present(part);

    ASSERT_EQ(host.areas.size(), 7u);
    EXPECT_EQ(host.counts, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(host.areas[0]);
    // The box is in window coordinates: the part's corner (10, 20) moved by the origin (5, 7)
    // gives (15, 27), with the size unchanged.
    EXPECT_TRUE(same(host.areas[1], 15, 27, 30, 40));
    EXPECT_FALSE(host.areas[2]);
    EXPECT_TRUE(same(host.areas[3], 15, 27, 30, 40));
    EXPECT_FALSE(host.areas[4]);
    EXPECT_FALSE(host.areas[5]);
    // The later origin (6, 7) is still in force after the resize, so the corner is now (16, 27).
    EXPECT_TRUE(same(host.areas[6], 16, 27, 30, 40));
    // A host that cannot show a part still learns that the frame was drawn.
    platform::display3d::ManualStage3DHost plain;
    auto other =
        std::make_shared<Context3D>(std::make_shared<platform::display3d::NullBackend>(), "baseline", &plain);
    other->configureBackBuffer(64, 64, 0, false);
    other->present(part);
    other->present(part);
    EXPECT_EQ(plain.presented(), 2);
}
