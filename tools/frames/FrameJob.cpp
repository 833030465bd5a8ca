/*
 * Steps a renderer through its frames in order and saves the listed ones as PNG files.
 */
#include "FrameJob.h"

#include "OutputFiles.h"
#include "PngFile.h"

#include <filesystem>

bool WriteFrames(const FrameOptions& options, FrameRenderer& renderer, std::string* error)
{
    const int last = options.frames.Last();
    const std::filesystem::path folder(options.outputDir);
    while (renderer.FrameNumber() < last) {
        // Frames not in the list are rendered too: a list of 3,5 renders 1 to 5 and writes two
        // files.
        renderer.RenderNext(options.messageFrom);
        const int frame = renderer.FrameNumber();
        if (!options.frames.Contains(frame))
            continue;
        const std::string path = (folder / FrameFileName(frame, last)).string();
        if (!WritePng(path, renderer.Width(), renderer.Height(), renderer.Pixels(), error))
            return false;
    }
    return true;
}
