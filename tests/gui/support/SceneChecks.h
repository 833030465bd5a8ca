#pragma once

#include "XScreen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Where the sphere-coloured pixels of a picture are.
struct ColouredArea {
    int count = 0;
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The sphere-coloured pixels inside the view, the box of the scene's black
// ground in a picture of it: icons of a window's frame and of the desktop
// stay out.
ColouredArea FindColoured(const ScreenImage& image);

// Whether area is what one frame draws of the whole sphere, early in a
// cycle while no quad is loose: about round and filled, where a trail
// stretches what is coloured into a long smear.
::testing::AssertionResult OneFrameOfTheWholeSphere(const ColouredArea& area);

// The frame of the scene a picture of a whole view shows, found by
// rendering frames 1 to last offscreen at the picture's size: the scene
// steps once a frame whatever its view's size, so frame n is the same
// picture here as in the program.
struct MatchedFrame {
    int number = 0;
    // Pixels of the picture unlike the frame's.
    int unlike = 0;
    // Sphere-coloured pixels of the picture where the frame drew nothing
    // near: what earlier frames left behind.
    int stray = 0;
    ScreenImage frame;
};

// Null, with the reason in *error, when no offscreen context can be had.
std::optional<MatchedFrame> MostLikeFrame(const ScreenImage& picture, int last, std::string* error);

// For each of pictures of a whole view, the first being frame 1 and each the
// next frame, its pixels unlike that frame's as a whole redraw renders it
// offscreen at their size. Null, with the reason in *error, when no
// offscreen context can be had.
std::optional<std::vector<int>> UnlikeEachFrame(const std::vector<ScreenImage>& pictures,
                                                std::string* error);
