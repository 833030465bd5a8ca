/*
 * Holds one logical palette handle, made at most once and deleted with the object, so the platform
 * must outlive it.
 */
#include "Palette.h"

CPalette::CPalette(CPlatform& platform) : platform(platform) {}

CPalette::~CPalette()
{
    if (hPalette != nullptr)
        platform.DeleteObject(hPalette);
}

bool CPalette::CreatePalette(const LOGPALETTE* pLogPalette)
{
    if (hPalette != nullptr)
        return false;
    hPalette = platform.CreatePalette(pLogPalette);
    return hPalette != nullptr;
}
