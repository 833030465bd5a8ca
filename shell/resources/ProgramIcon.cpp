/*
 * Gives the program's icon from two embedded pictures, alone or as the theme icon's fallback.
 */
#include "ProgramIcon.h"

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/zenthar/icon-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/zenthar/icon-16.png"), QSize(16, 16));
    return icon;
}

QIcon WindowIcon()
{
    return QIcon::fromTheme(QString::fromLatin1(kApplicationId), ProgramIcon());
}
