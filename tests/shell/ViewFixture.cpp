// The shell tests' fixture: one headless Mesa context for the test process,
// made current whenever the view makes its own context current on the fake,
// and helpers that type, read pixels and read back the projection state the
// view left in it.

#include "ViewFixture.h"

#include "cgl/GL.h"

#include <algorithm>

// Runs a CChildView on the fake platform while its drawing goes to a real offscreen context. The
// context and its error text are static and shared by the tests of a suite, whereas SetUp builds a
// new view for each test and TearDown destroys it. SetUp does not create the view's window: a test
// calls CreateView for that. Two free functions build palette formats and filter the fake's call
// log.
std::unique_ptr<OffscreenContext> ViewTest::context;
std::string ViewTest::error;

void ViewTest::SetUpTestSuite()
{
    // If creation fails the context stays null, and SetUp fails each test with the stored error.
    if (!context)
        context = OffscreenContext::Create(kWidth, kHeight, &error);
    OffscreenContext::ReleaseCurrent();
}

void ViewTest::TearDownTestSuite()
{
    context.reset();
}

void ViewTest::SetUp()
{
    // A failure here leaves SetUp before the view exists. GoogleTest still runs TearDown, which
    // therefore tests the view for null.
    ASSERT_NE(context, nullptr) << "no headless OpenGL context: " << error;
    platform.onMakeCurrent = [] { context->MakeCurrent(); };
    platform.onReleaseCurrent = [] { OffscreenContext::ReleaseCurrent(); };
    view = std::make_unique<CChildView>(platform);
}

void ViewTest::TearDown()
{
    if (view) {
        view->DestroyWindow();
        view.reset();
    }
    OffscreenContext::ReleaseCurrent();
}

bool ViewTest::CreateView()
{
    return view->Create(kViewStyle);
}

// Empties these four logs only; the fake's script and callbacks stay as they were set.
void ViewTest::ClearRecords()
{
    platform.calls.clear();
    platform.traces.clear();
    platform.defaultMessages.clear();
    platform.assertions.clear();
}

void ViewTest::ResetKeySequence()
{
    // Any character that is not 'w' leaves the position at the start.
    view->OnChar('.', 1, 0);
    ClearRecords();
}

void ViewTest::Type(const std::string& characters)
{
    // The cast keeps characters above 127 from being sign-extended into huge codes where char is
    // signed.
    for (char c : characters)
        view->OnChar(static_cast<unsigned char>(c), 1, 0);
}

std::vector<std::uint8_t> ViewTest::Framebuffer()
{
    context->MakeCurrent();
    std::vector<std::uint8_t> pixels = context->ReadPixels();
    OffscreenContext::ReleaseCurrent();
    return pixels;
}

void ViewTest::ClearFramebuffer()
{
    context->MakeCurrent();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OffscreenContext::ReleaseCurrent();
}

// A scale by 2 and a tiny off-origin viewport, easy to tell from OpenGL's default identity
// projection.
const ProjectionState ViewTest::kMarked = {
    GL_MODELVIEW, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}, {1, 2, 3, 4}};

void ViewTest::MarkProjection()
{
    context->MakeCurrent();
    // glLoadMatrixd writes to the matrix the current mode selects, so projection is chosen first
    // and modelview, the mode kMarked names, is put back last.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(kMarked.projection.data());
    glViewport(kMarked.viewport[0], kMarked.viewport[1], kMarked.viewport[2], kMarked.viewport[3]);
    glMatrixMode(GL_MODELVIEW);
}

ProjectionState ViewTest::ReadProjection()
{
    ProjectionState state;
    context->MakeCurrent();
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    // This query names its matrix, so the mode need not be changed to read it.
    glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
    glGetIntegerv(GL_VIEWPORT, state.viewport.data());
    OffscreenContext::ReleaseCurrent();
    return state;
}

// PaletteFormat(8, 3, 0, 3, 3, 2, 6) puts red in bits 0 to 2, green in 3 to 5 and blue in 6 and 7.
PIXELFORMATDESCRIPTOR PaletteFormat(int colourBits, int redBits, int redShift, int greenBits,
                                    int greenShift, int blueBits, int blueShift)
{
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = static_cast<std::uint8_t>(colourBits);
    pfd.cRedBits = static_cast<std::uint8_t>(redBits);
    pfd.cRedShift = static_cast<std::uint8_t>(redShift);
    pfd.cGreenBits = static_cast<std::uint8_t>(greenBits);
    pfd.cGreenShift = static_cast<std::uint8_t>(greenShift);
    pfd.cBlueBits = static_cast<std::uint8_t>(blueBits);
    pfd.cBlueShift = static_cast<std::uint8_t>(blueShift);
    return pfd;
}

// Keeps the order of the log and its repeats; the order of names does not matter.
std::vector<std::string> CallsAmong(const CFakePlatform& platform,
                                    const std::vector<std::string>& names)
{
    std::vector<std::string> seen;
    for (const std::string& call : platform.calls) {
        if (std::find(names.begin(), names.end(), call) != names.end())
            seen.push_back(call);
    }
    return seen;
}
