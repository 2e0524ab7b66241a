#pragma once
// The game's window with its OpenGL 3.3 core context (SDL2). The window does not read events:
// the input backend owns the event pump; the window asks SDL for its size each frame.
//
// The game always draws at the window's drawable size, so pointer positions in window pixels
// are screen pixels. A full-screen resolution switches the display's mode (the nearest one it
// offers); plain full screen covers the desktop at its own size.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/display.hpp"
#include "platform/render/frame_plan.hpp"

struct SDL_Window;

namespace tarmac {
class Log;
}

namespace tarmac::render::gl {

struct WindowOptions {
    std::string title = "tarmac";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool resizable = true;
    bool vsync = true;
    int qualityLevel = 2;
};

class GlWindow {
public:
    // Opens the window and its context; nullptr (and a log line saying why) when there is no
    // display or no OpenGL 3.3.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, Log& log);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // The window's drawable area in pixels, asked of SDL now.
    TargetSize drawableSize() const;
    // The size the game draws at.
    TargetSize screenSize() const { return drawableSize(); }

    std::vector<Resolution> resolutions() const;
    bool setResolution(int width, int height, bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);

    int qualityLevel() const { return quality_; }
    // Samples per pixel the renderer should use now; changes only with expensive changes.
    int multisampling() const { return multisampling_; }
    void setQualityLevel(int level, bool applyExpensiveChanges);

    // True when the window's own buffer has a depth buffer as fine as the off-screen one, so
    // that a frame without multisampling can be drawn into it with no copy.
    bool drawsDirectly() const { return drawsDirectly_; }

    void swap();
    Log& log() const { return log_; }

private:
    GlWindow(SDL_Window* window, void* context, Log& log) : window_(window), context_(context), log_(log) {}

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    Log& log_;
    bool fullScreen_ = false;
    int quality_ = 2;
    int multisampling_ = 1;
    bool drawsDirectly_ = false;
};

// The Display service over a window.
class GlDisplay final : public Display {
public:
    explicit GlDisplay(std::shared_ptr<GlWindow> window) : window_(std::move(window)) {}
    std::vector<Resolution> resolutions() const override { return window_->resolutions(); }
    Resolution currentResolution() const override;
    bool setResolution(int width, int height, bool fullScreen) override {
        return window_->setResolution(width, height, fullScreen);
    }
    bool fullScreen() const override { return window_->fullScreen(); }
    void setFullScreen(bool on) override { window_->setFullScreen(on); }
    std::vector<std::string> qualityLevelNames() const override { return defaultQualityLevelNames(); }
    int qualityLevel() const override { return window_->qualityLevel(); }
    void setQualityLevel(int level, bool applyExpensiveChanges = true) override {
        window_->setQualityLevel(level, applyExpensiveChanges);
    }

private:
    std::shared_ptr<GlWindow> window_;
};

}  // namespace tarmac::render::gl
