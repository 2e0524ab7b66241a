#pragma once
// The display-settings page: quality level buttons with one checkmark per level, and a
// resolution picker that steps through the display's list and applies the choice, full
// screen, on validation. Works on the engine's Display service; without one it does nothing.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class SceneObject;

namespace render {
class Display;
struct Resolution;
}  // namespace render

namespace ui {
class Button;
class Text;
class Toggle;
}  // namespace ui

class QualitySelector : public Component {
    TARMAC_COMPONENT(QualitySelector)

    // Index into the display's resolution list of the entry on offer.
    int currentResolution = 0;
    Ref<ui::Text> txt_Resolution;
    std::vector<Ref<ui::Button>> l_QualityButtons;  // no behaviour of their own
    // One per quality level, lowest first; only the current level's is shown.
    std::vector<Ref<SceneObject>> l_QualityCheckmarks;
    // The size the last resolution step started from.
    int LastHeightResolution = 0;
    int LastWidthResolution = 0;
    // The full-screen switch (may be missing): shows the display's state.
    Ref<ui::Toggle> tgl_FullScreen;

    static void describe(FieldList<QualitySelector>& f);
    static void describeMethods(MethodList<QualitySelector>& m);

    // Shows the current quality's checkmark and the current screen size, and finds that size
    // in the list.
    void Awake() override;

    // Applies quality level `quality` (the costly changes too) and moves the checkmark.
    void ChooseQualitySettings(int quality);
    // Steps to the next (+1) or previous (-1) entry that differs from the one on offer in
    // both width and height, wrapping at the ends; one pass over the list at most.
    void ChooseResolution(int value);
    // Switches the screen to the entry on offer, as a full-screen window.
    void ValidateResolution();
    // Bound to the full-screen switch: full screen or a window at the current size.
    void SetFullScreen(bool on);

private:
    render::Display* display() const;
    void showCheckmarks(int level) const;
    void showResolution(const render::Resolution& r) const;
    // Every change is kept in the settings store, to be applied at the next start.
    void storeChoices(bool sizeToo) const;
};

}  // namespace tarmac
