// The campaign's targets as checked on a size's figures: a made-up campaign
// that meets them all, and one fault at a time that each check must name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "levels/CampaignTargets.h"

namespace levels {
namespace {

using Size = std::vector<MeasuredLevel>;

// Builds one level's figures in which only the strong player's time and the casual player's drops
// vary. The rest is the same moderate level each time, so a test can spoil one figure and leave
// the others within their targets.
MeasuredLevel made(int level, double minutes, double drops) {
    MeasuredLevel m;
    m.level = level;
    auto& s = m.measure.strong;
    s.solved = true;
    s.pieces = 10;
    // The steps add up to the pieces: 8 forced, 1 by region and 1 by lookahead make 10.
    s.forcedSteps = 8;
    s.regionSteps = 1;
    s.lookaheadSteps = 1;
    s.guesses = 1;
    s.wrongGuesses = 0.5;
    s.seconds = 60 * minutes;
    m.measure.casual.runs = kCasualRuns;
    m.measure.casual.finished = kCasualRuns;
    m.measure.casual.medianDrops = drops;
    m.measure.preFilledPerMille = 400;
    return m;
}

// Levels that climb by 2.2x over the size in both models, a breather every
// ninth level from 31, a capstone, and level 1 at `first` of the start.
Size climbing(double minutes, double drops, double first = 1) {
    // The curve equals `start` at level 8, the middle of levels 1-15. Level 1 lies at about 0.96
    // of it and level 150 at about 2.14, which gives the climb of exp(0.8), about 2.2.
    auto curve = [](double start, int level) { return start * std::exp(0.8 * (level - 8) / 149.0); };
    Size size;
    for (int l = 1; l <= kLevelsPerSize; ++l) {
        double factor = curve(1, l);
        if (isBreather(l)) {
            // Integer division finds the start of the breather's third, and 25 more its middle.
            // With thirds of 50, level 31 gives 25 and level 58 gives 75. Taking the lesser of the
            // two curve values keeps a breather below its neighbours and below its third's middle:
            // level 31 is measured against level 25, level 58 against itself.
            const int middle = (l - 1) / kLevelsPerThird * kLevelsPerThird + 25;
            factor = 0.7 * std::min(factor, curve(1, middle));
        }
        // Lifts the last level to about 2.8 times the start, clear of the levels before it.
        if (l == kLevelsPerSize) factor *= 1.3;
        if (l == 1) factor *= first;
        size.push_back(made(l, minutes * factor, drops * factor));
    }
    return size;
}

// The smallest size opens with six levels of forced placements only, two
// that need region reasoning, then the first lookahead.
Size smallest() {
    Size size = climbing(0.3, 4);
    // Guesses are cleared on all nine, so that each kind of reasoning is first met without one.
    // From level 10 on the mix from made() stands, with region and lookahead steps and a guess.
    for (int l = 1; l <= 9; ++l) {
        auto& s = size[static_cast<std::size_t>(l - 1)].measure.strong;
        s.guesses = 0;
        s.wrongGuesses = 0;
        s.regionSteps = l >= 7 ? 1 : 0;
        s.lookaheadSteps = l == 9 ? 1 : 0;
    }
    return size;
}

// Keeps the order given, so the smaller size comes first in both campaigns here.
std::vector<SizeFigures> figures(const std::vector<std::pair<int, Size>>& sizes) {
    std::vector<SizeFigures> out;
    for (const auto& [n, levels] : sizes) out.push_back(sizeFigures(n, levels));
    return out;
}

// One text to search and to print; an empty list gives "", which stands for no problem.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// 5x5, then 6x6 starting between its middle (about 0.43 minutes, 5.8 drops)
// and its end (about 0.57, 7.6), level 1 below the middle.
std::vector<std::pair<int, Size>> goodStart() { return {{5, smallest()}, {6, climbing(0.5, 6.7, 0.8)}}; }
// 14x14, then 15x15 between its middle (about 3.5 minutes, 47 drops) and
// end (about 4.6, 61), its last third under 8 minutes.
std::vector<std::pair<int, Size>> goodEnd() { return {{14, climbing(2.5, 33)}, {15, climbing(3.8, 50, 0.75)}}; }

TEST(CampaignTargets, AMadeUpCampaignThatMeetsThemAllHasNoProblem) {
    // The two pairs cover both ends of the campaign: the opener belongs to the smallest size, the
    // limit on the last third's time to the largest.
    EXPECT_EQ(joined(campaignProblems(figures(goodStart()))), "");
    EXPECT_EQ(joined(campaignProblems(figures(goodEnd()))), "");
}

// Each case spoils a good campaign in one way and looks for the message about it. Other problems
// may be reported beside it, as one change can miss several targets.
TEST(CampaignTargets, EachFaultIsNamed) {
    using Change = std::function<void(std::vector<std::pair<int, Size>>&)>;
    // `size` is the place in the pair, 0 for the smaller board and 1 for the larger, while `level`
    // counts from 1.
    auto at = [](std::vector<std::pair<int, Size>>& c, std::size_t size, int level) -> MeasuredLevel& {
        return c[size].second[static_cast<std::size_t>(level - 1)];
    };
    struct Case {
        const char* fault;
        bool atEnd;  // goodEnd() rather than goodStart()
        Change change;
        // A part of the expected message, with the board size and, where the target is a model's,
        // the player.
        const char* named;
    };
    // The figures are picked to fall clearly outside a target. The weak capstone's 7 drops are
    // close to the 6.7 its size starts from, where level 150 otherwise needs about 18.7. Level 1
    // at 6.5 drops lies above the 5x5 middle of about 5.8.
    const Case cases[] = {
        {"a flat middle", false,
         [&](auto& c) {
             // The second third takes over the first third's times, so its median no longer
             // climbs. The drops are left alone, and the fault is the strong player's.
             for (int l = 51; l <= 100; ++l) at(c, 1, l).measure.strong.seconds = at(c, 1, l - 50).measure.strong.seconds;
         },
         "6x6: strong player: third 2's median"},
        {"no order", false,
         [&](auto& c) { std::reverse(c[1].second.begin() + 1, c[1].second.end() - 1); for (int l = 1; l <= 150; ++l) at(c, 1, l).level = l; },
         "6x6: strong player: Spearman"},
        {"a weak capstone", false, [&](auto& c) { at(c, 1, 150).measure.casual.medianDrops = 7; }, "6x6: casual player: level 150 is no capstone"},
        {"a spike", false, [&](auto& c) { at(c, 1, 60).measure.casual.medianDrops *= 3.5; }, "6x6: casual player: spikes (over 3x the median of ten neighbours) at levels 60"},
        {"a missed breather", false, [&](auto& c) { at(c, 1, 58).measure.strong.seconds = at(c, 1, 57).measure.strong.seconds; },
         "6x6: strong player: breathers not easier than their third and neighbours at levels 58"},
        {"a start below the middle before", false,
         [&](auto& c) {
             // Brings the start from about 0.5 minutes down to 0.35, below the 5x5 middle of about
             // 0.43.
             for (int l = 1; l <= 15; ++l) at(c, 1, l).measure.strong.seconds *= 0.7;
         },
         "6x6: strong player: levels 1-15"},
        {"a hard level 1", false, [&](auto& c) { at(c, 1, 1).measure.casual.medianDrops = 6.5; }, "6x6: casual player: level 1"},
        {"too many wrong guesses", false, [&](auto& c) { at(c, 1, 77).measure.strong.wrongGuesses = 2.5; }, "6x6: a level needs 2.50 wrong guesses"},
        {"a long level", true, [&](auto& c) { at(c, 1, 150).measure.strong.seconds = 60 * 15; }, "15x15: a level takes the strong player 15.0 minutes"},
        {"a long last third", true,
         [&](auto& c) {
             // Raises the last third's median from about 7 minutes to about 10, over the 8
             // allowed.
             for (int l = 101; l <= 150; ++l) at(c, 1, l).measure.strong.seconds *= 1.4;
         },
         "15x15: the last third takes the strong player a median of"},
        {"casual runs that give up", false, [&](auto& c) {
             // 17 of 20 runs are the 85 % in the message.
             at(c, 1, 90).measure.casual.runs = 20;
             at(c, 1, 90).measure.casual.finished = 17;
         },
         "6x6: the casual player finishes a level in only 85 % of runs"},
        {"a full board", false, [&](auto& c) { at(c, 0, 90).measure.preFilledPerMille = 650; }, "5x5: a level is 65.0 % pre-filled"},
        {"a capped level", true, [&](auto& c) { at(c, 0, 3).measure.strong.capped = true; }, "14x14: 1 levels whose wrong branches"},
        {"a long opener", false,
         [&](auto& c) {
             // Level 1 has forced steps only, so copying it over levels 7 to 9 stretches the
             // opener from six levels to nine.
             for (int l = 7; l <= 9; ++l) at(c, 0, l).measure.strong = at(c, 0, 1).measure.strong;
         },
         "5x5: 9 levels of forced placements only"},
        {"forced placements only later on", false, [&](auto& c) { at(c, 0, 40).measure.strong = at(c, 0, 1).measure.strong; },
         "5x5: levels of forced placements only after the opener"},
        {"forced placements only in a larger size", false, [&](auto& c) { at(c, 1, 40).measure.strong = at(c, 0, 1).measure.strong; },
         "6x6: levels of forced placements only: 40"},
        {"region reasoning first met with a guess", false, [&](auto& c) { at(c, 0, 7).measure.strong.guesses = 1; },
         "5x5: region reasoning is not first met early"},
        {"lookahead first met late", false,
         [&](auto& c) {
             // Moves the first lookahead from level 9 to level 30 and leaves the region steps as
             // they were.
             for (int l = 9; l <= 150; ++l) at(c, 0, l).measure.strong.lookaheadSteps = l < 30 ? 0 : 1;
         },
         "5x5: lookahead is not first met early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        auto campaign = c.atEnd ? goodEnd() : goodStart();
        // The campaign is built afresh for each case, so faults do not add up.
        c.change(campaign);
        const std::string problems = joined(campaignProblems(figures(campaign)));
        EXPECT_NE(problems.find(c.named), std::string::npos) << problems;
    }
}

TEST(CampaignTargets, BreathersComeEveryNinthLevelFrom31) {
    std::vector<int> breathers;
    for (int l = 1; l <= kLevelsPerSize; ++l) {
        if (isBreather(l)) breathers.push_back(l);
    }
    // Stops here on an empty list, since front() and back() below need an element.
    ASSERT_FALSE(breathers.empty());
    EXPECT_EQ(breathers.front(), 31);
    for (std::size_t k = 1; k < breathers.size(); ++k) {
        // A gap may be one level off nine either way.
        EXPECT_GE(breathers[k] - breathers[k - 1], 8);
        EXPECT_LE(breathers[k] - breathers[k - 1], 10);
    }
    // The last breather comes before the last level, which is the capstone and must not be an easy
    // one.
    EXPECT_GE(kLevelsPerSize - breathers.back(), 1);
}

}  // namespace
}  // namespace levels
