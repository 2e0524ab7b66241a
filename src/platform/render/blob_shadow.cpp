/*
 * Finds the ground below the object and turns it into the shadow's centre, axes and opacity. No
 * hit, or a fade of zero, empties the stored placement, so an old one never lingers.
 */
#include "platform/render/blob_shadow.hpp"

#include <algorithm>

#include "platform/core/transform.hpp"

namespace tarmac::render {

void BlobShadow::place(const GroundProbe* probe) {
    const Transform& t = transform();
    const Vec3 from = t.position();
    std::optional<GroundHit> hit;
    if (probe) hit = probe->probeDown(from, maxDistance);
    else hit = GroundHit{from - Vec3{0, groundOffset, 0}, {0, 1, 0}};
    if (!hit) {
        placement_.reset();
        return;
    }
    const float above = std::max(0.0f, glm::length(from - hit->point) - groundOffset);
    // With fadeHeight 3, an object 1.5 above its resting height gets 0.5; a fadeHeight of zero or
    // less turns fading off.
    const float fade = fadeHeight > 0 ? std::clamp(1 - above / fadeHeight, 0.0f, 1.0f) : 1.0f;
    if (fade <= 0) {
        placement_.reset();
        return;
    }
    Vec3 n = glm::length(hit->normal) > 1e-6f ? glm::normalize(hit->normal) : Vec3{0, 1, 0};
    // The object's heading laid onto the ground.
    Vec3 fwd = t.forward() - n * glm::dot(t.forward(), n);
    // A heading parallel to the normal leaves almost nothing after projection, and normalizing
    // that would blow up, so the object's right axis supplies the direction.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::normalize(glm::cross(t.right(), n));
    placement_ = ShadowPlacement{hit->point + n * lift, n, fwd, opacity * fade};
}

}  // namespace tarmac::render
