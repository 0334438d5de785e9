#include "platform/runtime/OverlayCompositor.h"

#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::runtime {

namespace {

geom::Rectangle grow(const geom::Rectangle& a, const geom::Rectangle& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a.unionWith(b);
}

// Whole pixels around `r`, within the picture.
geom::Rectangle pixelsOf(const geom::Rectangle& r, int width, int height) {
    if (r.isEmpty()) return {};
    double x0 = std::clamp(std::floor(r.x) - 1, 0.0, double(width));
    double y0 = std::clamp(std::floor(r.y) - 1, 0.0, double(height));
    double x1 = std::clamp(std::ceil(r.right()) + 1, 0.0, double(width));
    double y1 = std::clamp(std::ceil(r.bottom()) + 1, 0.0, double(height));
    return {x0, y0, x1 - x0, y1 - y0};
}

void concat(const double p[6], const geom::Matrix& m, double out[6]) {
    // out = m then p (the child's matrix inside its parent's).
    out[0] = m.a * p[0] + m.b * p[2];
    out[1] = m.a * p[1] + m.b * p[3];
    out[2] = m.c * p[0] + m.d * p[2];
    out[3] = m.c * p[1] + m.d * p[3];
    out[4] = m.tx * p[0] + m.ty * p[2] + p[4];
    out[5] = m.tx * p[1] + m.ty * p[3] + p[5];
}

geom::Rectangle transformBounds(const double m[6], const geom::Rectangle& r) {
    double xs[4] = {r.x, r.right(), r.x, r.right()}, ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double x = m[0] * xs[i] + m[2] * ys[i] + m[4], y = m[1] * xs[i] + m[3] * ys[i] + m[5];
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return {};
    return {left, top, right - left, bottom - top};
}

const char* VERTEX = R"(#version 300 es
in vec2 aPos;
in vec2 aUv;
out vec2 vUv;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); vUv = aUv; }
)";

// Cairo keeps premultiplied ARGB words, which are B, G, R, A bytes here; they
// are uploaded as RGBA and put in order when sampled.
const char* FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(uPicture, vUv).bgra; }
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The GL state the overlay touches, put back afterwards: the GPU layer keeps
// its own view of the state.
struct SavedState {
    GLint program, vao, arrayBuffer, activeTexture, texture, sampler, unpackBuffer, framebuffer;
    GLint viewport[4], rowLength, skipPixels, skipRows, alignment;
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
    GLboolean blend, scissor, depth, stencil, cull, mask[4];

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
        glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    }
    ~SavedState() {
        auto enable = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        glUseProgram(GLuint(program));
        glBindVertexArray(GLuint(vao));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glBindSampler(0, GLuint(sampler));
        glActiveTexture(GLenum(activeTexture));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(unpackBuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcAlpha),
                            GLenum(blendDstAlpha));
        glBlendEquationSeparate(GLenum(blendEqRgb), GLenum(blendEqAlpha));
        enable(GL_BLEND, blend);
        enable(GL_SCISSOR_TEST, scissor);
        enable(GL_DEPTH_TEST, depth);
        enable(GL_STENCIL_TEST, stencil);
        enable(GL_CULL_FACE, cull);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
    }
};

} // namespace

OverlayCompositor::OverlayCompositor() = default;

OverlayCompositor::~OverlayCompositor() {
    releaseGl();
    if (mSurface) cairo_surface_destroy(mSurface);
}

void OverlayCompositor::releaseGl() {
    if (mTexture) glDeleteTextures(1, &mTexture);
    if (mBuffer) glDeleteBuffers(1, &mBuffer);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    if (mProgram) glDeleteProgram(mProgram);
    mTexture = mBuffer = mVao = mProgram = 0;
}

void OverlayCompositor::collect(const display::DisplayObjectContainer& container, const double parent[6],
                                double alpha) {
    for (const auto& child : container.children()) {
        if (!child->visible() || child->alpha() <= 0) continue;
        Entry e{};
        e.object = child.get();
        concat(parent, child->matrix(), e.m);
        e.alpha = alpha * child->alpha();
        auto* asContainer = dynamic_cast<const display::DisplayObjectContainer*>(child.get());
        if (auto* field = dynamic_cast<const text::TextField*>(child.get())) {
            e.revision = field->revision() * 2 + (field->caretBlinkOn() ? 1 : 0);
            e.bounds = transformBounds(e.m, field->drawBounds());
        } else if (asContainer) {
            // A container's own drawing (a sprite's graphics) cannot tell its changes either.
            geom::Rectangle own = child->drawBounds();
            e.revision = own.isEmpty() ? 0 : mFrame;
            if (!own.isEmpty()) e.bounds = transformBounds(e.m, own);
        } else {
            e.revision = mFrame;
            e.bounds = transformBounds(e.m, child->drawBounds());
        }
        mEntries.push_back(e);
        if (asContainer) collect(*asContainer, e.m, e.alpha);
    }
}

