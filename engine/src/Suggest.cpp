// SPDX-License-Identifier: MIT
#include <phyreg/Quote.h>
#include <phyreg/Suggest.h>

#include <algorithm>
#include <cctype>

namespace phyreg {

namespace {

// The cast is needed because tolower is undefined for a negative char, which a byte past ASCII can
// be.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from `a` to `b` (optimal string alignment), in quarters: a letter
// of another case costs 1, any other edit 4.
std::size_t distance(std::string_view a, std::string_view b) {
    // d[i][j] is the cost of turning the first i characters of `a` into the first j of `b`.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = 4 * i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = 4 * j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : lower(a[i - 1]) == lower(b[j - 1]) ? 1 : 4;
            d[i][j] = std::min({d[i - 1][j] + 4, d[i][j - 1] + 4, d[i - 1][j - 1] + change});
            // Two neighbours swapped count as one edit whatever their case: "ab" to "ba" costs 4,
            // not the 8 of two changes.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 4);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::vector<std::string_view> caselessMatches(std::string_view name, const std::vector<std::string_view>& known) {
    std::vector<std::string_view> matches;
    for (const std::string_view k : known) {
        const bool same = k.size() == name.size() &&
                          std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return lower(a) == lower(b); });
        if (same && std::find(matches.begin(), matches.end(), k) == matches.end()) matches.push_back(k);
    }
    return matches;
}

// Returns up to three different names, all at the same smallest distance. The name itself is left
// out, but one that differs only in case is kept.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string_view>& known) {
    constexpr std::size_t longest = 64;  // past this, a name is not a slip of one the tool knows
    if (name.empty() || name.size() > longest) return {};
    // One full edit for every four characters, and at least one: 3 characters allow 4, 9 allow 8.
    const std::size_t near = 4 * std::max<std::size_t>(1, name.size() / 4);
    std::vector<std::pair<std::size_t, std::string_view>> found;
    for (const std::string_view k : known) {
        if (k == name || k.size() > longest) continue;
        const std::size_t gap = k.size() > name.size() ? k.size() - name.size() : name.size() - k.size();
        // Each character of difference in length costs at least one edit, so the table can be
        // skipped: for 6 characters against 8 the cost is at least 8, past the limit of 4.
        if (4 * gap > near) continue;
        if (const std::size_t d = distance(name, k); d <= near) found.emplace_back(d, k);
    }
    // Stable, so equally near names keep the order of `known`.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [d, k] : found) {
        if (d != found.front().first) break;  // the nearest only
        // Tested before the count, so that a repeated name neither takes a place nor ends the
        // list.
        if (std::find(names.begin(), names.end(), k) != names.end()) continue;
        if (names.size() == 3) break;
        names.emplace_back(k);
    }
    return names;
}

std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known) {
    const std::vector<std::string> names = nearestNames(name, known);
    if (names.empty()) return "";
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Gives "A", "A or B" or "A, B or C".
        if (i != 0) text.append(i + 1 == names.size() ? " or " : ", ");
        text.append(quote(names[i]));
    }
    return text.append("?");
}

}  // namespace phyreg
