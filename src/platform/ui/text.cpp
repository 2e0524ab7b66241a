/*
 * Draws a string as one textured quad per visible glyph. `prepare` and `populate` share the cached
 * result of `layout`, which parses and places the text again only when one of its compared inputs
 * has changed. `prepare` requests each placed glyph from its atlas without drawing; `populate`
 * looks the glyphs up again and adds their quads.
 */
#include "platform/ui/text.hpp"

#include <array>
#include <cmath>

#include "platform/ui/font.hpp"

namespace tarmac::ui {

namespace {
// The numbers in both tables are the enumerators' values and must follow their order in the
// header.
constexpr std::array<EnumName, 2> kHorizontal{{{"Wrap", 0}, {"Overflow", 1}}};
constexpr std::array<EnumName, 2> kVertical{{{"Truncate", 0}, {"Overflow", 1}}};

// Covers every field of TextSettings. A field added there must be compared here too, or changing
// it would keep showing the old layout.
bool same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.truncate == b.truncate && a.bestFit == b.bestFit && a.minSize == b.minSize &&
           a.maxSize == b.maxSize;
}
}  // namespace

std::span<const EnumName> enumNames(HorizontalWrapMode) { return kHorizontal; }
std::span<const EnumName> enumNames(VerticalWrapMode) { return kVertical; }

void Text::describe(FieldList<Text>& f) {
    describeGraphic(f);
    f.field<&Text::text>("text");
    f.field<&Text::fontStyle>("fontStyle");
    f.field<&Text::fontSize>("fontSize");
    f.field<&Text::lineSpacing>("lineSpacing");
    f.field<&Text::supportRichText>("supportRichText");
    f.field<&Text::alignment>("alignment");
    f.field<&Text::horizontalOverflow>("horizontalOverflow");
    f.field<&Text::verticalOverflow>("verticalOverflow");
    f.field<&Text::resizeTextForBestFit>("resizeTextForBestFit");
    f.field<&Text::resizeTextMinSize>("resizeTextMinSize");
    f.field<&Text::resizeTextMaxSize>("resizeTextMaxSize");
}

TextSettings Text::settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    return s;
}

const TextLayout& Text::layout(FontLibrary& fonts, const UiRect& rect, float unitsToPixels) {
    const TextSettings s = settings();
    const Vec2 size{rect.x1 - rect.x0, rect.y1 - rect.y0};
    const Vec2 origin{rect.x0, rect.y0};
    Cache& c = cache_;
    // Colour is part of the key because it is stored in each placed glyph, and the origin because
    // pens include the rectangle's corner. The returned reference is to the cache, so a later call
    // with other inputs overwrites what it shows.
    if (c.valid && c.text == text && same(c.settings, s) && c.style == fontStyle && c.rich == supportRichText &&
        c.color == color && c.size == size && c.origin == origin && c.unitsToPixels == unitsToPixels)
        return c.layout;
    const auto chars = parseRichText(text, color, fontStyle, supportRichText);
    c.layout = layoutText(chars, s, rect, fonts, unitsToPixels);
    c.valid = true;
    c.text = text;
    c.settings = s;
    c.style = fontStyle;
    c.rich = supportRichText;
    c.color = color;
    c.size = size;
    c.origin = origin;
    c.unitsToPixels = unitsToPixels;
    return c.layout;
}

void Text::prepare(GraphicBuild& build) {
    if (text.empty()) return;
    const TextLayout& l = layout(build.fonts, build.rect, build.unitsToPixels);
    // One slot per font style, indexed by its value and filled when a glyph first uses that style,
    // so unused styles request no atlas.
    FontAtlas* atlases[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const PlacedGlyph& g : l.glyphs) {
        FontAtlas*& atlas = atlases[static_cast<int>(g.style)];
        if (!atlas) atlas = build.fonts.atlas(g.style, l.pixelSize);
        if (atlas) atlas->glyph(g.cp);
    }
}

void Text::populate(GraphicBuild& build) {
    if (text.empty()) return;
    const TextLayout& l = layout(build.fonts, build.rect, build.unitsToPixels);
    // Atlas measures are in pixels and the layout is in local units: at a scale of 2, a glyph 10
    // pixels wide covers 5 units.
    const float toUnits = build.unitsToPixels > 0 ? 1.0f / build.unitsToPixels : 1.0f;
    const Color t = tint();
    FontAtlas* atlases[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const PlacedGlyph& g : l.glyphs) {
        FontAtlas*& atlas = atlases[static_cast<int>(g.style)];
        if (!atlas) atlas = build.fonts.atlas(g.style, l.pixelSize);
        if (!atlas) continue;
        const AtlasGlyph* a = atlas->glyph(g.cp);
        // Glyphs without pixels get no quad.
        if (!a || a->width == 0 || a->height == 0) continue;
        const float x0 = g.pen.x + a->left * toUnits;
        // `top` counts downwards from the baseline while y goes up: at scale 1, a pen at 20 with
        // `top` -12 and height 15 gives a quad from 17 to 32.
        const float top = g.pen.y - a->top * toUnits;
        const UiRect local{x0, top - a->height * toUnits, x0 + a->width * toUnits, top};
        // Tint and alpha are applied here, outside the cached layout, so a fade does not lay the
        // text out again.
        Color c = g.color * t;
        c.w *= build.alpha;
        UiTexture texture;
        texture.image = atlas->image();
        addQuad(build, local, atlas->uv(*a), c, std::move(texture));
    }
}

}  // namespace tarmac::ui
