#pragma once

#include <QIcon>

// The application id: the name of the desktop entry and of the icon in the
// icon theme, and the id Qt gives the window system.
inline constexpr char kApplicationId[] = "io.github.zenthar.Zenthar";

// Icon IDR_MAINFRAME, in its 32 x 32 and 16 x 16 pictures.
QIcon ProgramIcon();

// The windows' icon: the installed one from the icon theme, which has every
// size, or ProgramIcon() where the program is not installed.
QIcon WindowIcon();
