/*
 * Keeps a display's state purely in memory and takes the quality level names from the shared
 * quality table. The list of sizes is put in order once at construction, while later changes only
 * overwrite the current size, mode or level.
 */
#include "platform/render/display.hpp"

#include <algorithm>

#include "platform/render/quality.hpp"

namespace tarmac::render {

std::vector<std::string> defaultQualityLevelNames() {
    std::vector<std::string> names;
    for (const QualityLevel& q : qualityLevels()) names.emplace_back(q.name);
    return names;
}

namespace {
void sortUnique(std::vector<Resolution>& list) {
    std::sort(list.begin(), list.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    // Equality ignores the refresh rate, so 1280x720 at 60 and at 75 Hz collapse into one entry.
    // unique only drops neighbours, hence the sort first.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
}  // namespace

NullDisplay::NullDisplay()
    : NullDisplay({{640, 480, 60}, {800, 600, 60}, {1024, 768, 60}, {1280, 720, 60},
                   {1280, 800, 60}, {1600, 900, 60}, {1920, 1080, 60}},
                  {1280, 720, 60}) {}

NullDisplay::NullDisplay(std::vector<Resolution> list, Resolution current, bool fullScreen)
    : list_(std::move(list)), current_(current), fullScreen_(fullScreen) {
    sortUnique(list_);
}

bool NullDisplay::setResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return false;
    // The size need not be in the list; the refresh rate carries over because the caller gives
    // none.
    current_ = {width, height, current_.refreshRate};
    fullScreen_ = fullScreen;
    return true;
}

void NullDisplay::setQualityLevel(int level, bool) {
    quality_ = clampQualityLevel(level);
}

}  // namespace tarmac::render
