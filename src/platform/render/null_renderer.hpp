#pragma once
// The renderer of headless runs: no window, no graphics at all. It still plans each frame
// (which cameras would draw where), keeps the interface's screen size, and follows the
// Display service's resolution when there is one.
#include "platform/render/renderer.hpp"

namespace tarmac::render {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(TargetSize screen = {1280, 720}, bool planFrames = true)
        : screen_(screen), planFrames_(planFrames) {}

    TargetSize screenSize() const override { return screen_; }
    bool saveScreenshot(const std::string& path) override;

    void pollInput(Engine& engine) override;
    void render(Engine& engine) override;

private:
    TargetSize screen_;
    bool planFrames_;
    Log* log_ = nullptr;
};

}  // namespace tarmac::render
