#include "game/ads/HouseAds.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetFolder.h"
#include "game/data/Game.h"
#include "game/data/Manager.h"

namespace PlixAds {

namespace {

constexpr engine::Color kEmptySquare{0.1f, 0.12f, 0.15f, 1};
constexpr engine::Color kFixedSquare{0.42f, 0.45f, 0.5f, 1};
constexpr engine::Color kInviteAccent{0.0f, 0.68f, 0.71f, 1};
constexpr engine::Color kHintAccent{0.9f, 0.62f, 0.0f, 1};

engine::Color toColor(const PlixData::PlixColor& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

std::string firstLevelFile(const PlixData::PlixLevelType& type) {
    return std::to_string(type.rowCount) + "x" + std::to_string(type.columnCount) + "_1.json";
}

}  // namespace

std::vector<engine::Color> HouseAds::solvedBoard(const std::string& fileName, int& columns) {
    auto cached = boards_.find(fileName);
    if (cached == boards_.end()) {
        Board board;
        if (auto text = assets_->readText("game_data/" + fileName)) {
            // Level files are the game's own; a bad one only leaves the picture out.
            auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
            PlixData::Game game;
            bool read = false;
            if (!json.is_discarded()) {
                try {
                    json.get_to(game);
                    read = game.row > 0 && game.column > 0 && game.row <= 64 && game.column <= 64;
                } catch (const nlohmann::json::exception&) {
                }
            }
            if (read) {
                board.columns = game.column;
                board.squares.assign(static_cast<size_t>(game.row * game.column), kEmptySquare);
                auto paint = [&](const PlixData::Piece& piece, engine::Color color) {
                    auto put = [&](int index) {
                        if (index >= 0 && static_cast<size_t>(index) < board.squares.size()) board.squares[static_cast<size_t>(index)] = color;
                    };
                    put(piece.startIndex);
                    for (int index : piece.indexes) put(index);
                };
                for (const auto& piece : game.pieces) paint(piece, toColor(piece.color));
                for (const auto& piece : game.fixedPieces) paint(piece, kFixedSquare);
            }
        }
        cached = boards_.emplace(fileName, std::move(board)).first;
    }
    columns = cached->second.columns;
    return cached->second.squares;
}

engine::ads::HouseAdCreative HouseAds::operator()(engine::ads::AdKind kind) {
    const PlixData::Manager& m = PlixData::Manager::Instance();
    engine::ads::HouseAdCreative c;
    const auto& types = m.levelTypes.levelTypes;

    if (kind == engine::ads::AdKind::Rewarded) {
        c.headline = m.plixStrings.get_free_hint;
        c.body = m.plixStrings.hint;
        c.picture = "icon_hint";
        c.accent = kHintAccent;
        if (m.fileName.empty() && !types.empty()) {
            c.miniature = solvedBoard(firstLevelFile(types.front()), c.miniatureColumns);
        } else if (!m.fileName.empty()) {
            c.miniature = solvedBoard(m.fileName, c.miniatureColumns);
        }
        return c;
    }

    c.action = m.plixStrings.play;
    c.accent = kInviteAccent;
    if (types.empty()) return c;
    const int n = static_cast<int>(types.size());
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (m.currentLevelType == &types[static_cast<size_t>(i)]) current = i;
    }
    // Another size than the one being played, rotating with every invitation.
    int pick = (current + 1 + invitations_++) % n;
    if (pick == current) pick = (pick + 1) % n;
    const PlixData::PlixLevelType& type = types[static_cast<size_t>(pick)];
    c.headline = type.title;
    c.body = std::to_string(type.solvedCount) + " / " + std::to_string(type.count);
    c.miniature = solvedBoard(firstLevelFile(type), c.miniatureColumns);
    return c;
}

}  // namespace PlixAds
