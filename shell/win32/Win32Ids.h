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
