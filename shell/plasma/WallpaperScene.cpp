/*
 * Turns the settings of a Qt Quick item into a running view and its platform. Start builds the
 * pair anew from the stored settings, while Stop and Fail take it down. A changed delay or frame
 * rate restarts the scene once the item is complete; a changed message is toggled in the scene
 * that is running.
 */
#include "WallpaperScene.h"

#include "ChildView.h"
#include "CommandLine.h"
#include "EglCurrentScope.h"
#include "QuickPlatform.h"
#include "ViewContexts.h"
#include "demoscene/GLDemoScene.h"
#include "ratetext/FrameRateText.h"

#include <QDebug>

#include <algorithm>

namespace {

constexpr int kLongestDelay = 10000000;

} // namespace

CWallpaperScene::CWallpaperScene(QQuickItem* parent) : CQuickFrameItem(parent) {}

CWallpaperScene::~CWallpaperScene()
{
    Stop();
}

void CWallpaperScene::SetDelay(int microseconds)
{
    // Clamping comes before the comparison: with delay already 10000000, a request for 20000000
    // neither signals nor restarts.
    microseconds = std::clamp(microseconds, 0, kLongestDelay);
    if (microseconds == delay)
        return;
    delay = microseconds;
    emit delayChanged();
    // Before completion the value is only stored, and the Start in componentComplete picks it up.
    if (isComponentComplete())
        Start();
}

void CWallpaperScene::SetMessage(bool shown)
{
    if (shown == message)
        return;
    message = shown;
    emit messageChanged();
    // The call flips the message rather than setting it, so it must follow only a real change.
    // With no scene yet, Start applies the stored value.
    if (view && view->GetScene() != nullptr)
        view->GetScene()->ToggleMessage();
}

void CWallpaperScene::SetFrameRate(bool shown)
{
    if (shown == frameRate)
        return;
    frameRate = shown;
    emit frameRateChanged();
    if (isComponentComplete())
        Start();
}

bool CWallpaperScene::Ticking() const
{
    return platform && platform->Ticking();
}

void CWallpaperScene::componentComplete()
{
    CQuickFrameItem::componentComplete();
    Start();
}

void CWallpaperScene::Fail(const QString& cause)
{
    // The cause is a string of its own by now, so the platform it came from can go. Start must
    // return straight after, as view and platform are null.
    Stop();
    qWarning().noquote() << "zenthar:" << cause;
    error = cause;
    emit errorChanged();
}

// A new scene from its first frame, with the settings in force.
void CWallpaperScene::Start()
{
    Stop();
    if (!error.isEmpty()) {
        error.clear();
        emit errorChanged();
    }
    const CEglCurrentScope keep;
    platform = std::make_unique<CQuickPlatform>(*this);
    connect(platform.get(), &CQuickPlatform::TickingChanged, this,
            &CWallpaperScene::tickingChanged);
    view = std::make_unique<CChildView>(*platform);
    // One scene for each screen, each as if alone in plasmashell.
    view->KeepOwnSceneStatics();
    // Must precede Create, since the view's OnCreate starts the timer with this period.
    view->SetTimerPeriod(FramePeriod(delay));
    if (!view->Create(WS_CHILD | WS_VISIBLE)) {
        Fail(QString::fromStdString(ViewFailureCause(platform->GetLastError())));
        return;
    }
    if (message && view->GetScene() != nullptr)
        view->GetScene()->ToggleMessage();
    if (frameRate) {
        std::string cause;
        std::unique_ptr<CFrameRateText> text = CFrameRateText::Open(&cause);
        if (!text) {
            Fail(QString::fromStdString(cause));
            return;
        }
        view->ShowFrameRate(std::move(text));
    }
    platform->Show();
}

// The view before its platform, its context deleted before the platform's.
void CWallpaperScene::Stop()
{
    const CEglCurrentScope keep;
    if (view)
        view->DestroyWindow();
    view.reset();
    platform.reset();
    // Sent even when nothing was running; with the platform gone, Ticking reads false.
    emit tickingChanged();
}
