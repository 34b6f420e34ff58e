#include "app/web/WebFrontend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "app/frontend/GpuRenderer.h"
#include "app/frontend/Offscreen.h"
#include "app/frontend/SoftwareRenderer.h"
#include "app/web/WebAudio.h"
#include "app/web/WebLayout.h"
#include "app/web/WebStorage.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/DrawStats.h"
#include "engine/render/Screen.h"

namespace {

using engine::InputEvent;
using engine::Vector2;

constexpr double kMinFrame = 0.001, kMaxFrame = 0.1;
constexpr float kManualFrame = 1.0f / 60;

// Copies the software frame's pixels (RGBA bytes) into the canvas; the ImageData over the wasm memory is
// kept while the memory has not grown.
EM_JS(void, web_present, (const unsigned char* rgba, int width, int height), {
    var canvas = Module.canvas;
    if (!canvas || canvas.width != width || canvas.height != height) return;
    var cache = Module.crossroadsImage;
    if (!cache || cache.ptr != rgba || cache.buffer != HEAPU8.buffer || cache.width != width ||
        cache.height != height) {
        cache = Module.crossroadsImage = {
            ptr : rgba,
            buffer : HEAPU8.buffer,
            width : width,
            height : height,
            image :
                new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height),
            context : canvas.getContext('2d')
        };
    }
    cache.context&& cache.context.putImageData(cache.image, 0, 0);
});

// The canvas' backing-store size (set by the page's layout: CSS size x devicePixelRatio), as
// width * 65536 + height: one call into the page for both.
EM_JS(double, web_canvas_size, (), {
    var canvas = Module.canvas;
    return canvas ? canvas.width * 65536 + canvas.height : 540 * 65536 + 960;
});

// A WebGL 2 context made current: on the page's canvas, or on a canvas of its own (a probe: whether the
// shader compiles, before the page's canvas is committed to WebGL). 0 when the browser has none.
EM_JS(int, web_gl_create, (int probe), {
    var canvas = probe ? document.createElement('canvas') : Module.canvas;
    if (!canvas) return 0;
    var handle = GL.createContext(canvas, {
        majorVersion : 2,
        minorVersion : 0,
        alpha : false,
        depth : false,
        stencil : false,
        antialias : false,
        premultipliedAlpha : true,
        preserveDrawingBuffer : false
    });
    if (handle) GL.makeContextCurrent(handle);
    return handle;
});
EM_JS(void, web_gl_delete, (int handle), { GL.deleteContext(handle); });
EM_JS(void, web_gl_make_current, (int handle), { GL.makeContextCurrent(handle); });
// A lost context can only come back when the loss is cancelled.
EM_JS(void, web_gl_listen, (), {
    Module.canvas.addEventListener(
        'webglcontextlost', function(e) {
            e.preventDefault();
            Module._crossroads_gl_lost();
        });
    Module.canvas.addEventListener(
        'webglcontextrestored', function() { Module._crossroads_gl_restored(); });
});

EM_JS(void, web_first_frame, (), { Module.crossroadsFirstFrame&& Module.crossroadsFirstFrame(); });
EM_JS(void, web_quit, (), { Module.crossroadsQuit&& Module.crossroadsQuit(); });

