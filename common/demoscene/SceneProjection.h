#pragma once

// The camera the demo scene is drawn through: a perspective with a vertical
// field of view of 60 degrees, near plane 1 and far plane 15, over the whole
// viewport. The window, zenthar-frames and the benchmark all set it here, so
// that frame n is the same picture in each of them.
constexpr double kSceneFieldOfView = 60.0;
constexpr double kSceneNearPlane = 1.0;
constexpr double kSceneFarPlane = 15.0;

// Selects the projection matrix, then LoadSceneProjection. The matrix mode
// is left at the projection matrix.
void SetSceneProjection(int width, int height);

// Replaces the current matrix by the scene's perspective for a width x height
// viewport (aspect width / height) and sets that viewport. For a caller that
// selects the projection matrix itself and checks for errors in between.
void LoadSceneProjection(int width, int height);
