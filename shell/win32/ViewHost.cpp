#include "ViewHost.h"

#include "ChildView.h"
#include "CommandLine.h"
#include "ViewContexts.h"
#include "Win32Platform.h"
#include "demoscene/GLDemoScene.h"

CViewHost::CViewHost()
    : platform(std::make_unique<CWin32Platform>()), view(std::make_unique<CChildView>(*platform))
{
}

CViewHost::~CViewHost()
{
    // The view's window (and its context) must be gone before the view
    // deletes its scene.
    Destroy();
    view.reset();
}

bool CViewHost::Create(void* parent, int childId, std::uint32_t style,
                       const ProgramOptions& options)
{
    if (options.framePeriod)
        view->SetTimerPeriod(*options.framePeriod);
    platform->SetParent(parent, childId);
    if (!view->Create(style))
        return false;
    if (options.message && view->GetScene() != nullptr)
        view->GetScene()->ToggleMessage();
    return true;
}

std::string CViewHost::FailureCause() const
{
    return ViewFailureCause(platform->GetLastError());
}

void CViewHost::Show()
{
    platform->Show();
}

void CViewHost::Destroy()
{
    view->DestroyWindow();
}

void* CViewHost::Handle() const
{
    return platform->WindowHandle();
}

bool CViewHost::OnCmdMsg(unsigned nID)
{
    return view->OnCmdMsg(nID);
}
