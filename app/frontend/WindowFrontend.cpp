/*
 * Runs the game in an SDL window. RunWindow picks a back-end once, then loops: fit the Letterbox,
 * turn SDL events into Input events, step the engine, and present the draw list if it or the
 * window changed. The Letterbox places the picture in the window and also maps pointer positions
 * back onto the screen, so it has to be refitted when either size changes. SdlSession frees the
 * SDL handles it owns on each way out. The default clock handed to the engine refers to
 * RunWindow's locals, so it is taken back before returning.
 */
#include "app/frontend/WindowFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/frontend/Gl.h"
#include "app/frontend/GlContext.h"
#include "app/frontend/GpuRenderer.h"
#include "app/frontend/Offscreen.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Cursor.h"
#include "engine/render/DrawStats.h"
#include "engine/render/Screen.h"

namespace frontend {

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;

// Limits in seconds for one step. After a stall of 3 s the game advances by 0.1 s rather than
// leaping ahead, and two equal clock readings still give a step of 1 ms, not zero.
constexpr double kMinFrame = 0.001, kMaxFrame = 0.1;

// The range cases add an offset to the first key of a run, so they need both SDL's codes and
// KeyCode's values to be consecutive there: SDLK_c is 2 past SDLK_a and becomes A + 2. Keypad 0
// has its own case because SDL numbers it after keypad 9.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        default:
            // The event loop drops None, so an unmapped key never reaches Input.
            return KeyCode::None;
    }
}

// Where the screen's frame sits in the window's drawable pixels, and how window points map onto it.
struct Letterbox {
    // In drawable pixels with a top-left origin, as SDL_RenderCopy takes it; the GL path has to
    // turn y over.
    SDL_Rect dst{0, 0, 1, 1};
    float scale = 1;
    float pointToPixelX = 1, pointToPixelY = 1;

    int outputW = 1, outputH = 1;
    // Takes the largest scale at which the whole screen fits, and centres the result. A 400x800
    // screen in a 1000x1000 drawable gets min(2.5, 1.25) = 1.25, so the picture is 500x1000 at x
    // 250, y 0, with a bar 250 wide on either side. sw and sh must not be 0, since they are
    // divisors.
    void Fit(SDL_Window* window, int ow, int oh, int sw, int sh) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        outputW = ow, outputH = oh;
        pointToPixelX = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
        pointToPixelY = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
        // The lower bound keeps scale above zero for a drawable without area, because ToScreen
        // divides by it.
        scale = std::max(std::min(static_cast<float>(ow) / static_cast<float>(sw),
                                  static_cast<float>(oh) / static_cast<float>(sh)),
                         1e-6f);
        int w = std::max(1, static_cast<int>(static_cast<float>(sw) * scale));
        int h = std::max(1, static_cast<int>(static_cast<float>(sh) * scale));
        dst = {(ow - w) / 2, (oh - h) / 2, w, h};
    }
    // Window points (origin top-left) to screen pixels (origin bottom-left).
    Vector2 ToScreen(float wx, float wy, int sh) const {
        // With that 400x800 screen and one pixel per point, the point (500, 250) gives px (500 -
        // 250) / 1.25 = 200 and py 200, which comes back as (200, 600) once y is turned over.
        // Nothing is clamped: a point in the bars lands outside the screen's range.
        float px = (wx * pointToPixelX - static_cast<float>(dst.x)) / scale;
        float py = (wy * pointToPixelY - static_cast<float>(dst.y)) / scale;
        return {px, static_cast<float>(sh) - py};
    }
};

// Declared in RunWindow before the GlContext and the GpuRenderer. Locals are destroyed in reverse
// order, so those two go first and the SDL subsystems are shut down after them. Keep that order
// when moving the declarations.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* cursor = nullptr;
    bool ownsWindow = false;  // a GL window belongs to its GlContext
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // Dependents go before what they were made from: the texture before its renderer, the renderer
    // before its window. Handles that were never created are still null and are skipped, so an
    // early return at any stage of the set-up cleans up properly.
    ~SdlSession() {
        for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
        if (cursor) SDL_FreeCursor(cursor);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window && ownsWindow) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
};

