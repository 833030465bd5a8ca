#pragma once

#include "CommandLine.h"

#include <memory>
#include <string>

class CChildView;
class CFrameRateText;

// From the options to views that show what was asked: the timer's period,
// the message panel, the frame rate and, where a process shows several
// views, each scene's own statics. Every mode's views go through it.
class CViewSetup {
public:
    CViewSetup(const ProgramOptions& options, bool severalViews);
    ~CViewSetup();
    CViewSetup(const CViewSetup&) = delete;
    CViewSetup& operator=(const CViewSetup&) = delete;

    // Before Mesa starts: the font for --fps, so that a missing one ends the
    // program before anything slow. Empty, or the cause.
    std::string Prepare();
    // Before the view's window is made.
    void Configure(CChildView& view) const;
    // Once it is made: empty, or the cause (no font for a later view).
    std::string Finish(CChildView& view);
    // All three for a view with no frame round it, its window made on its
    // own platform (which the mode then shows). Empty, or the cause.
    std::string Create(CChildView& view);

private:
    const ProgramOptions options;
    const bool severalViews;
    // Opened by Prepare, for the first view to take.
    std::unique_ptr<CFrameRateText> prepared;
};
