#pragma once
// The rendering service. Each frame, in the engine's render step, it draws every enabled
// camera of the scene into its viewport (render-texture cameras first, then by depth), then
// the interface's draw list (the ui::DrawList service) on top. It keeps the draw list's
// screen size current, so the interface lays out for the real screen.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/render/frame_plan.hpp"

namespace tarmac::render {

struct RenderStats {
    std::uint64_t frames = 0;  // frames rendered
    int cameraPasses = 0;      // last frame's
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int drawCalls = 0;
    int uiQuads = 0;
};

class Renderer : public EngineSystem {
public:
    // The size of the screen in pixels.
    virtual TargetSize screenSize() const = 0;

    // A texture that a camera draws into (Camera::targetTexture) and the interface shows
    // (ui::UiTexture::renderTextureId). Returns its id (>= 0), or -1 for a bad size.
    virtual int createRenderTexture(int width, int height);
    virtual void releaseRenderTexture(int id);
    std::optional<TargetSize> renderTextureSize(int id) const;

    // Writes the last frame shown on the screen as a PNG; false (and a log line) when there
    // is none or the file cannot be written.
    virtual bool saveScreenshot(const std::string& path) = 0;

    const RenderStats& stats() const { return stats_; }
    // The last frame's camera passes, in drawing order.
    const std::vector<CameraPass>& passes() const { return passes_; }

protected:
    // Writes the screen size into the interface's draw list, when there is one.
    void publishScreenSize(Engine& engine) const;
    // Gathers the scene into contents_, moves its trails on to this frame, places its blob
    // shadows and plans the camera passes into passes_. A backend calls it every frame, also
    // when nothing shows, so that trails keep what was laid meanwhile.
    void planFrame(Engine& engine);

    RenderStats stats_;
    SceneContents contents_;
    std::vector<CameraPass> passes_;

private:
    std::map<int, TargetSize> textures_;
    int nextTexture_ = 0;
};

}  // namespace tarmac::render
