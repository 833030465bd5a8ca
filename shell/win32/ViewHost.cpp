/*
 * Owns a view and the platform it draws on, and passes the holder's calls to one or the other.
 * Create has a fixed order: configure the view, name the parent, make the window, then finish the
 * setup on the live window.
 */
#include "ViewHost.h"

#include "ChildView.h"
#include "ViewContexts.h"
#include "ViewSetup.h"
#include "Win32Platform.h"

// The view is given *platform, so platform has to stay declared before it in the class.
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

bool CViewHost::Create(void* parent, int childId, std::uint32_t style, CViewSetup& setup)
{
    setup.Configure(*view);
    platform->SetParent(parent, childId);
    if (!view->Create(style)) {
        failure = ViewFailureCause(platform->GetLastError());
        return false;
    }
    // An empty cause means success. After a failure here the window exists already and stays until
    // Destroy or the destructor.
    failure = setup.Finish(*view);
    return failure.empty();
}

void CViewHost::Show()
{
    platform->Show();
}

// The destructor calls this too, so DestroyWindow must accept a view whose window is gone or was
// never made.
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
