#pragma once

#include <QDialog>

// The about box (IDD_ABOUTBOX): icon, version, copyright and licence notice,
// closed by OK, Escape or its close box.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Runs the box until it closes, then gives the keyboard back to its
    // owner.
    int DoModal();

    static const char* const kCopyright;
    static const char* const kLicenceFirst;
    static const char* const kLicenceSecond;

private:
    // Dialog units, which scale with the dialog's font, to pixels.
    QRect DialogRect(int x, int y, int cx, int cy) const;

    int baseUnitX;
    int baseUnitY;
};
