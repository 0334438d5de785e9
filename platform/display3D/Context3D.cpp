/*
 * Holds the state of one 3D rendering context and passes work to its GpuBackend. Setters for
 * blending, culling, constants, textures and vertex buffers check their arguments and store them,
 * while clearing, presenting, render target changes and read-back go to the backend at once.
 * Operations such as clear are recorded first if mRecording is set and then pass checkAlive, which
 * throws once the context is disposed or lost. The back buffer must be configured before it is
 * cleared, presented or copied. mBackBufferPresented and mBackBufferPlaced track whether its
 * presented picture still stands.
 */
#include "platform/display3D/Context3D.h"

#include "platform/FrameChanges.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PixelFormat.h"
#include "platform/display3D/GpuNames.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/LinkedProgram.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Stage3DHost.h"
#include "platform/display3D/Texture.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/geom/Matrix3D.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <cmath>

using platform::lang::ArgumentError;
using platform::lang::Error;
using platform::lang::RangeError;
using platform::lang::Value;

namespace platform::display3d {

namespace {

// Turns an object argument into a recordable value, with an explicit null value for an empty
// pointer.
Value nameOrNull(const std::shared_ptr<lang::NativeObject>& o) {
    return o ? Value(o) : Value::null();
}

} // namespace

// The host may be null; the code tests it before each use.
Context3D::Context3D(std::shared_ptr<GpuBackend> backend, std::string profile, Stage3DHost* host)
    : mBackend(std::move(backend)), mProfile(std::move(profile)), mHost(host) {}

Context3D::~Context3D() = default;

// The static is built on the first call, so other static initialisers can use it in any order.
lang::ClassInfo& Context3D::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D::Context3D", &lang::NativeObject::staticClassInfo());
    return info;
}

// Makes the properties available by name. Those listed without a setter are registered with a
// getter only.
void Context3D::registerClass() {
    auto& info = staticClassInfo();
    info.property<Context3D>("driverInfo", &Context3D::driverInfo)
        .property<Context3D>("profile", &Context3D::profile)
        .property<Context3D>("backBufferWidth", &Context3D::backBufferWidth)
        .property<Context3D>("backBufferHeight", &Context3D::backBufferHeight)
        .property<Context3D>("enableErrorChecking", &Context3D::enableErrorChecking,
                             &Context3D::setEnableErrorChecking);
    // Optional operations are found by name; the others are typed members.
    info.addMethod("createRectangleTexture", [](lang::NativeObject& o, std::span<const Value> a) -> Value {
        // Missing trailing arguments become a default Value, so a call with fewer arguments than
        // parameters does not read past the span.
        auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
        // The cast is unchecked: the method must be called on a Context3D.
        return Value(static_cast<Context3D&>(o).createRectangleTexture(
            arg(0).toInt32(), arg(1).toInt32(), arg(2).toString(), arg(3).toBoolean()));
    });
}

// Compares exactly, including case. The list is kept by hand, so an operation added to the class
// is not reported until its name is added here.
bool Context3D::hasOperation(std::string_view name) {
    static const char* const operations[] = {"configureBackBuffer",
                                             "clear",
                                             "present",
                                             "dispose",
                                             "setDepthTest",
                                             "setCulling",
                                             "setBlendFactors",
                                             "setColorMask",
                                             "setScissorRectangle",
                                             "setRenderToTexture",
                                             "setRenderToBackBuffer",
                                             "createProgram",
                                             "setProgram",
                                             "setProgramConstantsFromVector",
                                             "setProgramConstantsFromMatrix",
                                             "createVertexBuffer",
                                             "createIndexBuffer",
                                             "setVertexBufferAt",
                                             "createTexture",
                                             "createRectangleTexture",
                                             "setTextureAt",
                                             "drawTriangles",
                                             "drawToBitmapData"};
    return std::find(std::begin(operations), std::end(operations), name) != std::end(operations);
}

