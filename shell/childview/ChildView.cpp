#include "ChildView.h"

#include "DC.h"
#include "PixelFormatRequest.h"
#include "SetupPalette.h"
#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/NextFrameRegion.h"
#include "demoscene/PaintPlan.h"
#include "demoscene/SceneProjection.h"
#include "demoscene/SceneStatics.h"
#include "ratetext/FrameRateText.h"

#include <iterator>
#include <vector>

namespace {

// Where the user is in typing the hidden sequence. Kept for the process, not
// the view: a new view picks up where the last one stopped.
std::size_t keySequencePosition = 0;
constexpr unsigned kKeySequence[] = {'w', 'j', 'x'};

} // namespace

CChildView::CChildView(CPlatform& platform) : CWnd(platform) {}

CChildView::~CChildView()
{
    // The scene goes first, with its context already deleted by OnDestroy:
    // its destructor makes no GL call.
    {
        const CSceneStatics::Scope statics(m_pStatics.get());
        m_pScene.reset();
    }
    m_pPalette.reset();
}

void CChildView::ShowFrameRate(std::unique_ptr<CFrameRateText> text)
{
    m_pFrameRate = std::move(text);
    PLATFORM_TRACE(Platform(), "frame-rate text in %s\r\n", m_pFrameRate->FontPath().c_str());
}

void CChildView::ScaleFrameRate()
{
    if (m_pFrameRate && m_pFrameRate->SetScale(Platform().GetDeviceScale()))
        PLATFORM_TRACE(Platform(), "frame-rate text at %d pixels\r\n", m_pFrameRate->Pixels());
}

void CChildView::KeepOwnSceneStatics()
{
    m_pStatics = std::make_unique<CSceneStatics>();
}

bool CChildView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CWnd::PreCreateWindow(cs))
        return false;

    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
    WNDCLASSDESC wndClass;
    wndClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndClass.cursor = SystemCursor::Arrow;
    cs.lpszClass = Platform().RegisterWndClass(wndClass);
    return true;
}

int CChildView::OnCreate()
{
    CPlatform& platform = Platform();
    PLATFORM_TRACE(platform, "OnCreate\r\n");
    if (CWnd::OnCreate() == -1)
        return -1;

    CClientDC dc(this);
    const PIXELFORMATDESCRIPTOR pfd = ViewPixelFormatRequest();

    const int pixelFormat = platform.ChoosePixelFormat(dc.GetSafeHdc(), &pfd);
    if (pixelFormat == 0) {
        PLATFORM_TRACE(platform, "ChoosePixelFormat Failed %d\r\n",
                       static_cast<int>(platform.GetLastError()));
        return -1;
    }
    PLATFORM_TRACE(platform, "Pixel Format %d\r\n", pixelFormat);

    if (!platform.SetPixelFormat(dc.GetSafeHdc(), pixelFormat, &pfd)) {
        PLATFORM_TRACE(platform, "SetPixelFormat Failed %d\r\n",
                       static_cast<int>(platform.GetLastError()));
        return -1;
    }

    m_hRC = platform.CreateContext(dc.GetSafeHdc());
    if (m_hRC == nullptr) {
        PLATFORM_TRACE(platform, "wglCreateContext Failed %x\r\n", platform.GetLastError());
        return -1;
    }

    SetupPalette(dc, m_pPalette);

    if (!platform.MakeCurrent(dc.GetSafeHdc(), m_hRC)) {
        PLATFORM_TRACE(platform, "wglMakeCurrent Failed %x\r\n", platform.GetLastError());
        return 0;
    }

    {
        const CSceneStatics::Scope statics(m_pStatics.get());
        m_pScene.reset(new CGLDemoScene);
        m_pScene->Create();
    }

    m_nTimerID = SetTimer(kTimerID, m_nTimerPeriod);
    PLATFORM_ASSERT(platform, m_nTimerID != 0);

    // The context stays current; size and paint make it current again anyway.
    return 0;
}

void CChildView::OnSize(unsigned nType, int cx, int cy)
{
    CPlatform& platform = Platform();
    PLATFORM_TRACE(platform, "OnSize\r\n");
    CWnd::OnSize(nType, cx, cy);

    if (cx <= 0 || cy <= 0)
        return;

    CClientDC dc(this);
    if (!platform.MakeCurrent(dc.GetSafeHdc(), m_hRC)) {
        PLATFORM_TRACE(platform, "wglMakeCurrent Failed %x\r\n", platform.GetLastError());
        return;
    }

    glMatrixMode(GL_PROJECTION);
    CheckGLError("MatrixMode");
    LoadSceneProjection(cx, cy);
    m_frameArea.SetWindow(cx, cy);
    m_next.reset();
    ScaleFrameRate();

    platform.ReleaseCurrent();
}

void CChildView::CheckGLError(const char* label)
{
    CPlatform& platform = Platform();
    const GLenum error = platform.GetGLError();
    if (error != GL_NO_ERROR) {
        PLATFORM_TRACE(platform, "%s had error: #(%d) %s\r\n", label, static_cast<int>(error),
                       reinterpret_cast<const char*>(gluErrorString(error)));
    }
}

