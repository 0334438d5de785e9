#include "platform/display3D/GlBackend.h"

#include "platform/display3D/DxtDecoder.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "platform/lang/Verify.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef GL_COMPRESSED_RGB_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGB_S3TC_DXT1_EXT 0x83F0
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

using platform::lang::Error;

namespace platform::display3d {

namespace {

GLenum glFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum glCompare(CompareMode m) {
    switch (m) {
    case CompareMode::Always:
        return GL_ALWAYS;
    case CompareMode::Equal:
        return GL_EQUAL;
    case CompareMode::Greater:
        return GL_GREATER;
    case CompareMode::GreaterEqual:
        return GL_GEQUAL;
    case CompareMode::Less:
        return GL_LESS;
    case CompareMode::LessEqual:
        return GL_LEQUAL;
    case CompareMode::Never:
        return GL_NEVER;
    case CompareMode::NotEqual:
        return GL_NOTEQUAL;
    }
    return GL_ALWAYS;
}

GLenum glInternalFormat(TextureFormat f) {
    return f == TextureFormat::BgraPacked4444 ? GL_RGBA4 : GL_RGBA8;
}

GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw Error(std::string("GPU program: the driver refused the translated ") +
                    (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " program: " + log);
    }
    return shader;
}

} // namespace

GlBackend::GlBackend() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0)
        throw Error("Context3D: no OpenGL ES 3 context is current");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    mDriverInfo = std::string(version) + " (" + (renderer ? renderer : "unknown renderer") + ")";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &mMaxSamples);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    bool dxt1 = false, dxt5 = false;
    for (GLint i = 0; i < extensions; ++i) {
        const std::string e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        dxt1 |= e == "GL_EXT_texture_compression_s3tc" || e == "GL_EXT_texture_compression_dxt1";
        dxt5 |= e == "GL_EXT_texture_compression_s3tc";
        mBgra |= e == "GL_EXT_texture_format_BGRA8888";
    }
    mS3tcAvailable = mS3tc = dxt1 && dxt5;
    // A way back to RGBA for a driver whose BGRA path draws wrong.
    const char* bgra = std::getenv("LAB_GL_BGRA");
    mBgra = mBgra && !(bgra && std::strcmp(bgra, "0") == 0);

    // Asking for errors after every call stalls a threaded driver, so release
    // builds ask only when told to; the tests always tell them.
#ifdef LAB_DEBUG
    mCheckErrors = true;
#else
    const char* checks = std::getenv("LAB_GL_CHECKS");
    mCheckErrors = checks && *checks && std::strcmp(checks, "0") != 0;
#endif

    glGenVertexArrays(1, &mVao);
    check("initialisation");
}

namespace {
// The backend whose view of the GL state is the true one; null after foreign drawing.
const GlBackend* sStateOwner = nullptr;

// What the window's framebuffer holds: the back buffer of `backend` (its
// framebuffer `source`, as last presented) at (x, y) in a window of that size,
// on a surface whose swaps keep their pixels. Anything else drawn there, a
// swap that may lose them, or another picture makes it unknown, and the next
// present copies everything.
struct WindowPicture {
    const GlBackend* backend = nullptr;
    GLuint source = 0;
    int x = 0, y = 0, width = 0, height = 0, windowWidth = 0, windowHeight = 0;
    EGLSurface surface = EGL_NO_SURFACE;

    bool operator==(const WindowPicture&) const = default;
};
WindowPicture sWindowPicture;

// The surface last asked to keep its pixels across a swap.
EGLSurface sAskedSurface = EGL_NO_SURFACE;

// Whether swaps of the current window surface keep its pixels, asked of EGL
// on every present (a new surface may come at an old one's address). A
// pbuffer (the off-screen window) has no swap that could lose them; a window
// surface is asked once to keep them. Not offered, every present copies the
// whole picture.
bool windowKeepsPixels(EGLSurface surface) {
    if (surface == EGL_NO_SURFACE) return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const auto preserved = [&] {
        EGLint behaviour = 0;
        return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
               behaviour == EGL_BUFFER_PRESERVED;
    };
    if (preserved()) return true;
    // Only a pbuffer answers this; other surfaces leave the value as it is.
    EGLint largest = -1;
    eglQuerySurface(display, surface, EGL_LARGEST_PBUFFER, &largest);
    if (largest != -1) return true;
    if (surface == sAskedSurface) return false;
    sAskedSurface = surface;
    return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE &&
           preserved();
}
} // namespace

