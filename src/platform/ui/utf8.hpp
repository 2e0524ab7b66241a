#pragma once
// UTF-8 decoding and encoding for texts; broken sequences read as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace tarmac::ui {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t cp);
// Removes the last code point (not the last byte); nothing happens to an empty text.
void popBackUtf8(std::string& text);
// Number of code points.
std::size_t utf8Length(std::string_view text);

}  // namespace tarmac::ui
