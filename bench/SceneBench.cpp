#include "OffscreenContext.h"
#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/NextFrameRegion.h"
#include "demoscene/SceneProjection.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// The demo scene on a real headless Mesa context at the window's default size.

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One frame as the window paints it. glFinish stands in for the buffer swap,
// which waits for the drawing; without it only the queuing of the commands
// would be timed. llvmpipe rasterises on its own threads, hence real time. The scene runs on
// through its cycle from iteration to iteration, so the figure is an average over attached and
// loose quads.
void BM_Render(benchmark::State& state)
{
    CGLDemoScene scene;
    scene.Create();
    SetSceneProjection(kWidth, kHeight);
    if (state.range(0) != 0)
        scene.ToggleMessage();
    for (auto _ : state) {
        scene.Render();
        glFinish();
    }
    state.SetLabel(state.range(0) != 0 ? "panel shown" : "panel hidden");
}
BENCHMARK(BM_Render)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the view pays on top of a frame to redraw only what changes: the region
// of the next frame: every quad's corners through its next transform.
// The scene steps between queries so that the figure covers its cycle too.
void BM_NextFrameRegion(benchmark::State& state)
{
    CGLDemoScene scene;
    scene.Create();
    SetSceneProjection(kWidth, kHeight);
    if (state.range(0) != 0)
        scene.ToggleMessage();
    CNextFrameRegion finder;
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.Find(scene));
        state.PauseTiming();
        if (++frame % 8 == 0)
            scene.Render();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) != 0 ? "panel shown" : "panel hidden");
}
BENCHMARK(BM_NextFrameRegion)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A fresh scene built each time: the texture image, the panel's list and the
// 98 sphere quads. The display lists of earlier scenes stay in the context
// (list names are never reused), and building gets slower as they pile up:
// few iterations keep the figure close to the program's one Create on a
// fresh context.
void BM_Create(benchmark::State& state)
{
    for (auto _ : state) {
        CGLDemoScene scene;
        scene.Create();
        glFinish();
    }
}
BENCHMARK(BM_Create)->Iterations(50)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the window pays to bring a drawn frame into its backing store: a 4K
// framebuffer (the window's kind without alpha, the frame writer's with it)
// read whole, and a part of it, into plain top-down rows of 32-bit pixels as
// an image has. The read first waits for the drawing, hence real time as for
// the frames.
void BM_Read(benchmark::State& state)
{
    const int bufferWidth = 3840;
    const int bufferHeight = 2160;
    const int x = int(state.range(0));
    const int top = int(state.range(1));
    const int width = int(state.range(2));
    const int height = int(state.range(3));
    const bool alpha = state.range(4) != 0;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    CFramebuffer framebuffer;
    if (!framebuffer.Create(24, alpha ? CFramebuffer::Colour::Rgba : CFramebuffer::Colour::Rgb,
                            bufferWidth, bufferHeight)) {
        state.SkipWithError("no 4K framebuffer");
        return;
    }
    framebuffer.Bind();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    std::vector<std::uint32_t> image(std::size_t(width) * std::size_t(height));
    for (auto _ : state) {
        framebuffer.Read(reinterpret_cast<unsigned char*>(image.data()), std::ptrdiff_t(width) * 4,
                         ScreenBox{x, top, x + width, top + height});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
    state.SetLabel(alpha ? "with alpha" : "no alpha");
    framebuffer.Delete();
    Framebuffers()->bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}
BENCHMARK(BM_Read)
    ->Args({0, 0, 3840, 2160, 0})
    ->Args({1001, 503, 1200, 1200, 0})
    ->Args({0, 0, 3840, 2160, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(kWidth, kHeight, &error);
    if (!context) {
        std::cerr << "zenthar_bench: no OpenGL context: " << error << '\n';
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
