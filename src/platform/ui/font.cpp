/*
 * Loads TrueType faces, rasterises glyphs into one-channel atlases and caches the atlases by style
 * and pixel size. A caller gets an atlas from the library, asks it for each glyph, which is drawn
 * and packed on first use, and then converts the glyph's pixel box to texture coordinates. Adding
 * a glyph can make the atlas taller, so texture coordinates hold only once all glyphs needed have
 * been requested. An atlas refers to its face without owning it, so the face must outlive it.
 */
#include "platform/ui/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"

namespace tarmac::ui {

namespace {
constexpr std::array<EnumName, 4> kStyleNames{{{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}}};
// Indexed by the numeric value of FontStyle, so the order here must stay that of the enum and of
// the names above.
constexpr const char* kStyleFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                        "DejaVuSans-BoldOblique.ttf"};
// Empty pixels kept between glyphs, so that filtered sampling at the edge of one does not pick up
// the ink of the next.
constexpr int kPadding = 1;
constexpr int kMaxAtlasHeight = 4096;
}  // namespace

std::span<const EnumName> enumNames(FontStyle) { return kStyleNames; }

// stb_truetype keeps a pointer into the file's bytes instead of copying them, so `data` must live
// as long as `info` and must not be changed once the font is initialised. The vertical metrics are
// in font units; scale() gives the factor to pixels.
struct FontFace::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font file " + path;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

float FontFace::ascent(float px) const { return impl_->ascent * impl_->scale(px); }
float FontFace::descent(float px) const { return impl_->descent * impl_->scale(px); }
// The descent is negative, so subtracting it adds the part below the baseline: 1900, -500 and a
// gap of 100 make 2500 font units.
float FontFace::lineHeight(float px) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(px);
}

float FontFace::advance(char32_t cp, float px) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
    return adv * impl_->scale(px);
}

float FontFace::kerning(char32_t left, char32_t right, float px) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) *
           impl_->scale(px);
}

// The box is relative to the pen with y down, so ink above the baseline has a negative top. A
// glyph without ink, such as a space, returns with zero size and no pixels.
FontFace::Bitmap FontFace::rasterise(char32_t cp, float px) const {
    Bitmap b;
    const float s = impl_->scale(px);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
    b.left = x0;
    b.top = y0;
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    if (b.width == 0 || b.height == 0) return b;
    b.pixels.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeCodepointBitmap(&impl_->info, b.pixels.data(), b.width, b.height, b.width, s, s, static_cast<int>(cp));
    return b;
}

FontAtlas::FontAtlas(const FontFace& face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    image_ = std::make_shared<UiImage>();
    image_->channels = 1;
    // Wide enough for a dozen glyphs per row; the height grows as rows fill up.
    int w = 256;
    while (w < pixelSize * 12 && w < 2048) w *= 2;
    image_->width = w;
    // A pixel size of 32 starts at 512 x 128: the width doubles from 256 until it reaches 32 * 12
    // = 384, and the height is 32 * 4.
    image_->height = std::min(kMaxAtlasHeight, std::max(64, pixelSize * 4));
    image_->pixels.assign(static_cast<std::size_t>(image_->width) * image_->height, 0);
    image_->version = 1;
}

// Divides by the current image size, so a result goes stale when the atlas grows: a glyph at y =
// 64 is at 0.5 in an image 128 high and at 0.25 once that is 256.
UiRect FontAtlas::uv(const AtlasGlyph& g) const {
    const float w = static_cast<float>(image_->width), h = static_cast<float>(image_->height);
    return UiRect{g.x / w, g.y / h, (g.x + g.width) / w, (g.y + g.height) / h};
}

// Only the height changes. Pixels are stored row by row, so the new rows go at the end and the
// glyphs already placed keep their pixel positions.
void FontAtlas::grow() {
    const int newHeight = std::min(kMaxAtlasHeight, image_->height * 2);
    image_->pixels.resize(static_cast<std::size_t>(image_->width) * newHeight, 0);
    image_->height = newHeight;
}