void GlBackend::noteForeignDrawing() {
    sStateOwner = nullptr;
    sWindowPicture = {};
}

void GlBackend::clearWindow(int width, int height, uint32_t rgb) {
    // Every state touched here is put back, so no backend's cache goes stale.
    GLint fb = 0, viewport[4];
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4];
    GLfloat clear[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    sWindowPicture = {};
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(fb));
}

void GlBackend::readWindow(int width, int height, uint8_t* rgba) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Every backend packs rows tightly too.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool GlBackend::readWindowArea(int x, int y, int width, int height, uint8_t* pixels) {
    // A software window takes 32-bit pixels in BGRA order: read that way the
    // rows go out as they are, with no pass over each pixel.
    static const bool bgra = [] {
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions && std::strstr(extensions, "GL_EXT_read_format_bgra") != nullptr;
    }();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, bgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return bgra;
}

std::string GlBackend::rendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlBackend::restoreState() {
    if (sStateOwner != this) mStateKnown = false;
    sStateOwner = this;
    if (!mStateKnown) {
        glBindVertexArray(mVao);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Clip-space y is negated in every vertex program (top row first), which
        // turns the winding round: front faces, counter-clockwise in clip space,
        // arrive clockwise.
        glFrontFace(GL_CW);
        glDisable(GL_DITHER);
        glDisable(GL_SCISSOR_TEST);
        mScissorOn = false;
        mProgram = 0;
        mFbo = ~0u;
        mViewportWidth = mViewportHeight = -1;
        mStateKnown = true;
    }
}

void GlBackend::useTarget() {
    restoreState();
    if (mFbo != mTargetFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, mTargetFbo);
        mFbo = mTargetFbo;
    }
    if (mViewportWidth != mTargetWidth || mViewportHeight != mTargetHeight) {
        glViewport(0, 0, mTargetWidth, mTargetHeight);
        mViewportWidth = mTargetWidth;
        mViewportHeight = mTargetHeight;
    }
}

GlBackend::~GlBackend() {
    // NOTE: runs when the runtime shuts down too; GL calls without a current
    // context do nothing, so this never crashes.
    lose();
    // A later backend made at this address must not inherit the claims.
    if (sStateOwner == this) sStateOwner = nullptr;
    if (sWindowPicture.backend == this) sWindowPicture = {};
}

template <typename T> uint32_t GlBackend::put(std::vector<T>& table, const T& value) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == 0) {
            table[i] = value;
            return static_cast<uint32_t>(i + 1);
        }
    }
    table.push_back(value);
    return static_cast<uint32_t>(table.size());
}

// Context3D hands the backend only handles it made and has not deleted, and
// stops calling once the context is lost: any other handle is a fault here.
GlBackend::Buffer& GlBackend::buffer(BufferId id) {
    VERIFY(id && id.value <= mBuffers.size() && mBuffers[id.value - 1].name != 0);
    return mBuffers[id.value - 1];
}

GlBackend::Prog& GlBackend::program(ProgramId id) {
    VERIFY(id && id.value <= mPrograms.size() && mPrograms[id.value - 1].name != 0);
    return mPrograms[id.value - 1];
}

GlBackend::Tex* GlBackend::texture(TextureId id) {
    if (!id || id.value > mTextures.size() || mTextures[id.value - 1].name == 0) return nullptr;
    return &mTextures[id.value - 1];
}

void GlBackend::check(const char* where) const {
    if (!mCheckErrors) return;
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        throw Error(std::string("GL error 0x") +
                    [e] {
                        char buf[16];
                        std::snprintf(buf, sizeof buf, "%04x", e);
                        return std::string(buf);
                    }() +
                    " in " + where);
}

