#include "PlatformPromises.h"

#include "DC.h"
#include "PixelFormatRequest.h"
#include "Platform.h"
#include "PlatformErrors.h"
#include "Wnd.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// Each channel is 0 or 255, which the clear colours 0.0 and 1.0 give exactly, so pictures can be
// compared without a tolerance.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

// Multiples of 6 device pixels are whole logical pixels at the scales
// window systems use (1, 1.5, 2, 3): no window system need round them.
constexpr int kWidth = 240;
constexpr int kHeight = 180;
// Larger than the first size both ways, and multiples of 6 as well (50 and 36 times).
constexpr int kResizedWidth = 300;
constexpr int kResizedHeight = 216;

// Three parts far apart: a window system that presents only some of a
// paint's rectangles, or only the first, leaves one of them red.
const std::vector<ScreenBox> kFarParts{{12, 12, 48, 42}, {108, 78, 138, 108}, {192, 138, 228, 168}};

// A window that clears its whole back buffer to one colour on every paint
// and swaps what the paint asks for, whole or in parts, noting what it got.
class CContractWnd : public CWnd {
public:
    using CWnd::CWnd;

    void OnSize(unsigned nType, int cx, int cy) override
    {
        width = cx;
        height = cy;
        paintsAtSize = paintedPartial.size();
        CWnd::OnSize(nType, cx, cy);
    }
    void OnPaint() override
    {
        CPlatform& platform = Platform();
        const HDC hDC = platform.GetDC();
        if (context != nullptr && platform.MakeCurrent(hDC, context)) {
            std::vector<ScreenBox> rects;
            const bool partial = platform.GetPaintRegion(hDC, &rects);
            paintedPartial.push_back(partial);
            glClearColor(colour == kRed ? 1.0f : 0.0f, colour == kGreen ? 1.0f : 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (swapOnly)
                platform.SwapBuffersPart(hDC, *swapOnly);
            else if (partial)
                platform.SwapBuffersPart(hDC, rects);
            else
                platform.SwapBuffers(hDC);
            platform.ReleaseCurrent();
        }
        CWnd::OnPaint();
    }
    void OnTimer(std::uintptr_t nIDEvent) override { timers.push_back(nIDEvent); }
    bool OnEraseBkgnd(CDC* pDC) override
    {
        ++erases;
        return CWnd::OnEraseBkgnd(pDC);
    }

    HGLRC context = nullptr;
    std::uint32_t colour = kRed;
    // Swapped in place of what the paint asks for, when set.
    std::optional<std::vector<ScreenBox>> swapOnly;
    int width = 0;
    int height = 0;
    // One entry per paint: whether it was partial.
    std::vector<bool> paintedPartial;
    // The paints before the last size change.
    std::size_t paintsAtSize = 0;
    int erases = 0;
    std::vector<std::uintptr_t> timers;
};

// The contract window made through the platform alone, as the view makes
// its own: a class, the window, its pixel format and a rendering context.
class CContractWindow {
public:
    // A step that fails leaves the context null, which Ready() reports; ShowRed then prints the
    // platform's last error.
    CContractWindow(CPlatformDriver& driver, unsigned style)
        : platform(driver.Platform()), wnd(platform)
    {
        CREATESTRUCT cs;
        cs.lpszClass = platform.RegisterWndClass(WNDCLASSDESC{style, SystemCursor::Arrow});
        if (!platform.CreateWindowHandle(wnd, cs))
            return;
        const HDC hDC = platform.GetDC();
        const PIXELFORMATDESCRIPTOR request = ViewPixelFormatRequest();
        const int format = platform.ChoosePixelFormat(hDC, &request);
        if (format > 0 && platform.SetPixelFormat(hDC, format, &request))
            wnd.context = platform.CreateContext(hDC);
    }
    // Also runs after a constructor that stopped half way and after a promise that destroyed the
    // window itself, so DestroyWindowHandle may be called here with no window left.
    ~CContractWindow()
    {
        if (wnd.context != nullptr)
            platform.DeleteContext(wnd.context);
        platform.DestroyWindowHandle();
    }
    CContractWindow(const CContractWindow&) = delete;
    CContractWindow& operator=(const CContractWindow&) = delete;

    bool Ready() const { return wnd.context != nullptr; }

    // Must stay declared before wnd: members are initialised in this order, and wnd is built from
    // this reference.
    CPlatform& platform;
    CContractWnd wnd;
};

bool Within(const std::vector<ScreenBox>& rects, int x, int y, int margin = 0)
{
    return std::any_of(rects.begin(), rects.end(), [=](const ScreenBox& r) {
        return !r.Empty() && x >= r.left - margin && x < r.right + margin && y >= r.top - margin &&
               y < r.bottom + margin;
    });
}

// Pixels of the picture that are not colour, or, with only, not colour
// where only says they must be.
int OffColour(const WindowPicture& picture, std::uint32_t colour,
              const std::function<bool(int, int)>& only = nullptr)
{
    // An empty picture has nothing off and gives 0, so callers have to look at the picture's size
    // too.
    int off = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if ((!only || only(x, y)) && picture.At(x, y) != colour)
                ++off;
        }
    }
    return off;
}

