#include "AboutDlg.h"

#include "ProgramIcon.h"
#include "Resources.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

const char* const CAboutDlg::kCopyright = "Copyright (C) 2026 The Zenthar developers";
const char* const CAboutDlg::kLicenceFirst =
    "Anyone may use, copy, change and pass on this program, alone or as part of "
    "other work, free of charge, as long as this notice goes with every copy.";
const char* const CAboutDlg::kLicenceSecond =
    "The program comes as it is, with no promise that it works or suits any "
    "purpose. Its developers answer for no harm that comes of using it.";

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Zenthar"));
    setModal(true);

    // The average width of the letters and the line height of the font,
    // as the dialog units are defined.
    const QFontMetrics metrics(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseUnitX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseUnitY = metrics.height();

    const auto addText = [this](const char* text, QRect rect, Qt::Alignment alignment) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment);
        label->setGeometry(rect);
        return label;
    };
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    addText(kCopyright, DialogRect(40, 25, 238, 95), topLeft)
        ->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addText(kLicenceFirst, DialogRect(43, 41, 223, 38), topLeft)->setWordWrap(true);
    addText(kLicenceSecond, DialogRect(43, 79, 222, 34), topLeft)->setWordWrap(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setAlignment(topLeft);
    icon->setGeometry(DialogRect(11, 17, 20, 20));

    // QLabel's own alignment: one line, centred in its height.
    addText("Zenthar Version 1.1", DialogRect(40, 10, 119, 8), Qt::AlignLeft | Qt::AlignVCenter);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button%1").arg(IDOK));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setGeometry(DialogRect(228, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();

    setFixedSize(DialogRect(0, 0, 285, 127).size());
}

CAboutDlg::~CAboutDlg() = default;

QRect CAboutDlg::DialogRect(int x, int y, int cx, int cy) const
{
    return QRect(x * baseUnitX / 4, y * baseUnitY / 8, cx * baseUnitX / 4, cy * baseUnitY / 8);
}

int CAboutDlg::DoModal()
{
    const int result = exec();
    // Windows activates the owner again when a modal dialog ends; Qt leaves
    // it to the window manager. Without one, the X server would send the
    // keys to whatever window is under the pointer.
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    return result;
}
