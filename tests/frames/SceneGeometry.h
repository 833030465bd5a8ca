#pragma once

#include "Matrix4.h"

// Where the demo scene's parts land on screen, worked out from the scene's
// geometry without OpenGL, to check rendered frames against.

struct Vec3 {
    double x;
    double y;
    double z;
};

// Window coordinates in pixels, y up from the bottom row.
struct ScreenPoint {
    double x;
    double y;
};

// The window's projection: 60 degrees vertical field of view, aspect
// width / height, viewport covering the image.
class ViewGeometry {
public:
    ViewGeometry(int width, int height);

    ScreenPoint Project(const Vec3& eye) const;
    // Direction from the eye through the centre of pixel (x, y).
    Vec3 RayThroughPixel(int x, int y) const;
    // The image of a unit sphere centred at eye, an ellipse stretched away
    // from the middle of the view. eye.y must be 0, as on the orbit, so that
    // the ellipse's axes run along x and y.
    struct Ellipse {
        ScreenPoint centre;
        double halfWidth;
        double halfHeight;

        // 1 on the outline, less inside, more outside; for pixel (x, y).
        double Reach(int x, int y) const;
        double Area() const;
    };
    Ellipse ImageOfUnitSphere(const Vec3& eye) const;

private:
    int width;
    int height;
    double focal;
    double aspect;
};

// Centre of the sphere on its orbit after a frame with orbit angle y
// (degrees).
Vec3 OrbitCentre(double angleY);

// The message panel after its motion has stepped to position: a 2 x 1
// rectangle, x from -1 to 1 and y from 0 to 1 in its own plane.
class PanelPose {
public:
    explicit PanelPose(double position);

    // Texture coordinates where the ray from the eye along ray meets the
    // panel's plane, inside the panel when both lie in [0, 1]; false when the
    // plane is not in front of the eye.
    bool TexCoordAlong(const Vec3& ray, double* s, double* t) const;

private:
    Matrix4 matrix;
};