void GlBackend::destroyBackBuffer() {
    const GLuint fbos[] = {mBackFbo, mResolveFbo};
    const GLuint rbs[] = {mBackColor, mBackDepth, mResolveColor};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &mBackColorTexture);
    mFbo = ~0u;
    mBackFbo = mBackColor = mBackDepth = mResolveFbo = mResolveColor = mBackColorTexture = 0;
}

void GlBackend::configureBackBuffer(int width, int height, int samples, bool depthAndStencil) {
    if (mLost) return;
    // A new back buffer may reuse the old one's names.
    if (sWindowPicture.backend == this) sWindowPicture = {};
    destroyBackBuffer();
    mBackWidth = width;
    mBackHeight = height;
    mBackSamples = std::min(samples, mMaxSamples);
    if (mBackSamples < 2) mBackSamples = 0;

    auto storage = [&](GLenum format) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (mBackSamples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, mBackSamples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        return rb;
    };
    glGenFramebuffers(1, &mBackFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mBackFbo);
    if (mBackSamples == 0 && mBgra) {
        // A texture, as no BGRA renderbuffer exists in this GL.
        glGenTextures(1, &mBackColorTexture);
        glBindTexture(GL_TEXTURE_2D, mBackColorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mBackColorTexture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // A driver that samples BGRA but cannot draw into it: RGBA from here on.
            glDeleteTextures(1, &mBackColorTexture);
            mBackColorTexture = 0;
            mBgra = false;
        }
    }
    if (!mBackColorTexture) {
        mBackColor = storage(GL_RGBA8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mBackColor);
    }
    if (depthAndStencil) {
        mBackDepth = storage(GL_DEPTH24_STENCIL8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mBackDepth);
    }
    if (mBackSamples > 0) {
        // Multisampled pixels are resolved here before they are read or shown.
        glGenFramebuffers(1, &mResolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, mResolveFbo);
        glGenRenderbuffers(1, &mResolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, mResolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mResolveColor);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mBackFbo);
    mFbo = mBackFbo;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw Error("Context3D.configureBackBuffer: the driver cannot make a " + std::to_string(width) +
                    " x " + std::to_string(height) + " back buffer");
    check("configureBackBuffer");
}

BufferId GlBackend::createBuffer(bool indices, size_t bytes, bool dynamic) {
    if (mLost) return BufferId{};
    restoreState(); // index buffer bindings belong to our vertex array
    Buffer b;
    b.target = indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glGenBuffers(1, &b.name);
    glBindBuffer(b.target, b.name);
    glBufferData(b.target, static_cast<GLsizeiptr>(bytes), nullptr,
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    check("createBuffer");
    return BufferId{put(mBuffers, b)};
}

void GlBackend::uploadBuffer(BufferId id, size_t offsetBytes, const void* data, size_t bytes) {
    if (mLost || bytes == 0) return;
    const Buffer& b = buffer(id);
    restoreState();
    glBindBuffer(b.target, b.name);
    glBufferSubData(b.target, static_cast<GLintptr>(offsetBytes), static_cast<GLsizeiptr>(bytes), data);
    check("uploadBuffer");
}

void GlBackend::deleteBuffer(BufferId id) {
    if (mLost) return;
    Buffer& b = buffer(id);
    glDeleteBuffers(1, &b.name);
    b = Buffer{};
}

TextureId GlBackend::createTexture(const TextureDesc& desc) {
    if (mLost) return TextureId{};
    Tex t;
    t.desc = desc;
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Level 0 exists from the start for every format that can be a render target.
    if (desc.format == TextureFormat::Bgra && mBgra) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, desc.width, desc.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     nullptr);
        t.levels = 1;
        t.bgra = true;
    } else if (desc.format == TextureFormat::Bgra || desc.format == TextureFormat::BgraPacked4444) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glInternalFormat(desc.format)), desc.width,
                     desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        t.levels = 1;
    }
    updateMaxLevel(t);
    check("createTexture");
    return TextureId{put(mTextures, t)};
}

