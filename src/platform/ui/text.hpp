#pragma once
// A text element: DejaVu glyphs from the font atlases, laid out in the element's rectangle
// (alignment, line breaks, best fit), with rich-text colour, bold and italic tags.
#include <memory>
#include <string>

#include "platform/ui/graphic.hpp"
#include "platform/ui/text_layout.hpp"

namespace tarmac::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
std::span<const EnumName> enumNames(HorizontalWrapMode);
std::span<const EnumName> enumNames(VerticalWrapMode);

class Text : public Graphic {
    TARMAC_COMPONENT(Text)

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    static void describe(FieldList<Text>& f);

    void prepare(GraphicBuild& build) override;
    void populate(GraphicBuild& build) override;
    // The layout of the text in `rect` (cached while nothing changes).
    const TextLayout& layout(FontLibrary& fonts, const UiRect& rect, float unitsToPixels);

private:
    TextSettings settings() const;

    // The last layout, kept between frames; a copy of the element starts without one.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        bool valid = false;
        std::string text;
        TextSettings settings;
        FontStyle style = FontStyle::Normal;
        bool rich = true;
        Color color{};
        Vec2 size{};
        Vec2 origin{};
        float unitsToPixels = 0;
        TextLayout layout;
    };
    Cache cache_;
};

}  // namespace tarmac::ui
