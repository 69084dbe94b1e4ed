/*
 * Compares a size's figures with the campaign's targets and words each miss as one line that
 * starts with the board size. sizeProblems() checks a size by itself and, when there is one,
 * against the size before; openerProblems() checks where forced-only levels, region reasoning,
 * lookahead and guesses first appear. campaignProblems() runs both over all sizes. An empty result
 * means that no target was missed.
 */
#include "levels/CampaignTargets.h"

#include <cstdio>

namespace levels {

namespace {

std::string sizeName(int n) { return std::to_string(n) + "x" + std::to_string(n); }

// All arguments are doubles, so patterns may use only floating-point conversions such as %g or
// %.0f, even for whole numbers, and three at most. Unused arguments are ignored, and text beyond
// the buffer is cut off.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string levelList(const std::vector<int>& levels) {
    std::string text;
    // Eight levels are listed at most; the dots show that there are more.
    for (std::size_t i = 0; i < levels.size() && i < 8; ++i) text += (i ? ", " : "") + std::to_string(levels[i]);
    if (levels.size() > 8) text += ", ...";
    return text;
}

}  // namespace

std::vector<std::string> sizeProblems(const SizeFigures& f, const SizeFigures* previous) {
    std::vector<std::string> problems;
    const std::string name = sizeName(f.size) + ": ";
    auto add = [&](const std::string& text) { problems.push_back(name + text); };
    if (f.levels != kLevelsPerSize) add(std::to_string(f.levels) + " levels");
    if (f.unsolved > 0) add(std::to_string(f.unsolved) + " levels the strong player does not solve");
    if (f.capped > 0) add(std::to_string(f.capped) + " levels whose wrong branches run past the strong player's limit");
    for (Model m : kModels) {
        const ModelFigures& x = f.of(m);
        const std::string who = std::string(modelName(m)) + ": ";
        for (int t = 1; t < 3; ++t) {
            const double before = x.thirdMedian[static_cast<std::size_t>(t - 1)], now = x.thirdMedian[static_cast<std::size_t>(t)];
            // With a median of 4 in one third, the next needs at least 4.6. A drop is reported by
            // the same test.
            if (now < kThirdClimb * before) {
                // The line carries four numbers and format() takes three, hence two calls.
                add(who + format("third %.0f's median %.3g is not 15 %% above", t + 1, now) + format(" third %.0f's %.3g", t, before));
            }
        }
        if (x.spearman < kLeastSpearman) add(who + format("Spearman with the level number %.3f, below %.2f", x.spearman, kLeastSpearman));
        if (x.aboveCapstone > kMostAboveCapstone) {
            add(who + format("level 150 is no capstone: %g levels are harder", x.aboveCapstone));
        }
        if (!x.spikes.empty()) add(who + "spikes (over 3x the median of ten neighbours) at levels " + levelList(x.spikes));
        if (!x.breathersMissed.empty()) add(who + "breathers not easier than their third and neighbours at levels " + levelList(x.breathersMissed));
        if (previous) {
            const ModelFigures& p = previous->of(m);
            // Both ends are allowed: after a size with middle 5 and end 8, a start of 5 or 8
            // passes, while 4.9 and 8.1 are reported. The comparison stays within one model, as
            // the units differ.
            if (x.startMedian < p.middleMedian || x.startMedian > p.endMedian) {
                add(who + format("levels 1-15 (median %.3g) are not between the middle (%.3g) and the end (%.3g) of the size before",
                                 x.startMedian, p.middleMedian, p.endMedian));
            }
            if (x.first > p.middleMedian) {
                add(who + format("level 1 (%.3g) is harder than the middle of the size before (%.3g)", x.first, p.middleMedian));
            }
        }
    }
    // Exactly 600 per mille still passes; 601 is reported as 60.1 %.
    if (f.mostPreFilledPerMille > kMostPreFilledPerMille) add(format("a level is %.1f %% pre-filled", f.mostPreFilledPerMille / 10.0));
    if (f.mostWrongGuesses > kMostWrongGuesses) add(format("a level needs %.2f wrong guesses on average", f.mostWrongGuesses));
    // Here the limit itself already misses, unlike the wrong guesses above, where exactly the
    // limit passes.
    if (f.mostMinutes >= kMostMinutes) add(format("a level takes the strong player %.1f minutes", f.mostMinutes));
    // Only the largest size has this limit, and only in the strong player's minutes; the casual
    // model's figure is in drops.
    if (f.size == kMaxBoardSize && f.of(Model::Strong).endMedian >= kMostLastThirdMinutes) {
        add(format("the last third takes the strong player a median of %.1f minutes", f.of(Model::Strong).endMedian));
    }
    if (f.leastFinishedShare < kLeastFinishedShare) {
        add(format("the casual player finishes a level in only %.0f %% of runs", 100 * f.leastFinishedShare));
    }
    return problems;
}

std::vector<std::string> openerProblems(const SizeFigures& f) {
    std::vector<std::string> problems;
    const std::string name = sizeName(f.size) + ": ";
    // Larger sizes may have no forced-only level at all, and none of the technique checks below
    // apply to them.
    if (f.size != kMinBoardSize) {
        if (!f.allForced.empty()) problems.push_back(name + "levels of forced placements only: " + levelList(f.allForced));
        return problems;
    }
    const int count = static_cast<int>(f.allForced.size());
    if (count > kMostAllForced) problems.push_back(name + std::to_string(count) + " levels of forced placements only");
    for (int k = 0; k < count; ++k) {
        // sizeFigures() lists these levels in ascending order, so an unbroken run from level 1 has
        // k + 1 at place k. 1, 2, 3 passes; 1, 2, 5 fails at the third entry, and one line covers
        // the whole list.
        if (f.allForced[static_cast<std::size_t>(k)] != k + 1) {
            problems.push_back(name + "levels of forced placements only after the opener: " + levelList(f.allForced));
            break;
        }
    }
    // A level of 0 means region reasoning is never needed, which misses the target just as meeting
    // it too late does.
    if (f.firstRegion == 0 || f.firstRegion > kTechniquesBy || !f.firstRegionAlone) {
        problems.push_back(name + "region reasoning is not first met early, in a level of its own (level " +
                           std::to_string(f.firstRegion) + ")");
    }
    // A lookahead in the same level as the first region reasoning passes the order test here, but
    // the check above has already reported it because that level is not region reasoning alone.
    if (f.firstLookahead == 0 || f.firstLookahead > kTechniquesBy || !f.firstLookaheadAlone || f.firstLookahead < f.firstRegion) {
        problems.push_back(name + "lookahead is not first met early, after region reasoning, in a level of its own (level " +
                           std::to_string(f.firstLookahead) + ")");
    }
    // Needing no guess at all is fine. A guess in the very level of the first lookahead is caught
    // above through firstLookaheadAlone.
    if (f.firstGuess != 0 && f.firstGuess < f.firstLookahead) {
        problems.push_back(name + "a guess comes before the first lookahead (level " + std::to_string(f.firstGuess) + ")");
    }
    return problems;
}

std::vector<std::string> campaignProblems(const std::vector<SizeFigures>& sizes) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The entry before is taken as the smaller size, so `sizes` must be in ascending order;
        // the first is checked without a predecessor.
        auto more = sizeProblems(sizes[i], i ? &sizes[i - 1] : nullptr);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    // A second pass puts the opener's lines after the figures of every size.
    for (const auto& f : sizes) {
        auto more = openerProblems(f);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return problems;
}

}  // namespace levels
