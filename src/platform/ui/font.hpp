#pragma once
// Fonts of the interface: TrueType faces read with stb_truetype, and per pixel size an atlas
// (a one-channel UiImage) into which glyphs are rasterised the first time a text uses them.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/core/field.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac {
class Log;
}

namespace tarmac::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
std::span<const EnumName> enumNames(FontStyle);

// One font file.
class FontFace {
public:
    // nullptr (and `error` filled) when the file is missing or not a font.
    static std::unique_ptr<FontFace> open(const std::string& path, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Metrics in pixels for a font whose em square is `pixelSize` pixels tall.
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;  // negative: below the baseline
    float lineHeight(float pixelSize) const;
    float advance(char32_t cp, float pixelSize) const;
    float kerning(char32_t left, char32_t right, float pixelSize) const;

    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // box of the ink relative to the pen on the baseline, y down
        std::vector<std::uint8_t> pixels;
    };
    Bitmap rasterise(char32_t cp, float pixelSize) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A glyph as it lies in an atlas.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas
    int left = 0, top = 0;                    // ink box relative to the pen, pixels, y down
    float advance = 0;                        // pixels
};

// The glyphs of one face at one pixel size.
class FontAtlas {
public:
    FontAtlas(const FontFace& face, int pixelSize);

    int pixelSize() const { return pixelSize_; }
    // Rasterises the glyph on first use; nullptr when the atlas is full.
    const AtlasGlyph* glyph(char32_t cp);
    std::shared_ptr<const UiImage> image() const { return image_; }
    UiRect uv(const AtlasGlyph& g) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    bool place(int w, int h, int& x, int& y);
    void grow();

    const FontFace& face_;
    int pixelSize_;
    std::shared_ptr<UiImage> image_;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    std::unordered_map<char32_t, bool> unplaceable_;
    // Shelf packing: rows of glyphs, filled left to right.
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
};

// The DejaVu faces of the four styles, opened on first use, and their atlases by pixel size.
class FontLibrary {
public:
    // `directory` holds DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSans-Oblique.ttf and
    // DejaVuSans-BoldOblique.ttf. A missing file is logged once; texts in that style then
    // fall back to the regular face, and draw nothing when that one is missing too.
    FontLibrary(std::string directory, Log* log);
    ~FontLibrary();

    const FontFace* face(FontStyle style);
    // Pixel sizes are clamped to 1..512. An atlas stays valid until the frame after it was
    // last used: when more than `kMaxAtlases` exist, the ones unused this frame go.
    FontAtlas* atlas(FontStyle style, int pixelSize);
    std::size_t atlasCount() const { return atlases_.size(); }
    void beginFrame() { ++frame_; }
    void setLog(Log* log) { log_ = log; }

    static constexpr std::size_t kMaxAtlases = 48;

    static std::string defaultDirectory();

private:
    std::string directory_;
    Log* log_;
    std::unique_ptr<FontFace> faces_[4];
    bool tried_[4] = {false, false, false, false};
    struct AtlasEntry {
        std::unique_ptr<FontAtlas> atlas;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<int, int>, AtlasEntry> atlases_;
    std::uint64_t frame_ = 0;
};

}  // namespace tarmac::ui
