/*
 * Finds a destination for stderr by trying one after another and stopping at the first that works.
 * The last resort is a pipe: stderr's descriptor is pointed at its write end, while a detached
 * thread reads the other end and passes on whole lines.
 */
#include "TraceRoute.h"

#include "WindowsApi.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

bool Usable(HANDLE handle)
{
    // A handle can be set and yet be stale; GetFileType reports such a one as unknown.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Reads the pipe stderr now writes into and hands each line on.
void ForwardLines(HANDLE readEnd)
{
    std::string line;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            // A line may span several reads: after "ab\ncd" the "ab\n" goes out and "cd" waits for
            // the next read.
            line.push_back(buffer[i]);
            if (buffer[i] == '\n') {
                OutputDebugStringA(line.c_str());
                line.clear();
            }
        }
    }
    if (!line.empty())
        OutputDebugStringA(line.c_str());
}

} // namespace

void RouteStandardError()
{
    if (Usable(GetStdHandle(STD_ERROR_HANDLE)))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (std::freopen("CONOUT$", "w", stderr) != nullptr) {
            // Unbuffered, so that a line written just before a crash is not lost in the stream's
            // buffer.
            std::setvbuf(stderr, nullptr, _IONBF, 0);
            return;
        }
    }
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0))
        return;
    // The descriptor takes over writeEnd, which must not be closed with CloseHandle after this.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_TEXT);
    if (descriptor < 0 || _dup2(descriptor, _fileno(stderr)) != 0)
        return;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    // Code that asks Windows for the handle, not the C library for stderr, then writes into the
    // same pipe.
    SetStdHandle(STD_ERROR_HANDLE, writeEnd);
    // Lives as long as the process: the last lines go out as it ends.
    std::thread(ForwardLines, readEnd).detach();
}
