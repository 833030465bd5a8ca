/*
 * Joins the meter to the text: beginning a frame may close a period, and only a reading whose text
 * differs is rasterised again and reported as a change.
 */
#include "overlay/FrameRateOverlay.h"

#include <algorithm>
#include <utility>

std::unique_ptr<CFrameRateOverlay> CFrameRateOverlay::Open(std::string* error)
{
    std::unique_ptr<CTextRaster> raster = CTextRaster::OpenBoldMonospace(kPixels, error);
    if (!raster)
        return nullptr;
    return std::make_unique<CFrameRateOverlay>(std::move(raster), &SteadySeconds);
}

CFrameRateOverlay::CFrameRateOverlay(std::unique_ptr<CTextRaster> raster,
                                     CFrameRateMeter::Clock clock)
    : raster(std::move(raster)), meter(std::move(clock)), shown(FrameRateText(meter.Rate()))
{
    // The parameter of the same name has been moved from, hence this->. shown is ready because
    // meter is declared, and so initialised, before it.
    text.Show(this->raster->Draw(shown));
}

bool CFrameRateOverlay::FrameBegins()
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

bool CFrameRateOverlay::PaintBegins()
{
    // Beginning again while a tick's frame is open would restart its clock and lose the work done
    // since the tick.
    return !meter.FrameOpen() && FrameBegins();
}

std::string CFrameRateOverlay::Reading() const
{
    std::string line = shown;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

void CFrameRateOverlay::FrameEnds()
{
    meter.End();
}
