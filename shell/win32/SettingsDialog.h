#pragma once

#include "WindowsApi.h"

// The screensaver's settings dialog over owner (may be null): shows the
// stored settings and stores them on OK. The exit status: 0, or 1 with one
// line when they cannot be stored.
int RunSettingsDialog(HWND owner);
