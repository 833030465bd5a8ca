// Where the demo scene's sphere and panel land on the screen, worked out from
// the view's projection and the motions' matrices without OpenGL.

#include "SceneGeometry.h"

#include "SceneMatrices.h"

#include <cmath>

namespace {

const double kPi = std::acos(-1.0);

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

double Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 ToVec3(const std::array<double, 3>& v)
{
    return {v[0], v[1], v[2]};
}

} // namespace

ViewGeometry::ViewGeometry(int width, int height)
    : width(width), height(height), focal(1.0 / std::tan(Radians(30.0))),
      aspect(width / static_cast<double>(height))
{
}

ScreenPoint ViewGeometry::Project(const Vec3& eye) const
{
    const double ndcX = focal / aspect * eye.x / -eye.z;
    const double ndcY = focal * eye.y / -eye.z;
    return {(ndcX + 1) / 2 * width, (ndcY + 1) / 2 * height};
}

Vec3 ViewGeometry::RayThroughPixel(int x, int y) const
{
    const double ndcX = (x + 0.5) / width * 2 - 1;
    const double ndcY = (y + 0.5) / height * 2 - 1;
    return {ndcX * aspect / focal, ndcY / focal, -1.0};
}

ViewGeometry::Ellipse ViewGeometry::ImageOfUnitSphere(const Vec3& eye) const
{
    // The sphere's outline is a cone of half-angle a about the line of sight
    // to its centre, which leaves the view axis at angle b. The cone meets
    // the plane z = -1 at x = tan(b - a) and tan(b + a), and its half height
    // there is sin a / sqrt(cos^2 b - sin^2 a).
    const double distance = std::sqrt(Dot(eye, eye));
    const double a = std::asin(1.0 / distance);
    const double b = std::atan2(eye.x, -eye.z);
    const double left = std::tan(b - a);
    const double right = std::tan(b + a);
    const double halfHeight =
        std::sin(a) / std::sqrt(std::cos(b) * std::cos(b) - std::sin(a) * std::sin(a));
    const double scaleX = focal / aspect * width / 2;
    const double scaleY = focal * height / 2;
    return {{((left + right) / 2 * focal / aspect + 1) / 2 * width, height / 2.0},
            (right - left) / 2 * scaleX,
            halfHeight * scaleY};
}

double ViewGeometry::Ellipse::Reach(int x, int y) const
{
    return std::hypot((x + 0.5 - centre.x) / halfWidth, (y + 0.5 - centre.y) / halfHeight);
}

double ViewGeometry::Ellipse::Area() const
{
    return kPi * halfWidth * halfHeight;
}

Vec3 OrbitCentre(double angleY)
{
    return ToVec3(OrbitMatrix(0, angleY).Transform(0, 0, 0));
}

PanelPose::PanelPose(double position) : matrix(PanelMatrix(position)) {}

bool PanelPose::TexCoordAlong(const Vec3& ray, double* s, double* t) const
{
    const Vec3 origin = ToVec3(matrix.Transform(0, 0, 0));
    const Vec3 across = ToVec3(matrix.TurnDirection(1, 0, 0));
    const Vec3 up = ToVec3(matrix.TurnDirection(0, 1, 0));
    const Vec3 normal = ToVec3(matrix.TurnDirection(0, 0, 1));
    const double along = Dot(ray, normal);
    if (along == 0)
        return false;
    const double k = Dot(origin, normal) / along;
    const Vec3 local{ray.x * k - origin.x, ray.y * k - origin.y, ray.z * k - origin.z};
    *s = (Dot(local, across) + 1) / 2;
    *t = Dot(local, up);
    return k > 0;
}
