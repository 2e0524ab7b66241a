/*
 * Connects the settings page's controls to the engine's Display and keeps the outcome in the
 * settings store. Awake reads the display's state into the checkmarks, the switch and the size
 * text. A resolution is picked in two steps: ChooseResolution only moves currentResolution and the
 * text, and ValidateResolution applies the entry. Quality and full-screen changes apply at once.
 * Changes made to the display are then stored through storeChoices.
 */
#include "frontend/quality_selector.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "frontend/display_settings.hpp"
#include "platform/render/display.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace tarmac {

void QualitySelector::describe(FieldList<QualitySelector>& f) {
    f.field<&QualitySelector::currentResolution>("currentResolution");
    f.field<&QualitySelector::txt_Resolution>("txt_Resolution");
    f.field<&QualitySelector::l_QualityButtons>("l_QualityButtons");
    f.field<&QualitySelector::l_QualityCheckmarks>("l_QualityCheckmarks");
    f.field<&QualitySelector::LastHeightResolution>("LastHeightResolution");
    f.field<&QualitySelector::LastWidthResolution>("LastWidthResolution");
    f.field<&QualitySelector::tgl_FullScreen>("tgl_FullScreen");
}

void QualitySelector::describeMethods(MethodList<QualitySelector>& m) {
    m.method<&QualitySelector::ChooseQualitySettings>("ChooseQualitySettings");
    m.method<&QualitySelector::ChooseResolution>("ChooseResolution");
    m.method<&QualitySelector::ValidateResolution>("ValidateResolution");
    m.method<&QualitySelector::SetFullScreen>("SetFullScreen");
}

namespace {

// Below the start: the last entry; past the end: by remainder.
int wrapIndex(int index, int count) {
    // With 5 entries, -1 and -3 both give 4, while 5 gives 0 and 7 gives 2.
    if (index < 0) return count - 1;
    return index % count;
}

}  // namespace

render::Display* QualitySelector::display() const { return engine().service<render::Display>(); }

void QualitySelector::Awake() {
    render::Display* screen = display();
    if (!screen) {
        log().warning("QualitySelector: no display service, the display settings do nothing");
        return;
    }
    showCheckmarks(screen->qualityLevel());
    // Set without notifying, so that showing the state does not call SetFullScreen and store it
    // again.
    if (ui::Toggle* toggle = tgl_FullScreen.get()) toggle->setIsOnWithoutNotify(screen->fullScreen());

    const render::Resolution now = screen->currentResolution();
    showResolution(now);
    const auto list = screen->resolutions();
    // Entry 0 is on offer when the current size is not listed; when it is listed more than once,
    // the last match wins.
    currentResolution = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[static_cast<std::size_t>(i)].width == now.width && list[static_cast<std::size_t>(i)].height == now.height)
            currentResolution = i;
}

void QualitySelector::ChooseQualitySettings(int quality) {
    render::Display* screen = display();
    if (!screen) return;
    screen->setQualityLevel(quality, true);
    // Read back from the display, so the checkmark follows the level it reports, not the one asked
    // for.
    showCheckmarks(screen->qualityLevel());
    storeChoices(false);
}

void QualitySelector::ChooseResolution(int value) {
    render::Display* screen = display();
    if (!screen || value == 0) return;  // a zero step would never leave the entry
    const auto list = screen->resolutions();
    const int count = static_cast<int>(list.size());
    if (count == 0) return;
    // Brought into range before the first lookup, since the list is fetched anew and may be
    // shorter than the stored index.
    currentResolution = wrapIndex(currentResolution, count);
    const auto entry = [&] { return list[static_cast<std::size_t>(currentResolution)]; };

    // The start size stays fixed during the loop. From 1920x1080 in 1280x720, 1920x1080, 1920x1200
    // with +1, entry 2 shares the width and is passed over, then 3 wraps to 0, which differs in
    // both sizes and ends it.
    LastWidthResolution = entry().width;
    LastHeightResolution = entry().height;
    // Bounded by the list's length: when no entry differs in both sizes, one pass ends it.
    for (int steps = 0; steps < count && (entry().height == LastHeightResolution || entry().width == LastWidthResolution);
         ++steps) {
        currentResolution = wrapIndex(currentResolution + value, count);
        showResolution(entry());
    }
}

void QualitySelector::ValidateResolution() {
    render::Display* screen = display();
    if (!screen) return;
    const auto list = screen->resolutions();
    if (list.empty()) return;
    const auto& chosen = list[static_cast<std::size_t>(wrapIndex(currentResolution, static_cast<int>(list.size())))];
    // A refused size leaves the switch and the store as they were.
    if (!screen->setResolution(chosen.width, chosen.height, true)) return;
    if (ui::Toggle* toggle = tgl_FullScreen.get()) toggle->setIsOnWithoutNotify(true);
    storeChoices(true);
}

void QualitySelector::SetFullScreen(bool on) {
    render::Display* screen = display();
    if (!screen) return;
    screen->setFullScreen(on);
    storeChoices(true);
}

void QualitySelector::storeChoices(bool sizeToo) const {
    auto* store = engine().service<SettingsStore>();
    const render::Display* screen = display();
    if (!store || !screen) return;
    if (sizeToo) storeDisplaySettings(*store, *screen);
    else storeQualityLevel(*store, *screen);
}

void QualitySelector::showCheckmarks(int level) const {
    // A level without a matching mark hides them all; empty slots keep their place in the
    // numbering.
    for (std::size_t i = 0; i < l_QualityCheckmarks.size(); ++i)
        if (SceneObject* mark = l_QualityCheckmarks[i].get()) mark->setActive(static_cast<int>(i) == level);
}

void QualitySelector::showResolution(const render::Resolution& r) const {
    if (txt_Resolution) txt_Resolution->text = std::to_string(r.width) + "x" + std::to_string(r.height);
}

}  // namespace tarmac
