/*
 * Draws a frame's draw list with OpenGL: Emit turns the commands into triangles in one vertex
 * array, cut into batches by atlas page, and Draw uploads the array and issues one draw call per
 * batch. Clipping, tiling and radial fills travel as vertex data and are settled in the fragment
 * shader, so they do not break a batch. Init has to succeed on a current context before anything
 * is drawn. Output goes to the framebuffer that is bound, which BindOffscreen can set beforehand
 * and ReadPixels or BlitOffscreen can consume afterwards.
 */
#include "app/frontend/GpuRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "app/frontend/Gl.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace frontend {

using engine::DrawCommand;
using engine::DrawKind;
using engine::Vector2;

namespace {

// Upper bound for a shared page's side; Init lowers it when the texture limit is smaller.
constexpr int kPageSize = 2048;

// Positions arrive in pixels with y upwards and are mapped to -1..1: in a view 1080 wide, x = 540
// becomes 0. The flat outputs are not interpolated, which suits them because Emit gives the
// vertices of a primitive the same values. Adding 0.5 before the cast to int guards the flag
// number against float error.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aRect;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec3 aLocalFlags;
uniform vec2 uView;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vRect;
flat out vec4 vClip;
flat out vec4 vFill;
flat out int vFlags;
void main() {
    gl_Position = vec4(aPosUv.xy / uView * 2.0 - 1.0, 0.0, 1.0);
    vUv = aPosUv.zw;
    vColor = aColor;
    vRect = aRect;
    vClip = aClip;
    vFill = aFill;
    vLocal = aLocalFlags.xy;
    vFlags = int(aLocalFlags.z + 0.5);
}
)";

// Premultiplied texel times premultiplied tint; pixels outside the clip box, or outside a radial fill's
// sweep, are not drawn. Texels are clamped half a texel inside the image (no bleeding from a neighbour in
// the page); tiled images repeat inside their rectangle.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uPage;
uniform vec2 uPageSize;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vRect;
flat in vec4 vClip;
flat in vec4 vFill;
flat in int vFlags;
out vec4 outColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < vClip.x || p.y < vClip.y || p.x >= vClip.z || p.y >= vClip.w) discard;
    if ((vFlags & 2) != 0) {
        vec2 d = vLocal - vFill.xy;
        float a = degrees(atan(d.y, d.x));
        float sweep = mod((vFlags & 4) != 0 ? vFill.z - a : a - vFill.z, 360.0);
        if (sweep > vFill.w) discard;
    }
    vec2 t = (vFlags & 1) != 0 ? mod(vUv, vRect.zw) : vUv;
    t = clamp(t, vec2(0.5), max(vRect.zw - vec2(0.5), vec2(0.5)));
    outColor = texture(uPage, (vRect.xy + t) / uPageSize) * vColor;
}
)";

// The compiler's or linker's message about a shader or a program.
template <typename GetLog>
std::string InfoLog(GLuint object, GetLog getLog) {
    // Zero-filled, and one byte longer than the size passed on, so the text is terminated even
    // when the driver writes nothing.
    char log[1024] = {};
    getLog(object, sizeof log - 1, nullptr, log);
    return log;
}

// Returns the shader, which the caller must delete, or 0 with the compiler's message in error.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(s, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

GpuRenderer::~GpuRenderer() {
    Release();
}

std::string GpuRenderer::Describe() {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

bool GpuRenderer::Init() {
    Release();
    std::string error;
    const char* fragment =
        options_.fragmentShader.empty() ? kFragmentShader : options_.fragmentShader.c_str();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // Skipped when the vertex shader failed, so that error still holds that shader's message.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        engine::Log::Error("gpu: the shader does not compile: " + error);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the shader objects; GL keeps them until the program that
    // they are attached to is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        const std::string log = InfoLog(program, glGetProgramInfoLog);
        glDeleteProgram(program);
        engine::Log::Error("gpu: the shader does not link: " + log);
        return false;
    }
    // Assigned after a successful link. A non-zero program_ is what Release, Draw and
    // BindOffscreen take as the sign that the renderer is ready.
    program_ = program;
    name_ = "gpu (" + Describe() + ")";
    viewLoc_ = glGetUniformLocation(program_, "uView");
    pageSizeLoc_ = glGetUniformLocation(program_, "uPageSize");
    pageLoc_ = glGetUniformLocation(program_, "uPage");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    };
    // Sizes and indices must match the vertex shader's inputs. The first two attributes read four
    // floats from x and from r, so x, y, u, v and r, g, b, a have to stay adjacent in Vertex.
    attribute(0, 4, offsetof(Vertex, x));
    attribute(1, 4, offsetof(Vertex, r));
    attribute(2, 4, offsetof(Vertex, rect));
    attribute(3, 4, offsetof(Vertex, clip));
    attribute(4, 4, offsetof(Vertex, fill));
    attribute(5, 3, offsetof(Vertex, local));
    glBindVertexArray(0);
    // The new buffer has no storage yet; zero makes the first Draw with vertices allocate some.
    vboBytes_ = 0;

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The option can lower the driver's limit but not raise it.
    if (options_.maxTextureSize > 0) maxSize = std::min(maxSize, options_.maxTextureSize);
    atlas_.Forget();
    atlas_.SetLimits(std::min(kPageSize, maxSize), maxSize);
    return true;
}

