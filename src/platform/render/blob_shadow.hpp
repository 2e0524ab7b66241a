#pragma once
// A dark soft disc on the ground under an object (a car): simple, cheap shadows. Placed each
// frame by a downward probe of the GroundProbe service when there is one, otherwise
// `groundOffset` below the object on level ground. Fades out as the object rises. The
// renderer that pictures the scene places every shadow it gathers (in the render step, after
// LateUpdate); where no renderer plans pictures, shadows are not placed at all.
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac::render {

struct GroundHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
};

// Answers "where is the ground below this point": the physics layer's ray cast, or a height
// function of a test. Provided as an engine service.
class GroundProbe {
public:
    virtual ~GroundProbe() = default;
    virtual std::optional<GroundHit> probeDown(Vec3 from, float maxDistance) const = 0;
};

// Where a shadow lies this frame.
struct ShadowPlacement {
    Vec3 center{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec3 forward{0, 0, 1};  // along the ground, following the object's heading
    float opacity = 0;
};

class BlobShadow : public Component {
    TARMAC_COMPONENT(BlobShadow)

    Vec2 size{2, 4};       // width and length on the ground, metres
    float opacity = 0.6f;  // at ground contact
    // How far below the object the ground is when it rests on it; without a probe the shadow
    // lies there.
    float groundOffset = 0.5f;
    float fadeHeight = 3;  // fully faded once the object is this far above its resting height
    float lift = 0.03f;    // above the ground, so that it does not flicker into it
    float maxDistance = 10;

    // None when the ground is out of reach or the shadow faded out.
    const std::optional<ShadowPlacement>& placement() const { return placement_; }
    // Places it now (the renderer does each frame).
    void place(const GroundProbe* probe);

    static void describe(FieldList<BlobShadow>& f) {
        f.field<&BlobShadow::size>("size");
        f.field<&BlobShadow::opacity>("opacity");
        f.field<&BlobShadow::fadeHeight>("fadeHeight");
        f.field<&BlobShadow::groundOffset>("groundOffset");
        f.field<&BlobShadow::lift>("lift");
        f.field<&BlobShadow::maxDistance>("maxDistance");
    }

private:
    std::optional<ShadowPlacement> placement_;
};

}  // namespace tarmac::render