void GlBackend::updateMaxLevel(Tex& t) {
    // Only the levels that hold data take part, so a texture sampled with a mip
    // filter before (or without) its smaller levels is still complete.
    int top = 0;
    while (t.levels & (1u << (top + 1)))
        ++top;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, top);
}

void GlBackend::uploadTexture(TextureId id, int level, int width, int height, const uint8_t* bgra) {
    Tex* t = mLost ? nullptr : texture(id);
    if (!t) return;
    // Drawn pixels still on their way would land over the upload.
    if (mPendingResolve == id.value) resolvePending();
    glBindTexture(GL_TEXTURE_2D, t->name);
    if (t->desc.format == TextureFormat::Bgra && mBgra) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     bgra);
        t->bgra = true;
    } else {
        // GL takes 16-bit and fallback textures from RGBA bytes only.
        const uint8_t* rgba = bgra;
        if (width > 0 && height > 0) {
            mSwizzled.resize(static_cast<size_t>(width) * height * 4);
            for (size_t i = 0; i < mSwizzled.size(); i += 4) {
                mSwizzled[i] = bgra[i + 2];
                mSwizzled[i + 1] = bgra[i + 1];
                mSwizzled[i + 2] = bgra[i];
                mSwizzled[i + 3] = bgra[i + 3];
            }
            rgba = mSwizzled.data();
        }
        const GLenum internal = t->desc.format == TextureFormat::BgraPacked4444 ? GL_RGBA4 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), width, height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        t->bgra = false;
    }
    t->levels |= 1u << level;
    updateMaxLevel(*t);
    check("uploadTexture");
}

void GlBackend::uploadCompressedTexture(TextureId id, int level, int width, int height,
                                        std::span<const uint8_t> blocks) {
    Tex* t = mLost ? nullptr : texture(id);
    if (!t) return;
    const bool dxt5 = t->desc.format == TextureFormat::CompressedAlpha;
    glBindTexture(GL_TEXTURE_2D, t->name);
    if (mS3tc) {
        glCompressedTexImage2D(GL_TEXTURE_2D, level,
                               dxt5 ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
                               width, height, 0, static_cast<GLsizei>(blocks.size()), blocks.data());
    } else {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        DxtDecoder::decode(blocks, dxt5, width, height, rgba.data());
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    }
    t->levels |= 1u << level;
    updateMaxLevel(*t);
    check("uploadCompressedTexture");
}

void GlBackend::deleteTexture(TextureId id) {
    Tex* t = mLost ? nullptr : texture(id);
    if (!t) return;
    if (mPendingResolve == id.value) mPendingResolve = 0;
    if ((t->fbo && mFbo == t->fbo) || (t->msFbo && mFbo == t->msFbo)) mFbo = ~0u;
    if ((t->fbo && mTargetFbo == t->fbo) || (t->msFbo && mTargetFbo == t->msFbo))
        mTargetFbo = mBackFbo, mTargetWidth = mBackWidth, mTargetHeight = mBackHeight;
    destroyTexture(*t);
}

ProgramId GlBackend::createProgram(const GlslSources& sources) {
    if (mLost) return ProgramId{};
    const GLuint vs = compile(GL_VERTEX_SHADER, sources.vertex);
    platform::lang::ScopeGuard deleteVertexShader([vs] { glDeleteShader(vs); });
    const GLuint fs = compile(GL_FRAGMENT_SHADER, sources.fragment);
    deleteVertexShader.dismiss();
    Prog p;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
        glDeleteProgram(p.name);
        throw Error(std::string("GPU program: the driver cannot link the translated programs: ") + log);
    }
    p.vc = glGetUniformLocation(p.name, "vc");
    p.fc = glGetUniformLocation(p.name, "fc");
    glUseProgram(p.name);
    mProgram = p.name;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "fs" + std::to_string(i);
        if (const GLint at = glGetUniformLocation(p.name, name.c_str()); at >= 0) glUniform1i(at, i);
    }
    check("createProgram");
    return ProgramId{put(mPrograms, p)};
}

