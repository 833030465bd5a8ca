#pragma once

#include "Palette.h"
#include "Wnd.h"
#include "demoscene/FrameArea.h"
#include "demoscene/NextFrameRegion.h"

#include <cstdint>
#include <memory>
#include <optional>

class CFrameRateText;
class CGLDemoScene;
class CPaintDC;
class CSceneStatics;

// The OpenGL view: owns the rendering context, on palette-based formats the
// logical palette, and the demo scene it shows; redraws on a timer, every
// 50 ms unless told otherwise.
class CChildView : public CWnd {
public:
    static constexpr std::uintptr_t kTimerID = 123;
    static constexpr unsigned kTimerPeriod = 50;

    explicit CChildView(CPlatform& platform);
    ~CChildView() override;

    // The timer's period in ms, for the view not yet created; at least 1.
    void SetTimerPeriod(unsigned period) { m_nTimerPeriod = period; }

    bool PreCreateWindow(CREATESTRUCT& cs) override;

    int OnCreate() override;
    void OnSize(unsigned nType, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(std::uintptr_t nIDEvent) override;
    bool OnEraseBkgnd(CDC* pDC) override;
    void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnDestroy() override;

    // The frame rate over the scene from the next frame on; none by default.
    void ShowFrameRate(std::unique_ptr<CFrameRateText> text);
    // For a process with more than one view, before Create: the scene gets
    // its own copy of what scenes keep process-wide, in force whenever the
    // view makes, draws or destroys it.
    void KeepOwnSceneStatics();

    HGLRC GetContext() const { return m_hRC; }
    const CPalette* GetPalette() const { return m_pPalette.get(); }
    CGLDemoScene* GetScene() const { return m_pScene.get(); }
    std::uintptr_t GetTimerID() const { return m_nTimerID; }
    const CFrameRateText* GetFrameRate() const { return m_pFrameRate.get(); }

private:
    void CheckGLError(const char* label);
    // Renders one frame, only the part that changes when that is known, and
    // shows it.
    void RenderAndSwap(CPaintDC& dc);
    // Nothing drawn is known any more: the next frame is whole.
    void ForgetFrames();
    void TraceFrameRate();
    // Sizes the frame-rate text for the platform's scale.
    void ScaleFrameRate();
    // Where a frame whose scene draws into scene draws: with the frame rate's
    // text, where that changed, old and new.
    ScreenRegion FrameRegion(const ScreenRegion& scene) const;

    HGLRC m_hRC = nullptr;
    std::unique_ptr<CPalette> m_pPalette;
    std::unique_ptr<CSceneStatics> m_pStatics;
    std::unique_ptr<CGLDemoScene> m_pScene;
    std::uintptr_t m_nTimerID = 0;
    unsigned m_nTimerPeriod = kTimerPeriod;
    // What the frames drew, for redrawing only what changes.
    CFrameArea m_frameArea;
    CNextFrameRegion m_nextRegion;
    // Where the next frame draws, found once per frame while the paint has
    // the context current: the ticks before the next paint ask for its
    // boxes, and that paint draws them. None until a frame was drawn.
    std::optional<ScreenRegion> m_next;
    std::unique_ptr<CFrameRateText> m_pFrameRate;
};
