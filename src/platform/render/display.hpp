#pragma once
// The display the game shows on: screen resolutions, full screen and quality levels. The
// display-settings screen speaks to this service; the window backend and the null display
// implement it.
#include <string>
#include <vector>

namespace tarmac::render {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when unknown
    bool operator==(const Resolution& o) const { return width == o.width && height == o.height; }
};

class Display {
public:
    virtual ~Display() = default;

    // The sizes the display offers, ascending by width then height, one entry per size.
    virtual std::vector<Resolution> resolutions() const = 0;
    // The size the game draws at now (the window's size when windowed).
    virtual Resolution currentResolution() const = 0;
    // Switches to width x height, as a full-screen window or a plain window. Sizes the display
    // does not list may still be used windowed; false (and a log line) when the size is invalid
    // or the switch failed.
    virtual bool setResolution(int width, int height, bool fullScreen) = 0;

    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    void toggleFullScreen() { setFullScreen(!fullScreen()); }

    // Quality levels, lowest first ("Low", "Medium", "High").
    virtual std::vector<std::string> qualityLevelNames() const = 0;
    virtual int qualityLevel() const = 0;
    // Out-of-range levels are clamped. `applyExpensiveChanges` also rebuilds what is costly to
    // change (the multisampled buffers); otherwise that part waits for the next rebuild.
    virtual void setQualityLevel(int level, bool applyExpensiveChanges = true) = 0;
};

// The quality level names every backend uses.
std::vector<std::string> defaultQualityLevelNames();

// A display that only remembers: a fixed resolution list, for tests and headless runs.
class NullDisplay final : public Display {
public:
    // 640x480 up to 1920x1080, 1280x720 windowed, quality "High".
    NullDisplay();
    // A given list (sorted and deduplicated here) and current size.
    NullDisplay(std::vector<Resolution> list, Resolution current, bool fullScreen = false);

    std::vector<Resolution> resolutions() const override { return list_; }
    Resolution currentResolution() const override { return current_; }
    bool setResolution(int width, int height, bool fullScreen) override;
    bool fullScreen() const override { return fullScreen_; }
    void setFullScreen(bool on) override { fullScreen_ = on; }
    std::vector<std::string> qualityLevelNames() const override { return defaultQualityLevelNames(); }
    int qualityLevel() const override { return quality_; }
    void setQualityLevel(int level, bool applyExpensiveChanges = true) override;

private:
    std::vector<Resolution> list_;
    Resolution current_;
    bool fullScreen_ = false;
    int quality_ = 2;  // kDefaultQualityLevel
};

}  // namespace tarmac::render
