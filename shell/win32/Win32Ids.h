#pragma once

// Ids the Windows programs add to the shared ones; read by the resource
// compiler too, so plain #defines.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
// The about box's version line, written from the version block.
#define IDC_ABOUT_VERSION 1000
// The view, the frame's first pane.
#define AFX_IDW_PANE_FIRST 59648

// The screensaver's name, which the Display settings list, and its settings
// dialog.
#define IDS_SAVER_DESCRIPTION 1
#define IDD_SAVER_SETTINGS 2000
#define IDC_SAVER_DELAY 2001
#define IDC_SAVER_MESSAGE 2002
#define IDC_SAVER_FPS 2003
#define IDC_SAVER_NOTE 2004
