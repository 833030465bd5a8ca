#pragma once

#include "LockKeyState.h"

#include <QStatusBar>

#include <vector>

class QLabel;

// The frame's status bar: a message pane that reads "Ready" unless a
// highlighted menu command shows its prompt, then one pane per lock-key
// indicator, showing its text while that lock is on.
class CStatusBar : public QStatusBar {
public:
    explicit CStatusBar(QWidget* parent);
    ~CStatusBar() override;

    // ids: ID_SEPARATOR for the message pane, else a string id whose text
    // the pane shows while its lock is on. False for an id without text.
    bool SetIndicators(const unsigned* lpIDArray, int nIDCount);

    // What a pane shows now; pane 0 is the message pane.
    QString PaneText(int nIndex) const;
    int PaneCount() const { return static_cast<int>(panes.size()); }

    // Reads the lock keys and updates their panes (also done on a timer).
    void UpdateIndicators();

private:
    struct Pane {
        unsigned id;
        QString text;
        QLabel* label;
    };

    std::vector<Pane> panes;
    CLockKeyState lockKeys;
};
