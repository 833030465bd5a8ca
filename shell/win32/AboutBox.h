#pragma once

#include "WindowsApi.h"

// The about box, dialog 100, run modally over owner; its version line is
// written from the program's version block.
void RunAboutBox(HWND owner);