// Links (already limited to http, https and mailto by Application::OpenURL) open beside the game.
EM_JS(void, web_open_url, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

struct CanvasSize {
    int width = 1, height = 1;
};

// Read once a frame: only the page's resize handlers change it, and they run between frames.
CanvasSize ReadCanvas() {
    const auto packed = static_cast<long long>(web_canvas_size());
    return {std::max(1, static_cast<int>(packed / 65536)), std::max(1, static_cast<int>(packed % 65536))};
}

struct Session {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<frontend::Offscreen> frame;
    std::unique_ptr<frontend::GpuRenderer> gpu;  // null: the software renderer draws
    int glContext = 0;
    bool contextLost = false;
    uint64_t shown = 0;  // fingerprint of what the canvas shows
    bool redraw = true;
    frontend::Surface software;
    int readWidth = 0, readHeight = 0;
    long presented = 0;  // frames drawn into the canvas
    frontend::WebOptions options;
    std::vector<unsigned char> rgba;
    std::map<int, int> fingers;  // browser pointer id -> finger index
    int nextFinger = 0;
    double last = 0, start = 0;
    long frames = 0;
    double busyMs = 0;  // time spent stepping, drawing and presenting, for the page's statistics
    bool visible = true;
    CanvasSize canvas;  // this frame's
    std::unique_ptr<frontend::WebStorage> storage;
    int pendingSteps = 0;
};

Session* g_session = nullptr;

// The canvas' backing store is the frame: the game's screen takes its size.
void FollowCanvas(CanvasSize canvas) {
    if (canvas.width != engine::Screen::width() || canvas.height != engine::Screen::height())
        engine::Screen::SetResolution(canvas.width, canvas.height);
}

void Present(Session& s) {
    if (!s.frame->hasFrame() || s.contextLost) return;
    const engine::DrawList& list = s.frame->drawList();
    // The canvas keeps its pixels until drawn again: a frame in which nothing changed presents nothing new.
    const uint64_t fingerprint = list.Fingerprint() ^ (static_cast<uint64_t>(s.canvas.width) << 40) ^
                                 (static_cast<uint64_t>(s.canvas.height) << 20);
    if (fingerprint == s.shown && !s.redraw) {
        // Only the flag changes: the stats (their renderer's name a heap string) are copied once, not every
        // still frame.
        if (engine::DrawStats::Last().presented) {
            engine::DrawStats stats = engine::DrawStats::Last();
            stats.presented = false;
            engine::DrawStats::Report(stats);
        }
        return;
    }
    engine::DrawStats stats;  // every field set below
    s.shown = fingerprint;
    s.redraw = false;
    stats.presented = true;
    ++s.presented;
    if (s.gpu) {
        s.gpu->Draw(list);
        stats.renderer = s.gpu->name();
        stats.drawCalls = s.gpu->stats().drawCalls;
        stats.triangles = s.gpu->stats().triangles;
    } else {
        frontend::SoftwareRenderer::Rasterize(list, s.software);
        const frontend::Surface& surface = s.software;
        // The canvas takes R, G, B, A bytes; the frame is opaque, as in the window.
        surface.ToRgba(s.rgba);
        web_present(s.rgba.data(), surface.width, surface.height);
        stats.renderer = "software";
        stats.drawCalls = static_cast<int>(list.commands().size());
        stats.triangles = 2 * stats.drawCalls;
    }
    engine::DrawStats::Report(stats);
}

// WebGL 2 where the browser has it and the shader works there; else the software renderer (one log line).
void StartGpu(Session& s) {
    const int probe = web_gl_create(1);
    if (!probe) {
        engine::Log::Warning("web: no WebGL 2 context; drawing in software");
        return;
    }
    bool works = false;
    {
        frontend::GpuRenderer trial;
        works = trial.Init();  // its log line says why not
    }
    web_gl_delete(probe);
    if (!works) return;
    s.glContext = web_gl_create(0);
    if (!s.glContext) {
        engine::Log::Warning("web: no WebGL 2 context on the canvas; drawing in software");
        return;
    }
    s.gpu = std::make_unique<frontend::GpuRenderer>();
    if (!s.gpu->Init()) {
        s.gpu.reset();
        return;
    }
    web_gl_listen();
    engine::Log::Info("web: drawing with " + frontend::GpuRenderer::Describe());
}

void StepOnce(Session& s, double dt) {
    s.engine->Step(static_cast<float>(dt));
    ++s.frames;
    if (s.frames == 1) web_first_frame();
    s.storage->AfterFrame();
}

void Frame(void*) {
    Session& s = *g_session;
    const double now = emscripten_get_now();
    if (s.engine->quitRequested()) {
        // A page cannot close itself: the game stops stepping and its data is written back.
        s.engine->DeliverQuit();
        s.storage->WriteNow();
        emscripten_cancel_main_loop();
        if (s.options.onQuit) s.options.onQuit();
        web_quit();
        return;
    }
    if (!s.visible) return;
    s.canvas = ReadCanvas();
    FollowCanvas(s.canvas);
    if (s.options.manualSteps) {
        if (s.pendingSteps == 0) return;
        for (; s.pendingSteps > 0; --s.pendingSteps) StepOnce(s, kManualFrame);
    } else {
        const double dt = s.frames == 0 ? 1.0 / engine::Screen::refreshRate()
                                        : std::clamp((now - s.last) / 1000.0, kMinFrame, kMaxFrame);
        StepOnce(s, dt);
    }
    s.last = now;
    FollowCanvas(s.canvas);
    Present(s);
    s.busyMs += emscripten_get_now() - now;
}

Vector2 ToScreen(float x, float y) {
    // Canvas pixels (origin top-left) to screen pixels (origin bottom-left).
    return {x, static_cast<float>(engine::Screen::height()) - y};
}

}  // namespace

