/*
 * Turns marked-up text into a list of code points, each with its colour and style. A first pass
 * cuts the text into tokens and pairs the tags; a second walks the tokens with a colour stack and
 * two depth counters. Pairing has to be complete before anything is emitted, because whether an
 * opening tag is markup or plain text depends on what follows it.
 */
#include "platform/ui/rich_text.hpp"

#include <array>
#include <cctype>

#include "platform/ui/utf8.hpp"

namespace tarmac::ui {

namespace {

struct NamedColour {
    std::string_view name;
    Color colour;
};
constexpr std::array<NamedColour, 13> kNamedColours{{
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Colour, Bold, Italic };

// A piece of the source. The range of a tag includes its angle brackets, so an unpaired tag can be
// emitted unchanged like any literal run.
struct Token {
    std::size_t begin = 0, end = 0;  // bytes of the source
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Colour;
    Color colour{};
    bool valid = false;  // paired with its partner
};

// Reads a tag starting at `pos` ('<'); false when the text there is no tag we know.
bool readTag(std::string_view text, std::size_t pos, Token& t) {
    // The body ends at the first '>'. In "<b <i>" the body is "b <i", which is rejected; the
    // caller then moves on one byte and later finds "<i>" by itself.
    const std::size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    t.begin = pos;
    t.end = close + 1;
    t.isTag = true;
    t.closing = !body.empty() && body.front() == '/';
    if (t.closing) body.remove_prefix(1);
    // Names must match exactly, so capitals or inner spaces make the text literal. The slash is
    // already cut off, hence opening and closing tags share this branch.
    if (body == "b") {
        t.kind = TagKind::Bold;
        return true;
    }
    if (body == "i") {
        t.kind = TagKind::Italic;
        return true;
    }
    if (t.closing) {
        t.kind = TagKind::Colour;
        return body == "color";
    }
    constexpr std::string_view kColour = "color=";
    if (body.substr(0, kColour.size()) != kColour) return false;
    std::string_view value = body.substr(kColour.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const auto colour = parseColour(value);
    if (!colour) return false;
    t.kind = TagKind::Colour;
    t.colour = *colour;
    return true;
}

// The depths are counts rather than flags, so closing an inner <b> leaves the outer one in force.
// Tags can only add to the base style: bold base text stays bold everywhere.
FontStyle combine(FontStyle base, int bold, int italic) {
    const bool b = bold > 0 || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool i = italic > 0 || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return b && i ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : i ? FontStyle::Italic : FontStyle::Normal;
}

}  // namespace

std::optional<Color> parseColour(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        // Alpha starts at 1, so the six-digit form is opaque. "#FF8000" gives 1, 128 / 255 = 0.502
        // and 0.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t k = 0; k < value.size() / 2; ++k) {
            const int hi = hexDigit(value[2 * k]), lo = hexDigit(value[2 * k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    for (const auto& n : kNamedColours)
        if (n.name == value) return n.colour;
    return std::nullopt;
}

std::vector<StyledChar> parseRichText(std::string_view text, Color baseColor, FontStyle baseStyle, bool richText) {
    // First pass: cut the text into literal runs and tags, and pair every opening tag with
    // the closing tag of its kind that ends it; whatever stays unpaired is literal.
    std::vector<Token> tokens;
    std::vector<std::size_t> open;  // indices of opening tags waiting for their end
    std::size_t literalStart = 0;
    const auto flushLiteral = [&](std::size_t upTo) {
        // Adjacent tags have nothing between them and add no empty token.
        if (upTo > literalStart) tokens.push_back(Token{literalStart, upTo});
    };
    for (std::size_t pos = 0; richText && pos < text.size();) {
        Token t;
        if (text[pos] != '<' || !readTag(text, pos, t)) {
            ++pos;
            continue;
        }
        flushLiteral(pos);
        tokens.push_back(t);
        const std::size_t index = tokens.size() - 1;
        if (!t.closing) {
            open.push_back(index);
        } else {
            // The nearest open tag of the same kind; open tags above it were never closed
            // inside it and stay literal.
            for (std::size_t k = open.size(); k-- > 0;) {
                // In "<b><i>x</b></i>" the </b> passes over the open <i>, pairs with <b> and drops
                // both from the list. The </i> then finds no partner, so the result is a bold
                // "<i>x" followed by "</i>" in the base style.
                if (tokens[open[k]].kind != t.kind) continue;
                tokens[open[k]].valid = true;
                tokens[index].valid = true;
                open.resize(k);
                break;
            }
        }
        pos = t.end;
        literalStart = pos;
    }
    flushLiteral(text.size());
    if (!richText) tokens = {Token{0, text.size()}};

    // Second pass: characters with the style of the tags around them.
    std::vector<StyledChar> out;
    // UTF-8 uses at least one byte per code point, so the byte count is an upper limit.
    out.reserve(text.size());
    // The base colour stays at the bottom. Each valid closing tag has a valid opening tag before
    // it, so a pop removes only a colour pushed by a tag and back() has something to return.
    std::vector<Color> colours{baseColor};
    int bold = 0, italic = 0;
    const auto emit = [&](std::size_t begin, std::size_t end) {
        const std::string_view part = text.substr(begin, end - begin);
        const FontStyle style = combine(baseStyle, bold, italic);
        // decodeUtf8 moves p past the bytes it has read, which is why the loop has no step of its
        // own.
        for (std::size_t p = 0; p < part.size();) out.push_back(StyledChar{decodeUtf8(part, p), colours.back(), style});
    };
    for (const Token& t : tokens) {
        if (!t.isTag || !t.valid) {
            emit(t.begin, t.end);
            continue;
        }
        const int step = t.closing ? -1 : 1;
        switch (t.kind) {
            case TagKind::Bold:
                bold += step;
                break;
            case TagKind::Italic:
                italic += step;
                break;
            case TagKind::Colour:
                if (t.closing)
                    colours.pop_back();
                else
                    colours.push_back(t.colour);
                break;
        }
    }
    return out;
}

}  // namespace tarmac::ui
