#include "track/track_meshes.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::track {
namespace {

using render::Mesh;
using render::Vertex;

// Edge points of a sample at a signed offset across the road (negative: left).
Vec3 across(const TrackSample& s, float offset) { return s.position + s.right * offset; }

// Appends a band beside the road edge on one side (sign -1 left, +1 right), from `inner` to
// `outer` metres out from the edge, over samples [first, first + count] (wrapping), lifted by
// `lift` along the road normal. With a stripe length the colour alternates between a and b.
void appendBand(Mesh& mesh, const Centerline& line, std::size_t first, std::size_t count, float sign, float inner,
                float outer, float lift, Color colorA, Color colorB, float stripeLength) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    const std::uint32_t base = mesh.nextIndex();
    for (std::size_t k = 0; k <= count; ++k) {
        const TrackSample& p = s[(first + k) % n];
        const float edge = p.width * 0.5f;
        const float dist = (first + k >= n) ? line.length + p.distance : p.distance;
        const bool stripe = stripeLength > 0 && static_cast<int>(std::floor(dist / stripeLength)) % 2 == 1;
        const Color c = stripe ? colorB : colorA;
        const float v = dist;
        mesh.vertices.push_back(Vertex{across(p, sign * (edge + inner)) + p.up * lift, p.up, {0, v}, c});
        mesh.vertices.push_back(Vertex{across(p, sign * (edge + outer)) + p.up * lift, p.up, {1, v}, c});
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(2 * k);
        // Clockwise seen from above whichever side the band lies on.
        if (sign < 0) mesh.addQuad(i, i + 1, i + 3, i + 2);
        else mesh.addQuad(i, i + 2, i + 3, i + 1);
    }
    mesh.hasVertexColors = true;
}

// The road between its two edges and under both kerbs, so the kerbs are solid too.
void appendRoad(Mesh& mesh, const Centerline& line, std::size_t first, std::size_t count, Color c) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    const std::uint32_t base = mesh.nextIndex();
    for (std::size_t k = 0; k <= count; ++k) {
        const TrackSample& p = s[(first + k) % n];
        const float v = ((first + k >= n) ? line.length + p.distance : p.distance) / p.width;
        const float half = p.width * 0.5f + kKerbWidth;
        mesh.vertices.push_back(Vertex{across(p, -half), p.up, {0, v}, c});
        mesh.vertices.push_back(Vertex{across(p, half), p.up, {1, v}, c});
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(2 * k);
        mesh.addQuad(i, i + 2, i + 3, i + 1);
    }
    mesh.hasVertexColors = true;
}

// A wall along one edge: inner face, top and outer face, as one closed strip; or, for the
// colliders, only the face the cars meet.
void appendWall(Mesh& mesh, const Centerline& line, std::size_t first, std::size_t count, float sign, float gap, WallFaces faces) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    const Color grey{0.72f, 0.72f, 0.74f, 1};
    const std::uint32_t base = mesh.nextIndex();
    for (std::size_t k = 0; k <= count; ++k) {
        const TrackSample& p = s[(first + k) % n];
        const float inner = sign * (p.width * 0.5f + gap);
        const float outer = sign * (p.width * 0.5f + gap + kWallThickness);
        const Vec3 bottomIn = across(p, inner) - p.up * 0.05f;
        const Vec3 topIn = across(p, inner) + kUp * kWallHeight;
        const Vec3 topOut = across(p, outer) + kUp * kWallHeight;
        const Vec3 bottomOut = across(p, outer) - p.up * 0.05f;
        const float v = p.distance;
        mesh.vertices.push_back(Vertex{bottomIn, -p.right * sign, {0, v}, grey});
        mesh.vertices.push_back(Vertex{topIn, -p.right * sign, {0.4f, v}, grey});
        mesh.vertices.push_back(Vertex{topOut, kUp, {0.6f, v}, grey});
        mesh.vertices.push_back(Vertex{bottomOut, p.right * sign, {1, v}, grey});
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(4 * k);
        for (std::uint32_t face = 0; face < (faces == WallFaces::Closed ? 3u : 1u); ++face) {
            const std::uint32_t a = i + face, b = i + face + 1, c = i + 4 + face + 1, d = i + 4 + face;
            if (sign > 0) mesh.addQuad(a, d, c, b);
            else mesh.addQuad(a, b, c, d);
        }
    }
    mesh.hasVertexColors = true;
}

