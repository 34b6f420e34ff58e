#pragma once
// The OpenGL ES 3.0 API, which is also WebGL 2 under emscripten: one set of calls for the window and the
// browser. Natively the functions come from libGLESv2 (Debian's libgles-dev), resolved for the context
// SDL made current.
#include <GLES3/gl3.h>
