/*
 * Finds the candidate that takes the fewest edits to reach from a misspelt name and words it as a
 * suffix for a message, leaving out candidates too far off for the length of the name.
 */
#include "engine/scene_file/closest_name.h"

#include <algorithm>
#include <cctype>

namespace br::engine::scene_file {

namespace {

// Edits (insert, delete, replace, swap of neighbours, ignoring case) that turn a into b.
size_t distance(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    const size_t width = b.size() + 1;
    std::vector<size_t> d((a.size() + 1) * width);
    // at(i, j) is the cost of turning the first i characters of a into the first j of b.
    auto at = [&](size_t i, size_t j) -> size_t& { return d[i * width + j]; };
    for (size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replace = at(i - 1, j - 1) + (same(a[i - 1], b[j - 1]) ? 0 : 1);
            size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replace});
            // Swapped neighbours cost one edit, not two replacements: "tirgger" is 1 away from
            // "trigger".
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                best = std::min(best, at(i - 2, j - 2) + 1);
            at(i, j) = best;
        }
    return at(a.size(), b.size());
}

}  // namespace

std::string didYouMean(std::string_view wrong, const std::vector<std::string>& candidates) {
    // One edit per three characters, but at least one: 2 for "isTriger", 1 for "ab".
    const size_t limit = std::max<size_t>(1, wrong.size() / 3);
    const std::string* best = nullptr;
    size_t bestDistance = limit + 1;
    for (const auto& c : candidates) {
        const size_t d = distance(wrong, c);
        // On a tie the earlier candidate stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best ? " (did you mean \"" + *best + "\"?)" : "";
}

}  // namespace br::engine::scene_file
