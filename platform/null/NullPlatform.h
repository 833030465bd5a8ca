#pragma once

#include "QueuedPaintPlatform.h"

#include <cstdint>
#include <set>
#include <vector>

// A window system that is nothing but memory, written as any other is: the
// window is a picture of 0xAARRGGBB words, timers tick when the caller says
// and paints run when the caller asks for them. Tests hold the platform's
// promises against it as against the real ones.
class CNullPlatform : public CQueuedPaintPlatform {
public:
    CNullPlatform(int width, int height);
    ~CNullPlatform() override;

    // The window is shown: its size, then a paint.
    void Show() { WindowOpened(); }
    // The window's size changes to width x height.
    void Resize(int width, int height);
    // Every running timer ticks once.
    void TickTimers();

    int Width() const { return size.width; }
    int Height() const { return size.height; }
    // What the window shows, row by row from the top.
    std::uint32_t Pixel(int x, int y) const;

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    PixelSize WindowSize() const override { return size; }
    bool WindowShown() const override { return true; }
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts) override;

private:
    PixelSize size;
    std::vector<std::uint32_t> screen;
    std::set<std::uintptr_t> timers;
};
