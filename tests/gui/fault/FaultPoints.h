#pragma once

// The places where the fault injection library fires the program's fatal
// assertion, named by ZENTHAR_FAULT, and the file and line each reports.
namespace fault {

constexpr const char* kFile = "tests/gui/fault/FaultInjection.cpp";
// While the view is created: the first display list the scene compiles.
constexpr int kStartupLine = 1;
// In the paint handler: the fifth frame the scene finishes.
constexpr int kPaintLine = 2;
// In a timer handler: the tenth repaint asked for after the first frame.
constexpr int kTimerLine = 3;

} // namespace fault
