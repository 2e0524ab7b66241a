/*
 * Lays and expires the points of a trail. Old points leave at the front of the deque and new ones
 * join at the back, so with time running forward they stay ordered by birth and expiry need only
 * look at the front. The stretch from the last laid point to the object is not stored; head works
 * it out on request.
 */
#include "platform/render/trail_renderer.hpp"

#include <algorithm>
#include <array>

#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tarmac::render {

std::span<const EnumName> enumNames(TrailAlignment) {
    static constexpr std::array<EnumName, 2> names{{
        {"View", static_cast<int>(TrailAlignment::View)},
        {"Flat", static_cast<int>(TrailAlignment::Flat)},
    }};
    return names;
}

Color TrailRenderer::colorAt(float age) const {
    // With `time` at 5, an age of 2 gives k = 0.4; a `time` of zero or less gives endColor at
    // once.
    const float k = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, k);
}

void TrailRenderer::OnEnable() {
    // A trail that comes back starts from where its object is now, not from where it left.
    if (emitting) addPoint(transform().position(), this->Component::time().time);
}

void TrailRenderer::addPoint(Vec3 position, float now) {
    // The cap applied after this is at least 2 points, however small maxPoints is.
    points_.value.push_back({position, transform().up(), now});
    while (static_cast<int>(points_.value.size()) > std::max(maxPoints, 2)) points_.value.pop_front();
}

void TrailRenderer::advance(float now) {
    while (!points_.value.empty() && now - points_.value.front().birthTime > time) points_.value.pop_front();
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (points_.value.empty() || glm::length(here - points_.value.back().position) >= minVertexDistance) addPoint(here, now);
}

std::optional<TrailPoint> TrailRenderer::head() const {
    if (!emitting || points_.value.empty() || !object().activeInHierarchy()) return std::nullopt;
    const Vec3 here = transform().position();
    // An object exactly on the last point would add a segment of no length.
    if (here == points_.value.back().position) return std::nullopt;
    return TrailPoint{here, transform().up(), this->Component::time().time};
}

}  // namespace tarmac::render
