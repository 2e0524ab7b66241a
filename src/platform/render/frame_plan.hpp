#pragma once
// What a frame draws, worked out without any graphics API: the scene's visible render
// components, and the cameras in drawing order with their pixels and matrices. Both
// backends use it; tests check it directly.
#include <functional>
#include <optional>
#include <vector>

#include "platform/render/view_math.hpp"

namespace tarmac {
class Scene;
}

namespace tarmac::render {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class TrailRenderer;

// Every active and enabled render component of a scene, in scene order.
struct SceneContents {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particles;
    std::vector<BlobShadow*> shadows;
    Light* light = nullptr;              // the first one
    RenderSettings* settings = nullptr;  // the first one

    void clear();
};

// Refills `out` (keeping its allocations). Components are matched by their exact class.
void gatherScene(const Scene& scene, SceneContents& out);

struct CameraPass {
    Camera* camera = nullptr;
    int targetTexture = -1;  // -1: the screen
    PixelRect viewport;      // on the target
    Vec3 position{0, 0, 0};
    Mat4 view{1};
    Mat4 projection{1};
    Mat4 viewProjection{1};
};

struct TargetSize {
    int width = 0;
    int height = 0;
};
// The size of a render texture, or nothing for an unknown id.
using RenderTextureSize = std::function<std::optional<TargetSize>(int id)>;

// The passes of the enabled cameras: those drawing into render textures first, then those
// drawing on the screen, each group by ascending depth (scene order among equal depths).
// Cameras whose viewport lies off their target, or whose texture is unknown, are left out.
void planCameras(const std::vector<Camera*>& cameras, TargetSize screen, const RenderTextureSize& textureSize,
                 std::vector<CameraPass>& out);

// True when the screen passes that clear their colour cover every pixel of the screen, so
// that nothing needs clearing before them.
bool screenFullyCleared(const std::vector<CameraPass>& passes, TargetSize screen);

}  // namespace tarmac::render