// Waits until the window shows green in every pixel of parts that lies
// within it and red everywhere else, but for the window system's rounding
// round parts, and counts the pixels that do not.
void ExpectGreenOnlyIn(CPlatformDriver& driver, const std::vector<ScreenBox>& parts)
{
    const int margin = driver.Rounding();
    int notShown = -1;
    int beyond = -1;
    driver.RunUntil(
        [&] {
            const WindowPicture picture = driver.Picture();
            if (picture.width != kWidth || picture.height != kHeight)
                return false;
            notShown =
                OffColour(picture, kGreen, [&](int x, int y) { return Within(parts, x, y); });
            beyond = OffColour(picture, kRed,
                               [&](int x, int y) { return !Within(parts, x, y, margin); });
            return notShown == 0 && beyond == 0;
        },
        10s);
    EXPECT_EQ(notShown, 0) << "pixels of the parts within the window that it does not show";
    EXPECT_EQ(beyond, 0) << "pixels outside the parts that changed on the window";
}

// Shows the window and waits until it shows red all over.
void ShowRed(CPlatformDriver& driver, CContractWindow& window, int width = kWidth,
             int height = kHeight)
{
    ASSERT_TRUE(window.Ready()) << "no window with a pixel format and a context: error 0x"
                                << std::hex << window.platform.GetLastError();
    ASSERT_TRUE(driver.Show(width, height, [&] { return !window.wnd.paintedPartial.empty(); }))
        << "the window was never painted";
    // Painted is not yet seen, so the picture is polled. It lives outside the lambda to let the
    // assertions below judge the last look, whether or not the wait succeeded.
    WindowPicture picture;
    driver.RunUntil(
        [&] {
            picture = driver.Picture();
            return picture.width == width && picture.height == height &&
                   OffColour(picture, kRed) == 0;
        },
        5s);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    ASSERT_EQ(OffColour(picture, kRed), 0) << "pixels of the window not red after a whole swap";
}

void WholeSwapCoversEveryPixelOfTheWindow(CPlatformDriver& driver)
{
    CContractWindow window(driver, CS_HREDRAW | CS_VREDRAW);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));
    EXPECT_FALSE(window.wnd.paintedPartial.front()) << "a window's first paint is whole";
    EXPECT_EQ(window.wnd.width, kWidth);
    EXPECT_EQ(window.wnd.height, kHeight);
}

// The back buffer turns green all over: the window must show green in every
// part asked for, and keep its red everywhere else.
void PartialSwapShowsThePartsAskedForAndNothingElse(CPlatformDriver& driver)
{
    CContractWindow window(driver, 0);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));
    driver.RunUntil([] { return false; }, 300ms);
    const std::size_t before = window.wnd.paintedPartial.size();

    window.wnd.colour = kGreen;
    for (const ScreenBox& part : kFarParts)
        window.platform.InvalidatePart(part, false);
    ASSERT_TRUE(driver.RunUntil([&] { return window.wnd.paintedPartial.size() > before; }, 3s));
    EXPECT_TRUE(window.wnd.paintedPartial[before]) << "parts were asked for, not the whole";
    ExpectGreenOnlyIn(driver, kFarParts);
}

struct EdgeCase : NamedCase {
    ScreenBox part;
    // Whether the part takes in the whole window: then the paint is whole.
    bool whole = false;
};

