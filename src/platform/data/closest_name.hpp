#pragma once
// "Did you mean" help for misspelt names in data files.
#include <span>
#include <string>
#include <string_view>

namespace tarmac {

// The candidate nearest to `name` in edits, or "" when none is near enough to be a typo.
std::string_view closestName(std::string_view name, std::span<const std::string_view> candidates);

// " (did you mean \"X\"?)" or "".
std::string didYouMean(std::string_view name, std::span<const std::string_view> candidates);

// "a, b, c" for "expected one of ..." texts.
std::string joinNames(std::span<const std::string_view> names);

}  // namespace tarmac
