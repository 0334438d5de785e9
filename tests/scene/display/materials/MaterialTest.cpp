// Materials and the program cache: what one draw sends to the GPU, which
// programs are shared, how references are counted and when programs go.
#include "scene/RenderTestKit.h"
#include "scene/agal/AGALAssembler.h"
#include "scene/display/materials/Program3DCache.h"
#include "scene/display/materials/StandardMaterial.h"
#include "scene/display/shaders/StandardVertexShader.h"
#include "scene/display/shaders/TextureFragmentShader.h"
#include "scene/display/shaders/VertexColorFragmentShader.h"

#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/geom/Matrix3D.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

#include <memory>

using platform::display3d::IndexBuffer3D;
using platform::display3d::VertexBuffer3D;
using scene::display::materials::Program3DCache;
using scene::display::materials::StandardMaterial;
using scene::display::shaders::IShaderPtr;
using scene::display::shaders::StandardVertexShader;
using scene::display::shaders::TextureFragmentShader;
using scene::display::shaders::VertexColorFragmentShader;
using scene_test::RecordingDriver;

namespace {

// One triangle of 9-number vertices on the current context.
struct Mesh {
    // Both buffers are held by shared pointers, so a Mesh can be assigned over another one, as the
    // lost context test does.
    std::shared_ptr<VertexBuffer3D> vertices;
    std::shared_ptr<IndexBuffer3D> indices;
    explicit Mesh(platform::display3d::Context3D& context) {
        // 27 zeros are three vertices of 9 numbers. The values do not matter, since the tests look
        // at the calls and bindings and not at a picture.
        const std::vector<double> data(27, 0.0);
        vertices = context.createVertexBuffer(3, 9);
        vertices->uploadFromVector(std::span<const double>(data), 0, 3);
        const std::vector<uint32_t> order = {0, 1, 2};
        indices = context.createIndexBuffer(3);
        indices->uploadFromVector(std::span<const uint32_t>(order), 0, 3);
    }
};

// The order of the members matters: the mesh is made from driver.context(), and members are
// initialised in the order they are declared, so the driver must come first.
struct MaterialGpu {
    RecordingDriver driver;
    Mesh mesh{driver.context()};
    platform::geom::Matrix3D matrix;

    // The alpha given here is that of the draw; it is multiplied with the material's own before it
    // reaches the shader.
    void draw(StandardMaterial& material, double alpha = 1.0) {
        material.drawTriangles(&driver.context(), matrix, mesh.vertices, mesh.indices, alpha);
    }
};

// Copies the byte code into a string, so that two programs can be compared by content with a plain
// EXPECT_EQ.
std::string bytes(const IShaderPtr& shader) {
    const auto& code = *shader->opCode();
    return std::string(code.data().begin(), code.data().end());
}

// Assembles a program text directly, without a shader class, to give the byte code that bytes() is
// compared with.
std::string assembled(const char* type, const char* text) {
    scene::agal::AGALAssembler assembler;
    const auto& code = *assembler.assemble(type, text);
    return std::string(code.data().begin(), code.data().end());
}

} // namespace

TEST(Shaders, CompileTheirProgramTexts) {
    EXPECT_EQ(bytes(std::make_shared<StandardVertexShader>()),
              assembled("vertex", "m44 op, va0, vc0 \nmov v0, va1 \nmov v1, va2 \n"));
    EXPECT_EQ(bytes(std::make_shared<VertexColorFragmentShader>()), assembled("fragment", "mul oc, v0, fc0"));
    EXPECT_EQ(bytes(std::make_shared<TextureFragmentShader>()),
              assembled("fragment", "tex ft1, v1, fs0 <2d, repeat, linear> \nmul oc, ft1, fc0"));
}

TEST(StandardMaterial, ADrawBindsTheNineNumberVertexAllSamplersAndTheColour) {
    MaterialGpu gpu;
    StandardMaterial material;
    // The channels divide by 255: 0x33 is 51 and gives 0.2, 0x66 is 102 and gives 0.4, 0x99 is 153
    // and gives 0.6.
    material.setColor(0x336699);
    material.setAlpha(0.5);
    auto& context = gpu.driver.context();
    gpu.draw(material, 0.5);
    EXPECT_EQ(context.count("createProgram"), 1);
    // Held from then on: no lookup, no new program.
    context.clearCalls();
    // The calls were cleared just before, so the list below holds this second draw alone, without
    // the creation of the program.
    gpu.draw(material, 0.5);
    // The exact sequence is compared. All eight samplers are set although the material has no
    // textures, and the draw comes last, when everything it reads is bound.
    EXPECT_EQ(context.callNames(),
              (std::vector<std::string>{"setVertexBufferAt", "setVertexBufferAt", "setVertexBufferAt",
                                        "setProgram", "setTextureAt", "setTextureAt", "setTextureAt",
                                        "setTextureAt", "setTextureAt", "setTextureAt", "setTextureAt",
                                        "setTextureAt", "setProgramConstantsFromMatrix",
                                        "setProgramConstantsFromVector", "drawTriangles"}));
    // The nine numbers split into 3 for the position, 4 for the colour and 2 for the texture
    // coordinates, which puts the later streams at offsets 3 and 3 + 4 = 7.
    EXPECT_EQ(context.vertexBufferFormatAt(0), "float3");
    EXPECT_EQ(context.vertexBufferOffsetAt(1), 3);
    EXPECT_EQ(context.vertexBufferFormatAt(1), "float4");
    EXPECT_EQ(context.vertexBufferOffsetAt(2), 7);
    EXPECT_EQ(context.vertexBufferFormatAt(2), "float2");
    const auto fc0 = context.programConstant("fragment", 0);
    EXPECT_FLOAT_EQ(fc0[0], 0.2f);
    EXPECT_FLOAT_EQ(fc0[1], 0.4f);
    EXPECT_FLOAT_EQ(fc0[2], 0.6f);
    // Material alpha 0.5 times draw alpha 0.5 is 0.25. The colour channels above are not
    // multiplied by it.
    EXPECT_FLOAT_EQ(fc0[3], 0.25f);
}