// Works only while a shared_ptr owns the context, so it cannot be used in the constructor.
std::shared_ptr<Context3D> Context3D::self() {
    return std::static_pointer_cast<Context3D>(shared_from_this());
}

// May be called on a dead context, unlike the operations that go through checkAlive.
std::string Context3D::driverInfo() const {
    return mDisposed ? "Disposed" : mBackend->driverInfo();
}

// Gives 0 for a dead context instead of throwing.
int Context3D::maxBackBufferWidth() const {
    return mDisposed ? 0 : mBackend->maxTextureSize();
}

// The common gate for operations that need a live device. Both dispose and loseDevice set the flag
// it tests.
void Context3D::checkAlive() const {
    if (mDisposed)
        throw Error("Context3D: the context is disposed or was lost; its objects can no longer be used");
}

// Gives other classes the backend through the same gate, so they cannot reach it after the context
// is lost.
GpuBackend& Context3D::backend() {
    checkAlive();
    return *mBackend;
}

// Sets the size of the back buffer and binds the current render target again. May be called
// repeatedly, for example after each resize.
void Context3D::configureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil,
                                    bool wantsBestResolution, bool wantsBestResolutionOnBrowserScaling) {
    // Recorded before any check, so a call that is refused appears in the recording as well.
    if (mRecording)
        record("configureBackBuffer", {width, height, antiAlias, enableDepthAndStencil, wantsBestResolution,
                                       wantsBestResolutionOnBrowserScaling});
    checkAlive();
    // A new back buffer holds no presented picture, so the next present counts as a change of the
    // whole area.
    mBackBufferPresented = mBackBufferPlaced = false;
    // The scale never goes below 1. With a host factor of 2, a request for 400 x 300 gives 800 x
    // 600 pixels; with 0.5 it stays at 400 x 300.
    const double scale = wantsBestResolution && mHost ? std::max(1.0, mHost->contentsScaleFactor()) : 1.0;
    // A window shrunk to nothing still has a one-pixel back buffer, so a frame
    // never fails because of a resize.
    const int w = std::max(1, static_cast<int>(width * scale));
    const int h = std::max(1, static_cast<int>(height * scale));
    // Compares the scaled size, so a request can fail on a high-resolution screen that passes on
    // an ordinary one.
    if (w > maxBackBufferWidth() || h > maxBackBufferHeight())
        throw RangeError("Context3D.configureBackBuffer: " + std::to_string(w) + " x " + std::to_string(h) +
                         " is larger than the largest back buffer, " + std::to_string(maxBackBufferWidth()) +
                         " pixels a side");
    mBackBufferWidth = w;
    mBackBufferHeight = h;
    mAntiAlias = std::max(0, antiAlias);
    mBackBufferDepth = enableDepthAndStencil;
    // A sample count of 1 means no antialiasing and is passed on as 0.
    mBackend->configureBackBuffer(w, h, mAntiAlias >= 2 ? mAntiAlias : 0, enableDepthAndStencil);
    // If a texture is the current target it stays so; otherwise the newly configured back buffer
    // becomes the target.
    applyRenderTarget();
}

void Context3D::clear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
                      uint32_t mask) {
    if (mRecording) record("clear", {red, green, blue, alpha, depth, stencil, mask});
    checkAlive();
    // A texture target can be cleared without a back buffer; only the back buffer needs the
    // earlier configuration.
    if (!mRenderTarget && mBackBufferWidth == 0)
        throw Error("Context3D.clear: configureBackBuffer must be called before drawing to the back buffer");
    // Comes before the backend call, so the picture already counts as changed when the clear takes
    // place.
    noteDrawing();
    const float rgba[4] = {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                           static_cast<float>(alpha)};
    mBackend->clear(rgba, static_cast<float>(depth), stencil, mask);
}

