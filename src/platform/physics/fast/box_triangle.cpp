// Plain contacts of a box's core and a triangle. The core is what Bullet's general solver
// measures (the box less its margin, which is added back as a rounding), so the distances
// here are the ones it would find. The thirteen separating axes of a box and a triangle (the
// box's axes, the triangle's normal, the cross products of their edges) sort the pairs: a gap
// beyond reach on any of them means no contact; an overlap on all of them is a penetration,
// whose shortest way out is along the axis with the least overlap.
#include <algorithm>
#include <cmath>

#include "platform/physics/fast/triangle_contacts.hpp"

namespace tarmac::physics_detail {
namespace {

struct Box {
    btVector3 center;
    btMatrix3x3 basis;
    btVector3 axes[3];
    btVector3 half;  // of the core
};

// The widest gap over the box's axes and the cross products of its axes with the triangle's
// edges, leaving out axes along the normal (those are the normal). Stops at a gap beyond reach.
btScalar widestGap(const Box& box, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& normal,
                   btScalar reach) {
    const btMatrix3x3 toBox = box.basis.transpose();
    const btVector3 local[3] = {toBox * (a - box.center), toBox * (b - box.center), toBox * (c - box.center)};
    const btVector3 localNormal = toBox * normal;
    const auto alongNormal = [&localNormal](const btVector3& axis, btScalar length2) {
        const btScalar d = axis.dot(localNormal);
        return d * d > (1 - 1e-6f) * length2;
    };
    const auto unit = [](int i) { return btVector3(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f); };
    btScalar widest = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar low = std::min({local[0][i], local[1][i], local[2][i]});
        const btScalar high = std::max({local[0][i], local[1][i], local[2][i]});
        const btScalar gap = std::max(low - box.half[i], -box.half[i] - high);
        if (gap > reach) return gap;
        if (!alongNormal(unit(i), 1)) widest = std::max(widest, gap);
    }
    for (int j = 0; j < 3; ++j) {
        const btVector3 edge = local[(j + 1) % 3] - local[j];
        for (int i = 0; i < 3; ++i) {
            const btVector3 axis = unit(i).cross(edge);
            const btScalar length2 = axis.length2();
            if (length2 < 1e-10f * edge.length2()) continue;  // the edge runs along this box axis
            const btScalar radius =
                box.half.x() * btFabs(axis.x()) + box.half.y() * btFabs(axis.y()) + box.half.z() * btFabs(axis.z());
            const btScalar onEdge = axis.dot(local[j]);  // both ends of the edge project here
            const btScalar onOther = axis.dot(local[(j + 2) % 3]);
            const btScalar gap =
                std::max(std::min(onEdge, onOther) - radius, -radius - std::max(onEdge, onOther)) / btSqrt(length2);
            if (gap > reach) return gap;
            if (!alongNormal(axis, length2)) widest = std::max(widest, gap);
        }
    }
    return widest;
}

// The corners within reach of the plane and over the triangle, lowest first; Unsure when the
// lowest corner is not over the triangle.
BoxTriangleClosest cornersOver(const Box& box, const btVector3& a, const btVector3& b, const btVector3& c,
                               const btVector3& normal, btScalar centerHeight, const btScalar (&along)[3],
                               btScalar reach) {
    BoxTriangleClosest out;
    int count = 0;
    BoxTriangleClosest::Corner corners[8];
    btScalar lowSigns[3];
    for (int i = 0; i < 3; ++i) lowSigns[i] = along[i] > 0 ? -1.0f : 1.0f;
    // Corner k flips the signs of the lowest corner (k = 0) along the axes set in k.
    for (int k = 0; k < 8; ++k) {
        btVector3 offset(0, 0, 0);
        btScalar height = centerHeight;
        for (int i = 0; i < 3; ++i) {
            const btScalar s = (((k >> i) & 1) ? -lowSigns[i] : lowSigns[i]) * box.half[i];
            offset += box.axes[i] * s;
            height += along[i] * s;
        }
        if (k > 0 && height > reach) continue;
        const btVector3 corner = box.center + offset;
        const btVector3 onPlane = corner - normal * height;
        if (!insideTriangle(onPlane, a, b, c, normal)) {
            if (k == 0) {
                out.kind = BoxTriangleClosest::Kind::Unsure;
                return out;
            }
            continue;
        }
        int at = count++;  // kept in order of height; the lowest stays first
        for (; at > 1 && corners[at - 1].distance > height; --at) corners[at] = corners[at - 1];
        corners[at] = {corner, onPlane, height};
    }
    out.kind = BoxTriangleClosest::Kind::Separated;
    out.normal = normal;
    out.count = std::min(count, 4);
    std::copy(corners, corners + out.count, out.corners);
    return out;
}

}  // namespace

BoxTriangleClosest closestBoxTriangle(const btTransform& boxPose, const btVector3& coreHalfExtents, const btVector3& a,
                                      const btVector3& b, const btVector3& c, btScalar reach) {
    TrianglePlane plane;
    if (!triangleNormal(a, b, c, plane.normal, plane.longestEdge2)) {
        BoxTriangleClosest out;
        out.kind = BoxTriangleClosest::Kind::Unsure;
        return out;
    }
    return closestBoxTriangle(boxPose, coreHalfExtents, a, b, c, plane, reach);
}

BoxTriangleClosest closestBoxTriangle(const btTransform& boxPose, const btVector3& coreHalfExtents, const btVector3& a,
                                      const btVector3& b, const btVector3& c, const TrianglePlane& plane,
                                      btScalar reach) {
    BoxTriangleClosest out;
    btVector3 normal = plane.normal;
    const btScalar longest2 = plane.longestEdge2;
    const btMatrix3x3& basis = boxPose.getBasis();
    const Box box{
        boxPose.getOrigin(), basis, {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)}, coreHalfExtents};

    // The plane, seen from the box's side.
    btScalar centerHeight = normal.dot(box.center - a);
    if (centerHeight < 0) {
        normal = -normal;
        centerHeight = -centerHeight;
    }
    btScalar along[3];
    btScalar extent = 0;
    for (int i = 0; i < 3; ++i) {
        along[i] = normal.dot(box.axes[i]);
        extent += box.half[i] * btFabs(along[i]);
    }
    const btScalar lowest = centerHeight - extent;
    if (lowest > reach) return out;
    const btScalar touching = 1e-5f * btSqrt(longest2);

    if (lowest > touching) {
        // The core clear of the plane: if the lowest corner lies over the triangle, its height
        // is the distance. If not, the other axes may still tell that it is out of reach.
        out = cornersOver(box, a, b, c, normal, centerHeight, along, reach);
        if (out.kind == BoxTriangleClosest::Kind::Unsure && widestGap(box, a, b, c, normal, reach) > reach)
            out.kind = BoxTriangleClosest::Kind::Far;
        return out;
    }
    // The core through the plane: a penetration, taken out along the normal when every other
    // axis overlaps clearly more (1 mm; the general solver may go either way between near-equal
    // ones) and the deepest corner lies over the triangle.
    constexpr btScalar kClearlyMore = 1e-3f;
    const btScalar gap = widestGap(box, a, b, c, normal, reach);
    if (gap > reach) return out;
    if (lowest >= -touching || -gap < -lowest + kClearlyMore) {
        out.kind = BoxTriangleClosest::Kind::Unsure;
        return out;
    }
    return cornersOver(box, a, b, c, normal, centerHeight, along, reach);
}

}  // namespace tarmac::physics_detail
