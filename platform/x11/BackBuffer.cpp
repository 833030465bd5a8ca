#include "BackBuffer.h"

#include "ViewFramebuffer.h"

namespace backbuffer {

void Bind(CViewFramebuffer& back, int width, int height)
{
    back.Bind(QSize(width, height));
}

int Width(const CViewFramebuffer& back)
{
    return back.Size().width();
}

int Height(const CViewFramebuffer& back)
{
    return back.Size().height();
}

void Read(const CViewFramebuffer& back, std::uint8_t* pixels, std::size_t bytesPerLine, int width,
          int height)
{
    back.Read(pixels, static_cast<qsizetype>(bytesPerLine), QSize(width, height));
}

} // namespace backbuffer
