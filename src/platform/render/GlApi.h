#pragma once

// The GL entry points of the render folder: the desktop resolves them at run time through
// libepoxy, the browser build links WebGL 2 directly through its OpenGL ES 3.0 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hh {

// The context's OpenGL ES version times ten (30 for 3.0), 0 when it cannot be read.
inline int GlContextVersion() {
#if defined(__EMSCRIPTEN__)
    // "OpenGL ES 3.0 (WebGL 2.0 ...)": the browser names the ES version WebGL 2 stands for.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    for (const char* c = text; c && *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            major = *c - '0';
            if (c[1] == '.' && c[2] >= '0' && c[2] <= '9')
                minor = c[2] - '0';
            break;
        }
    }
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace hh