// Like clear, but limited to a rectangle, which pixelBox converts to whole pixels.
void Context3D::clearRectangle(const geom::Rectangle& rectangle, double red, double green, double blue,
                               double alpha, double depth, uint32_t stencil, uint32_t mask) {
    if (mRecording)
        record("clearRectangle",
               {Value(rectangle.toString()), red, green, blue, alpha, depth, stencil, mask});
    checkAlive();
    if (!mRenderTarget && mBackBufferWidth == 0)
        throw Error("Context3D.clearRectangle: configureBackBuffer must be called before drawing to the back "
                    "buffer");
    noteDrawing();
    const float rgba[4] = {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                           static_cast<float>(alpha)};
    const ScissorBox box = pixelBox(rectangle);
    // An empty box clears nothing, and the backend is not called for it. The drawing has been
    // noted by then all the same.
    if (box.width > 0 && box.height > 0)
        mBackend->clearArea(box, rgba, static_cast<float>(depth), stencil, mask);
}

// Without a rectangle the whole back buffer counts as changed.
void Context3D::present() {
    if (mRecording) record("present", {});
    presentBackBuffer(nullptr);
}

// The caller promises that nothing outside the rectangle differs from the picture presented
// before.
void Context3D::present(const geom::Rectangle& changed) {
    if (mRecording) record("present", {changed.x, changed.y, changed.width, changed.height});
    presentBackBuffer(&changed);
}

// Shared end of both present calls: shows the back buffer, resets the per-frame counters and tells
// the host what changed. A null pointer means everything.
void Context3D::presentBackBuffer(const geom::Rectangle* changed) {
    checkAlive();
    if (mBackBufferWidth == 0) throw Error("Context3D.present: configureBackBuffer must be called first");
    ScissorBox box;
    if (changed) box = pixelBox(*changed);
    // A back buffer that was not the one presented last differs everywhere.
    const bool inPart = changed && mBackBufferPlaced;
    mBackend->present(mPresentX, mPresentY, changed ? &box : nullptr);
    ++mPresentCount;
    // Draw calls are counted from one present to the next.
    mDrawCalls = 0;
    mBackBufferPresented = mBackBufferPlaced = true;
    // The backend took the box in back buffer coordinates; the host needs it shifted by the
    // presentation position. A box at x 10 with mPresentX 100 becomes 110. The shift must
    // therefore follow the backend call.
    box.x += mPresentX;
    box.y += mPresentY;
    if (mHost) mHost->markPresentedArea(*this, inPart ? &box : nullptr);
}

// Tells the host that the picture presented last still holds, for a frame in which nothing was
// drawn. Does nothing if the back buffer was drawn to since, because its contents then no longer
// match.
void Context3D::keepPresented() {
    if (mRecording) record("keepPresented", {});
    if (mHost && mBackBufferPresented && !mDisposed) mHost->markUnchanged(*this);
}

// Shows the same picture once more without counting a present or informing the host. Returns false
// if there is no unchanged picture to show, so the caller can tell that a new one must be drawn.
bool Context3D::presentAgain() {
    if (!mBackBufferPresented || mDisposed || mBackBufferWidth == 0) return false;
    mBackend->present(mPresentX, mPresentY, nullptr);
    return true;
}

// A second call is recorded but has no further effect.
void Context3D::dispose(bool recreate) {
    if (mRecording) record("dispose", {recreate});
    if (mDisposed) return;
    // Drops the references to programs, buffers and textures while the backend is still usable,
    // since releasing the last reference may destroy the object. Only then is the device given up.
    mProgram.reset();
    for (auto& slot : mVertexSlots)
        slot = VertexSlot{};
    for (auto& t : mTextures)
        t.reset();
    mRenderTarget.reset();
    mBackend->lose();
    mDisposed = true;
}

// Marks the context as lost without a recorded call. Unlike dispose it leaves the bound objects in
// place; checkAlive blocks their use from here on.
void Context3D::loseDevice() {
    if (mDisposed) return;
    mBackend->lose();
    mDisposed = true;
}