// Takes the first shelf that is tall enough and has room, else opens a new one exactly as tall as
// the glyph. In a fresh atlas a 10 x 12 glyph lands at (1, 1); its shelf continues at x = 12 and
// the next shelf starts at y = 14.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    // The width never grows, so a glyph wider than the image cannot be placed at all.
    if (w + 2 * kPadding > image_->width) return false;
    for (auto& shelf : shelves_) {
        if (h <= shelf.height && shelf.x + w + kPadding <= image_->width) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += w + kPadding;
            return true;
        }
    }
    while (nextShelfY_ + h + kPadding > image_->height) {
        if (image_->height >= kMaxAtlasHeight) return false;
        grow();
    }
    shelves_.push_back(Shelf{nextShelfY_, h, kPadding + w + kPadding});
    x = kPadding;
    y = nextShelfY_;
    nextShelfY_ += h + kPadding;
    return true;
}

// The returned pointer stays valid while the atlas lives: entries are not erased, and an
// unordered_map keeps its elements in place when it rehashes.
const AtlasGlyph* FontAtlas::glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    // Glyphs that found no room are remembered, so they are not rasterised again at each request.
    if (unplaceable_.count(cp)) return nullptr;
    const FontFace::Bitmap bitmap = face_.rasterise(cp, static_cast<float>(pixelSize_));
    AtlasGlyph g;
    g.left = bitmap.left;
    g.top = bitmap.top;
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.advance = face_.advance(cp, static_cast<float>(pixelSize_));
    if (bitmap.width > 0 && bitmap.height > 0) {
        // Zero means that no shelf exists yet; the first one starts below the top padding.
        if (nextShelfY_ == 0) nextShelfY_ = kPadding;
        if (!place(bitmap.width, bitmap.height, g.x, g.y)) {
            unplaceable_[cp] = true;
            return nullptr;
        }
        // Copied row by row because the bitmap's rows are packed to its own width, while those of
        // the atlas are a full image width apart.
        for (int row = 0; row < bitmap.height; ++row)
            std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        image_->pixels.begin() + static_cast<std::ptrdiff_t>(g.y + row) * image_->width + g.x);
        ++image_->version;
    }
    // Glyphs without ink are stored too, since the text still needs their advance.
    return &glyphs_.emplace(cp, g).first->second;
}

FontLibrary::FontLibrary(std::string directory, Log* log) : directory_(std::move(directory)), log_(log) {}
FontLibrary::~FontLibrary() = default;

std::string FontLibrary::defaultDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

const FontFace* FontLibrary::face(FontStyle style) {
    const int i = std::clamp(static_cast<int>(style), 0, 3);
    if (!tried_[i]) {
        // Set before the attempt, so a missing file is opened and logged only once.
        tried_[i] = true;
        std::string error;
        faces_[i] = FontFace::open(directory_ + "/" + kStyleFiles[i], error);
        if (!faces_[i] && log_) log_->error("Interface fonts: " + error);
    }
    if (faces_[i]) return faces_[i].get();
    // The recursion ends after one step, because Normal has index 0 and returns nullptr when its
    // own file is missing.
    return i == 0 ? nullptr : face(FontStyle::Normal);
}

FontAtlas* FontLibrary::atlas(FontStyle style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const FontFace* f = face(style);
    if (!f) return nullptr;
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = atlases_.find(key); it != atlases_.end()) {
        it->second.lastUse = frame_;
        return it->second.atlas.get();
    }
    // Atlases used in the current frame are spared, as callers may still hold pointers to them. If
    // all of them were used, none goes and the count passes kMaxAtlases.
    if (atlases_.size() >= kMaxAtlases)
        std::erase_if(atlases_, [&](const auto& e) { return e.second.lastUse != frame_; });
    auto& entry = atlases_[key];
    entry.atlas = std::make_unique<FontAtlas>(*f, pixelSize);
    entry.lastUse = frame_;
    return entry.atlas.get();
}

}  // namespace tarmac::ui
