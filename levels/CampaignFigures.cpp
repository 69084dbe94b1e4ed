#include "levels/CampaignFigures.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace levels {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

SizeFigures sizeFigures(int size, const std::vector<MeasuredLevel>& input) {
    std::vector<MeasuredLevel> levels = input;
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    SizeFigures f;
    f.size = size;
    f.levels = static_cast<int>(levels.size());
    std::array<std::vector<double>, 3> guesses;
    std::array<int, 3> count{};
    std::vector<double> first15, middle, x, y;
    int band = 0, run = 0;
    for (const auto& m : levels) {
        const int third = std::clamp((m.level - 1) / 50, 0, 2);
        const auto g = static_cast<double>(m.profile.guesses);
        ++count[third];
        guesses[third].push_back(g);
        f.preFilledPercent[third] += m.preFilledPerMille / 10.0;
        if (m.profile.forcedOnly()) f.forcedOnlyPercent[third] += 1;
        const bool inBand = m.profile.inDeductionBand();
        if (inBand) {
            f.bandPercent[third] += 1;
            ++band;
        }
        if (m.level <= 15) first15.push_back(g);
        if (m.level >= 51 && m.level <= 100) middle.push_back(g);
        if (m.level > 30 && m.profile.forcedOnly()) ++f.forcedOnlyPast30;
        if (m.level > 10 && m.preFilledPerMille > 600) ++f.preFilledPast10Above60;
        if (m.profile.capped) ++f.capped;
        if (m.level > 30) {
            run = inBand ? 0 : run + 1;
            f.longestRunOutsideBand = std::max(f.longestRunOutsideBand, run);
        }
        x.push_back(g);
        y.push_back(m.level);
    }
    for (int t = 0; t < 3; ++t) {
        if (count[t] == 0) continue;
        f.preFilledPercent[t] /= count[t];
        f.forcedOnlyPercent[t] = 100.0 * f.forcedOnlyPercent[t] / count[t];
        f.bandPercent[t] = 100.0 * f.bandPercent[t] / count[t];
        f.medianGuesses[t] = median(guesses[t]);
    }
    f.bandPercentAll = levels.empty() ? 0 : 100.0 * band / static_cast<double>(levels.size());
    f.spearman = spearman(x, y);
    f.medianFirst15 = median(first15);
    f.medianMiddle = median(middle);
    return f;
}

std::vector<SolveProfile> solveAllLikeAPlayer(const std::vector<const PlixData::Game*>& games, int threads) {
    std::vector<SolveProfile> profiles(games.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < games.size();) profiles[i] = solveLikeAPlayer(*games[i]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return profiles;
}

}  // namespace levels