// Across the ground, away from the road on side `sign`.
Vec3 outwards(const TrackSample& p, float sign) {
    Vec3 r{p.right.x, 0, p.right.z};
    return glm::dot(r, r) > 1e-8f ? glm::normalize(r) * sign : Vec3(sign, 0, 0);
}

// The slope beyond a barrier: down from its outer foot to the ground for a drop, up from its
// top to a rock crest for a cliff. Stripes of two shades every 2 m give the eye the speed.
void appendBank(Mesh& mesh, const Centerline& line, std::size_t first, std::size_t count, float sign, Side side,
                float groundHeight) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    const bool drop = side == Side::Drop;
    const Color light = drop ? Color{0.47f, 0.40f, 0.31f, 1} : Color{0.52f, 0.5f, 0.47f, 1};
    const Color dark = drop ? Color{0.42f, 0.36f, 0.28f, 1} : Color{0.46f, 0.44f, 0.42f, 1};
    const std::uint32_t base = mesh.nextIndex();
    for (std::size_t k = 0; k <= count; ++k) {
        const TrackSample& p = s[(first + k) % n];
        const Vec3 out = outwards(p, sign);
        const Vec3 foot = across(p, sign * (p.width * 0.5f + kKerbWidth + kWallThickness));
        Vec3 inner, outer;
        if (drop) {
            inner = foot - p.up * 0.05f;
            const float depth = std::max(0.0f, inner.y - groundHeight);
            outer = inner + out * (depth * kDropRunPerMetre);
            outer.y = groundHeight;
        } else {
            inner = foot + kUp * kWallHeight;
            outer = inner + out * kCliffRun + kUp * kCliffHeight;
        }
        // Facing up and away for a drop, up and towards the road for a cliff.
        Vec3 normal = glm::cross(outer - inner, p.tangent);
        if (glm::dot(normal, normal) < 1e-10f) normal = kUp;
        normal = glm::normalize(normal);
        if (normal.y < 0) normal = -normal;
        const float dist = (first + k >= n) ? line.length + p.distance : p.distance;
        const Color c = static_cast<int>(std::floor(dist / 2.0f)) % 2 == 1 ? dark : light;
        mesh.vertices.push_back(Vertex{inner, normal, {0, dist}, c});
        mesh.vertices.push_back(Vertex{outer, normal, {1, dist}, c});
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(2 * k);
        if (sign < 0) mesh.addQuad(i, i + 1, i + 3, i + 2);
        else mesh.addQuad(i, i + 2, i + 3, i + 1);
    }
    mesh.hasVertexColors = true;
}