void GlBackend::deleteProgram(ProgramId id) {
    if (mLost) return;
    Prog& p = program(id);
    if (mProgram == p.name) mProgram = 0;
    glDeleteProgram(p.name);
    p = Prog{};
}

void GlBackend::destroyMultisample(Tex& t) {
    glDeleteFramebuffers(1, &t.msFbo);
    const GLuint rbs[] = {t.msColor, t.msDepth};
    glDeleteRenderbuffers(2, rbs);
    t.msFbo = t.msColor = t.msDepth = 0;
    t.msSamples = 0;
}

void GlBackend::destroyTexture(Tex& t) {
    destroyMultisample(t);
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
    glDeleteTextures(1, &t.name);
    t = Tex{};
}

void GlBackend::prepareMultisample(Tex& t, int samples, bool depthAndStencil) {
    const GLenum format = t.desc.format == TextureFormat::BgraPacked4444 ? GL_RGBA4 : GL_RGBA8;
    if (t.bgra) {
        // A resolve blit needs the same format on both sides, and multisampled
        // BGRA storage does not exist; the blit overwrites the picture anyway.
        glBindTexture(GL_TEXTURE_2D, t.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.desc.width, t.desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        t.bgra = false;
    }
    if (t.msFbo && t.msSamples != samples) {
        if (mFbo == t.msFbo) mFbo = ~0u;
        destroyMultisample(t);
    }
    auto storage = [&](GLenum f) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, f, t.desc.width, t.desc.height);
        return rb;
    };
    if (!t.msFbo) {
        glGenFramebuffers(1, &t.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        mFbo = t.msFbo;
        t.msColor = storage(format);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        t.msSamples = samples;
    }
    if (depthAndStencil && !t.msDepth) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        mFbo = t.msFbo;
        t.msDepth = storage(GL_DEPTH24_STENCIL8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
    }
}

void GlBackend::resolvePending() {
    if (!mPendingResolve) return;
    Tex* t = texture(TextureId{mPendingResolve});
    mPendingResolve = 0;
    if (!t || !t->msFbo || !t->fbo) return;
    resolveInto(*t);
    check("resolve");
}