// Brings the system cursor in line with engine::Cursor. Without a usable texture, or when SDL
// cannot make the cursor, next stays null and the default arrow is shown.
void ApplyCursor(SdlSession& sdl) {
    SDL_ShowCursor(engine::Cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
    auto tex = engine::Cursor::texture();
    SDL_Cursor* next = nullptr;
    if (tex && tex->width() > 0 && tex->height() > 0) {
        // The SDL surface borrows this buffer instead of copying it, so the vector has to outlive
        // the surface.
        std::vector<uint32_t> argb(tex->pixels().size());
        for (size_t i = 0; i < argb.size(); ++i) {
            const engine::Color32 p = tex->pixels()[i];
            argb[i] = (uint32_t(p.a) << 24) | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            argb.data(), tex->width(), tex->height(), 32, tex->width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            engine::Vector2 hot = engine::Cursor::hotspot();
            // SDL refuses a hotspot outside the image, so it is pulled in: for a texture 32 wide,
            // x stays within 0 to 31.
            next = SDL_CreateColorCursor(surface, std::clamp(static_cast<int>(hot.x), 0, tex->width() - 1),
                                         std::clamp(static_cast<int>(hot.y), 0, tex->height() - 1));
            SDL_FreeSurface(surface);
        }
    }
    // The new cursor is set before the old one is freed, so the cursor in use is never the one
    // being released.
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    if (sdl.cursor) SDL_FreeCursor(sdl.cursor);
    sdl.cursor = next;
}

}  // namespace

// Rounds to the nearest pixel: 411 points at density 2.625 make 1078.875, so 1079. The floor of 1
// keeps a collapsed window from giving a screen without area, which Letterbox::Fit would divide
// by.
void ScreenSizeForWindow(int windowW, int windowH, float density, int& screenW, int& screenH) {
    screenW = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * density)));
    screenH = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * density)));
}

// Each match assigns out and then returns true through the comma operator; on false, out keeps the
// value it had.
bool ParseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "gpu") return out = RendererChoice::Gpu, true;
    if (text == "software") return out = RendererChoice::Software, true;
    return false;
}

