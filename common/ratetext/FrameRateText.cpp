#include "ratetext/FrameRateText.h"

#include <algorithm>
#include <utility>

std::unique_ptr<CFrameRateText> CFrameRateText::Open(std::string* error)
{
    std::unique_ptr<CTextRaster> raster = CTextRaster::OpenBoldMonospace(kPixels, error);
    if (!raster)
        return nullptr;
    return std::make_unique<CFrameRateText>(std::move(raster), &SteadySeconds);
}

CFrameRateText::CFrameRateText(std::unique_ptr<CTextRaster> raster, CFrameRateMeter::Clock clock)
    : raster(std::move(raster)), meter(std::move(clock)), shown(FrameRateText(meter.Rate()))
{
    text.Show(this->raster->Draw(shown));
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
