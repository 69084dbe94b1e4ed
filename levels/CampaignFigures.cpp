/*
 * Measures levels with both player models and condenses the measurements of a size into figures.
 * measureLevel() builds a level's moves once and hands them to both models; sizeFigures() sorts
 * the measured levels, gathers totals, extremes and first occurrences in one pass, then passes
 * each model's difficulties, in level order, to modelFigures(). The medians and rank correlation
 * there are plain statistics that return 0 when there is too little input.
 */
#include "levels/CampaignFigures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "levels/CampaignTargets.h"
#include "levels/Parallel.h"

namespace levels {

LevelMeasure measureLevel(const PlixData::Game& game) {
    const LevelMoves moves = levelMoves(game);
    return {solveLikeAStrongPlayer(moves), playLikeACasualPlayer(moves), preFilledPerMille(game)};
}

std::vector<LevelMeasure> measureLevels(const std::vector<const PlixData::Game*>& games, int threads) {
    std::vector<LevelMeasure> measures(games.size());
    // Each index writes only its own element of a vector sized beforehand, so results keep the
    // order of `games` whichever finishes first. The pointers are dereferenced unchecked and must
    // not be null.
    forEachIndex(games.size(), threads, [&](std::size_t i) { measures[i] = measureLevel(*games[i]); });
    return measures;
}

// The two models use different units, minutes and drops, so values are comparable only within one
// model.
double difficulty(const LevelMeasure& m, Model model) {
    return model == Model::Strong ? m.strong.minutes() : m.casual.medianDrops;
}

const char* modelName(Model model) { return model == Model::Strong ? "strong player" : "casual player"; }

// Taken by value because it sorts. {3, 1, 10, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

// The values of levels [from, to] (1-based, inclusive) of a size in level order.
std::vector<double> span(const std::vector<double>& byLevel, int from, int to) {
    std::vector<double> out;
    for (int l = std::max(1, from); l <= std::min(to, static_cast<int>(byLevel.size())); ++l) {
        out.push_back(byLevel[static_cast<std::size_t>(l - 1)]);
    }
    return out;
}

// A value's position is its level number, v[0] being level 1, so the values must come from
// consecutive levels starting at 1. The last one is taken as the capstone.
ModelFigures modelFigures(const std::vector<double>& v) {
    ModelFigures f;
    const int n = static_cast<int>(v.size());
    if (n == 0) return f;
    const int third = kLevelsPerThird;
    for (int t = 0; t < 3; ++t) f.thirdMedian[static_cast<std::size_t>(t)] = median(span(v, t * third + 1, (t + 1) * third));
    std::vector<double> number(v.size());
    std::iota(number.begin(), number.end(), 1.0);
    f.spearman = spearman(number, v);
    f.startMedian = median(span(v, 1, kStartLevels));
    f.middleMedian = f.thirdMedian[1];
    f.endMedian = f.thirdMedian[2];
    f.first = v.front();
    // Strictly greater, so levels that tie with the capstone, and the capstone itself, do not
    // count.
    for (double x : v) f.aboveCapstone += x > v.back();
    for (int l = 1; l <= n; ++l) {
        // The ten nearest levels, five on each side where the size allows.
        const int from = std::clamp(l - kSpikeNeighbours / 2, 1, std::max(1, n - kSpikeNeighbours));
        std::vector<double> around;
        for (int k = from; k <= std::min(n, from + kSpikeNeighbours); ++k) {
            if (k != l) around.push_back(v[static_cast<std::size_t>(k - 1)]);
        }
        if (l != n && v[static_cast<std::size_t>(l - 1)] > kSpikeFactor * median(around)) f.spikes.push_back(l);
        // Breathers begin well after level 1 and the last level is left out, so both neighbours
        // exist. Equality with a neighbour or with the third's median already counts as a miss.
        if (isBreather(l) && l < n) {
            const double x = v[static_cast<std::size_t>(l - 1)];
            const double thirdMedian = f.thirdMedian[static_cast<std::size_t>(std::min(2, (l - 1) / third))];
            if (!(x < thirdMedian && x < v[static_cast<std::size_t>(l - 2)] && x < v[static_cast<std::size_t>(l)])) {
                f.breathersMissed.push_back(l);
            }
        }
    }
    return f;
}

}  // namespace

