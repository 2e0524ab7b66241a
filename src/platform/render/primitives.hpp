#pragma once
// Procedural meshes, centred on the origin unless said otherwise; all indexed, with unit
// normals pointing out of the front faces and texture coordinates in 0..1.
#include <span>

#include "platform/render/mesh.hpp"

namespace tarmac::render {

// An axis-aligned box of the given size; each face has its own four vertices.
Mesh makeBox(Vec3 size = {1, 1, 1});
// Upright along y, from -height/2 to +height/2, with caps.
Mesh makeCylinder(float radius = 0.5f, float height = 1, int segments = 24);
// Base at -height/2, tip at +height/2, with a base cap.
Mesh makeCone(float radius = 0.5f, float height = 1, int segments = 24);
// `segments` around the vertical axis, `rings` from pole to pole.
Mesh makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A flat rectangle in the x-z plane facing up, split into cells.
Mesh makePlane(float width = 10, float depth = 10, int cellsX = 1, int cellsZ = 1);

// One point of a strip (a ribbon): its centre, the side it faces, its width and colour.
struct StripPoint {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float width = 1;
    Color color{1, 1, 1, 1};
};
// A ribbon through the points, each point widened sideways (perpendicular to the path and
// its normal). u runs across (0 on the left), v along the path: 1 per `uvLength` of distance.
// Fewer than two points give an empty mesh.
Mesh makeStrip(std::span<const StripPoint> points, float uvLength = 1);
// The same appended to `mesh` (keeps its allocation; for geometry rebuilt every frame).
void appendStrip(Mesh& mesh, std::span<const StripPoint> points, float uvLength = 1);

// Sets every vertex colour and marks the mesh as coloured.
void paint(Mesh& mesh, Color color);

}  // namespace tarmac::render