// Called by the page's event listeners (app/web/crossroads-page.js).
extern "C" {

// kind: 0 down, 1 move, 2 up, 3 cancel. Touch pointers become fingers; mouse and pen the pointer.
EMSCRIPTEN_KEEPALIVE void crossroads_pointer(int kind, int id, float x, float y, int button, int touch) {
    if (!g_session) return;
    Session& s = *g_session;
    Vector2 p = ToScreen(x, y);
    if (!touch) {
        if (kind == 0)
            engine::Input::Queue(InputEvent::PointerDown(p, button));
        else if (kind == 1)
            engine::Input::Queue(InputEvent::PointerMove(p));
        else
            engine::Input::Queue(InputEvent::PointerUp(p, button));
        return;
    }
    auto it = s.fingers.find(id);
    if (kind == 0) {
        if (it == s.fingers.end()) it = s.fingers.emplace(id, s.nextFinger++).first;
        engine::Input::Queue(InputEvent::Touch(InputEvent::Kind::TouchBegan, it->second, p));
        return;
    }
    if (it == s.fingers.end()) return;
    const auto phase = kind == 1   ? InputEvent::Kind::TouchMoved
                       : kind == 2 ? InputEvent::Kind::TouchEnded
                                   : InputEvent::Kind::TouchCanceled;
    engine::Input::Queue(InputEvent::Touch(phase, it->second, p));
    if (kind >= 2) {
        s.fingers.erase(it);
        if (s.fingers.empty()) s.nextFinger = 0;
    }
}

EMSCRIPTEN_KEEPALIVE void crossroads_wheel(float dx, float dy) {
    if (g_session) engine::Input::Queue(InputEvent::Scroll({dx, dy}));
}

// `name` is the engine's key name ("a", "up", "space", "left shift", ...), made by the page from the
// key's code; unknown names are dropped.
EMSCRIPTEN_KEEPALIVE void crossroads_key(const char* name, int down) {
    if (!g_session) return;
    engine::KeyCode k = engine::KeyCodeFromName(name);
    if (k == engine::KeyCode::None) return;
    engine::Input::Queue(down ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
}

EMSCRIPTEN_KEEPALIVE void crossroads_focus(int focused) {
    if (!g_session) return;
    if (!focused) engine::Input::Queue(InputEvent::ReleaseAll());
    g_session->engine->DeliverFocus(focused != 0);
}

// A hidden page pauses the game (no frames run) and writes its data back.
EMSCRIPTEN_KEEPALIVE void crossroads_visible(int visible) {
    if (!g_session || g_session->visible == (visible != 0)) return;
    Session& s = *g_session;
    s.visible = visible != 0;
    if (!s.visible) engine::Input::Queue(InputEvent::ReleaseAll());
    s.engine->DeliverPause(!s.visible);
    if (!s.visible) s.storage->WriteNow();
    s.last = emscripten_get_now();
}

// Before the page writes the data folder back: the settings' log folded into the database.
EMSCRIPTEN_KEEPALIVE void crossroads_checkpoint() {
    if (g_session) g_session->storage->Checkpoint();
}

// Manual stepping: runs n frames at the next animation frame.
EMSCRIPTEN_KEEPALIVE void crossroads_step(int frames) {
    if (g_session && frames > 0) g_session->pendingSteps += frames;
}

EMSCRIPTEN_KEEPALIVE double crossroads_frames() {
    return g_session ? static_cast<double>(g_session->frames) : 0;
}

// The context went (webglcontextlost): nothing is drawn until it is back.
EMSCRIPTEN_KEEPALIVE void crossroads_gl_lost() {
    if (!g_session || !g_session->gpu) return;
    engine::Log::Warning("web: the WebGL context was lost; drawing resumes when it is restored");
    g_session->gpu->ContextLost();
    g_session->contextLost = true;
}

// The context is back, empty: the renderer is made again, the textures are uploaded again as drawn.
EMSCRIPTEN_KEEPALIVE void crossroads_gl_restored() {
    if (!g_session || !g_session->gpu) return;
    Session& s = *g_session;
    web_gl_make_current(s.glContext);
    s.contextLost = false;
    if (!s.gpu->Init()) {
        s.gpu.reset();  // drawing stops: a 2D context cannot be had on a WebGL canvas
        return;
    }
    engine::Log::Info("web: the WebGL context was restored");
    s.redraw = true;
    s.canvas = ReadCanvas();
    Present(s);
}

// The frame the canvas shows, as RGBA bytes, rows top-down (tests); its size from the two below.
EMSCRIPTEN_KEEPALIVE const unsigned char* crossroads_read_frame() {
    if (!g_session || !g_session->frame->hasFrame()) return nullptr;
    Session& s = *g_session;
    const engine::DrawList& list = s.frame->drawList();
    frontend::Surface surface;
    if (s.gpu && !s.contextLost) {
        // Drawn again and read at once: the canvas' drawing buffer is only kept until it is shown.
        s.gpu->Draw(list);
        frontend::GpuRenderer::ReadPixels(list.width(), list.height(), surface);
    } else {
        frontend::SoftwareRenderer::Rasterize(list, surface);
    }
    surface.ToRgba(s.rgba);
    s.readWidth = surface.width;
    s.readHeight = surface.height;
    return s.rgba.data();
}
EMSCRIPTEN_KEEPALIVE int crossroads_read_width() {
    return g_session ? g_session->readWidth : 0;
}
EMSCRIPTEN_KEEPALIVE int crossroads_read_height() {
    return g_session ? g_session->readHeight : 0;
}

// Frames drawn into the canvas since the start (a frame in which nothing changed draws nothing).
EMSCRIPTEN_KEEPALIVE double crossroads_presented() {
    return g_session ? static_cast<double>(g_session->presented) : 0;
}

// 1 when WebGL 2 draws the canvas, 0 for the software renderer.
EMSCRIPTEN_KEEPALIVE int crossroads_gpu() {
    return g_session && g_session->gpu ? 1 : 0;
}

// Milliseconds per frame spent in the game (step, draw, present) since the start.
EMSCRIPTEN_KEEPALIVE double crossroads_busy_ms_per_frame() {
    return g_session && g_session->frames > 0 ? g_session->busyMs / static_cast<double>(g_session->frames)
                                              : 0;
}

}  // extern "C"

namespace frontend {

void RunInBrowser(std::unique_ptr<engine::Engine> engine, const WebOptions& options) {
    auto* s = new Session();  // lives as long as the page
    s->options = options;
    s->engine = std::move(engine);
    s->frame = std::make_unique<Offscreen>(*s->engine);
    s->frame->RenderEveryFrame(true);
    s->frame->ListOnly(true);  // drawn by Present, only when it changed
    s->canvas = ReadCanvas();
    FollowCanvas(s->canvas);
    if (!options.software) StartGpu(*s);
    s->start = s->last = emscripten_get_now();
    // Stepped by the page, real time follows the steps, as in the headless runner.
    if (!options.manualSteps)
        s->engine->SetRealtimeSource([start = s->start] { return (emscripten_get_now() - start) / 1000.0; });
    s->storage = std::make_unique<WebStorage>();
    g_session = s;
    engine::Application::SetOpenURLHandler([](const std::string& url) { web_open_url(url.c_str()); });
    // Sound plays once the page has been touched (browsers hold audio until a user activation).
    WebAudio::Open(*s->engine);
    WebLayout::Install(*s->engine);
    engine::Log::Info(std::string("web: ") + std::to_string(engine::Screen::width()) + "x" +
                      std::to_string(engine::Screen::height()) + (s->gpu ? " on WebGL 2" : " in software") +
                      (options.manualSteps ? ", frames stepped by the page" : ""));
    emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
}

}  // namespace frontend