SizeFigures sizeFigures(int size, const std::vector<MeasuredLevel>& input) {
    std::vector<MeasuredLevel> levels = input;
    // The first-level figures below keep the first match they meet, which is the lowest level only
    // because of this sort; allForced comes out ascending for the same reason.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    SizeFigures f;
    f.size = size;
    f.levels = static_cast<int>(levels.size());
    std::array<int, 3> count{};
    for (const auto& l : levels) {
        const auto& s = l.measure.strong;
        const int third = std::clamp((l.level - 1) / kLevelsPerThird, 0, 2);
        ++count[static_cast<std::size_t>(third)];
        // Holds a sum until the division after the loop; 250 per mille adds 25 %.
        f.preFilledPercent[static_cast<std::size_t>(third)] += l.measure.preFilledPerMille / 10.0;
        f.mostPreFilledPerMille = std::max(f.mostPreFilledPerMille, l.measure.preFilledPerMille);
        f.mostMinutes = std::max(f.mostMinutes, s.minutes());
        f.mostWrongGuesses = std::max(f.mostWrongGuesses, s.wrongGuesses);
        f.leastFinishedShare = std::min(f.leastFinishedShare, l.measure.casual.finishedShare());
        f.capped += s.capped;
        f.unsolved += !s.solved;
        if (s.allForced()) f.allForced.push_back(l.level);
        // Level numbers start at 1, so 0 means not found yet. The matching "alone" flag is set
        // together with the level and describes only that one.
        if (s.needsRegion() && f.firstRegion == 0) {
            f.firstRegion = l.level;
            f.firstRegionAlone = !s.needsLookahead() && s.guesses == 0;
        }
        if (s.needsLookahead() && f.firstLookahead == 0) {
            f.firstLookahead = l.level;
            f.firstLookaheadAlone = s.guesses == 0;
        }
        if (s.guesses > 0 && f.firstGuess == 0) f.firstGuess = l.level;
    }
    for (std::size_t t = 0; t < 3; ++t) {
        // A third without levels keeps 0 instead of dividing by zero.
        if (count[t] > 0) f.preFilledPercent[t] /= count[t];
    }
    for (Model m : kModels) {
        std::vector<double> values;
        for (const auto& l : levels) values.push_back(difficulty(l.measure, m));
        f.model[static_cast<std::size_t>(m)] = modelFigures(values);
    }
    return f;
}

namespace {

// Equal values share the mean of the places they fill: {5, 7, 7, 9} ranks as 1, 2.5, 2.5, 4, the
// tie at i = 1, j = 2 giving 3 / 2 + 1.
std::vector<double> ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
        for (std::size_t m = i; m <= j; ++m) rank[order[m]] = mean;
        i = j + 1;
    }
    return rank;
}

}  // namespace

double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const auto rx = ranks(x), ry = ranks(y);
    const double n = static_cast<double>(x.size());
    // Sharing ranks among ties keeps their sum, so (n + 1) / 2 is the mean rank on both sides.
    const double mean = (n + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    // When all values of a side are equal, every rank is the mean and the quotient would be 0 / 0.
    if (sxx == 0 || syy == 0) return 0;
    return sxy / std::sqrt(sxx * syy);
}

int preFilledPerMille(const PlixData::Game& game) {
    const int cells = game.row * game.column;
    if (cells <= 0) return 0;
    int fixed = 0;
    // Each fixed piece counts one cell more than it lists in `indexes`. Two pieces listing four
    // each cover 10 cells, which on a 12 x 12 board is 10000 / 144 = 69 per mille, cut toward
    // zero.
    for (const auto& piece : game.fixedPieces) fixed += static_cast<int>(piece.indexes.size()) + 1;
    return fixed * 1000 / cells;
}

}  // namespace levels