// An upright box standing on `foot`, for pillars.
void appendPillar(Mesh& mesh, Vec3 foot, float height, float size, Color c) {
    const float h = size * 0.5f;
    const Vec3 faces[4][2] = {{{1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {-1, 0, 0}}, {{-1, 0, 0}, {0, 0, -1}}, {{0, 0, -1}, {1, 0, 0}}};
    for (const auto& [normal, along] : faces) {
        const std::uint32_t i = mesh.nextIndex();
        const Vec3 centre = foot + normal * h;
        for (Vec3 corner : {centre - along * h, centre + along * h, centre + along * h + kUp * height, centre - along * h + kUp * height})
            mesh.vertices.push_back(Vertex{corner, normal, {0, 0}, c});
        mesh.addQuad(i, i + 3, i + 2, i + 1);
    }
    mesh.hasVertexColors = true;
}

// Whether a road passes below `at` (within its run-off and a little), lower than `height`.
bool roadBelow(const Centerline& line, Vec3 at, float height) {
    for (const auto& s : line.samples) {
        if (s.position.y > height - 0.5f) continue;
        const float reach = s.width * 0.5f + kKerbWidth + kRunoffWidth + 0.3f;
        const float dx = s.position.x - at.x, dz = s.position.z - at.z;
        if (dx * dx + dz * dz < reach * reach) return true;
    }
    return false;
}

// The deck under a raised stretch (its underside and both edges, out to the walls' backs) and
// pairs of pillars down to the ground, except where another part of the road runs below.
void appendDeck(Mesh& mesh, const Centerline& line, std::size_t first, std::size_t count, float groundHeight) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    const Color concrete{0.66f, 0.65f, 0.62f, 1};
    // Underside, then left and right edges: each a strip of two rows of vertices.
    for (int part = 0; part < 3; ++part) {
        const std::uint32_t base = mesh.nextIndex();
        for (std::size_t k = 0; k <= count; ++k) {
            const TrackSample& p = s[(first + k) % n];
            const float half = p.width * 0.5f + kKerbWidth + kWallThickness;
            const Vec3 bottomLeft = across(p, -half) - p.up * kDeckThickness, bottomRight = across(p, half) - p.up * kDeckThickness;
            const float v = p.distance;
            if (part == 0) {
                mesh.vertices.push_back(Vertex{bottomLeft, -p.up, {0, v}, concrete});
                mesh.vertices.push_back(Vertex{bottomRight, -p.up, {1, v}, concrete});
            } else {
                const float sign = part == 1 ? -1.0f : 1.0f;
                mesh.vertices.push_back(Vertex{across(p, sign * half) - p.up * 0.05f, p.right * sign, {0, v}, concrete});
                mesh.vertices.push_back(Vertex{sign < 0 ? bottomLeft : bottomRight, p.right * sign, {1, v}, concrete});
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t i = base + static_cast<std::uint32_t>(2 * k);
            mesh.addQuad(i, i + 1, i + 3, i + 2);
        }
    }
    const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(kPillarSpacing / std::max(1e-3f, line.length / static_cast<float>(n))));
    for (std::size_t k = every / 2; k <= count; k += every) {
        const TrackSample& p = s[(first + k) % n];
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 top = across(p, sign * (p.width * 0.5f - kPillarSize)) - p.up * kDeckThickness;
            const float height = top.y - groundHeight;
            if (height < 0.2f || roadBelow(line, top, top.y)) continue;
            appendPillar(mesh, {top.x, groundHeight, top.z}, height, kPillarSize, concrete);
        }
    }
    mesh.hasVertexColors = true;
}

// Runs of consecutive samples whose control point shares a property.
template <class Key>
std::vector<std::pair<std::size_t, std::size_t>> runs(const Centerline& line, Key key) {
    std::vector<std::pair<std::size_t, std::size_t>> out;  // (first, count)
    const auto& s = line.samples;
    const std::size_t n = s.size();
    if (n == 0) return out;
    // Start at a change so that a run never straddles the seam unnoticed.
    std::size_t start = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (key(s[k]) != key(s[(k + n - 1) % n])) {
            start = k;
            break;
        }
    std::size_t first = start, count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (start + k) % n;
        const std::size_t next = (i + 1) % n;
        ++count;
        if (k + 1 == n || key(s[next]) != key(s[i])) {
            out.emplace_back(first, count);
            first = next;
            count = 0;
        }
    }
    return out;
}

