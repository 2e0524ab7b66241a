#pragma once
// The base of everything an interface draws: a colour, and whether the pointer can hit it.
// A plain Graphic draws nothing but still takes pointer hits (an invisible hit area).
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/geometry.hpp"

namespace tarmac::ui {

class FontLibrary;
class RectTransform;

// What a graphic needs to add its quads to the frame.
struct GraphicBuild {
    DrawList& out;
    FontLibrary& fonts;
    UiMap map;            // the element's local units to screen pixels
    UiRect rect;          // the element's local rectangle
    float unitsToPixels;  // the canvas scale
    float alpha;          // the groups' combined alpha
    UiRect clip{-1e9f, -1e9f, 1e9f, 1e9f};
};

class Graphic : public Component {
    TARMAC_COMPONENT(Graphic)

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void describe(FieldList<Graphic>& f) { describeGraphic(f); }
    template <class T>
    static void describeGraphic(FieldList<T>& f) {
        f.template field<&Graphic::color>("color");
        f.template field<&Graphic::raycastTarget>("raycastTarget");
    }

    // The tint of a colour transition (set by a control that uses this graphic); it
    // multiplies `color` when drawn. Not scene data.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    // `color` x tint x the groups' alpha.
    Color drawColor(float groupAlpha) const;

    // Drawing runs in two passes over every element: prepare (texts put their glyphs into
    // the atlases, which may grow), then populate (the quads, with final texture coordinates).
    virtual void prepare(GraphicBuild& /*build*/) {}
    virtual void populate(GraphicBuild& build);

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace tarmac::ui

namespace tarmac::ui {

// Adds one quad of the local rectangle `local` to the frame, with texture coordinates `uv`
// given for the picture upright (v down from its top). Quads that cannot be seen are skipped.
void addQuad(GraphicBuild& build, const UiRect& local, UiRect uv, Color color, UiTexture texture);

}  // namespace tarmac::ui
