#include "track/track_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/data/diagnostics.hpp"
#include "platform/data/number_text.hpp"
#include "track/track_geometry.hpp"

namespace tarmac::track {
namespace {

constexpr float kCheckSpacing = 0.4f;  // metres between the samples the checks look at
constexpr float kCellSize = 4.0f;      // side of the squares that sort the line's segments

std::string pointPlace(int i) { return pointerTo("/points", static_cast<std::size_t>(i)); }

bool segmentsCross2d(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    auto cross = [](float ax, float az, float bx, float bz) { return ax * bz - az * bx; };
    const float d1 = cross(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
    const float d2 = cross(b.x - a.x, b.z - a.z, d.x - a.x, d.z - a.z);
    const float d3 = cross(d.x - c.x, d.z - c.z, a.x - c.x, a.z - c.z);
    const float d4 = cross(d.x - c.x, d.z - c.z, b.x - c.x, b.z - c.z);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Bends tighter than half the road width fold the inner edge over itself. Each bend (a run of
// samples too tight for the road) is reported once, at the control point of its tightest sample.
void checkBends(const Centerline& line, Diagnostics& diag) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    std::vector<float> radius(n, -1.0f);  // -1 where the line is not too tight
    for (std::size_t k = 0; k < n; ++k) {
        const auto& a = s[(k + n - 1) % n];
        const auto& c = s[(k + 1) % n];
        const float turn = std::acos(std::clamp(glm::dot(a.tangent, c.tangent), -1.0f, 1.0f));
        if (turn < 1e-4f) continue;
        const float r = glm::length(c.position - a.position) / turn;
        if (r < s[k].width * 0.5f) radius[k] = r;
    }
    // Runs wrap round the seam: start after a sample that is not too tight, if there is one.
    std::size_t start = 0;
    while (start < n && radius[start] >= 0) ++start;
    std::vector<std::size_t> bends;  // the tightest sample of each
    std::size_t tightest = n;
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t k = (start + step) % n;
        if (radius[k] >= 0 && (tightest == n || radius[k] < radius[tightest])) tightest = k;
        if ((radius[k] < 0 || step == n) && tightest < n) {
            bends.push_back(tightest);
            tightest = n;
        }
    }
    // In control point order, and one bend a point (its tightest) where two meet in one span.
    std::sort(bends.begin(), bends.end(), [&](std::size_t a, std::size_t b) {
        return s[a].point != s[b].point ? s[a].point < s[b].point : radius[a] < radius[b];
    });
    bends.erase(std::unique(bends.begin(), bends.end(), [&](std::size_t a, std::size_t b) { return s[a].point == s[b].point; }),
                bends.end());
    for (std::size_t k : bends) {
        const float r = radius[k], width = s[k].width;
        diag.error(pointPlace(s[k].point), {},
                   "bend radius " + numberTextAgainst(r, width * 0.5) + " m is too tight for a road " +
                       numberTextAgainst(width, 2.0 * r) + " m wide (the radius must be at least half the width)");
    }
}

// The segments of the line (sample k to the next) sorted into squares of ground, so that each
// segment is tested only against those near it.
class SegmentGrid {
public:
    explicit SegmentGrid(const std::vector<TrackSample>& s) : s_(s) {
        for (std::size_t k = 0; k < s.size(); ++k) forCells(k, [&](std::int64_t cell) { cells_[cell].push_back(k); });
    }

    template <class F>
    void forNear(std::size_t k, F&& f) const {
        forCells(k, [&](std::int64_t cell) {
            auto it = cells_.find(cell);
            if (it != cells_.end())
                for (std::size_t other : it->second) f(other);
        });
    }

private:
    static std::int64_t cellOf(float v) { return static_cast<std::int64_t>(std::floor(v / kCellSize)); }

    template <class F>
    void forCells(std::size_t k, F&& f) const {
        const Vec3 a = s_[k].position, b = s_[(k + 1) % s_.size()].position;
        const std::int64_t x0 = cellOf(std::min(a.x, b.x)), x1 = cellOf(std::max(a.x, b.x));
        const std::int64_t z0 = cellOf(std::min(a.z, b.z)), z1 = cellOf(std::max(a.z, b.z));
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z) f(x * 1000003 + z);
    }

    const std::vector<TrackSample>& s_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

// Parts of the line that cross each other at about the same height. One crossing is enough to
// send the designer back: the first along the line is reported, with the first it meets.
void checkCrossings(const Centerline& line, Diagnostics& diag) {
    const auto& s = line.samples;
    const std::size_t n = s.size();
    const SegmentGrid grid(s);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 a = s[i].position, b = s[(i + 1) % n].position;
        std::size_t first = n;
        grid.forNear(i, [&](std::size_t j) {
            if (j < i + 2 || j >= first || (i == 0 && j == n - 1)) return;  // itself, neighbours, or not the first
            const Vec3 c = s[j].position, d = s[(j + 1) % n].position;
            if (std::abs((a.y + b.y) - (c.y + d.y)) * 0.5f > kBridgeClearance) return;
            if (segmentsCross2d(a, b, c, d)) first = j;
        });
        if (first < n) {
            diag.error(pointPlace(s[i].point), {}, "the road crosses itself near point " + std::to_string(s[first].point));
            return;
        }
    }
}

}  // namespace

void checkTrackShape(const TrackDescription& track, Diagnostics& diagnostics) {
    const Centerline line = sampleCenterline(track, kCheckSpacing);
    if (line.samples.size() < 3) return;
    checkBends(line, diagnostics);
    checkCrossings(line, diagnostics);
}

}  // namespace tarmac::track
