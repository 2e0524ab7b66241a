// Closest points of a segment and a triangle (the core of a capsule against a mesh triangle).
// The closest pair of a segment that does not meet the triangle is an end against the
// triangle or the segment against one of its edges; a segment that crosses the triangle has
// no closest pair to give a normal, and neither has a triangle without area.
#include <algorithm>

#include "platform/physics/fast/triangle_contacts.hpp"

namespace tarmac::physics_detail {
namespace {

struct PointPair {
    btVector3 onSegment;
    btVector3 onTriangle;
    btScalar distance2;
};

// Barycentric walk over the triangle's regions; the triangle has area.
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a;
    const btVector3 ac = c - a;
    const btVector3 ap = p - a;
    const btScalar d1 = ab.dot(ap);
    const btScalar d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp);
    const btScalar d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp);
    const btScalar d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Closest points of segments p0-p1 and q0-q1 (either may have no length).
PointPair closestOfSegments(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    constexpr btScalar kTiny = 1e-12f;
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    btScalar s = 0;
    btScalar t = 0;
    if (a <= kTiny && e <= kTiny) {
        // both are points
    } else if (a <= kTiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    const btVector3 onP = p0 + d1 * s;
    const btVector3 onQ = q0 + d2 * t;
    return {onP, onQ, (onP - onQ).length2()};
}

// Whether both ends of segment p0-p1 lie outside one edge of triangle a, b, c (whose unit
// normal `normal` is along (b - a) x (c - a)), beyond reach of the edge's plane across the
// triangle's by a clear margin. Then the whole segment is that far from the whole triangle, by
// more than rounding in the closest points could take back (1 cm, and 1e-5 of the coordinates'
// size, against rounding of some 1e-7 of it): the closest points would find it out of reach too.
bool clearlyOutsideAnEdge(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                          const btVector3& c, const btVector3& normal, btScalar reach) {
    btVector3 size = a.absolute();
    for (const btVector3* v : {&b, &c, &p0, &p1}) size.setMax(v->absolute());
    const btScalar beyond = reach + 0.01f + 1e-5f * btMax(size.x(), btMax(size.y(), size.z()));
    const btVector3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const btVector3& from = *corners[i];
        const btVector3 outward = (*corners[(i + 1) % 3] - from).cross(normal);
        const btScalar d = btMin(outward.dot(p0 - from), outward.dot(p1 - from));
        if (d > 0 && d * d > beyond * beyond * outward.length2()) return true;
    }
    return false;
}

}  // namespace

bool insideTriangle(const btVector3& q, const btVector3& a, const btVector3& b, const btVector3& c,
                    const btVector3& normal) {
    return (b - a).cross(q - a).dot(normal) >= 0 && (c - b).cross(q - b).dot(normal) >= 0 &&
           (a - c).cross(q - c).dot(normal) >= 0;
}

bool triangleNormal(const btVector3& a, const btVector3& b, const btVector3& c, btVector3& normal,
                    btScalar& longestEdge2) {
    longestEdge2 = std::max({(b - a).length2(), (c - b).length2(), (a - c).length2()});
    normal = (b - a).cross(c - a);
    const btScalar normal2 = normal.length2();
    if (!(normal2 > 1e-8f * longestEdge2 * longestEdge2)) return false;
    normal /= btSqrt(normal2);
    return true;
}

SegmentTriangleClosest closestSegmentTriangle(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                              const btVector3& b, const btVector3& c, btScalar reach) {
    TrianglePlane plane;
    if (!triangleNormal(a, b, c, plane.normal, plane.longestEdge2)) {
        SegmentTriangleClosest out;
        out.kind = SegmentTriangleClosest::Kind::Unsure;
        return out;
    }
    return closestSegmentTriangle(p0, p1, a, b, c, plane, reach);
}

SegmentTriangleClosest closestSegmentTriangle(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                              const btVector3& b, const btVector3& c, const TrianglePlane& plane,
                                              btScalar reach) {
    SegmentTriangleClosest out;
    const btVector3& normal = plane.normal;
    const btScalar longest2 = plane.longestEdge2;
    const btScalar h0 = normal.dot(p0 - a);
    const btScalar h1 = normal.dot(p1 - a);
    if ((h0 > reach && h1 > reach) || (h0 < -reach && h1 < -reach)) return out;
    if (clearlyOutsideAnEdge(p0, p1, a, b, c, normal, reach)) return out;

    const btVector3 q0 = p0 - normal * h0;  // the ends dropped onto the plane
    const btVector3 q1 = p1 - normal * h1;
    const bool in0 = insideTriangle(q0, a, b, c, normal);
    const bool in1 = insideTriangle(q1, a, b, c, normal);
    if ((h0 <= 0 && h1 >= 0) || (h0 >= 0 && h1 <= 0)) {
        const btScalar span = h0 - h1;
        const btVector3 crossing = span != 0 ? p0 + (p1 - p0) * (h0 / span) : p0;
        if (insideTriangle(crossing - normal * normal.dot(crossing - a), a, b, c, normal)) {
            out.kind = SegmentTriangleClosest::Kind::Unsure;
            return out;
        }
    }

    const btScalar scale = btSqrt(longest2);
    if (in0 && in1) {
        // Over the face all along, on one side: the distance is linear along the segment, the
        // ends are the candidates.
        if (btMin(btFabs(h0), btFabs(h1)) <= 1e-5f * scale) {
            out.kind = SegmentTriangleClosest::Kind::Unsure;  // touching cores leave the normal to rounding
            return out;
        }
        const bool firstNearer = btFabs(h0) <= btFabs(h1);
        const SegmentTriangleClosest::Pair end0{p0, q0, btFabs(h0)};
        const SegmentTriangleClosest::Pair end1{p1, q1, btFabs(h1)};
        out.kind = SegmentTriangleClosest::Kind::Separated;
        out.pairs[0] = firstNearer ? end0 : end1;
        out.pairs[1] = firstNearer ? end1 : end0;
        out.count = out.pairs[1].distance <= reach ? 2 : 1;
        return out;
    }
    const btVector3 t0 = in0 ? q0 : closestOnTriangle(p0, a, b, c);
    const btVector3 t1 = in1 ? q1 : closestOnTriangle(p1, a, b, c);
    PointPair best{p0, t0, (p0 - t0).length2()};
    if (const btScalar d = (p1 - t1).length2(); d < best.distance2) best = PointPair{p1, t1, d};
    for (const PointPair& edge :
         {closestOfSegments(p0, p1, a, b), closestOfSegments(p0, p1, b, c), closestOfSegments(p0, p1, c, a)})
        if (edge.distance2 < best.distance2) best = edge;
    const btScalar distance = btSqrt(best.distance2);
    if (distance > reach) return out;
    if (distance <= 1e-5f * scale) {
        out.kind = SegmentTriangleClosest::Kind::Unsure;
        return out;
    }
    out.kind = SegmentTriangleClosest::Kind::Separated;
    out.count = 1;
    out.pairs[0] = {best.onSegment, best.onTriangle, distance};
    return out;
}

}  // namespace tarmac::physics_detail