void CChildView::OnPaint()
{
    CPlatform& platform = Platform();
    PLATFORM_TRACE(platform, "OnPaint\r\n");
    if (m_pFrameRate && m_pFrameRate->PaintBegins())
        TraceFrameRate();
    const CSceneStatics::Scope statics(m_pStatics.get());
    CPaintDC dc(this);

    HPALETTE hOldPalette = nullptr;
    if (m_pPalette) {
        hOldPalette = dc.SelectPalette(m_pPalette->GetSafeHandle(), false);
        dc.RealizePalette();
    }

    if (platform.MakeCurrent(dc.GetSafeHdc(), m_hRC)) {
        RenderAndSwap(dc);
    } else {
        PLATFORM_TRACE(platform, "wglMakeCurrent Failed %x\r\n", platform.GetLastError());
        ForgetFrames();
        if (m_pScene)
            m_pScene->Render();
        platform.SwapBuffers(dc.GetSafeHdc());
    }

    if (m_pPalette)
        dc.SelectPalette(hOldPalette, false);

    platform.ReleaseCurrent();
    if (m_pFrameRate)
        m_pFrameRate->FrameEnds();
}

void CChildView::RenderAndSwap(CPaintDC& dc)
{
    CPlatform& platform = Platform();
    if (!m_pScene) {
        platform.SwapBuffers(dc.GetSafeHdc());
        return;
    }
    const ScreenRegion next = FrameRegion(m_next ? *m_next : m_nextRegion.Find(*m_pScene));
    std::vector<ScreenBox> asked;
    const bool partPainted = platform.GetPaintRegion(dc.GetSafeHdc(), &asked);
    const PaintPlan plan = PlanPaint(m_frameArea, next, partPainted ? &asked : nullptr);

    if (plan.scissored) {
        const ScreenBox& window = m_frameArea.Window();
        glScissor(plan.scissor.left, window.bottom - plan.scissor.bottom, plan.scissor.Width(),
                  plan.scissor.Height());
        glEnable(GL_SCISSOR_TEST);
    }
    m_pScene->Render();
    // Within the scissor, as the scene: outside it the buffer keeps the last
    // frame's text, whose soft edges another blend would darken.
    if (m_pFrameRate)
        m_pFrameRate->Draw(m_frameArea.Window());
    if (plan.scissored)
        glDisable(GL_SCISSOR_TEST);

    // A frame on a window whose size the view does not know yet teaches
    // nothing about the next one.
    if (m_frameArea.Window().Empty())
        m_frameArea.Forget();
    else
        m_frameArea.Drew(next);
    if (plan.partial)
        platform.SwapBuffersPart(dc.GetSafeHdc(), plan.present);
    else
        platform.SwapBuffers(dc.GetSafeHdc());
    m_next = m_nextRegion.Find(*m_pScene);
}

// Once a second at most: what the frame-rate text shows can be read from the trace
// where the picture cannot be.
void CChildView::TraceFrameRate()
{
    PLATFORM_TRACE(Platform(), "frame rate: %s\r\n", m_pFrameRate->Reading().c_str());
}

void CChildView::ForgetFrames()
{
    m_frameArea.Forget();
    m_next.reset();
}

ScreenRegion CChildView::FrameRegion(const ScreenRegion& scene) const
{
    ScreenRegion region = scene;
    if (m_pFrameRate)
        region.Add(m_pFrameRate->Stale(m_frameArea.Window()));
    return region;
}

void CChildView::OnTimer(std::uintptr_t nIDEvent)
{
    PLATFORM_TRACE(Platform(), "CChildView::OnTimer\r\n");
    // Only our own timer redraws; anything else is dropped, not passed on.
    if (nIDEvent != m_nTimerID)
        return;
    // A new scale need not change the window's size in device pixels.
    ScaleFrameRate();
    if (m_pFrameRate && m_pFrameRate->FrameBegins())
        TraceFrameRate();
    // With nothing on screen to change, the whole window is asked for: the
    // scene must still step in a paint, and an empty part may ask for none.
    // A minimised window gets no paint: nothing to work out for it.
    ScreenRegion area;
    if (m_next && m_frameArea.Known() && Platform().IsWindowShown())
        area = m_frameArea.Area(FrameRegion(*m_next));
    if (area.Empty()) {
        Invalidate(true);
        return;
    }
    for (const ScreenBox& box : area.Boxes())
        InvalidateRect(box, true);
}

bool CChildView::OnEraseBkgnd(CDC* /*pDC*/)
{
    // The whole client area is redrawn by OpenGL; erasing would only flicker.
    return true;
}

void CChildView::OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags)
{
    // A mismatch starts over at 0 without trying the character again as the
    // first of the sequence, so "wwjx" does not count.
    if (nChar == kKeySequence[keySequencePosition])
        ++keySequencePosition;
    else
        keySequencePosition = 0;

    if (keySequencePosition == std::size(kKeySequence)) {
        keySequencePosition = 0;
        if (m_pScene) {
            m_pScene->ToggleMessage();
            // The panel comes or goes where no area asked for yet.
            ForgetFrames();
        }
    }

    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CChildView::OnDestroy()
{
    CPlatform& platform = Platform();
    PLATFORM_TRACE(platform, "CChildView::OnDestroy\r\n");
    CWnd::OnDestroy();

    platform.ReleaseCurrent();
    if (m_hRC != nullptr) {
        platform.DeleteContext(m_hRC);
        m_hRC = nullptr;
    }
    if (m_pFrameRate)
        m_pFrameRate->ContextLost();
}