void Context3D::setDepthTest(bool depthMask, std::string_view passCompareMode) {
    if (mRecording) record("setDepthTest", {depthMask, passCompareMode});
    checkAlive();
    // The name is resolved before anything is stored, so if the lookup throws, the depth mask
    // keeps its old value too.
    mDepthCompare = GpuNames::require(GpuNames::compareMode(passCompareMode), "setDepthTest", "compare mode",
                                      passCompareMode);
    mDepthMask = depthMask;
}

void Context3D::setCulling(std::string_view triangleFaceToCull) {
    if (mRecording) record("setCulling", {triangleFaceToCull});
    checkAlive();
    mCulling = GpuNames::require(GpuNames::triangleFace(triangleFaceToCull), "setCulling", "triangle face",
                                 triangleFaceToCull);
}

void Context3D::setBlendFactors(std::string_view sourceFactor, std::string_view destinationFactor) {
    if (mRecording) record("setBlendFactors", {sourceFactor, destinationFactor});
    checkAlive();
    // Both names are resolved before either is stored. If the second lookup throws, the old pair
    // stays intact rather than half replaced.
    const BlendFactor s = GpuNames::require(GpuNames::blendFactor(sourceFactor), "setBlendFactors",
                                            "source factor", sourceFactor);
    const BlendFactor d = GpuNames::require(GpuNames::blendFactor(destinationFactor), "setBlendFactors",
                                            "destination factor", destinationFactor);
    mBlendSource = s;
    mBlendDestination = d;
}

void Context3D::setColorMask(bool red, bool green, bool blue, bool alpha) {
    if (mRecording) record("setColorMask", {red, green, blue, alpha});
    checkAlive();
    mColorMask[0] = red;
    mColorMask[1] = green;
    mColorMask[2] = blue;
    mColorMask[3] = alpha;
}

// A null rectangle switches the scissor off. Otherwise a copy is kept, so later changes to the
// caller's rectangle have no effect.
void Context3D::setScissorRectangle(const geom::Rectangle* rectangle) {
    if (mRecording) record("setScissorRectangle", {rectangle ? Value(rectangle->toString()) : Value::null()});
    checkAlive();
    if (rectangle)
        mScissor = *rectangle;
    else
        mScissor.reset();
}

// All checks come before the first assignment, so a refused call leaves the previous target bound.
void Context3D::setRenderToTexture(const std::shared_ptr<TextureBase>& texture, bool enableDepthAndStencil,
                                   int antiAlias, int surfaceSelector, int colorOutputIndex) {
    if (mRecording)
        record("setRenderToTexture",
               {nameOrNull(texture), enableDepthAndStencil, antiAlias, surfaceSelector, colorOutputIndex});
    checkAlive();
    // Must come first, because the following checks dereference the texture.
    if (!texture) throw ArgumentError("Context3D.setRenderToTexture: the texture is null");
    if (!texture->belongsTo(*this))
        throw Error("Context3D.setRenderToTexture: the texture was made by another context or is disposed");
    if (texture->isCompressed())
        throw Error("Context3D.setRenderToTexture: a compressed texture cannot be a render target");
    if (surfaceSelector != 0 || colorOutputIndex != 0)
        throw RangeError(
            "Context3D.setRenderToTexture: only surface 0 of colour output 0 can be rendered to");
    // The target and its settings are stored because applyRenderTarget needs them again whenever
    // the back buffer is reconfigured.
    mRenderTarget = texture;
    mTargetDepth = enableDepthAndStencil;
    mTargetAntiAlias = antiAlias;
    applyRenderTarget();
}

// Allowed before the back buffer exists: nothing is bound then, and configureBackBuffer does it
// later.
void Context3D::setRenderToBackBuffer() {
    if (mRecording) record("setRenderToBackBuffer", {});
    checkAlive();
    mRenderTarget.reset();
    applyRenderTarget();
}

