/*
 * Turns the meter's reading into a string, has the raster draw it and hands the result to the
 * sprite. The string is kept, so drawing is repeated only when the reading or the size changes.
 */
#include "ratetext/FrameRateText.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::unique_ptr<CFrameRateText> CFrameRateText::Open(std::string* error)
{
    std::unique_ptr<CTextRaster> raster =
        CTextRaster::OpenMonospace(kFrameRateCharacters, kPixels, error);
    if (!raster)
        return nullptr;
    return std::make_unique<CFrameRateText>(std::move(raster), &SteadySeconds);
}

CFrameRateText::CFrameRateText(std::unique_ptr<CTextRaster> raster, CFrameRateMeter::Clock clock)
    : raster(std::move(raster)), meter(std::move(clock)), shown(FrameRateText(meter.Rate()))
{
    // The parameter of the same name has been moved from; this-> reaches the member.
    text.Show(this->raster->Draw(shown));
}

bool CFrameRateText::SetScale(double scale)
{
    // Written as a negation so that NaN falls back to 1 as well.
    if (!(scale > 0))
        scale = 1;
    // A scale of 1.5 gives 21 pixels; a tiny one still gives 1.
    const int pixels = std::max(1, static_cast<int>(std::lround(kPixels * scale)));
    if (pixels == raster->Pixels() || !raster->Resize(pixels))
        return false;
    text.SetMargin(static_cast<int>(std::lround(CTextSprite::kMargin * scale)));
    text.Show(raster->Draw(shown));
    return true;
}

bool CFrameRateText::FrameBegins()
{
    if (!meter.Begin())
        return false;
    std::string reading = FrameRateText(meter.Rate());
    if (reading == shown)
        return false;
    shown = std::move(reading);
    text.Show(raster->Draw(shown));
    return true;
}

bool CFrameRateText::PaintBegins()
{
    // Beginning again while a tick's frame is open would move its start and lose the work done
    // since.
    return !meter.FrameOpen() && FrameBegins();
}

std::string CFrameRateText::Reading() const
{
    std::string line = shown;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

void CFrameRateText::FrameEnds()
{
    meter.End();
}
