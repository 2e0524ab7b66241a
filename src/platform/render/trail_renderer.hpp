#pragma once
// A mark drawn behind a moving object: each frame while `emitting`, the object's position is
// added to a ribbon whose points fade out after `time` seconds. The points lie in the world,
// so a trail whose object is detached from the car (or stops emitting) stays where it was
// laid down until its points expire. Skid marks use it with `alignment` Flat.
//
// The renderer that pictures the scene moves every trail it gathers on once a frame (in the
// render step, after LateUpdate); where no renderer plans pictures (races run only for their
// results), no points are laid and a trail costs nothing per frame.
#include <deque>
#include <optional>
#include <span>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/not_copied.hpp"

namespace tarmac::render {

enum class TrailAlignment {
    View,  // the ribbon turns to face the camera (smoke, light streaks)
    Flat,  // the ribbon lies across the object's up axis (marks on the ground)
};
std::span<const EnumName> enumNames(TrailAlignment);

struct TrailPoint {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};  // the object's up when the point was laid
    float birthTime = 0;   // game time
};

class TrailRenderer : public Component {
    TARMAC_COMPONENT(TrailRenderer)

    float time = 5;  // seconds a point stays; a very large value keeps marks for good
    float width = 0.3f;
    Color startColor{1, 1, 1, 1};  // at the newest point
    Color endColor{1, 1, 1, 0};    // at a point about to expire
    bool emitting = true;
    float minVertexDistance = 0.1f;  // a new point once the object moved this far
    TrailAlignment alignment = TrailAlignment::View;
    // The ribbon's colour comes from startColor..endColor times this material's colour.
    Material materialValues = Material::unlit(BlendMode::Transparent);
    float heightOffset = 0.02f;  // Flat trails sit this far above where they were laid
    int maxPoints = 2000;        // the oldest points go first beyond this

    // Forgets every point.
    void Clear() { points_.value.clear(); }
    // The laid points, oldest first.
    const std::deque<TrailPoint>& points() const { return points_.value; }
    // While emitting, the ribbon runs on from the last laid point to the object itself.
    std::optional<TrailPoint> head() const;
    // The colour a point of this age has (0 new .. `time` expired).
    Color colorAt(float age) const;

    // Lets expired points go and, while emitting, lays a point where the object is now once it
    // moved far enough. Called by the renderer once a frame with the game time.
    void advance(float now);

    void OnEnable() override;

    static void describe(FieldList<TrailRenderer>& f) {
        f.field<&TrailRenderer::time>("time");
        f.field<&TrailRenderer::width>("width");
        f.field<&TrailRenderer::startColor>("startColor");
        f.field<&TrailRenderer::endColor>("endColor");
        f.field<&TrailRenderer::emitting>("emitting");
        f.field<&TrailRenderer::minVertexDistance>("minVertexDistance");
        f.field<&TrailRenderer::alignment>("alignment");
        f.field<&TrailRenderer::materialValues>("materialValues");
        f.field<&TrailRenderer::heightOffset>("heightOffset");
        f.field<&TrailRenderer::maxPoints>("maxPoints");
    }

private:
    void addPoint(Vec3 position, float now);
    NotCopied<std::deque<TrailPoint>> points_;  // a copy starts with none
};

}  // namespace tarmac::render