// A variable that is set but empty counts as not set.
bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int RunWindow(engine::Engine& engine, const WindowOptions& options) {
    // Touches come to us as touches; SDL's own mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The same in the other direction: a mouse click must not arrive as a touch as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The session object is created after this check, since its destructor quits the subsystems
    // started here.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("window: SDL could not start: ") + SDL_GetError());
        return -1;
    }
    SdlSession sdl;
    int sw = engine::Screen::width(), sh = engine::Screen::height();
    int ww = options.windowWidth > 0 ? options.windowWidth : sw;
    int wh = options.windowHeight > 0 ? options.windowHeight : sh;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        if (mode.refresh_rate > 0) engine::Screen::SetRefreshRate(mode.refresh_rate);
        // Shrinks both sides by one factor so that the shape is kept. A 1080x1920 window on a
        // display 1080 high exceeds the limit of 972, so k is 0.50625 and the width becomes 546.
        if (options.windowWidth <= 0 && mode.h > 0 && wh > mode.h * 9 / 10) {
            float k = static_cast<float>(mode.h) * 0.9f / static_cast<float>(wh);
            ww = static_cast<int>(static_cast<float>(ww) * k);
            wh = static_cast<int>(static_cast<float>(wh) * k);
        }
    }
    // The GPU back-end where an OpenGL ES 3 context can be had; else SDL's renderer shows the software frame.
    GlContext gl;
    GpuRenderer gpu;
    // Stays true only if both the context and the renderer start. When the renderer fails, the
    // context is closed first, because the software path opens a window of its own.
    bool useGpu = options.renderer == RendererChoice::Gpu;
    if (useGpu) {
        std::string error;
        if (!gl.Open(options.title, ww, wh, false, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, error)) {
            engine::Log::Warning("window: no OpenGL ES 3 context (" + error + "); drawing in software");
            useGpu = false;
        } else if (!gpu.Init()) {  // its log line says why
            gl.Close();
            useGpu = false;
        }
    }
    bool vsync = false;
    std::string via;
    if (useGpu) {
        sdl.window = gl.window();
        vsync = gl.SetVsync(true);
        via = gpu.name();
    } else {
        sdl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      ww, wh, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        sdl.ownsWindow = true;
        if (!sdl.window) {
            engine::Log::Error(std::string("window: cannot open a window: ") + SDL_GetError());
            return -1;
        }
        // An accelerated renderer with vertical sync is tried first, then SDL's software one.
        // Either way it just shows the finished frame; the drawing itself is done by
        // SoftwareRenderer.
        sdl.renderer =
            SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl.renderer) {
            engine::Log::Error(std::string("window: no renderer: ") + SDL_GetError());
            return -1;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl.renderer, &info);
        // Asks what the renderer really got, not what was requested, because the loop sleeps by
        // itself when there is no vertical sync.
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // SDL reads this hint when a texture is created, so it has to be set before the frame
        // texture is made in the loop.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        via = std::string("software (") + (info.name ? info.name : "?") + ")";
    }
    auto outputSize = [&](int& ow, int& oh) {
        if (useGpu)
            gl.DrawableSize(ow, oh);
        else
            SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
    };
    // Screen pixels per window point. On a high-DPI display the drawable has more pixels than the window
    // has points: the screen takes the drawable's pixels, so that nothing is stretched.
    float density = static_cast<float>(sw) / static_cast<float>(std::max(ww, 1));
    {
        int ow = 0, oh = 0, pw = 0, ph = 0;
        outputSize(ow, oh);
        SDL_GetWindowSize(sdl.window, &pw, &ph);
        // Drawable pixels per window point. A 400x800 window with an 800x1600 drawable gives 2: a
        // density of 1 becomes 2 and the screen becomes 800x1600. The 1.01 margin lets rounding
        // differences pass without changing the resolution.
        const float hidpi = pw > 0 ? static_cast<float>(ow) / static_cast<float>(pw) : 1.0f;
        if (options.screenFollowsWindow && hidpi > 1.01f) {
            density *= hidpi;
            ScreenSizeForWindow(pw, ph, density, sw, sh);
            engine::Screen::SetResolution(sw, sh);
        }
    }
    engine::Log::Info(std::string("window: ") + std::to_string(ww) + "x" + std::to_string(wh) + " via " +
                      via + (vsync ? " (vsync)" : ""));

    Offscreen frame(engine);
    frame.RenderEveryFrame(true);
    frame.ListOnly(true);  // drawn below, only when it changed
    Surface software;
    // Fingerprint of the last frame presented. redraw starts true so that the first frame is shown
    // whatever its fingerprint is.
    uint64_t shown = 0;
    bool redraw = true, zeroSized = false;
    // Sound is a bonus: without an audio device the game runs on silently (Open logs why), on the silent
    // device, so that sounds keep the pace they have with one.
    bool audio = (!options.mute && engine::AudioOutput::Open()) || engine::AudioOutput::OpenSilent();
    Letterbox box;
    int texW = 0, texH = 0;
    int cursorVersion = -1;
    // Maps SDL's finger ids to small numbers counted up from nextFinger.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 0;

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t start = SDL_GetPerformanceCounter();
    std::function<double()> seconds = options.clock;
    // Captures start and freq by reference, which is why the engine's time source is cleared
    // before each return below.
    if (!seconds) seconds = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / freq; };
    engine.SetRealtimeSource(seconds);
    double last = seconds();
    bool minimized = false;
    for (long f = 0; options.maxFrames < 0 || f < options.maxFrames; ++f) {
        // Read again each frame, so that a resolution changed during the last Step is in the
        // letterbox before new pointer events are mapped.
        sw = engine::Screen::width();
        sh = engine::Screen::height();
        {
            int ow = 1, oh = 1;
            outputSize(ow, oh);
            box.Fit(sdl.window, ow, oh, sw, sh);
        }
        if (options.beforeFrame) options.beforeFrame(f);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    engine.RequestQuit();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.DeliverFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Keys let go while another window has the focus send no event here, so
                        // without this they would stay held.
                        engine::Input::Queue(InputEvent::ReleaseAll());
                        engine.DeliverFocus(false);
                    }
                    // The flag pairs the calls: one pause per minimise, and no resume for a
                    // RESTORED event that follows something else, such as leaving the maximised
                    // state.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized)
                        minimized = true, engine.DeliverPause(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized)
                        minimized = false, engine.DeliverPause(false);
                    // data1 and data2 are window points. The letterbox is refitted at once, not on
                    // the next frame, because pointer events later in this same queue already
                    // refer to the new size.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        if (options.screenFollowsWindow) {
                            ScreenSizeForWindow(e.window.data1, e.window.data2, density, sw, sh);
                            if (sw != engine::Screen::width() || sh != engine::Screen::height())
                                engine::Screen::SetResolution(sw, sh);
                        }
                        int ow = 1, oh = 1;
                        outputSize(ow, oh);
                        box.Fit(sdl.window, ow, oh, sw, sh);
                        redraw = true;
                    }
                    // The window's contents may be lost, so the frame is presented again even
                    // though its fingerprint is unchanged.
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        engine::Input::Queue(
                            InputEvent::PointerMove(box.ToScreen(float(e.motion.x), float(e.motion.y), sh)));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    // Left is 0, right is 1, and everything else becomes 2, side buttons included.
                    int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                                 : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                       : 2;
                    Vector2 p = box.ToScreen(float(e.button.x), float(e.button.y), sh);
                    engine::Input::Queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p, button)
                                                                       : InputEvent::PointerUp(p, button));
                    break;
                }
                case SDL_MOUSEWHEEL:
                    engine::Input::Queue(
                        InputEvent::Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // ToScreen multiplies by pixels per point, so that factor is divided out
                    // first. At x 0.5 of a drawable 1000 wide with 2 pixels per point, 250 points
                    // go in and become pixel 500 again.
                    const int ow = box.outputW, oh = box.outputH;
                    // Finger positions are fractions of the window; the letterbox works in window points.
                    Vector2 p = box.ToScreen(e.tfinger.x * static_cast<float>(ow) / box.pointToPixelX,
                                             e.tfinger.y * static_cast<float>(oh) / box.pointToPixelY, sh);
                    auto it = fingers.find(e.tfinger.fingerId);
                    if (e.type == SDL_FINGERDOWN) {
                        // Numbers restart only when no finger is left. With fingers 0 and 1 down,
                        // lifting 0 and touching again gives 2, so a new finger cannot take the
                        // number of one still down. A move or lift from a finger that is not in
                        // the map is ignored.
                        if (it == fingers.end()) it = fingers.emplace(e.tfinger.fingerId, nextFinger++).first;
                        engine::Input::Queue(InputEvent::Touch(InputEvent::Kind::TouchBegan, it->second, p));
                    } else if (it != fingers.end()) {
                        bool up = e.type == SDL_FINGERUP;
                        engine::Input::Queue(InputEvent::Touch(
                            up ? InputEvent::Kind::TouchEnded : InputEvent::Kind::TouchMoved, it->second, p));
                        if (up) fingers.erase(it);
                        if (fingers.empty()) nextFinger = 0;
                    }
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat is dropped, so a held key gives one KeyDown until it is let go.
                    if (e.key.repeat) break;
                    KeyCode k = MapKey(e.key.keysym.sym);
                    if (k != KeyCode::None)
                        engine::Input::Queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k)
                                                                   : InputEvent::KeyUp(k));
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // The added event carries a device index, while removal events carry the
                    // joystick's instance id. The map is keyed by instance id so that the removal
                    // can find its controller.
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                        sdl.controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (auto it = sdl.controllers.find(e.cdevice.which); it != sdl.controllers.end()) {
                        SDL_GameControllerClose(it->second);
                        sdl.controllers.erase(it);
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    int b = e.cbutton.button;
                    // Limits the button to JoystickButton0 + 0 up to + 19, so the cast cannot run
                    // on into other KeyCode values.
                    if (b < 0 || b > 19) break;
                    auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
                    engine::Input::Queue(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDown(k)
                                                                            : InputEvent::KeyUp(k));
                    break;
                }
                default:
                    break;
            }
        }
        // Checked after the events and before Step, so closing the window ends the loop without
        // another step. The screenshot below is still written if a frame exists.
        if (engine.quitRequested()) break;

        // Also the starting point for the pacing at the end of the loop. The first frame has no
        // predecessor to measure from and takes one refresh period, about 16.7 ms at 60 Hz.
        double now = seconds();
        double dt =
            f == 0 ? 1.0 / engine::Screen::refreshRate() : std::clamp(now - last, kMinFrame, kMaxFrame);
        last = now;
        engine.Step(static_cast<float>(dt));

        // Rebuilding the cursor copies its whole image, so it is done only when the version moves.
        if (engine::Cursor::version() != cursorVersion) {
            cursorVersion = engine::Cursor::version();
            ApplyCursor(sdl);
        }
        if (!frame.hasFrame()) continue;
        // Nothing changed (the same draw list into the same window): the previous frame stays on screen.
        const engine::DrawList& list = frame.drawList();
        int ow = 0, oh = 0;
        outputSize(ow, oh);
        // Fitted again, this time to the list's own size, since Step may have changed the
        // resolution after the fit at the top of the loop.
        box.Fit(sdl.window, std::max(ow, 1), std::max(oh, 1), list.width(), list.height());
        // The drawable's size and the back-end are mixed in, so that the same list in a resized
        // window counts as a change.
        const uint64_t fingerprint = list.Fingerprint() ^ (static_cast<uint64_t>(ow) << 40) ^
                                     (static_cast<uint64_t>(oh) << 20) ^ static_cast<uint64_t>(useGpu);
        bool presented = false;
        // redraw is left set while there is no area to draw on, so a pending request survives
        // until the window has a size. zeroSized keeps the warning to one line until a frame is
        // drawn again.
        if (ow <= 0 || oh <= 0) {
            if (!zeroSized)
                engine::Log::Warning("window: the window is 0x0; nothing is drawn until it has a size");
            zeroSized = true;
        } else if (redraw || fingerprint != shown) {
            zeroSized = false;
            redraw = false;
            shown = fingerprint;
            presented = true;
            engine::DrawStats stats;
            stats.presented = true;
            if (useGpu) {
                // When the list covers the drawable exactly it is drawn straight into the window's
                // framebuffer. Otherwise it is drawn offscreen at its own size and scaled into the
                // letterbox.
                const bool direct = box.dst.x == 0 && box.dst.y == 0 && box.dst.w == list.width() &&
                                    box.dst.h == list.height() && ow == list.width() && oh == list.height();
                if (direct) {
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                    gpu.Draw(list);
                } else if (gpu.BindOffscreen(list.width(), list.height())) {
                    gpu.Draw(list);
                    // GL rows run bottom-up: the letterbox's top-left origin turned.
                    gpu.BlitOffscreen(ow, oh, box.dst.x, oh - box.dst.y - box.dst.h, box.dst.w, box.dst.h);
                }
                gl.Swap();
                stats.renderer = via;
                stats.drawCalls = gpu.stats().drawCalls;
                stats.triangles = gpu.stats().triangles;
            } else {
                SoftwareRenderer::Rasterize(list, software);
                stats.renderer = "software";
                const Surface& s = software;
                // The streaming texture is kept from frame to frame and replaced only when the
                // surface's size changes.
                if (!sdl.texture || texW != s.width || texH != s.height) {
                    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
                    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
                    texW = s.width, texH = s.height;
                    // This return skips the end of the function, so it has to close the audio and
                    // clear the time source itself.
                    if (!sdl.texture) {
                        engine::Log::Error(std::string("window: cannot make the frame texture: ") +
                                           SDL_GetError());
                        if (audio) engine::AudioOutput::Close();
                        engine.SetRealtimeSource(nullptr);
                        return -1;
                    }
                }
                // The pitch is in bytes, 4 per pixel. Surface rows are already stored top first,
                // as SDL expects, so nothing is flipped.
                SDL_UpdateTexture(sdl.texture, nullptr, s.pixels.data(), s.width * 4);
                // Clearing to black paints the bars, which the copy into box.dst does not cover.
                SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
                SDL_RenderClear(sdl.renderer);
                SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &box.dst);
                SDL_RenderPresent(sdl.renderer);
                // Derived from the list, not measured: 10 commands report 10 draw calls and 20
                // triangles, whatever their kinds.
                stats.drawCalls = static_cast<int>(list.commands().size());
                stats.triangles = 2 * stats.drawCalls;
            }
            engine::DrawStats::Report(stats);
        }
        // A skipped frame repeats the last figures with presented set to false, so readers still
        // see the counts of the picture on screen.
        if (!presented) {
            engine::DrawStats stats = engine::DrawStats::Last();
            stats.presented = false;
            engine::DrawStats::Report(stats);
        }
        // Without vertical sync, or with nothing presented to wait on, pace to the display's rate (or the
        // game's target).
        if ((!vsync || !presented) && !options.clock) {
            int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate()
                                                                 : engine::Screen::refreshRate();
            // At 60 frames a second the budget is 16.67 ms; with 4.2 ms spent, the delay is 12 ms,
            // as the cast drops the fraction. The minimum of 1 prevents a division by zero.
            double budget = 1.0 / std::max(fps, 1);
            double spent = seconds() - now;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // Drawn afresh at the list's size, so the image has no letterbox bars and does not depend on
    // the window's size. If the offscreen target cannot be bound, the software renderer draws it
    // instead.
    if (!options.screenshotPath.empty() && frame.hasFrame()) {
        // The last frame as the back-end in use drew it (read back from the GPU).
        Surface shot;
        const engine::DrawList& list = frame.drawList();
        if (useGpu && gpu.BindOffscreen(list.width(), list.height())) {
            gpu.Draw(list);
            GpuRenderer::ReadPixels(list.width(), list.height(), shot);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            SoftwareRenderer::Rasterize(list, shot);
        }
        std::string error;
        // A failed write is only logged; the function still returns 0.
        if (WriteSurfacePng(shot, options.screenshotPath, error))
            engine::Log::Info("screenshot: wrote " + options.screenshotPath);
        else
            engine::Log::Error("screenshot: " + error);
    }
    if (audio) engine::AudioOutput::Close();
    // Has to happen while start and freq are still alive, since the default clock reads them.
    engine.SetRealtimeSource(nullptr);
    return 0;
}

}  // namespace frontend
