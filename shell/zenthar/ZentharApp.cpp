#include "ZentharApp.h"

#include "AboutDlg.h"
#include "DisplayCheck.h"
#include "FullScreen.h"
#include "MainFrm.h"
#include "OpenGLStartup.h"
#include "PixelFormatRequest.h"
#include "ProgramIcon.h"
#include "QtPlatform.h"
#include "Resources.h"
#include "StringTable.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/SceneWarmUp.h"
#include "ratetext/FrameRateText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Holds Qt's messages back while QApplication starts: if Qt gives up, only
// our one line goes out; otherwise they are passed on afterwards.
class StartupMessages {
public:
    StartupMessages() { previous = qInstallMessageHandler(&Hold); }
    ~StartupMessages()
    {
        qInstallMessageHandler(previous);
        for (const auto& [type, text] : held)
            previous(type, QMessageLogContext(), text);
        held.clear();
    }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

private:
    static void Hold(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtFatalMsg) {
            ReportStartupFault("cannot start the window system: " +
                               text.section(QLatin1Char('\n'), 0, 0).toStdString());
            std::_Exit(1);
        }
        held.emplace_back(type, text);
    }

    static inline QtMessageHandler previous = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held;
};

} // namespace

void ReportStartupFault(const std::string& cause)
{
    std::fprintf(stderr, "zenthar: %s\n", cause.c_str());
    std::fflush(stderr);
}

CZentharApp::CZentharApp() = default;

CZentharApp::~CZentharApp() = default;

int CZentharApp::Run(int argc, char** argv)
{
    const std::string noDisplay = CheckDisplay();
    if (!noDisplay.empty()) {
        ReportStartupFault(noDisplay);
        return 1;
    }
    if (showFrameRate) {
        std::string cause;
        frameRate = CFrameRateText::Open(&cause);
        if (!frameRate) {
            ReportStartupFault(cause);
            return 1;
        }
    }

    // Mesa starts while Qt does; the view takes the result.
    COpenGLStartup openGL(ViewPixelFormatRequest().cDepthBits, &WarmUpSceneDrawing);
    // Qt reads the font configuration when the frame first measures text,
    // on the way to the first frame. Read now, it overlaps Mesa's start-up:
    // QApplication, next, waits for the loader that Mesa holds meanwhile.
    FcInit();

    // The program takes no arguments; Qt gets none to interpret either.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    {
        StartupMessages hold;
        application = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
    QApplication::setApplicationName(QString::fromStdString(LoadResourceString(AFX_IDS_APP_TITLE)));
    QApplication::setApplicationVersion(QStringLiteral(ZENTHAR_VERSION));
    // Docks and task bars match the window to the desktop entry by this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QApplication::setWindowIcon(WindowIcon());
    // The status bar measures its panes' text while the frame is built, and
    // the first font asked for loads Qt's font database. Loaded now, before
    // the view waits for Mesa's start-up thread, it is ready by then.
    QFontMetrics(QApplication::font()).height();
    // The settings key; nothing is ever stored under it.
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));

    int status = 1;
    if (InitInstance())
        status = QApplication::exec();
    m_pMainWnd.reset();
#if defined(__SANITIZE_ADDRESS__)
    // Closing the display (with the application, below) makes Mesa unload
    // its driver; the leak check at exit could then no longer tell the
    // driver's own allocations from ours. Check while it is still loaded.
    __lsan_do_leak_check();
#endif
    // Qt 6.4's Wayland plug-in may never finish its teardown: it waits for
    // its event thread, which can be left waiting in wl_display_read_events
    // for a read that no thread will make (more often on a busy machine).
    // With the window gone nothing is left to tear down that the end of the
    // process does not.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    // Qt holds on to qtArgc, which ends with this function.
    application.reset();
    return status;
}

bool CZentharApp::InitInstance()
{
    m_pMainWnd = std::make_unique<CMainFrame>(this);
    if (framePeriod)
        m_pMainWnd->GetView().SetTimerPeriod(*framePeriod);
    if (!m_pMainWnd->LoadFrame()) {
        if (m_pMainWnd->GetFailure() == CMainFrame::Failure::StatusBar)
            ReportStartupFault("the status bar cannot be created");
        else
            ReportStartupFault(ViewFailureCause(m_pMainWnd->GetViewError()));
        m_pMainWnd.reset();
        return false;
    }
    if (frameRate)
        m_pMainWnd->GetView().ShowFrameRate(std::move(frameRate));
    CGLDemoScene* scene = m_pMainWnd->GetView().GetScene();
    if (showMessage && scene != nullptr)
        scene->ToggleMessage();
    // A size of its own rather than a share of the screen: at two thirds of
    // a 4K screen the back buffer, its depth buffer and the backing store
    // alone would take over 40 MiB, and start-up would touch every page of
    // them. Screens too small for it get two thirds of theirs.
    if (QScreen* screen = m_pMainWnd->screen())
        m_pMainWnd->resize(QSize(640, 480).boundedTo(screen->availableSize() * 2 / 3));
    // At that size still, for when full screen ends.
    if (startFullScreen)
        m_pMainWnd->GetFullScreen()->Enter();
    m_pMainWnd->show();
    m_pMainWnd->activateWindow();
    return true;
}

bool CZentharApp::OnCmdMsg(unsigned nID)
{
    switch (nID) {
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_APP_EXIT:
        OnAppExit();
        return true;
    default:
        return CCmdTarget::OnCmdMsg(nID);
    }
}

void CZentharApp::OnAppAbout()
{
    CAboutDlg aboutDlg(m_pMainWnd.get());
    aboutDlg.DoModal();
}

void CZentharApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}
