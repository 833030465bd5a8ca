/*
 * Applies the parsed options to each view in two halves, Configure before its window exists and
 * Finish after, with Create running both around the making of the window. Their string results are
 * empty on success and otherwise hold the cause. The frame rate text that Prepare opens waits in
 * prepared until the first Finish moves it out.
 */
#include "ViewSetup.h"

#include "ChildView.h"
#include "ViewContexts.h"
#include "demoscene/GLDemoScene.h"
#include "ratetext/FrameRateText.h"

#include <utility>

CViewSetup::CViewSetup(const ProgramOptions& options, bool severalViews)
    : options(options), severalViews(severalViews)
{
}

CViewSetup::~CViewSetup() = default;

std::string CViewSetup::Prepare()
{
    std::string cause;
    if (options.fps && !prepared)
        prepared = CFrameRateText::Open(&cause);
    return cause;
}

void CViewSetup::Configure(CChildView& view) const
{
    // Each scene as if alone in its process.
    if (severalViews)
        view.KeepOwnSceneStatics();
    if (options.framePeriod)
        view.SetTimerPeriod(*options.framePeriod);
}

std::string CViewSetup::Finish(CChildView& view)
{
    if (options.message && view.GetScene() != nullptr)
        view.GetScene()->ToggleMessage();
    if (!options.fps)
        return std::string();
    std::string cause;
    // Moving leaves prepared empty, so a second view opens a text of its own here.
    std::unique_ptr<CFrameRateText> text =
        prepared ? std::move(prepared) : CFrameRateText::Open(&cause);
    if (!text)
        return cause;
    view.ShowFrameRate(std::move(text));
    return std::string();
}

std::string CViewSetup::Create(CChildView& view)
{
    Configure(view);
    if (!view.Create(WS_CHILD | WS_VISIBLE))
        return ViewFailureCause(view.Platform().GetLastError());
    return Finish(view);
}
