#include "ZentharApp.h"

#include "AboutDlg.h"
#include "DisplayCheck.h"
#include "FullScreen.h"
#include "MainFrm.h"
#include "ProgramIcon.h"
#include "QtPlatform.h"
#include "Resources.h"
#include "StringTable.h"
#include "ViewContexts.h"
#include "tracing/ProgramFault.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <fontconfig/fontconfig.h>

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
            ProgramFault(1, "cannot start the window system: " +
                                text.section(QLatin1Char('\n'), 0, 0).toStdString());
            std::_Exit(1);
        }
        held.emplace_back(type, text);
    }

    static inline QtMessageHandler previous = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held;
};

} // namespace

CZentharApp::CZentharApp(const ProgramOptions& options, const char* programName)
    : CProgramMode(options, false),
      qtArgc(programName != nullptr ? 1 : 0), qtArgv{const_cast<char*>(programName), nullptr}
{
}

CZentharApp::~CZentharApp() = default;

std::optional<int> CZentharApp::Open()
{
    const std::string noDisplay = CheckDisplay();
    if (!noDisplay.empty())
        return ProgramFault(1, noDisplay);
    return std::nullopt;
}

int CZentharApp::Run()
{
    // Qt reads the font configuration when the frame first measures text,
    // on the way to the first frame. Read now, it overlaps Mesa's start-up:
    // QApplication, next, waits for the loader that Mesa holds meanwhile.
    FcInit();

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
    // The application, and with it the display, goes only after the leak
    // check, with this object.
    m_pMainWnd.reset();
    return status;
}

bool CZentharApp::InitInstance()
{
    m_pMainWnd = std::make_unique<CMainFrame>(this);
    Views().Configure(m_pMainWnd->GetView());
    if (!m_pMainWnd->LoadFrame()) {
        ProgramFault(1, m_pMainWnd->GetFailure() == CMainFrame::Failure::StatusBar
                            ? "the status bar cannot be created"
                            : ViewFailureCause(m_pMainWnd->GetViewError()));
        m_pMainWnd.reset();
        return false;
    }
    const std::string noFrameRate = Views().Finish(m_pMainWnd->GetView());
    if (!noFrameRate.empty()) {
        ProgramFault(1, noFrameRate);
        m_pMainWnd.reset();
        return false;
    }
    // A size of its own rather than a share of the screen: at two thirds of
    // a 4K screen the back buffer, its depth buffer and the backing store
    // alone would take over 40 MiB, and start-up would touch every page of
    // them. Screens too small for it get two thirds of theirs.
    if (QScreen* screen = m_pMainWnd->screen())
        m_pMainWnd->resize(QSize(640, 480).boundedTo(screen->availableSize() * 2 / 3));
    // At that size still, for when full screen ends.
    if (Options().fullScreen)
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