void GpuRenderer::Release() {
    // After ContextLost the program is 0, so this returns before any GL call. Otherwise the
    // context must still be current.
    if (!program_) return;
    atlas_.Reset();
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    program_ = vao_ = vbo_ = fbo_ = colour_ = 0;
    fboW_ = fboH_ = 0;
}

// Drops the names without deleting them, since they died with the context. Draw does nothing until
// Init has run again.
void GpuRenderer::ContextLost() {
    atlas_.Forget();
    program_ = vao_ = vbo_ = fbo_ = colour_ = 0;
    fboW_ = fboH_ = 0;
    vboBytes_ = 0;
}

// Appends triangles, extending the last batch when it uses the same page. Batches are not
// regrouped, because blending depends on the order: pages 0, 0, 1, 0 give three batches.
void GpuRenderer::Push(int page, const Vertex* v, int n) {
    if (batches_.empty() || batches_.back().page != page) {
        Batch b;
        b.page = page;
        b.first = static_cast<int>(vertices_.size());
        batches_.push_back(b);
    }
    vertices_.insert(vertices_.end(), v, v + n);
    batches_.back().count += n;
}

// Builds vertices_, batches_ and clear_ from the list. False means that an image or the white
// block found no place in the atlas; what was gathered so far is then incomplete, and Draw starts
// again.
bool GpuRenderer::Emit(const engine::DrawList& list) {
    vertices_.clear();
    batches_.clear();
    const engine::PixelBox frame{0, 0, list.width(), list.height()};
    int page = -1;
    const std::span<const DrawCommand> shown = list.shown();
    clear_ = engine::Color::black();
    for (const DrawCommand& c : shown) {
        // The opaque command that covers the frame (a camera's clear, a full-screen plain panel) is the
        // frame's clear: at 2.6 million pixels a shaded, blended pass costs a software GPU milliseconds.
        if (&c == shown.data() && list.Covers(c)) {
            clear_ = {Clamp01(c.color.r), Clamp01(c.color.g), Clamp01(c.color.b), 1};
            continue;
        }
        // Clip boxes include x0 and y0 and exclude x1 and y1, as the shader's tests do: a box from
        // 10 to 20 keeps the pixel centres 10.5 to 19.5.
        const engine::PixelBox clip = c.clip.Intersect(frame);
        if (clip.Empty()) continue;
        Vertex base{};
        base.clip[0] = static_cast<float>(clip.x0);
        base.clip[1] = static_cast<float>(clip.y0);
        base.clip[2] = static_cast<float>(clip.x1);
        base.clip[3] = static_cast<float>(clip.y1);
        const float a = Clamp01(c.color.a);
        // Colour is multiplied by alpha before clamping, as the blend function expects: (1, 0.5,
        // 0) at alpha 0.5 becomes (0.5, 0.25, 0).
        base.r = Clamp01(c.color.r * a), base.g = Clamp01(c.color.g * a), base.b = Clamp01(c.color.b * a);
        base.a = a;
        // Plain colour: the white block of the page in use.
        auto white = [&]() {
            // Sampling the middle of the block gives pure white, so the vertex colour comes
            // through unchanged. The rectangle starts at 0, 0 because the block sits in the page's
            // corner.
            page = atlas_.WhitePage(page);
            base.rect[0] = base.rect[1] = 0;
            base.rect[2] = base.rect[3] = 4;
            base.u = base.v = 2;
            return page >= 0;
        };
        switch (c.kind) {
            case DrawKind::Fill: {
                if (!white()) return false;
                // A fill replaces what is under it: alpha is set to 1 and the colour is taken
                // without the multiplication. Its shape is the clip box itself.
                base.r = Clamp01(c.color.r), base.g = Clamp01(c.color.g), base.b = Clamp01(c.color.b),
                base.a = 1;
                Vertex v[6] = {base, base, base, base, base, base};
                const float x0 = base.clip[0], y0 = base.clip[1], x1 = base.clip[2], y1 = base.clip[3];
                const float xs[6] = {x0, x1, x1, x0, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
                for (int i = 0; i < 6; ++i) v[i].x = xs[i], v[i].y = ys[i];
                Push(page, v, 6);
                break;
            }
            case DrawKind::Triangle: {
                // Alpha is tested first, so an invisible triangle does not ask for a white page.
                if (a <= 0 || !white()) {
                    if (a <= 0) break;
                    return false;
                }
                Vertex v[3] = {base, base, base};
                // For a triangle the origin and the two axis fields hold its three corners as
                // absolute positions, not as directions.
                v[0].x = c.origin.x, v[0].y = c.origin.y;
                v[1].x = c.axisS.x, v[1].y = c.axisS.y;
                v[2].x = c.axisT.x, v[2].y = c.axisT.y;
                Push(page, v, 3);
                break;
            }
            case DrawKind::Glyph: {
                if (a <= 0 || !c.glyph) break;
                GpuAtlas::Spot spot;
                if (!atlas_.PlaceGlyph(*c.glyph, spot)) return false;
                page = spot.page;
                const float w = static_cast<float>(c.glyph->width), h = static_cast<float>(c.glyph->height);
                base.rect[0] = spot.x, base.rect[1] = spot.y, base.rect[2] = w, base.rect[3] = h;
                // yTop is the index of the top pixel row, so the upper edge lies one above it:
                // yTop = 9 with a height of 3 covers y from 7 to 10.
                const float x0 = static_cast<float>(c.x), top = static_cast<float>(c.yTop + 1);
                const float xs[6] = {x0, x0 + w, x0 + w, x0, x0 + w, x0};
                const float ys[6] = {top - h, top - h, top, top - h, top, top};
                // v runs against y: the bitmap's first row is its top one, so the upper edge gets
                // 0 and the lower edge h.
                const float us[6] = {0, w, w, 0, w, 0}, vs[6] = {h, h, 0, h, 0, 0};
                Vertex v[6];
                for (int i = 0; i < 6; ++i)
                    v[i] = base, v[i].x = xs[i], v[i].y = ys[i], v[i].u = us[i], v[i].v = vs[i];
                Push(page, v, 6);
                break;
            }
            case DrawKind::Quad: {
                if (a <= 0) break;
                const float det = c.axisS.x * c.axisT.y - c.axisS.y * c.axisT.x;
                // The determinant is the quad's signed area. A collapsed quad is dropped, while a
                // mirrored one with a negative area is drawn, as face culling is off.
                if (std::fabs(det) < 1e-9f) break;
                float sx = 1, sy = 1;
                if (const engine::Texture2D* t = c.texture.texture) {
                    GpuAtlas::Spot spot;
                    if (!atlas_.PlaceTexture(*t, spot)) return false;
                    page = spot.page;
                    sx = spot.scaleX, sy = spot.scaleY;
                    // The command may use part of a texture, so its offset and size are scaled
                    // like the image: at a scale of 0.5, an offset of 100 texels becomes 50 in the
                    // page.
                    base.rect[0] = spot.x + static_cast<float>(c.texture.x) * sx;
                    base.rect[1] = spot.y + static_cast<float>(c.texture.y) * sy;
                    base.rect[2] = static_cast<float>(c.texture.width) * sx;
                    base.rect[3] = static_cast<float>(c.texture.height) * sy;
                    // Bit 1 makes the shader wrap the coordinates within the rectangle; the
                    // hardware's own repeat would run over the whole page.
                    if (c.texture.wrap) base.flags = 1;
                } else if (!white()) {
                    return false;
                }
                const engine::DrawRadial& rad = c.radial;
                // The determinant of the radial fill's own axes, which divides the local
                // coordinates below.
                const float kdet = rad.axisS.x * rad.axisT.y - rad.axisS.y * rad.axisT.x;
                if (rad.on) {
                    if (std::fabs(kdet) < 1e-9f) break;
                    // Bit 2 turns the radial test on and bit 4 reverses its direction, so
                    // clockwise adds 6. The sum works as a bitwise or because flags is 0 or 1
                    // here.
                    base.flags += rad.clockwise ? 6 : 2;
                    base.fill[0] = rad.centre.x, base.fill[1] = rad.centre.y;
                    // Angles are in degrees. Clockwise from 90 with a limit of 90, a pixel at
                    // angle 0 has a sweep of 90 and is kept, while one at -45 has 135 and is
                    // discarded.
                    base.fill[2] = rad.start, base.fill[3] = rad.limit;
                }
                const float ss[6] = {0, 1, 1, 0, 1, 0}, ts[6] = {0, 0, 1, 0, 1, 1};
                Vertex v[6];
                for (int i = 0; i < 6; ++i) {
                    v[i] = base;
                    const Vector2 p = c.origin + c.axisS * ss[i] + c.axisT * ts[i];
                    v[i].x = p.x, v[i].y = p.y;
                    if (c.texture.texture) {
                        // The span may exceed the image when it is tiled; the coordinates stay
                        // relative to the image's rectangle, and the shader adds the page offset.
                        v[i].u = (c.u0 + ss[i] * c.uSpan) * sx;
                        v[i].v = (c.v0 + ts[i] * c.vSpan) * sy;
                    }
                    if (rad.on) {
                        const Vector2 rel = p - rad.origin;
                        // Solves rel = axisS * s + axisT * t for s and t. With axes (100, 0) and
                        // (0, 50), rel = (50, 25) gives 2500 / 5000 = 0.5 for both. The mapping is
                        // linear, so interpolating between the corners is exact.
                        v[i].local[0] = (rel.x * rad.axisT.y - rel.y * rad.axisT.x) / kdet;
                        v[i].local[1] = (rad.axisS.x * rel.y - rad.axisS.y * rel.x) / kdet;
                    }
                }
                Push(page, v, 6);
                break;
            }
        }
    }
    return true;
}

void GpuRenderer::Draw(const engine::DrawList& list) {
    // Cleared before the early return, so a renderer that is not ready reports no draw calls.
    stats_ = {};
    if (!program_) return;
    // A frame whose images do not fit the pages any more starts the pages afresh.
    if (!Emit(list)) {
        // Reset invalidates the pages that the first attempt's batches refer to, so the second
        // Emit rebuilds the arrays from the start. If that fails too, what it gathered is still
        // drawn.
        atlas_.Reset();
        if (!Emit(list)) engine::Log::Warning("gpu: the frame's images do not fit the texture pages");
    }
    glViewport(0, 0, list.width(), list.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear_.r, clear_.g, clear_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Blending for premultiplied colour: (0.5, 0, 0) at alpha 0.5 over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(viewLoc_, static_cast<float>(list.width()), static_cast<float>(list.height()));
    // The sampler reads texture unit 0, the unit made active on the next line, where the batches
    // bind their pages.
    glUniform1i(pageLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboBytes_) {
        // At least doubling avoids a new allocation whenever a frame is slightly larger: 1000
        // bytes followed by a need for 1200 gives 2000.
        vboBytes_ = std::max(bytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, atlas_.pageTexture(b.page));
        // Set per batch because pages differ in size: an image too large for a shared page has a
        // page of its own dimensions.
        glUniform2f(pageSizeLoc_, static_cast<float>(atlas_.pageWidth(b.page)),
                    static_cast<float>(atlas_.pageHeight(b.page)));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
        stats_.triangles += b.count / 3;
    }
    glBindVertexArray(0);
}

// Copies the bound framebuffer into out, so it has to run while the wanted target is still bound.
void GpuRenderer::ReadPixels(int width, int height, Surface& out) {
    out.Resize(width, height);
    std::vector<uint8_t> rgba(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* src = &rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4];
        // GL returns the bottom row first and the surface stores the top row first, so row 0 goes
        // to the last one.
        uint32_t* dst = &out.pixels[static_cast<size_t>(out.height - 1 - y) * static_cast<size_t>(out.width)];
        for (int x = 0; x < out.width; ++x, src += 4)
            dst[x] = 0xFF000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
}

// Binds an off-screen target of the given size and leaves it bound for Draw and ReadPixels. The
// storage is remade when the size changes and reused otherwise.
bool GpuRenderer::BindOffscreen(int width, int height) {
    if (!program_) return false;
    if (!fbo_ || fboW_ != width || fboH_ != height) {
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        if (!colour_) glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        fboW_ = width, fboH_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("gpu: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                               " framebuffer");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Forgetting the size makes the next call build the storage again instead of taking
            // the incomplete framebuffer for a finished one.
            fboW_ = fboH_ = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void GpuRenderer::BlitOffscreen(int drawableW, int drawableH, int x, int y, int w, int h) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW, drawableH);
    // Black fills whatever part of the window the picture's rectangle leaves free.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // The whole off-screen picture is scaled into the rectangle, whose x and y count from the
    // window's lower left corner. The last line then unbinds the target for both reading and
    // drawing.
    glBlitFramebuffer(0, 0, fboW_, fboH_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