// A part of the back buffer swapped where it meets the window's edges shows
// what of it lies within the window and nothing else: a cut that clamps
// instead of intersecting, lets a box wholly outside through as a line on
// the edge, reads or writes past the window or the buffer, or drops the part
// whole, shows here (or, past the memory of the window, under the sanitizer).
// A marker part far from every edge goes with each case, so that the window
// is known to show the swap before it is looked at, also where nothing else
// may change. Both are asked for too: a paint may show no more than it was
// asked for (Qt's backing store on Wayland has nothing of the last frame
// outside it).
void PartsMeetingTheEdgesShowOnlyWhatIsInTheWindow(CPlatformDriver& driver)
{
    const EdgeCase cases[] = {
        {{"HalfOutsideTheLeftEdge"}, {-20, 60, 24, 96}},
        {{"HalfOutsideTheTopEdge"}, {150, -30, 186, 18}},
        {{"HalfOutsideTheRightEdge"}, {kWidth - 24, 60, kWidth + 36, 96}},
        {{"HalfOutsideTheBottomEdge"}, {150, kHeight - 18, 186, kHeight + 30}},
        {{"PastTheBottomRightCorner"}, {kWidth - 30, kHeight - 24, kWidth + 60, kHeight + 60}},
        {{"BeforeTheTopLeftCorner"}, {-60, -60, 30, 24}},
        {{"BeyondEveryEdge"}, {-6, -6, kWidth + 6, kHeight + 6}, true},
        {{"WhollyRightOfTheWindow"}, {kWidth, 30, kWidth + 40, 90}},
        {{"WhollyBelowTheWindow"}, {30, kHeight, 90, kHeight + 40}},
        {{"WhollyAboveAndLeftOfTheWindow"}, {-50, -40, -10, -4}},
        {{"EmptyOnTheRightEdge"}, {kWidth - 12, 30, kWidth - 12, 90}},
        {{"TurnedInsideOut"}, {90, 90, 60, 60}},
    };
    const ScreenBox marker{96, 72, 120, 96};

    CContractWindow window(driver, 0);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));
    CContractWnd& wnd = window.wnd;
    // The window system's own paints of a window just shown (exposures) are
    // whole: the cases begin once a part asked for is painted as a part.
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            const std::size_t before = wnd.paintedPartial.size();
            window.platform.InvalidatePart(marker, false);
            driver.RunUntil([&] { return wnd.paintedPartial.size() > before; }, 1s);
            return wnd.paintedPartial.size() > before && wnd.paintedPartial.back();
        },
        5s));
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.colour = kGreen;
        wnd.swapOnly = std::vector<ScreenBox>{c.part, marker};
        const std::size_t before = wnd.paintedPartial.size();
        window.platform.InvalidatePart(c.part, false);
        window.platform.InvalidatePart(marker, false);
        ASSERT_TRUE(driver.RunUntil([&] { return wnd.paintedPartial.size() > before; }, 3s));
        EXPECT_EQ(wnd.paintedPartial[before], !c.whole) << "the paint was whole, or partial";
        ExpectGreenOnlyIn(driver, *wnd.swapOnly);

        wnd.colour = kRed;
        wnd.swapOnly.reset();
        window.platform.InvalidateRect(false);
        ASSERT_TRUE(driver.RunUntil(
            [&] {
                const WindowPicture picture = driver.Picture();
                return picture.width == kWidth && OffColour(picture, kRed) == 0;
            },
            10s))
            << "the window did not turn red again";
    }
}

void InvalidationsBeforeAPaintFoldIntoOnePaintWithOneErase(CPlatformDriver& driver)
{
    CContractWindow window(driver, 0);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));
    driver.RunUntil([] { return false; }, 300ms);
    window.wnd.paintedPartial.clear();
    window.wnd.erases = 0;

    // The erase asked for by the first two calls must outlive the last one, which asks for none,
    // and the part must vanish into the whole.
    window.platform.InvalidateRect(true);
    window.platform.InvalidatePart(kFarParts.front(), true);
    window.platform.InvalidateRect(false);
    // Waits the full time rather than for the first paint, so that a second one would be counted
    // too.
    driver.RunUntil([] { return false; }, 300ms);

    EXPECT_EQ(window.wnd.paintedPartial.size(), 1u);
    EXPECT_EQ(window.wnd.erases, 1);
}

// A back buffer of the new size holds nothing of the last frame, so the
// first paint after a resize is whole, even where only a part is asked for.
void AResizeMakesTheNextPaintWhole(CPlatformDriver& driver)
{
    // With no redraw style on the class, the whole paint has to come from the size change itself.
    CContractWindow window(driver, 0);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));
    driver.RunUntil([] { return false; }, 300ms);

    window.wnd.colour = kGreen;
    driver.Resize(kResizedWidth, kResizedHeight);
    window.platform.InvalidatePart(kFarParts.front(), false);
    // The size is checked along with the count, since a paint still at the old size would say
    // nothing about the new buffer.
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            return window.wnd.width == kResizedWidth && window.wnd.height == kResizedHeight &&
                   window.wnd.paintedPartial.size() > window.wnd.paintsAtSize;
        },
        3s));
    EXPECT_FALSE(window.wnd.paintedPartial[window.wnd.paintsAtSize])
        << "the first paint at the new size is partial";

    WindowPicture picture;
    driver.RunUntil(
        [&] {
            picture = driver.Picture();
            return picture.width == kResizedWidth && OffColour(picture, kGreen) == 0;
        },
        3s);
    EXPECT_EQ(picture.width, kResizedWidth);
    EXPECT_EQ(picture.height, kResizedHeight);
    EXPECT_EQ(OffColour(picture, kGreen), 0) << "pixels of the resized window not redrawn";
}

