#pragma once

// Where the standard error stream of a Windows GUI program goes, and with it
// the trace lines, the fatal assertion's line and the one line of a failed
// start: where the program was given a standard error (a console, a pipe, a
// file, or a shell under Wine) it stays; else to the console of the process
// that started it, when there is one; else, line by line, to
// OutputDebugString, where a debugger sees it.
void RouteStandardError();
