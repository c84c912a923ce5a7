#include "engine/scene_file/closest_name.h"

#include <algorithm>
#include <cctype>

namespace br::engine::scene_file {

namespace {

// Edits (insert, delete, replace, ignoring case) that turn a into b.
size_t distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string didYouMean(std::string_view wrong, const std::vector<std::string>& candidates) {
    const size_t limit = std::max<size_t>(1, wrong.size() / 3);
    const std::string* best = nullptr;
    size_t bestDistance = limit + 1;
    for (const auto& c : candidates) {
        const size_t d = distance(wrong, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best ? " (did you mean \"" + *best + "\"?)" : "";
}

}  // namespace br::engine::scene_file