void GlBackend::resolveInto(const Tex& t) {
    restoreState();
    setScissor(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.desc.width, t.desc.height, 0, 0, t.desc.width, t.desc.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    mFbo = ~0u; // the read and draw bindings differ now
}

void GlBackend::setRenderTarget(TextureId id, bool depthAndStencil, int samples) {
    if (mLost) return;
    resolvePending();
    Tex* t = texture(id);
    if (!t) {
        mTargetFbo = mBackFbo;
        mTargetWidth = mBackWidth;
        mTargetHeight = mBackHeight;
        useTarget();
        return;
    }
    restoreState();
    if (!t->fbo) {
        glGenFramebuffers(1, &t->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        mFbo = t->fbo;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
    }
    // Anti-aliasing draws into a multisampled renderbuffer, as many samples as
    // the driver offers at most. NOTE: the stand-in keeps its own picture
    // between uses; what reaches the texture otherwise (uploads, drawing
    // without anti-aliasing) shows there only after a clear, which every
    // drawing pass of the scene begins with.
    samples = std::min(samples, mMaxSamples);
    if (samples >= 2) {
        prepareMultisample(*t, samples, depthAndStencil);
        mTargetFbo = t->msFbo;
        mPendingResolve = id.value;
    } else {
        mTargetFbo = t->fbo;
    }
    mTargetWidth = t->desc.width;
    mTargetHeight = t->desc.height;
    useTarget();
    if (samples < 2 && depthAndStencil && !t->depth) {
        glGenRenderbuffers(1, &t->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t->desc.width, t->desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw Error("Context3D.setRenderToTexture: the driver cannot draw into this texture");
    check("setRenderTarget");
}

void GlBackend::setScissor(bool enabled) {
    if (mScissorOn == enabled) return;
    if (enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    mScissorOn = enabled;
}

void GlBackend::clear(const float rgba[4], float depth, uint32_t stencil, uint32_t mask) {
    if (mLost) return;
    useTarget();
    // A clear writes the whole target, whatever the scissor and the write masks.
    setScissor(false);
    clearBuffers(rgba, depth, stencil, mask);
}

void GlBackend::clearArea(const ScissorBox& area, const float rgba[4], float depth, uint32_t stencil,
                          uint32_t mask) {
    if (mLost) return;
    useTarget();
    // Every target keeps its top row first (see present), so the box is taken as it is.
    setScissor(true);
    glScissor(area.x, area.y, area.width, area.height);
    clearBuffers(rgba, depth, stencil, mask);
}

void GlBackend::clearBuffers(const float rgba[4], float depth, uint32_t stencil, uint32_t mask) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClearDepthf(depth);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    GLbitfield bits = 0;
    if (mask & 1) bits |= GL_COLOR_BUFFER_BIT;
    if (mask & 2) bits |= GL_DEPTH_BUFFER_BIT;
    if (mask & 4) bits |= GL_STENCIL_BUFFER_BIT;
    glClear(bits);
    check("clear");
}

GLuint GlBackend::samplerFor(const SamplerState& s) {
    const int key = (s.linear ? 1 : 0) + 2 * s.mip + 6 * (s.repeat ? 1 : 0);
    GLuint& sampler = mSamplers[key];
    if (!sampler) {
        glGenSamplers(1, &sampler);
        static const GLenum minFilters[2][3] = {
            {GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
            {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
        };
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilters[s.linear][s.mip]));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s.linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrap);
    }
    return sampler;
}

void GlBackend::draw(const DrawCall& c) {
    if (mLost) return;
    const Prog& p = program(c.program);
    useTarget();
    if (mProgram != p.name) {
        glUseProgram(p.name);
        mProgram = p.name;
    }
    if (p.vc >= 0 && c.vertexConstantCount > 0) glUniform4fv(p.vc, c.vertexConstantCount, c.vertexConstants);
    if (p.fc >= 0 && c.fragmentConstantCount > 0)
        glUniform4fv(p.fc, c.fragmentConstantCount, c.fragmentConstants);

    for (int i = 0; i < 8; ++i) {
        const uint32_t bit = 1u << i;
        if (!(c.attributeMask & bit)) {
            if (mEnabledAttributes & bit) glDisableVertexAttribArray(i);
            mEnabledAttributes &= ~bit;
            continue;
        }
        const AttributeBinding& a = c.attributes[i];
        glBindBuffer(GL_ARRAY_BUFFER, buffer(a.buffer).name);
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offsetBytes));
        if (a.format == VertexFormat::Bytes4)
            glVertexAttribPointer(i, 4, GL_UNSIGNED_BYTE, GL_TRUE, a.strideBytes, offset);
        else
            glVertexAttribPointer(i, static_cast<int>(a.format) - static_cast<int>(VertexFormat::Bytes4),
                                  GL_FLOAT, GL_FALSE, a.strideBytes, offset);
        if (!(mEnabledAttributes & bit)) glEnableVertexAttribArray(i);
        mEnabledAttributes |= bit;
    }
    for (int i = 0; i < 8; ++i) {
        if (!(c.textureMask & (1u << i))) continue;
        const Tex* t = texture(c.textures[i].texture);
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, t ? t->name : 0);
        glBindSampler(i, samplerFor(c.textures[i].sampler));
    }

    if (c.blendSource == BlendFactor::One && c.blendDestination == BlendFactor::Zero) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(glFactor(c.blendSource), glFactor(c.blendDestination));
    }
    if (c.depthCompare == CompareMode::Always && !c.depthMask) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(glCompare(c.depthCompare));
    }
    glDepthMask(c.depthMask ? GL_TRUE : GL_FALSE);
    if (c.culling == TriangleFace::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(c.culling == TriangleFace::Front  ? GL_FRONT
                   : c.culling == TriangleFace::Back ? GL_BACK
                                                     : GL_FRONT_AND_BACK);
    }
    glColorMask(c.colorMask[0], c.colorMask[1], c.colorMask[2], c.colorMask[3]);
    setScissor(c.scissor.enabled);
    if (c.scissor.enabled) glScissor(c.scissor.x, c.scissor.y, c.scissor.width, c.scissor.height);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer(c.indexBuffer).name);
    glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(c.firstIndex) * 2));
    // Work handed over in parts: a software rasteriser shades the first draws
    // of a frame on its own threads while the rest are still being issued,
    // instead of starting only when the frame is presented.
    if (++mDrawsSinceFlush >= DRAWS_PER_FLUSH) {
        glFlush();
        mDrawsSinceFlush = 0;
    }
    check("drawTriangles");
}

