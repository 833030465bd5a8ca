/*
 * Gives the platform its default OpenGL error read and the printf-style front end that hands one
 * formatted string to the virtual Trace.
 */
#include "Platform.h"

#include <cstdarg>
#include <cstdio>

GLenum CPlatform::GetGLError()
{
    return glGetError();
}

void CPlatform::TraceF(const char* file, int line, const char* format, ...)
{
    if (!IsTraceOn())
        return;
    std::va_list args;
    va_start(args, format);
    // The first vsnprintf only measures, yet it uses up args, so the second pass needs its own
    // copy.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // vsnprintf writes a terminating NUL, which the string has room for.
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    Trace(file, line, text);
}
