#pragma once

#include <QIcon>

// Icon IDR_MAINFRAME, in its 32 x 32 and 16 x 16 pictures.
QIcon ProgramIcon();