TEST(StandardMaterial, BindsAtMostEightTextures) {
    MaterialGpu gpu;
    StandardMaterial material;
    std::vector<scene::textures::TexturePtr> textures;
    // Nine textures are one more than there are samplers. The ninth is left out without an error.
    for (int i = 0; i < 9; ++i)
        textures.push_back(scene_test::solidTexture(4, 4));
    material.setTextures(textures);
    gpu.draw(material);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gpu.driver.context().textureAt(i), textures[static_cast<size_t>(i)]->base()) << i;

    // With an empty list the samplers must be set to null, or the textures of the previous draw
    // would stay bound for this one.
    material.setTextures({});
    gpu.draw(material);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gpu.driver.context().textureAt(i), nullptr) << i;
}

TEST(StandardMaterial, NullShadersAndTexturesAreCaughtBeforeAnythingIsBound) {
    MaterialGpu gpu;
    auto& context = gpu.driver.context();
    StandardMaterial noShader;
    noShader.setFragmentShader(nullptr);
    StandardMaterial nullTexture;
    nullTexture.textures().push_back(nullptr);
    // Each material has one fault, a missing shader or a null entry among the textures. The empty
    // call list shows that the check runs before the context is touched, so a failed draw leaves
    // no half bound state.
    for (StandardMaterial* material : {&noShader, &nullTexture}) {
        context.clearCalls();
        EXPECT_THROW(gpu.draw(*material), platform::lang::TypeError);
        EXPECT_TRUE(context.calls().empty());
    }
    EXPECT_THROW(noShader.drawTriangles(nullptr, gpu.matrix, gpu.mesh.vertices, gpu.mesh.indices),
                 platform::lang::TypeError);
    // The cache refuses a null shader by itself, for callers that do not come through a material.
    EXPECT_THROW(
        Program3DCache::getProgram3D(context, nullptr, std::make_shared<VertexColorFragmentShader>()),
        platform::lang::TypeError);
}

TEST(Program3DCache, MaterialsOfTheSameShaderObjectsShareOneCountedProgram) {
    MaterialGpu gpu;
    IShaderPtr vertex = std::make_shared<StandardVertexShader>();
    IShaderPtr fragment = std::make_shared<VertexColorFragmentShader>();
    StandardMaterial a(vertex, fragment), b(vertex, fragment);
    // A material fetches its program when it is drawn, not when it is made, so both must be drawn
    // before their programs can be compared.
    gpu.draw(a);
    gpu.draw(b);
    ASSERT_NE(a.program(), nullptr);
    EXPECT_EQ(a.program(), b.program());
    // The count is one per material that holds the program, not one per draw or per shared
    // pointer.
    EXPECT_EQ(Program3DCache::numReferences(a.program().get()), 2);
    // Shader ids are handed out in sequence, and the lookup during the first draw numbered the
    // vertex shader just before the fragment shader.
    EXPECT_EQ(Program3DCache::shaderUID(fragment), Program3DCache::shaderUID(vertex) + 1);

    // Default materials bring their own shader objects, and so their own programs.
    StandardMaterial c, d;
    gpu.draw(c);
    gpu.draw(d);
    EXPECT_NE(c.program(), d.program());
    // One program shared by a and b, plus one each for c and d.
    EXPECT_EQ(Program3DCache::cacheSize(), 3u);

    // Colour, alpha and textures keep the program; a shader change lets it go.
    auto held = a.program();
    // The local pointer taken just before keeps the old program object alive, so it can still be
    // compared and asked for its count after the material lets go. It does not itself count as a
    // reference.
    a.setColor(0x102030);
    a.setAlpha(0.3);
    a.setTextures({scene_test::solidTexture(2, 2)});
    gpu.draw(a);
    EXPECT_EQ(a.program(), held);
    a.setFragmentShader(std::make_shared<TextureFragmentShader>());
    // The program is released as soon as the shader is set, not at the next draw. The count falls
    // from 2 to 1 because b still holds it.
    EXPECT_EQ(a.program(), nullptr);
    EXPECT_EQ(Program3DCache::numReferences(held.get()), 1);
    gpu.draw(a);
    EXPECT_NE(a.program(), held);

    // Disposed: no program, no textures, still drawable.
    c.setTextures({scene_test::solidTexture(2, 2)});
    c.setColor(0x102030);
    // Disposing clears the textures and gives the program back but leaves the colour alone. The
    // next draw fetches a program again.
    c.dispose();
    EXPECT_EQ(c.program(), nullptr);
    EXPECT_TRUE(c.textures().empty());
    EXPECT_EQ(c.color(), 0x102030u);
    EXPECT_NO_THROW(gpu.draw(c));
    EXPECT_NE(c.program(), nullptr);
}