// Sends the stored target to the backend. An empty TextureId stands for the back buffer, whose
// sample count was fixed by configureBackBuffer, so 0 is passed here. With neither a texture nor a
// back buffer nothing happens.
void Context3D::applyRenderTarget() {
    if (mRenderTarget)
        mBackend->setRenderTarget(mRenderTarget->id(), mTargetDepth,
                                  mTargetAntiAlias >= 2 ? mTargetAntiAlias : 0);
    else if (mBackBufferWidth > 0)
        mBackend->setRenderTarget(TextureId{}, mBackBufferDepth, 0);
}

// A null pointer clears the program.
void Context3D::setProgram(const std::shared_ptr<Program3D>& program) {
    if (mRecording) record("setProgram", {nameOrNull(program)});
    checkAlive();
    mProgram = program;
}

// Copies numbers into the constant registers of one program type, four to a register. A negative
// numRegisters means all the data given.
void Context3D::setProgramConstantsFromVector(std::string_view programType, int firstRegister,
                                              std::span<const double> data, int numRegisters) {
    if (mRecording)
        record("setProgramConstantsFromVector", {programType, firstRegister,
                                                 [&] {
                                                     auto a = lang::Array::make();
                                                     for (double d : data)
                                                         a->push(d);
                                                     return Value(a);
                                                 }(),
                                                 numRegisters});
    checkAlive();
    const bool vertex = programType == "vertex";
    if (!vertex && programType != "fragment")
        throw ArgumentError("Context3D.setProgramConstantsFromVector: unknown program type \"" +
                            std::string(programType) + "\"");
    const int limit = vertex ? MAX_VERTEX_CONSTANTS : MAX_FRAGMENT_CONSTANTS;
    // With numRegisters 2, eight numbers are needed: seven are refused, and from ten the last two
    // are ignored.
    const size_t count = numRegisters < 0 ? data.size() : static_cast<size_t>(numRegisters) * 4;
    if (numRegisters >= 0 && data.size() < count)
        throw RangeError("Context3D.setProgramConstantsFromVector: " + std::to_string(numRegisters) +
                         " registers need " + std::to_string(count) + " numbers, but only " +
                         std::to_string(data.size()) + " are given");
    // Rounds up for the range check: six numbers touch two registers. Only the six are written, so
    // the last two components of the second register keep their old values.
    const int registers = static_cast<int>((count + 3) / 4);
    if (firstRegister < 0 || firstRegister + registers > limit)
        throw RangeError(
            "Context3D.setProgramConstantsFromVector: registers " + std::to_string(firstRegister) + " to " +
            std::to_string(firstRegister + registers - 1) + " are outside 0 to " + std::to_string(limit - 1));
    // Registers lie one after another as four floats, so register 5 starts at element 20.
    float* out = (vertex ? mVertexConstants.data() : mFragmentConstants.data()) + firstRegister * 4;
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(data[i]);
}

// Fills four consecutive registers from a matrix, laid out as the program's matrix operations
// expect.
void Context3D::setProgramConstantsFromMatrix(std::string_view programType, int firstRegister,
                                              const geom::Matrix3D& matrix, bool transposedMatrix) {
    const auto& raw = matrix.rawData();
    double registers[16];
    // Raw data is column-major. Transposed, register k holds row k, so that m44
    // gives the matrix times the vector; otherwise register k holds column k.
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 4; ++c)
            registers[k * 4 + c] = transposedMatrix ? raw[c * 4 + k] : raw[k * 4 + c];
    if (mRecording)
        record("setProgramConstantsFromMatrix", {programType, firstRegister,
                                                 [&] {
                                                     auto a = lang::Array::make();
                                                     // Records the matrix as given, not the rearranged
                                                     // registers; the transposed flag goes with it, so
                                                     // the call can be repeated as it was made.
                                                     for (double d : raw)
                                                         a->push(d);
                                                     return Value(a);
                                                 }(),
                                                 transposedMatrix});
    // Checked and stored like four registers of a vector (without a second record).
    const bool vertex = programType == "vertex";
    checkAlive();
    if (!vertex && programType != "fragment")
        throw ArgumentError("Context3D.setProgramConstantsFromMatrix: unknown program type \"" +
                            std::string(programType) + "\"");
    const int limit = vertex ? MAX_VERTEX_CONSTANTS : MAX_FRAGMENT_CONSTANTS;
    if (firstRegister < 0 || firstRegister + 4 > limit)
        throw RangeError("Context3D.setProgramConstantsFromMatrix: registers " +
                         std::to_string(firstRegister) + " to " + std::to_string(firstRegister + 3) +
                         " are outside 0 to " + std::to_string(limit - 1));
    float* out = (vertex ? mVertexConstants.data() : mFragmentConstants.data()) + firstRegister * 4;
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(registers[i]);
}

