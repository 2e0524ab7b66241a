// Rich-text tags: colours as the leaderboard writes them, nesting, bold and italic, and tags
// that are shown literally because they are malformed, unknown, unclosed or misplaced.
#include "platform/ui/rich_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/utf8.hpp"

namespace tarmac::testing {
namespace {

using ui::FontStyle;
using ui::StyledChar;

// The base grey differs from every colour used in the tags, so a character that lost its colour
// cannot pass for a tagged one.
const Color kBase{0.2f, 0.2f, 0.2f, 1};
const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
// Alpha 80 in hex is 128 of 255.
const Color kHalfGreen{0, 1, 0, 128.0f / 255.0f};

// Encodes the characters back to UTF-8, so that the result can be compared with an ordinary string
// literal.
std::string plain(const std::vector<StyledChar>& chars) {
    std::string s;
    for (const auto& c : chars) ui::appendUtf8(s, c.cp);
    return s;
}

// One letter per colour: 'b' base, 'r' red, 'w' white, 'g' half green.
std::string colours(const std::vector<StyledChar>& chars) {
    std::string s;
    for (const auto& c : chars) {
        // The first three colours are compared exactly. Half green gets a tolerance because 128 /
        // 255 has no exact float value. Anything else becomes '?', which no expected string
        // contains, so a wrong colour fails the comparison.
        if (c.color == kBase)
            s += 'b';
        else if (c.color == kRed)
            s += 'r';
        else if (c.color == kWhite)
            s += 'w';
        else if (glm::all(glm::epsilonEqual(c.color, kHalfGreen, 1e-6f)))
            s += 'g';
        else
            s += '?';
    }
    return s;
}

struct Case {
    const char* name;
    const char* input;
    const char* text;     // the characters shown
    const char* colours;  // their colours; nullptr: every one in the base colour
};

// An opening tag takes effect only if its closing tag follows; otherwise its characters are shown
// and take the colour around them. So the unclosed <b> within the red span yields five red
// characters, "a<b>b". In the nested case the inner close returns to the outer colour, not to the
// base: "rwr". A newline is a character like the others and is coloured too.
TEST(RichText, ColourTagsColourTheirSpanAndOddTagsStayLiteral) {
    const Case cases[] = {
        {"leaderboard row", "<color=#FFFFFFFF>12\n</color>", "12\n", "www"},
        {"span in the middle", "a<color=#FF0000FF>bc</color>d", "abcd", "brrb"},
        {"six digits", "<color=#FF0000>x</color>", "x", "r"},
        {"colour name", "<color=red>x</color>y", "xy", "rb"},
        {"alpha kept", "<color=#00FF0080>x</color>", "x", "g"},
        {"nested", "<color=#FF0000FF>a<color=#FFFFFFFF>b</color>c</color>", "abc", "rwr"},
        {"bad hex", "<color=#GG0000FF>x</color>", "<color=#GG0000FF>x</color>", nullptr},
        {"unknown tag", "<blink>x</blink>", "<blink>x</blink>", nullptr},
        {"unclosed", "<color=#FF0000FF>x", "<color=#FF0000FF>x", nullptr},
        {"stray close", "x</color>", "x</color>", nullptr},
        {"no closing bracket", "a<color=#FF0000FF", "a<color=#FF0000FF", nullptr},
        {"empty colour", "<color=>x</color>", "<color=>x</color>", nullptr},
        {"unclosed inner tag stays literal", "<color=red>a<b>b</color>", "a<b>b", "rrrrr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chars = ui::parseRichText(c.input, kBase, FontStyle::Normal, true);
        EXPECT_EQ(plain(chars), c.text);
        // Without listed colours, one 'b' per byte of the shown text is expected. That equals one
        // per character only while such cases are plain ASCII.
        EXPECT_EQ(colours(chars), c.colours ? std::string(c.colours) : std::string(plain(chars).size(), 'b'));
    }
}

// Tags add to the base style and never take it away. With an italic base, <b> gives bold and
// italic at once, the inner <i> changes nothing, and "c" falls back to italic after both tags
// close.
TEST(RichText, BoldAndItalicCombineWithTheBaseStyle) {
    const auto chars = ui::parseRichText("<b>a<i>b</i></b>c", kBase, FontStyle::Italic, true);
    // Stops here if the length is wrong, since the lines below index into the result.
    ASSERT_EQ(plain(chars), "abc");
    EXPECT_EQ(chars[0].style, FontStyle::BoldAndItalic);
    EXPECT_EQ(chars[1].style, FontStyle::BoldAndItalic);
    EXPECT_EQ(chars[2].style, FontStyle::Italic);
    const auto upright = ui::parseRichText("<b>a</b><i>b</i>", kBase, FontStyle::Normal, true);
    EXPECT_EQ(upright[0].style, FontStyle::Bold);
    EXPECT_EQ(upright[1].style, FontStyle::Italic);
}

// All eight characters of the input come through, brackets included, in the base colour.
TEST(RichText, WithoutRichTextEveryTagIsLiteral) {
    const auto chars = ui::parseRichText("<b>x</b>", kBase, FontStyle::Normal, false);
    EXPECT_EQ(plain(chars), "<b>x</b>");
    EXPECT_EQ(colours(chars), "bbbbbbbb");
}

// The two characters take two and three bytes in UTF-8. There must be one styled entry per code
// point, not per byte, so the colour string has two letters.
TEST(RichText, Utf8TextKeepsItsCodePoints) {
    const auto chars = ui::parseRichText("<color=red>é€</color>", kBase, FontStyle::Normal, true);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].cp, U'é');
    EXPECT_EQ(chars[1].cp, U'€');
    EXPECT_EQ(colours(chars), "rr");
}

// Eight digits carry alpha, six mean opaque, and lower case digits are accepted. Other lengths,
// such as three or seven digits, the empty string and unknown names give no value instead of a
// fallback colour.
TEST(RichText, ParseColourAcceptsHexAndNamesOnly) {
    EXPECT_EQ(ui::parseColour("#FF000080"), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(ui::parseColour("#00ff00"), Color(0, 1, 0, 1));
    EXPECT_EQ(ui::parseColour("white"), Color(1, 1, 1, 1));
    EXPECT_FALSE(ui::parseColour("#FFF").has_value());
    EXPECT_FALSE(ui::parseColour("#FF0000F").has_value());
    EXPECT_FALSE(ui::parseColour("").has_value());
    EXPECT_FALSE(ui::parseColour("mauve").has_value());
}

// A broken sequence gives one replacement character as a whole, not one per byte: E2 82 is the
// start of a three byte character and reads as a single replacement, as does the overlong pair C0
// AF.
TEST(Utf8, BrokenSequencesReadAsReplacementAndPopRemovesWholeCodePoints) {
    EXPECT_EQ(ui::decodeUtf8("a\xC3"), (std::u32string{U'a', ui::kReplacementCharacter}));
    EXPECT_EQ(ui::decodeUtf8("\xE2\x82"), (std::u32string{ui::kReplacementCharacter}));
    EXPECT_EQ(ui::decodeUtf8("\xC0\xAF"), (std::u32string{ui::kReplacementCharacter}));  // overlong
    std::string s = "a€";
    // Removes all three bytes of the euro sign; dropping only the last one would leave a broken
    // sequence behind.
    ui::popBackUtf8(s);
    EXPECT_EQ(s, "a");
    // Counts code points: the string is 2 + 3 + 1 = 6 bytes long but has a length of 3.
    EXPECT_EQ(ui::utf8Length("é€x"), 3u);
}

}  // namespace
}  // namespace tarmac::testing