GLuint GlBackend::readableBackBuffer() {
    useTarget();
    mFbo = ~0u; // the read and draw bindings are changed below
    if (!mResolveFbo) return mBackFbo;
    setScissor(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFbo);
    glBlitFramebuffer(0, 0, mBackWidth, mBackHeight, 0, 0, mBackWidth, mBackHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return mResolveFbo;
}

void GlBackend::readPixelsFrom(GLuint framebuffer, uint32_t* argb, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows come top row first: every target keeps its top row at the start.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, argb);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&argb[i]);
        argb[i] = (static_cast<uint32_t>(b[3]) << 24) | (static_cast<uint32_t>(b[0]) << 16) |
                  (static_cast<uint32_t>(b[1]) << 8) | b[2];
    }
    mFbo = ~0u; // the read binding moved
    useTarget();
    check("drawToBitmapData");
}

void GlBackend::readBackBuffer(uint32_t* argb, int width, int height) {
    if (mLost || !mBackFbo) return;
    readPixelsFrom(readableBackBuffer(), argb, width, height);
}

void GlBackend::readRenderTarget(uint32_t* argb, int width, int height) {
    if (mLost) return;
    if (mTargetFbo == mBackFbo) {
        readBackBuffer(argb, width, height);
        return;
    }
    GLuint source = mTargetFbo;
    if (Tex* t = mPendingResolve ? texture(TextureId{mPendingResolve}) : nullptr; t && t->msFbo && t->fbo) {
        // Resolved for the read; it stays pending, as drawing there may go on.
        resolveInto(*t);
        source = t->fbo;
    }
    restoreState();
    readPixelsFrom(source, argb, width, height);
}

void GlBackend::present(int x, int y, const ScissorBox* changed) {
    if (mLost || !mBackFbo) return;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int windowWidth = 0, windowHeight = 0;
    if (window) SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    const GLuint source = readableBackBuffer();
    if (windowWidth > 0 && windowHeight > 0) {
        const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        const WindowPicture now{this,        source,       x,      y, mBackWidth, mBackHeight,
                                windowWidth, windowHeight, surface};
        // The window still shows this back buffer as it was: only what changed
        // since travels, the rest of the copy (and of the software rasteriser's
        // work) is saved.
        const bool keeps = windowKeepsPixels(surface);
        int left = 0, top = 0, right = mBackWidth, bottom = mBackHeight;
        if (changed && keeps && sWindowPicture == now) {
            left = std::clamp(changed->x, 0, mBackWidth);
            top = std::clamp(changed->y, 0, mBackHeight);
            right = std::clamp(changed->x + changed->width, left, mBackWidth);
            bottom = std::clamp(changed->y + changed->height, top, mBackHeight);
        }
        restoreState();
        setScissor(false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The window's rows run bottom up: the blit turns the picture over.
        if (right > left && bottom > top)
            glBlitFramebuffer(left, top, right, bottom, x + left, windowHeight - y - top, x + right,
                              windowHeight - y - bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        sWindowPicture = keeps ? now : WindowPicture{};
    }
    check("present");
    // The blit moved both framebuffer bindings; the rest of the cache holds.
    mFbo = ~0u;
}

void GlBackend::lose() {
    if (mLost) return;
    mLost = true;
    sStateOwner = nullptr;
    if (sWindowPicture.backend == this) sWindowPicture = {};
    for (Buffer& b : mBuffers)
        if (b.name) glDeleteBuffers(1, &b.name);
    mPendingResolve = 0;
    for (Tex& t : mTextures)
        if (t.name) destroyTexture(t);
    for (Prog& p : mPrograms)
        if (p.name) glDeleteProgram(p.name);
    mBuffers.clear();
    mTextures.clear();
    mPrograms.clear();
    glDeleteSamplers(12, mSamplers);
    std::fill(std::begin(mSamplers), std::end(mSamplers), 0u);
    destroyBackBuffer();
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &mVao);
    mVao = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    for (int i = 0; i < 8; ++i)
        glDisableVertexAttribArray(i);
}

namespace {

const char* LAYER_VERTEX = R"(#version 300 es
in vec2 aPos;
in vec2 aUv;
out vec2 vUv;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); vUv = aUv; }
)";

