#pragma once
// The renderer on OpenGL 3.3 core in an SDL2 window. The frame is drawn off screen (with
// multisampling when the quality level asks for it), then copied to the window, so that the
// last frame stays readable for a screenshot.
#include <map>
#include <memory>
#include <optional>

#include "platform/render/gl/gl_mesh_cache.hpp"
#include "platform/render/gl/gl_render_target.hpp"
#include "platform/render/gl/gl_scene_pass.hpp"
#include "platform/render/gl/gl_shaders.hpp"
#include "platform/render/gl/gl_texture_cache.hpp"
#include "platform/render/gl/gl_ui_pass.hpp"
#include "platform/render/gl/gl_window.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render::gl {

class GlRenderer final : public Renderer {
public:
    // Nothing (and a log line) when the shaders or buffers cannot be made.
    static std::unique_ptr<GlRenderer> create(std::shared_ptr<GlWindow> window, Log& log);

    TargetSize screenSize() const override { return window_->screenSize(); }
    int createRenderTexture(int width, int height) override;
    void releaseRenderTexture(int id) override;
    bool saveScreenshot(const std::string& path) override;

    void pollInput(Engine& engine) override;
    void render(Engine& engine) override;
    // The median of a few runs of the warm-up load (layers of shaded pixels over the whole
    // screen, resolved as the level's multisampling needs) at the level's costs.
    std::optional<double> measureFrameCost(int level) override;

    GlWindow& window() const { return *window_; }

private:
    GlRenderer(std::shared_ptr<GlWindow> window, Programs programs, Log& log);
    GLuint renderTextureColor(int id);
    void present();
    void bindScreen() const;

    std::shared_ptr<GlWindow> window_;
    Log& log_;
    Programs programs_;
    GlTexture white_;
    GlTexture disc_;
    MeshCache meshes_;
    TextureCache textures_;
    ScenePass scenePass_;
    UiPass uiPass_;
    RenderTarget screen_;
    std::map<int, RenderTarget> renderTextures_;
    GlVertexArray warmUpVao_;
    ui::DrawList overlay_;  // the frame counter's quads, drawn over the interface
    bool direct_ = false;  // the frame is drawn into the window's own buffer
    TargetSize frameSize_;  // of the last frame shown
    bool haveFrame_ = false;
    bool reportedError_ = false;
};

}  // namespace tarmac::render::gl
