/*
 * Opens an SDL window, creates an OpenGL ES context on it and makes that current. Open takes the
 * video subsystem, the window and the context in that order, and hands over to Close when a later
 * step fails, so the three are released together. The size, vsync and swap calls then work on what
 * Open left.
 */
#include "app/frontend/GlContext.h"

#include <SDL.h>

namespace frontend {

GlContext::~GlContext() {
    Close();
}

bool GlContext::Open(const std::string& title, int width, int height, bool hidden, uint32_t windowFlags,
                     std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set once the subsystem has started, so that Close gives back just what Open took.
    video_ = true;
    // OpenGL ES through EGL (libGLESv2 resolves the calls for the current context).
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // SDL reads these attributes while it creates the window, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | windowFlags | (hidden ? SDL_WINDOW_HIDDEN : 0);
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        // The message is copied before Close, whose own SDL calls could replace it.
        error = SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SDL_GetError();
        Close();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = SDL_GetError();
        Close();
        return false;
    }
    return true;
}

void GlContext::Close() {
    // The context goes before its window, and the cleared handles make a second call do nothing.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
}

void GlContext::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool GlContext::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GlContext::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace frontend