// Reads back a stored constant without requiring a live context. An index out of range gives four
// zeros, and any type name other than "vertex" reads the fragment constants.
std::array<float, 4> Context3D::programConstant(std::string_view programType, int reg) const {
    const bool vertex = programType == "vertex";
    const int limit = vertex ? MAX_VERTEX_CONSTANTS : MAX_FRAGMENT_CONSTANTS;
    if (reg < 0 || reg >= limit) return {};
    const float* at = (vertex ? mVertexConstants.data() : mFragmentConstants.data()) + reg * 4;
    return {at[0], at[1], at[2], at[3]};
}

// Binds a vertex buffer to an attribute slot, or empties the slot if the buffer is null. Offset
// and size are counted in 32-bit values, not bytes.
void Context3D::setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer3D>& buffer, int bufferOffset,
                                  std::string_view format) {
    if (mRecording) record("setVertexBufferAt", {index, nameOrNull(buffer), bufferOffset, format});
    checkAlive();
    if (index < 0 || index >= MAX_ATTRIBUTES)
        throw RangeError("Context3D.setVertexBufferAt: attribute " + std::to_string(index) +
                         " is outside 0 to 7");
    // Resolved before the null test, so the format name is looked up even when the slot is only
    // being emptied.
    const VertexFormat f =
        GpuNames::require(GpuNames::vertexFormat(format), "setVertexBufferAt", "vertex format", format);
    if (!buffer) {
        mVertexSlots[index] = VertexSlot{};
        return;
    }
    // Bytes4 packs its four components into one 32-bit value; other formats take one value per
    // component. With 8 values per vertex, a three-component format fits at offset 5 but not at 6.
    const int size = f == VertexFormat::Bytes4 ? 1 : GpuNames::components(f);
    if (bufferOffset < 0 || bufferOffset + size > buffer->data32PerVertex())
        throw RangeError("Context3D.setVertexBufferAt: offset " + std::to_string(bufferOffset) +
                         " with format \"" + std::string(format) + "\" does not fit a vertex of " +
                         std::to_string(buffer->data32PerVertex()) + " values");
    mVertexSlots[index] = VertexSlot{buffer, bufferOffset, f};
}

// A null texture empties the sampler slot. Another context's texture is refused, as its id would
// mean nothing to this backend.
void Context3D::setTextureAt(int sampler, const std::shared_ptr<TextureBase>& texture) {
    if (mRecording) record("setTextureAt", {sampler, nameOrNull(texture)});
    checkAlive();
    if (sampler < 0 || sampler >= MAX_SAMPLERS)
        throw RangeError("Context3D.setTextureAt: sampler " + std::to_string(sampler) + " is outside 0 to 7");
    if (texture && !texture->belongsTo(*this))
        throw Error("Context3D.setTextureAt: the texture was made by another context or is disposed");
    mTextures[sampler] = texture;
}

// Removes a texture from every place where this context holds it. If it was the render target,
// drawing returns to the back buffer, provided one is configured.
void Context3D::unbind(const TextureBase* texture) {
    for (auto& t : mTextures)
        if (t.get() == texture) t.reset();
    if (mRenderTarget.get() == texture) {
        mRenderTarget.reset();
        applyRenderTarget();
    }
}

