#pragma once
// The figures of a size's levels as a campaign, by both player models: how
// long the strong player takes and how many drops the casual player makes,
// per third of the size (levels 1-50, 51-100, 101-150), how they rise with the
// level number, where the breathers and the capstone stand, and what each
// level asks of a person. `plix-levels stats`, the generator and the tests
// read the same figures.

#include <array>
#include <vector>

#include "levels/CasualPlayer.h"
#include "levels/StrongPlayer.h"
#include "levels/model/Game.h"

namespace levels {

// Both player models over one level.
struct LevelMeasure {
    StrongPlayerReport strong;
    CasualPlayerReport casual;
    int preFilledPerMille = 0;
    bool operator==(const LevelMeasure&) const = default;
};
LevelMeasure measureLevel(const PlixData::Game& game);

// measureLevel() of every game, on up to `threads` threads; the figures do
// not depend on the thread count.
std::vector<LevelMeasure> measureLevels(const std::vector<const PlixData::Game*>& games, int threads);

struct MeasuredLevel {
    int level = 0;  // 1 to 150
    LevelMeasure measure;
};

// How hard a level is for each model: the strong player's minutes and the
// casual player's median drops.
enum class Model { Strong, Casual };
inline constexpr std::array<Model, 2> kModels = {Model::Strong, Model::Casual};
double difficulty(const LevelMeasure& m, Model model);
const char* modelName(Model model);

// One model's view of a size.
struct ModelFigures {
    std::array<double, 3> thirdMedian{};  // levels 1-50, 51-100, 101-150
    double spearman = 0;                  // against the level number
    double startMedian = 0;               // levels 1-15
    double middleMedian = 0;              // levels 51-100
    double endMedian = 0;                 // levels 101-150
    double first = 0;                     // level 1
    int aboveCapstone = 0;                // levels harder than level 150
    std::vector<int> spikes;              // levels (not 150) more than 3x the median of their ten neighbours
    std::vector<int> breathersMissed;     // breather levels not below their third's median and both neighbours
};

struct SizeFigures {
    int size = 0;
    int levels = 0;
    std::array<ModelFigures, 2> model;    // by Model
    std::array<double, 3> preFilledPercent{};  // mean, by thirds
    int mostPreFilledPerMille = 0;
    double mostMinutes = 0;               // the strong player's slowest level
    double mostWrongGuesses = 0;
    double leastFinishedShare = 1;        // the casual player's
    int capped = 0;                       // strong player reports cut short
    int unsolved = 0;
    std::vector<int> allForced;           // levels solved by forced placements alone
    int firstRegion = 0;                  // first level that needs region reasoning (0: none)
    int firstLookahead = 0;               // first level that needs a lookahead
    int firstGuess = 0;                   // first level that needs a guess
    bool firstRegionAlone = true;         // that level needs no lookahead and no guess
    bool firstLookaheadAlone = true;      // that level needs no guess

    const ModelFigures& of(Model m) const { return model[static_cast<std::size_t>(m)]; }
};

// The figures of one size; `levels` in any order.
SizeFigures sizeFigures(int size, const std::vector<MeasuredLevel>& levels);

double median(std::vector<double> values);

// Spearman's rank correlation, tied values sharing their mean rank; 0 when
// either side has no spread.
double spearman(const std::vector<double>& x, const std::vector<double>& y);

// Cells covered by fixed pieces, per mille of the board.
int preFilledPerMille(const PlixData::Game& game);

}  // namespace levels
