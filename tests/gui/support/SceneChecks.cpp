// What a picture of the scene shows: the sphere's box, and which of the
// scene's frames it is, rendered offscreen the way zenthar-frames does.

#include "SceneChecks.h"

#include "FrameRenderer.h"
#include "OffscreenContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Channels may differ this much between two renderings of one pixel.
constexpr int kChannelSlack = 8;

// Pixels of picture unlike a rendered frame's (RGBA, bottom row first),
// counted up to most.
int UnlikePixels(const ScreenImage& picture, const std::vector<std::uint8_t>& frame, int most)
{
    const int width = picture.width;
    const int height = picture.height;
    int unlike = 0;
    for (int y = 0; y < height && unlike < most; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* mine = picture.At(x, y);
            const std::uint8_t* theirs =
                &frame[(std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4];
            unlike += std::abs(mine[0] - theirs[0]) > kChannelSlack ||
                      std::abs(mine[1] - theirs[1]) > kChannelSlack ||
                      std::abs(mine[2] - theirs[2]) > kChannelSlack;
        }
    }
    return unlike;
}

} // namespace

ColouredArea FindColoured(const ScreenImage& image)
{
    const int width = image.width;
    const int height = image.height;
    // Rows and columns that are mostly black belong to the view; a few
    // black pixels of an icon or the pointer do not make one.
    std::vector<int> blackInRow(std::size_t(height), 0);
    std::vector<int> blackInColumn(std::size_t(width), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (IsSceneBlack(p[0], p[1], p[2])) {
                ++blackInRow[std::size_t(y)];
                ++blackInColumn[std::size_t(x)];
            }
        }
    }
    int viewLeft = width;
    int viewTop = height;
    int viewRight = -1;
    int viewBottom = -1;
    for (int y = 0; y < height; ++y) {
        if (4 * blackInRow[std::size_t(y)] > width) {
            viewTop = std::min(viewTop, y);
            viewBottom = std::max(viewBottom, y);
        }
    }
    for (int x = 0; x < width; ++x) {
        if (4 * blackInColumn[std::size_t(x)] > height) {
            viewLeft = std::min(viewLeft, x);
            viewRight = std::max(viewRight, x);
        }
    }
    ColouredArea area;
    area.left = width;
    area.top = height;
    for (int y = viewTop; y <= viewBottom; ++y) {
        for (int x = viewLeft; x <= viewRight; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (!IsSphereColour(p[0], p[1], p[2]))
                continue;
            ++area.count;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
    }
    return area;
}

::testing::AssertionResult OneFrameOfTheWholeSphere(const ColouredArea& area)
{
    if (area.count <= 500)
        return ::testing::AssertionFailure() << "no sphere: " << area.count << " coloured pixels";
    const int width = area.Width();
    const int height = area.Height();
    if (width > height * 13 / 10 || height > width * 13 / 10)
        return ::testing::AssertionFailure() << "coloured " << width << " x " << height;
    // Not all of the box: the quads of pale colours do not count as coloured.
    if (area.count * 10 < width * height * 4)
        return ::testing::AssertionFailure()
               << area.count << " coloured pixels in " << width << " x " << height;
    return ::testing::AssertionSuccess();
}

std::optional<MatchedFrame> MostLikeFrame(const ScreenImage& picture, int last, std::string* error)
{
    const int width = picture.width;
    const int height = picture.height;
    if (last < 1 || width <= 0 || height <= 0) {
        *error = "no frame to look for";
        return std::nullopt;
    }
    const std::unique_ptr<OffscreenContext> context =
        OffscreenContext::Create(width, height, error);
    if (!context)
        return std::nullopt;
    // The scene sets up lighting and the depth test in the first frame a
    // process renders, in the context current then: a later context gets
    // that state here.
    CGLDemoScene().InitGLState();
    FrameRenderer renderer(*context);
    MatchedFrame best;
    best.unlike = width * height + 1;
    while (renderer.FrameNumber() < last) {
        renderer.RenderNext();
        // RGBA, bottom row first.
        const std::vector<std::uint8_t> pixels = renderer.Pixels();
        const auto at = [&](int x, int y) {
            return &pixels[(std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4];
        };
        const int unlike = UnlikePixels(picture, pixels, best.unlike);
        if (unlike >= best.unlike)
            continue;
        best.number = renderer.FrameNumber();
        best.unlike = unlike;
        best.frame.width = width;
        best.frame.height = height;
        best.frame.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                std::copy_n(at(x, y), 3, &best.frame.rgb[(std::size_t(y) * width + x) * 3]);
        }
    }
    // Against the pixels round it too: an edge may fall a pixel apart.
    const auto drawnNear = [&](int x, int y) {
        for (int v = std::max(y - 1, 0); v <= std::min(y + 1, height - 1); ++v) {
            for (int u = std::max(x - 1, 0); u <= std::min(x + 1, width - 1); ++u) {
                const std::uint8_t* p = best.frame.At(u, v);
                if (!IsSceneBlack(p[0], p[1], p[2]))
                    return true;
            }
        }
        return false;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = picture.At(x, y);
            best.stray += IsSphereColour(p[0], p[1], p[2]) && !drawnNear(x, y);
        }
    }
    return best;
}

std::optional<std::vector<int>> UnlikeEachFrame(const std::vector<ScreenImage>& pictures,
                                                std::string* error)
{
    if (pictures.empty()) {
        *error = "no picture to compare";
        return std::nullopt;
    }
    const int width = pictures.front().width;
    const int height = pictures.front().height;
    const std::unique_ptr<OffscreenContext> context =
        OffscreenContext::Create(width, height, error);
    if (!context)
        return std::nullopt;
    CGLDemoScene().InitGLState();
    FrameRenderer renderer(*context);
    std::vector<int> unlike;
    for (const ScreenImage& picture : pictures) {
        renderer.RenderNext();
        unlike.push_back(picture.width != width || picture.height != height
                             ? width * height
                             : UnlikePixels(picture, renderer.Pixels(), width * height));
    }
    return unlike;
}
