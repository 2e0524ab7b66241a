/*
 * Picks the candidate that needs the fewest single-character edits to match a misspelt name, and
 * words the result for messages. didYouMean() relies on closestName() giving an empty view when
 * nothing is near enough.
 */
#include "platform/data/closest_name.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tarmac {
namespace {

// Edit distance ignoring case, so that "lapnumber" finds "lapNumber".
std::size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: row[j] is the cost of turning the part of a read so far
    // into the first j characters of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            // Saves the old row[j] before it is overwritten, as the next column needs it as its
            // upper-left neighbour.
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string_view closestName(std::string_view name, std::span<const std::string_view> candidates) {
    // A third of the length but at least 2: a 12-letter name allows 4 edits, a 4-letter one 2.
    const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
    std::string_view best;
    std::size_t bestDistance = limit + 1;
    for (std::string_view c : candidates) {
        const std::size_t d = distance(name, c);
        // Strictly less, so the earliest candidate wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::string didYouMean(std::string_view name, std::span<const std::string_view> candidates) {
    const std::string_view best = closestName(name, candidates);
    return best.empty() ? std::string() : " (did you mean \"" + std::string(best) + "\"?)";
}

std::string joinNames(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace tarmac
