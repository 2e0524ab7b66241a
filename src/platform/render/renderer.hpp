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
#include "platform/render/frame_counter.hpp"
#include "platform/render/frame_plan.hpp"

namespace tarmac::render {

struct RenderStats {
    std::uint64_t frames = 0;  // frames rendered
    int cameraPasses = 0;      // last frame's
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int drawCalls = 0;
    int triangles = 0;
    // Changes of shader, texture, blending, face culling or material values between draws.
    int stateChanges = 0;
    int uiQuads = 0;
    // Where the last frame's render step went, in seconds: working out what to draw (our
    // code), the render step's whole wall time, and the CPU time this thread spent in it.
    // What the thread did not spend on the CPU it waited (for the rasteriser, the display).
    double prepareSeconds = 0;
    double renderSeconds = 0;
    double renderCpuSeconds = 0;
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
    // The frames-per-second overlay; a backend that shows pictures draws it when shown.
    FrameCounter& frameCounter() { return frameCounter_; }
    const FrameCounter& frameCounter() const { return frameCounter_; }
    // Seconds a frame of the current scene takes at a quality level, measured in a short
    // warm-up; nothing where no picture is drawn (the null backend).
    virtual std::optional<double> measureFrameCost(int /*level*/) { return std::nullopt; }
    // The last frame's camera passes, in drawing order.
    const std::vector<CameraPass>& passes() const { return passes_; }

protected:
    // Writes the screen size into the interface's draw list, when there is one.
    void publishScreenSize(Engine& engine) const;
    // Gathers the scene into contents_, moves its trails on to this frame, places its blob
    // shadows and plans the camera passes into passes_. A backend calls it every frame, also
    // when nothing shows, so that trails keep what was laid meanwhile.
    void planFrame(Engine& engine);
    // Feeds the frame counter the wall time since the last call (a backend calls it once a frame).
    void countFrame();

    RenderStats stats_;
    FrameCounter frameCounter_;
    SceneContents contents_;
    std::vector<CameraPass> passes_;

private:
    std::map<int, TargetSize> textures_;
    double lastFrame_ = -1;
    int nextTexture_ = 0;
};

}  // namespace tarmac::render
