#pragma once

// The window mode lives in a program of its own, zenthar-window, so that
// screensaver mode never loads Qt's libraries. This replaces the process
// with it, passing argv and the environment on unchanged (same pid, so a
// launcher that waits for us or signals us keeps working). Only comes back
// when that fails: then the cause is on stderr and the status is 1.
int ExecWindowProgram(char** argv);
