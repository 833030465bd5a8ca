#pragma once

#include "ScreenBox.h"
#include "demoscene/ScreenRegion.h"
#include "ratetext/FrameRateMeter.h"
#include "ratetext/TextRaster.h"
#include "ratetext/TextSprite.h"

#include <memory>
#include <string>

// The frame rate and load over the scene, in the window's bottom left
// corner: measured from the times the view's frames begin and end, and
// drawn anew as text with each reading, about once a second.
class CFrameRateText {
public:
    // The text's size in pixels at scale 1.
    static constexpr int kPixels = 14;

    // The system's monospaced face (FindMonospace) on the steady clock.
    // Null, with the cause in *error, when fontconfig or FreeType cannot be
    // loaded, or there is no such face or it cannot be read.
    static std::unique_ptr<CFrameRateText> Open(std::string* error);
    CFrameRateText(std::unique_ptr<CTextRaster> raster, CFrameRateMeter::Clock clock);

    // A frame's work begins with the timer's tick: any frame begun before
    // that was never painted. True when the reading shown changes with it.
    bool FrameBegins();
    // A paint that no tick began begins a frame of its own.
    bool PaintBegins();
    void FrameEnds();

    // The window's device pixels to a logical pixel: the text, its outline
    // and its margin grow with it, to the same size on screen at any
    // scale. True when that changes what is drawn.
    bool SetScale(double scale);
    int Pixels() const { return raster->Pixels(); }
    const std::string& FontPath() const { return raster->Path(); }

    ScreenBox Box(const ScreenBox& window) const { return text.Box(window); }
    ScreenRegion Stale(const ScreenBox& window) const { return text.Stale(window); }
    void Draw(const ScreenBox& window) { text.Draw(window); }
    void ContextLost() { text.ContextLost(); }
    // The reading shown, on one line: for the view's trace.
    std::string Reading() const;

private:
    std::unique_ptr<CTextRaster> raster;
    CFrameRateMeter meter;
    // What the frame-rate text shows: drawn anew only when it changes.
    std::string shown;
    CTextSprite text;
};
