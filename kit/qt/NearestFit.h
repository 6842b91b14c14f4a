// SPDX-License-Identifier: MIT
#pragma once
// The search that fits a font's size and stretch to a requested cell height or average
// width. Standard library only, so it is tested on its own.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kit_detail {

// Searches outward from a guess for the value whose measure comes nearest the target:
// the guess first, then one below and one above, two below and two above, and so on;
// the first exact hit ends the search, and of equal misses the earlier one is kept.
// Every measure is a font of its own, so the search skips what cannot do better: the
// measures never fall as the value grows, so below a value that measures short by the
// best miss or more, or above one that measures long by as much, nothing comes nearer.
template <class Measure>
int NearestFit(int guess, int target, int lowest, int reach, Measure measure) {
    std::vector<std::pair<int, int>> known;  // value, measure
    auto cannotImprove = [&](int v, int bestDiff) {
        for (const auto& [k, m] : known) {
            if (k > v && m <= target - bestDiff) return true;
            if (k < v && m >= target + bestDiff) return true;
        }
        return false;
    };
    int best = std::max(lowest, guess);
    known.emplace_back(best, measure(best));
    int bestDiff = std::abs(known.back().second - target);
    for (int step = 1; step <= reach && bestDiff != 0; ++step) {
        for (int v : {guess - step, guess + step}) {
            if (v < lowest || v == best || cannotImprove(v, bestDiff)) continue;
            known.emplace_back(v, measure(v));
            const int diff = std::abs(known.back().second - target);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = v;
            }
        }
    }
    return best;
}

}  // namespace kit_detail