void TimersTickWithTheirIdUntilTheWindowGoes(CPlatformDriver& driver)
{
    CContractWindow window(driver, 0);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));

    EXPECT_EQ(window.platform.SetTimer(7, 20), 7u);
    // Three ticks show that the timer repeats and does not fire just once.
    ASSERT_TRUE(driver.RunUntil([&] { return window.wnd.timers.size() >= 3; }, 3s));
    EXPECT_EQ(std::count(window.wnd.timers.begin(), window.wnd.timers.end(), 7u),
              static_cast<long>(window.wnd.timers.size()));

    window.platform.DestroyWindowHandle();
    // The CContractWnd object outlives its window, so a late tick would still be noted. At a 20 ms
    // period the wait below has room for several.
    const std::size_t delivered = window.wnd.timers.size();
    driver.RunUntil([] { return false; }, 100ms);
    EXPECT_EQ(window.wnd.timers.size(), delivered);
    EXPECT_EQ(window.platform.SetTimer(7, 20), 0u) << "a timer for a window that is gone";
    EXPECT_EQ(window.platform.GetLastError(), kErrorNoTimer);
}

// Each failure in turn, so that no two in a row leave the same code: one
// that left the code alone would show the last one's.
void FailuresReportTheirErrorCodes(CPlatformDriver& driver)
{
    CContractWindow window(driver, 0);
    ASSERT_NO_FATAL_FAILURE(ShowRed(driver, window));
    CPlatform& platform = window.platform;
    const HDC hDC = platform.GetDC();
    const PIXELFORMATDESCRIPTOR request = ViewPixelFormatRequest();
    // Its address is not null, yet no platform call ever returned it, which makes it a handle the
    // platform cannot know.
    int notAHandle = 0;
    const HDC foreignDC = reinterpret_cast<HDC>(&notAHandle);
    const HGLRC foreignRC = reinterpret_cast<HGLRC>(&notAHandle);
    CContractWnd second(platform);
    CREATESTRUCT cs;
    cs.lpszClass = platform.RegisterWndClass(WNDCLASSDESC{0, SystemCursor::Arrow});

    struct Failure {
        const char* call;
        std::function<bool()> failed;
        std::uint32_t error;
    };
    // The first entry passes the format already set, so the number is valid and setting it again
    // is what must fail. A new entry belongs between two whose codes differ from its own.
    const Failure failures[] = {
        {"SetPixelFormat a second time",
         [&] { return !platform.SetPixelFormat(hDC, platform.GetPixelFormat(hDC), &request); },
         kErrorInvalidPixelFormat},
        {"MakeCurrent of a context never made",
         [&] { return !platform.MakeCurrent(hDC, foreignRC); }, kErrorInvalidHandle},
        {"SwapBuffers outside a paint", [&] { return !platform.SwapBuffers(hDC); },
         kErrorNotPainting},
        {"ChoosePixelFormat on a device context never given out",
         [&] { return platform.ChoosePixelFormat(foreignDC, &request) == 0; }, kErrorInvalidHandle},
        {"SetTimer with id 0", [&] { return platform.SetTimer(0, 20) == 0; }, kErrorNoTimer},
        {"a second window on the platform",
         [&] { return !platform.CreateWindowHandle(second, cs); }, kErrorInvalidHandle},
        {"SwapBuffersPart outside a paint",
         [&] { return !platform.SwapBuffersPart(hDC, kFarParts); }, kErrorNotPainting},
        {"DeleteContext of a context never made",
         [&] { return !platform.DeleteContext(foreignRC); }, kErrorInvalidHandle},
    };
    // The code is read straight after the call, before another platform call can replace it.
    // EXPECT lets the remaining failures run when one is wrong.
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.call);
        EXPECT_TRUE(failure.failed());
        EXPECT_EQ(platform.GetLastError(), failure.error);
    }
}

} // namespace

const std::vector<PlatformPromise>& PlatformPromises()
{
    static const std::vector<PlatformPromise> promises{
        {{"WholeSwapCoversEveryPixelOfTheWindow"}, &WholeSwapCoversEveryPixelOfTheWindow},
        {{"PartialSwapShowsThePartsAskedForAndNothingElse"},
         &PartialSwapShowsThePartsAskedForAndNothingElse},
        {{"PartsMeetingTheEdgesShowOnlyWhatIsInTheWindow"},
         &PartsMeetingTheEdgesShowOnlyWhatIsInTheWindow},
        {{"InvalidationsBeforeAPaintFoldIntoOnePaintWithOneErase"},
         &InvalidationsBeforeAPaintFoldIntoOnePaintWithOneErase},
        {{"AResizeMakesTheNextPaintWhole"}, &AResizeMakesTheNextPaintWhole},
        {{"TimersTickWithTheirIdUntilTheWindowGoes"}, &TimersTickWithTheirIdUntilTheWindowGoes},
        {{"FailuresReportTheirErrorCodes"}, &FailuresReportTheirErrorCodes},
    };
    return promises;
}