// Cairo's premultiplied ARGB words are B, G, R, A bytes here; they are sent as
// RGBA and put in order when sampled.
const char* LAYER_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(uPicture, vUv).bgra; }
)";

} // namespace

GlBackend::WindowLayer::~WindowLayer() {
    // Without a current context these do nothing.
    if (mTexture) glDeleteTextures(1, &mTexture);
    if (mBuffer) glDeleteBuffers(1, &mBuffer);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    if (mProgram) glDeleteProgram(mProgram);
}

bool GlBackend::WindowLayer::prepare(int width, int height) {
    if (mFailed) return false;
    if (!mProgram) {
        GLuint vs = 0, fs = 0;
        try {
            vs = compile(GL_VERTEX_SHADER, LAYER_VERTEX);
            fs = compile(GL_FRAGMENT_SHADER, LAYER_FRAGMENT);
        } catch (const Error& e) {
            if (vs) glDeleteShader(vs);
            std::fprintf(stderr, "the window layer is not shown: %s\n", e.what());
            mFailed = true;
            return false;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "aPos");
        glBindAttribLocation(program, 1, "aUv");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            std::fprintf(stderr, "the window layer is not shown: its program does not link\n");
            mFailed = true;
            return false;
        }
        mProgram = program;
        mPictureAt = glGetUniformLocation(program, "uPicture");
        noteForeignDrawing();
        glGenVertexArrays(1, &mVao);
        glGenBuffers(1, &mBuffer);
        glBindVertexArray(mVao);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<void*>(2 * sizeof(float)));
    }
    if (!mTexture || width != mWidth || height != mHeight) {
        noteForeignDrawing();
        if (!mTexture) glGenTextures(1, &mTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mWidth = width;
        mHeight = height;
    }
    return true;
}

void GlBackend::WindowLayer::upload(const uint8_t* argb, int stride, int x, int y, int w, int h) {
    if (!mTexture || w <= 0 || h <= 0) return;
    noteForeignDrawing();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, argb);
    // The backends count on tight, byte-aligned rows from the start of their data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void GlBackend::WindowLayer::blend(int x, int y, int w, int h) {
    if (!mTexture || w <= 0 || h <= 0) return;
    noteForeignDrawing();
    const float W = float(mWidth), H = float(mHeight);
    const float x0 = float(x), y0 = float(y), x1 = float(x + w), y1 = float(y + h);
    // Row 0 of the picture is its top: the top of the window.
    const float quad[16] = {
        2 * x0 / W - 1, 1 - 2 * y0 / H, x0 / W, y0 / H, 2 * x1 / W - 1, 1 - 2 * y0 / H, x1 / W, y0 / H,
        2 * x0 / W - 1, 1 - 2 * y1 / H, x0 / W, y1 / H, 2 * x1 / W - 1, 1 - 2 * y1 / H, x1 / W, y1 / H,
    };
    // Every state set here is either set again by each backend draw or reset
    // when a backend finds someone else drew (its cache is then rebuilt).
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, mWidth, mHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform1i(mPictureAt, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace platform::display3d