std::pair<std::string, std::string> Context3D::blendFactors() const {
    return {GpuNames::name(mBlendSource), GpuNames::name(mBlendDestination)};
}

// Returns a reference, so an index out of range needs an object that outlives the call: the static
// empty pointer.
const std::shared_ptr<TextureBase>& Context3D::textureAt(int sampler) const {
    static const std::shared_ptr<TextureBase> none;
    return sampler >= 0 && sampler < MAX_SAMPLERS ? mTextures[sampler] : none;
}

const std::shared_ptr<VertexBuffer3D>& Context3D::vertexBufferAt(int index) const {
    static const std::shared_ptr<VertexBuffer3D> none;
    return index >= 0 && index < MAX_ATTRIBUTES ? mVertexSlots[index].buffer : none;
}

// Gives an empty string for an index out of range and for an empty slot, whose stored format has
// no meaning.
std::string Context3D::vertexBufferFormatAt(int index) const {
    return index >= 0 && index < MAX_ATTRIBUTES && mVertexSlots[index].buffer
               ? GpuNames::name(mVertexSlots[index].format)
               : "";
}

int Context3D::vertexBufferOffsetAt(int index) const {
    return index >= 0 && index < MAX_ATTRIBUTES ? mVertexSlots[index].offset : 0;
}

std::string Context3D::depthCompareMode() const {
    return GpuNames::name(mDepthCompare);
}
std::string Context3D::culling() const {
    return GpuNames::name(mCulling);
}

// Copies the top part of the current target, texture or back buffer, into the caller's buffer as
// rows of exactly width pixels.
void Context3D::readRenderTarget(std::span<uint32_t> argb, int width, int height) {
    if (mRecording) record("readRenderTarget", {width, height});
    checkAlive();
    const int targetWidth = mRenderTarget ? mRenderTarget->width() : mBackBufferWidth;
    const int targetHeight = mRenderTarget ? mRenderTarget->height() : mBackBufferHeight;
    // An empty area is refused as well, not skipped.
    if (width <= 0 || height <= 0 || width > targetWidth || height > targetHeight)
        throw RangeError("Context3D.readRenderTarget: the area is not inside the render target");
    if (argb.size() < static_cast<size_t>(width) * height)
        throw RangeError("Context3D.readRenderTarget: the buffer is too short for the area");
    mBackend->readRenderTarget(argb.data(), width, height);
}

// Copies the back buffer into a bitmap, whatever the current render target is. Where the sizes
// differ the common part is copied and the rest of the bitmap keeps its pixels.
void Context3D::drawToBitmapData(display::BitmapData& destination) {
    if (mRecording) record("drawToBitmapData", {});
    checkAlive();
    if (mBackBufferWidth == 0)
        throw Error("Context3D.drawToBitmapData: configureBackBuffer must be called first");
    const int w = std::min(destination.width(), mBackBufferWidth);
    const int h = std::min(destination.height(), mBackBufferHeight);
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    mBackend->readBackBuffer(pixels.data(), w, h);
    uint32_t* out = destination.data();
    // The back buffer holds premultiplied colour; a bitmap straight colour. An
    // opaque bitmap gets the picture as it looks over black.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            // The two images have different row lengths. With a back buffer 80 wide and a bitmap
            // 100 wide, row 1 starts at 80 in pixels but at 100 in the bitmap.
            out[static_cast<size_t>(y) * destination.width() + x] =
                destination.transparent() ? display::PixelFormat::unpremultiply(p) : (p | 0xFF000000u);
        }
    }
}

// Must be called for every drawing operation. Drawing to a texture is reported at once, as no
// present of that texture follows. Drawing to the back buffer becomes visible only with the next
// present, so here it just ends the validity of the presented picture for keepPresented and
// presentAgain.
void Context3D::noteDrawing() {
    if (mRenderTarget)
        FrameChanges::mark();
    else
        mBackBufferPresented = false;
}

} // namespace platform::display3d