void grow(TrackMeshes& m, const Mesh& mesh) {
    for (const auto& v : mesh.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

}  // namespace

Color surfaceColor(const std::string& surface) {
    if (surface == "Grass") return {0.33f, 0.58f, 0.26f, 1};
    if (surface == "Sand") return {0.86f, 0.76f, 0.52f, 1};
    if (surface == "Dirt") return {0.52f, 0.38f, 0.24f, 1};
    return {0.24f, 0.24f, 0.26f, 1};  // asphalt
}

TrackMeshes buildTrackMeshes(const TrackDescription& track, const Centerline& line, WallFaces walls) {
    TrackMeshes m;
    if (line.samples.size() < 3) return m;
    m.boundsMin = m.boundsMax = line.samples.front().position;

    for (auto [first, count] : runs(line, [&](const TrackSample& s) { return stretchAt(track, s.point).surface; })) {
        SurfacePiece piece;
        piece.surface = stretchAt(track, line.samples[first].point).surface;
        appendRoad(piece.mesh, line, first, count, surfaceColor(piece.surface));
        piece.mesh.recalculateBounds();
        grow(m, piece.mesh);
        m.road.push_back(std::move(piece));
    }

    const Color red{0.85f, 0.12f, 0.1f, 1}, white{0.95f, 0.95f, 0.95f, 1};
    // Banks go down to the ground, known once the road and run-off are laid: kept for then.
    struct Bank {
        std::size_t first, count;
        float sign;
        Side side;
    };
    std::vector<Bank> banks;
    for (float sign : {-1.0f, 1.0f}) {
        appendBand(m.kerbs, line, 0, line.samples.size(), sign, 0.0f, kKerbWidth, 0.005f, red, white, 0.4f);
        auto sideOf = [&](const TrackSample& s) {
            const Stretch& st = stretchAt(track, s.point);
            return sign < 0 ? st.left : st.right;
        };
        for (auto [first, count] : runs(line, sideOf)) {
            const Side side = sideOf(line.samples[first]);
            if (side != Side::Open) {
                appendWall(m.walls, line, first, count, sign, kKerbWidth, walls);
                if (side != Side::Wall && walls == WallFaces::Closed) banks.push_back({first, count, sign, side});
                continue;
            }
            SurfacePiece strip;
            strip.surface = stretchAt(track, line.samples[first].point).surface == "Sand" ? "Sand" : "Grass";
            const Color c = surfaceColor(strip.surface);
            appendBand(strip.mesh, line, first, count, sign, kKerbWidth, kKerbWidth + kRunoffWidth, -0.003f, c, c, 0);
            strip.mesh.recalculateBounds();
            grow(m, strip.mesh);
            m.runoff.push_back(std::move(strip));
        }
    }
    m.kerbs.recalculateBounds();
    m.walls.recalculateBounds();

    // The field below the track reaches well past it; cars that fall onto it are respawned.
    m.groundHeight = m.boundsMin.y - kGroundDrop;
    const Vec3 lo = m.boundsMin - Vec3(25, 0, 25), hi = m.boundsMax + Vec3(25, 0, 25);
    const Color field = track.look.ground;
    m.ground.vertices = {Vertex{{lo.x, m.groundHeight, lo.z}, kUp, {0, 0}, field},
                         Vertex{{hi.x, m.groundHeight, lo.z}, kUp, {hi.x - lo.x, 0}, field},
                         Vertex{{hi.x, m.groundHeight, hi.z}, kUp, {hi.x - lo.x, hi.z - lo.z}, field},
                         Vertex{{lo.x, m.groundHeight, hi.z}, kUp, {0, hi.z - lo.z}, field}};
    m.ground.addQuad(0, 3, 2, 1);
    m.ground.hasVertexColors = true;
    m.ground.recalculateBounds();

    for (const Bank& b : banks) appendBank(m.banks, line, b.first, b.count, b.sign, b.side, m.groundHeight);
    m.banks.recalculateBounds();
    if (walls == WallFaces::Closed)
        for (auto [first, count] : runs(line, [&](const TrackSample& s) { return stretchAt(track, s.point).raised; }))
            if (stretchAt(track, line.samples[first].point).raised) appendDeck(m.supports, line, first, count, m.groundHeight);
    m.supports.recalculateBounds();
    return m;
}

}  // namespace tarmac::track
