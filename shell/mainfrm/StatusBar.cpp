/*
 * Builds the status bar's panes from a list of ids and keeps the lock-key panes up to date.
 * SetIndicators fills the pane list once and starts a timer where the lock keys can be read; each
 * tick leads to UpdateIndicators, which blanks or fills the labels.
 */
#include "StatusBar.h"

#include "Resources.h"
#include "StringTable.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace {
// Lock keys change outside the program; nothing tells us, so we look.
constexpr int kPollMilliseconds = 200;
} // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

CStatusBar::~CStatusBar() = default;

bool CStatusBar::SetIndicators(const unsigned* lpIDArray, int nIDCount)
{
    for (int i = 0; i < nIDCount; ++i) {
        const unsigned id = lpIDArray[i];
        if (id == ID_SEPARATOR) {
            auto* idleLabel =
                new QLabel(QString::fromStdString(LoadResourceString(AFX_IDS_IDLEMESSAGE)));
            // Stretch 1 gives this pane the spare width. A temporary message covers widgets added
            // this way, but not the permanent ones below.
            addWidget(idleLabel, 1);
            panes.push_back({id, QString(), idleLabel});
            continue;
        }
        const QString text = QString::fromStdString(LoadResourceString(id));
        if (text.isEmpty())
            return false;
        auto* label = new QLabel;
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Sized for the full text plus 8 pixels, so the pane keeps its width while its label is
        // blank: a text 30 pixels wide gives at least 38.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
        addPermanentWidget(label);
        panes.push_back({id, text, label});
    }

    if (lockKeys.Available()) {
        auto* pollTimer = new QTimer(this);
        connect(pollTimer, &QTimer::timeout, this, [this] {
            // Each look is a round trip to the display server: none while
            // nobody can see the window.
            const QWindow* shown = window()->windowHandle();
            if (shown == nullptr || shown->isExposed())
                UpdateIndicators();
        });
        pollTimer->start(kPollMilliseconds);
    }
    UpdateIndicators();
    return true;
}

QString CStatusBar::PaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= PaneCount())
        return QString();
    const Pane& pane = panes[static_cast<std::size_t>(nIndex)];
    // A temporary message is drawn over the label and leaves its text alone, so it has to be asked
    // for first.
    if (pane.id == ID_SEPARATOR && !currentMessage().isEmpty())
        return currentMessage();
    return pane.label->text();
}

void CStatusBar::UpdateIndicators()
{
    // Without a reading the panes keep what they showed last.
    const std::optional<LockKeys> keys = lockKeys.Read();
    if (!keys)
        return;
    // The message pane matches none of the three ids and is skipped, which keeps its idle text
    // from being blanked.
    for (Pane& pane : panes) {
        bool on = false;
        if (pane.id == ID_INDICATOR_CAPS)
            on = keys->caps;
        else if (pane.id == ID_INDICATOR_NUM)
            on = keys->num;
        else if (pane.id == ID_INDICATOR_SCRL)
            on = keys->scroll;
        else
            continue;
        const QString text = on ? pane.text : QString();
        if (pane.label->text() != text)
            pane.label->setText(text);
    }
}