TEST(Program3DCache, EvictsLazilyOneUnreferencedProgramPerLookup) {
    MaterialGpu gpu;
    std::vector<std::unique_ptr<StandardMaterial>> materials;
    // Each default material brings its own shader objects, so nine draws leave nine separate
    // programs in the cache.
    for (int i = 0; i < 9; ++i) {
        materials.push_back(std::make_unique<StandardMaterial>());
        gpu.draw(*materials.back());
    }
    // Over the limit, but every program is held.
    EXPECT_EQ(Program3DCache::cacheSize(), 9u);
    auto released = materials[3]->program();
    // Used here without a lost context, simply to make the material give up its reference. The
    // program falls to zero references but stays cached, because a release does not evict.
    materials[3]->restoreOnLostContext();
    EXPECT_EQ(Program3DCache::numReferences(released.get()), 0);
    EXPECT_EQ(Program3DCache::cacheSize(), 9u);

    // Sharing the shaders of the first material means the lookup finds a program that exists and
    // adds none. The drop from 9 to 8 is thus the eviction alone, and it takes the one program
    // nobody references.
    StandardMaterial sharing(materials[0]->vertexShader(), materials[0]->fragmentShader());
    gpu.draw(sharing);
    EXPECT_EQ(Program3DCache::cacheSize(), 8u);
    // Eviction frees the linked program. The pointer held by the test keeps only the object around
    // it.
    EXPECT_EQ(released->linked(), nullptr);
    EXPECT_THROW(
        {
            try {
                // An evicted program has no entry left to count down. The message is checked
                // inside, then the error is thrown on for the type check outside.
                Program3DCache::releaseProgram3D(released);
            } catch (const platform::lang::Error& e) {
                EXPECT_EQ(e.message(), "Program3D is not in cache");
                throw;
            }
        },
        platform::lang::Error);
}

TEST(Program3DCache, ASecondReleaseOfAProgramAtZeroIsAnError) {
    MaterialGpu gpu;
    IShaderPtr vertex = std::make_shared<StandardVertexShader>();
    IShaderPtr fragment = std::make_shared<VertexColorFragmentShader>();
    // A direct lookup counts as a reference just like a material's, so one release brings the
    // count back to 0.
    auto program = Program3DCache::getProgram3D(gpu.driver.context(), vertex, fragment);
    Program3DCache::releaseProgram3D(program);
    // The program is still cached at zero, so the error is about the count: it must not fall below
    // 0, or a later holder would be counted wrongly.
    EXPECT_THROW(Program3DCache::releaseProgram3D(program), platform::lang::Error);
    EXPECT_EQ(Program3DCache::numReferences(program.get()), 0);
}

TEST(Program3DCache, ANewContextDropsTheProgramsOfTheLostOne) {
    MaterialGpu gpu;
    // After the loss, one material is told through restoreOnLostContext and the other is not, to
    // show that both recover.
    StandardMaterial told, untold;
    gpu.draw(told);
    gpu.draw(untold);
    auto oldProgram = untold.program();
    EXPECT_EQ(Program3DCache::cacheSize(), 2u);

    gpu.driver.loseAndRestoreContext();
    // The cache is empty for the new context even though both materials still hold programs of the
    // old one.
    EXPECT_EQ(Program3DCache::cacheSize(), 0u);
    // A holder may still hand back what it held.
    told.restoreOnLostContext();
    // The old program of the other material keeps its count of 1: giving back one program of the
    // lost context does not disturb the rest.
    EXPECT_EQ(Program3DCache::numReferences(oldProgram.get()), 1);

    // Buffers belong to the context that made them, so the mesh has to be made anew before
    // anything is drawn.
    Mesh mesh(gpu.driver.context());
    gpu.mesh = mesh;
    // Drawn on the new context, both link there; the one never told lets go of the old program.
    gpu.draw(told);
    gpu.draw(untold);
    EXPECT_NE(untold.program(), oldProgram);
    // The reference is given back during the draw, when the material swaps its old program for one
    // of the new context.
    EXPECT_EQ(Program3DCache::numReferences(oldProgram.get()), 0);
    EXPECT_EQ(Program3DCache::cacheSize(), 2u);
    // Calls are recorded per context: the two draws before the loss are not counted here.
    EXPECT_EQ(gpu.driver.context().count("drawTriangles"), 2);
}