void OverlayCompositor::blink(display::Stage& stage, double nowMs) {
    auto field = std::dynamic_pointer_cast<text::TextField>(stage.focus());
    if (!field || !field->hasFocus()) {
        mBlinkField.reset();
        return;
    }
    // Every change (a keystroke, a caret move) shows the caret solid again.
    if (mBlinkField.lock() != field || field->revision() != mBlinkRevision) {
        mBlinkField = field;
        mBlinkRevision = field->revision();
        mBlinkEpoch = nowMs;
    }
    field->setCaretBlinkOn(std::fmod(nowMs - mBlinkEpoch, 2 * BLINK_MS) < BLINK_MS);
}

void OverlayCompositor::render(display::Stage& stage, int width, int height, double nowMs) {
    ++mFrame;
    blink(stage, nowMs);
    std::swap(mEntries, mPrevious);
    mEntries.clear();
    const double scale = stage.contentsScaleFactor();
    const double root[6] = {scale, 0, 0, scale, 0, 0};
    collect(stage, root, 1);

    geom::Rectangle content;
    for (const Entry& e : mEntries)
        content = grow(content, e.bounds);
    content = pixelsOf(content, width, height);

    if (width != mWidth || height != mHeight || !mSurface) {
        if (mSurface) cairo_surface_destroy(mSurface);
        mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
        mWidth = width;
        mHeight = height;
        mPrevious.clear();
        mPendingUpload = {0, 0, double(width), double(height)};
    }

    // What changed since last frame: entries that differ, old place and new.
    geom::Rectangle damage;
    size_t common = std::min(mEntries.size(), mPrevious.size());
    for (size_t i = 0; i < common; ++i) {
        const Entry &now = mEntries[i], &before = mPrevious[i];
        bool same = now.object == before.object && std::equal(now.m, now.m + 6, before.m) &&
                    now.alpha == before.alpha && now.revision == before.revision;
        if (!same) damage = grow(grow(damage, now.bounds), before.bounds);
    }
    for (size_t i = common; i < mEntries.size(); ++i)
        damage = grow(damage, mEntries[i].bounds);
    for (size_t i = common; i < mPrevious.size(); ++i)
        damage = grow(damage, mPrevious[i].bounds);
    damage = pixelsOf(damage, width, height);

    if (!damage.isEmpty()) {
        cairo_t* cr = cairo_create(mSurface);
        cairo_rectangle(cr, damage.x, damage.y, damage.width, damage.height);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_scale(cr, scale, scale);
        stage.drawWithCairo(cr, {});
        cairo_destroy(cr);
        cairo_surface_flush(mSurface);
        mPendingUpload = grow(mPendingUpload, damage);
        mStats.pixelsDrawn += uint64_t(damage.width * damage.height);
    }
    // Nothing shows: no GL work at all; what was cleared is sent when something shows again.
    if (content.isEmpty() || mGlFailed) return;

    SavedState saved;
    if (!ensureGl(width, height)) return;
    if (!mPendingUpload.isEmpty()) {
        upload(int(mPendingUpload.x), int(mPendingUpload.y), int(mPendingUpload.width),
               int(mPendingUpload.height));
        mPendingUpload = {};
    }
    composite(content);
    ++mStats.frames;
}

bool OverlayCompositor::ensureGl(int width, int height) {
    if (!mProgram) {
        GLuint vs = compile(GL_VERTEX_SHADER, VERTEX), fs = compile(GL_FRAGMENT_SHADER, FRAGMENT);
        GLuint program = vs && fs ? glCreateProgram() : 0;
        if (program) {
            glAttachShader(program, vs);
            glAttachShader(program, fs);
            glBindAttribLocation(program, 0, "aPos");
            glBindAttribLocation(program, 1, "aUv");
            glLinkProgram(program);
            GLint ok = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &ok);
            if (!ok) {
                glDeleteProgram(program);
                program = 0;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (!program) {
            std::fprintf(stderr, "the overlay's shaders did not build; native text fields are not shown\n");
            mGlFailed = true;
            return false;
        }
        mProgram = program;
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
    if (!mTexture || mTextureWidth != width || mTextureHeight != height) {
        if (!mTexture) glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mTextureWidth = width;
        mTextureHeight = height;
        mPendingUpload = {0, 0, double(width), double(height)};
    }
    return true;
}

void OverlayCompositor::upload(int x, int y, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, cairo_image_surface_get_stride(mSurface) / 4);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    cairo_image_surface_get_data(mSurface));
    ++mStats.uploads;
}

void OverlayCompositor::composite(const geom::Rectangle& area) {
    const float W = float(mWidth), H = float(mHeight);
    const float x0 = float(area.x), y0 = float(area.y), x1 = float(area.right()), y1 = float(area.bottom());
    // Row 0 of the picture is its top: the top of the window.
    const float quad[16] = {
        2 * x0 / W - 1, 1 - 2 * y0 / H, x0 / W, y0 / H, 2 * x1 / W - 1, 1 - 2 * y0 / H, x1 / W, y0 / H,
        2 * x0 / W - 1, 1 - 2 * y1 / H, x0 / W, y1 / H, 2 * x1 / W - 1, 1 - 2 * y1 / H, x1 / W, y1 / H,
    };
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, mWidth, mHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform1i(glGetUniformLocation(mProgram, "uPicture"), 0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace platform::runtime
