#include "game/ads/HouseAds.h"

#include <array>
#include <string_view>

#include "game/data/Manager.h"
#include "levels/model/Palette.h"

namespace game::ads {

namespace {

constexpr engine::Color kInviteAccent{0.0f, 0.68f, 0.71f, 1};
constexpr engine::Color kHintAccent{0.9f, 0.62f, 0.0f, 1};
constexpr engine::Color kEmpty{0, 0, 0, 0};

// Drawn by hand: a letter is a block of the palette colour with that number
// ('a' the first), a dot an empty square. Every five-by-five window holds a
// dot, and a block is never a whole row or column.
constexpr std::array<std::array<std::string_view, 6>, 3> kPatterns = {{
    {"aa.bb.", "a..b.c", ".dd..c", "e.d.ff", "e...gf", ".cc.gg"},
    {"a.bbb.", "aa..c.", ".dd.cc", "e.d...", "ee.ff.", "..g.fa"},
    {".aa.b.", "c.a.bb", "cc..d.", ".e.dd.", "ee.f.g", "...ffg"},
}};

engine::Color paletteColor(int k) {
    const auto& c = levels::kPiecePalette[static_cast<size_t>(k) % levels::kPiecePalette.size()];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

void usePattern(engine::ads::HouseAdCreative& c, int which) {
    BlockPattern p = HouseAds::pattern(which);
    c.miniature = std::move(p.squares);
    c.miniatureColumns = p.columns;
}

}  // namespace

int HouseAds::patternCount() { return static_cast<int>(kPatterns.size()); }

BlockPattern HouseAds::pattern(int which) {
    const int n = patternCount();
    const auto& rows = kPatterns[static_cast<size_t>(((which % n) + n) % n)];
    BlockPattern p;
    p.columns = static_cast<int>(rows.front().size());
    for (std::string_view row : rows) {
        for (char ch : row) p.squares.push_back(ch == '.' ? kEmpty : paletteColor(ch - 'a'));
    }
    return p;
}

engine::ads::HouseAdCreative HouseAds::operator()(engine::ads::AdKind kind) {
    PlixData::Manager& m = PlixData::Manager::Instance();
    engine::ads::HouseAdCreative c;
    const auto& types = m.levelTypes.levelTypes;

    if (kind == engine::ads::AdKind::Rewarded) {
        c.headline = m.plixStrings.get_free_hint;
        c.body = m.plixStrings.hint;
        c.picture = "icon_hint";
        c.accent = kHintAccent;
        usePattern(c, 0);
        return c;
    }

    c.action = m.plixStrings.play;
    c.accent = kInviteAccent;
    const int round = invitations_++;
    usePattern(c, 1 + round);
    if (types.empty()) return c;
    const int n = static_cast<int>(types.size());
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (m.currentLevelType == &types[static_cast<size_t>(i)]) current = i;
    }
    // Another size than the one being played, rotating with every invitation.
    int pick = (current + 1 + round) % n;
    if (pick == current) pick = (pick + 1) % n;
    const PlixData::PlixLevelType& type = types[static_cast<size_t>(pick)];
    c.headline = type.title;
    c.body = std::to_string(m.solvedLevelCount(type)) + " / " + std::to_string(type.count);
    return c;
}

}  // namespace game::ads
