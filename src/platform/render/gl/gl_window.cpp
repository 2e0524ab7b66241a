/*
 * Opens an SDL window with an OpenGL 3.3 core context and manages its size, full screen state,
 * quality level and buffer swaps. Opening goes in a fixed order: video subsystem, context
 * attributes, window, context, then the first OpenGL calls, with each failure undoing the steps
 * before it. Later calls work on that one window and keep the full screen flag in step with what
 * SDL accepted.
 */
#include "platform/render/gl/gl_window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "platform/core/log.hpp"
#include "platform/render/quality.hpp"

namespace tarmac::render::gl {

// Returns null after logging the reason if the subsystem, window or context cannot be had. A
// refused swap interval or full screen switch does not stop the opening.
std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, Log& log) {
    // Reference counted by SDL: the input and sound backends may have started it already.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.error(std::string("No window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both. Version 3.3 core is what the shaders' version line requires.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Without multisampling the scene is drawn straight into the window's buffer, which then
    // needs the depth the off-screen buffer has; samples it never needs.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // With high DPI allowed the buffer can have more pixels than the window's nominal size, so
    // drawing must go by drawableSize.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window) {
        log.error(std::string("No window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log.error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The swap interval and every OpenGL call below act on the current context, so this comes
    // first.
    SDL_GL_MakeCurrent(window, context);
    // Some drivers refuse a swap interval (Xvfb refuses 0); the default is then kept.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    // From here the destructor does the clean-up that the failure branches above do by hand.
    std::unique_ptr<GlWindow> w(new GlWindow(window, context, log));
    // The requested depth is not guaranteed, so the real one is read back from the window's own
    // framebuffer. It stays 0 if the query fails; that or a 16-bit buffer turns direct drawing
    // off.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    w->drawsDirectly_ = depthBits >= 24;
    w->setQualityLevel(options.qualityLevel, true);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    log.info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    if (options.fullScreen) w->setFullScreen(true);
    return w;
}

// The context goes before its window, and the video subsystem last, balancing the start in open.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TargetSize GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Never below 1, so a size of zero cannot reach a division such as an aspect ratio.
    return {std::max(w, 1), std::max(h, 1)};
}

std::vector<Resolution> GlWindow::resolutions() const {
    std::vector<Resolution> list;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    // Negative on failure: the loop is then skipped and the desktop branch below supplies the
    // list.
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0) list.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        list.push_back({desktop.w, desktop.h, desktop.refresh_rate});
        // A display that offers one mode only (a virtual one) still gets the usual smaller sizes.
        if (count <= 1) {
            // A desktop of 1366 by 768 gets the first four; 1280 by 800 is too tall and the rest
            // too wide.
            for (const Resolution r : {Resolution{640, 480}, Resolution{800, 600}, Resolution{1024, 768},
                                       Resolution{1280, 720}, Resolution{1280, 800}, Resolution{1600, 900},
                                       Resolution{1920, 1080}})
                if (r.width <= desktop.w && r.height <= desktop.h) list.push_back({r.width, r.height, desktop.refresh_rate});
        }
    }
    // Ascending, one entry per size (the highest refresh rate SDL listed first is kept).
    std::stable_sort(list.begin(), list.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    // unique compares neighbours only, so it depends on the sort above.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// False means either that the size was refused and nothing changed, or that the window fell back
// to full screen at the desktop's size.
bool GlWindow::setResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log_.warning("Resolution " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return false;
    }
    if (!fullScreen) {
        setFullScreen(false);
        SDL_SetWindowSize(window_, width, height);
        return true;
    }
    // The window keeps this size for when it leaves full screen.
    SDL_SetWindowSize(window_, width, height);
    // The refresh rate is left at 0, meaning no preference. SDL may settle on a somewhat larger
    // mode than asked, which still counts as success.
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode mode{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetClosestDisplayMode(display, &wanted, &mode) && SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) {
        fullScreen_ = true;
        return true;
    }
    log_.warning("No display mode " + std::to_string(width) + "x" + std::to_string(height) + " (" + SDL_GetError() +
                 "); full screen at the desktop's size instead");
    // Cleared first because setFullScreen returns at once when the flag already matches, and the
    // fallback would be skipped.
    fullScreen_ = false;
    setFullScreen(true);
    return false;
}

// Uses the desktop's own mode rather than switching the display. The flag changes only once SDL
// has agreed, so a failed switch can be tried again.
void GlWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_.warning(std::string("Full screen switch failed: ") + SDL_GetError());
        return;
    }
    fullScreen_ = on;
}

// Without applyExpensiveChanges the multisampling of the earlier level stays in force, so it can
// differ from what quality_ asks for until a call passes true.
void GlWindow::setQualityLevel(int level, bool applyExpensiveChanges) {
    quality_ = clampQualityLevel(level);
    if (applyExpensiveChanges) multisampling_ = render::qualityLevel(quality_).multisampling;
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

Resolution GlDisplay::currentResolution() const {
    const TargetSize s = window_->screenSize();
    // The refresh rate is not looked up here and is reported as 0.
    return {s.width, s.height, 0};
}

}  // namespace tarmac::render::gl
