#include "FrameJob.h"
#include "FrameOptions.h"
#include "FrameRenderer.h"
#include "OffscreenContext.h"
#include "OutputFiles.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Complain(const std::string& what, int status)
{
    std::cerr << "zenthar-frames: " << what << '\n';
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine command =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
    case ParsedCommandLine::Help:
        std::cout << UsageText();
        return 0;
    case ParsedCommandLine::Version:
        std::cout << "zenthar-frames (Zenthar) " ZENTHAR_VERSION "\n";
        return 0;
    case ParsedCommandLine::Error:
        return Complain(command.error, kExitUsage);
    case ParsedCommandLine::Run:
        break;
    }

    const FrameOptions& options = command.options;
    std::string error;
    if (!PrepareOutputFolder(options.outputDir, &error))
        return Complain(error, kExitUsage);
    auto context = OffscreenContext::Create(options.width, options.height, &error);
    if (!context)
        return Complain("no OpenGL context: " + error, kExitFailure);
    FrameRenderer renderer(*context);
    if (!WriteFrames(options, renderer, &error))
        return Complain(error, kExitFailure);
    return 0;
}
