#include "game/scenes/SampleScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/physics/HitVolume.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Mirror.h"
#include "engine/ui/Ui.h"
#include "game/data/Manager.h"
#include "game/looks/BoardLooks.h"
#include "game/screens/Confetti.h"
#include "game/screens/GameScene.h"
#include "game/strings/TextDirection.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"
#include "game/table/TrayLayout.h"
#include "levels/model/Palette.h"
#include "levels/model/TrayLimits.h"

namespace game::scenes {

namespace looks = game::looks;

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Draw order on the puzzle plane: the tiles lie nearer than the board's own
// plane, yet the pieces on the board must show over them.
constexpr int kDrawTray = 0;
constexpr int kDrawBoard = 0;
constexpr int kDrawCell = 1;
constexpr int kDrawFixed = 2;
constexpr int kDrawPiece = 3;
// Over the held piece (which is raised above the interface).
constexpr int kDrawLanding = engine::Renderer::kAboveInterface + 500;


// Room round the pieces at home inside the drawn tray, and between the tray
// and the screen's sides.
constexpr float kTrayPadding = 12;
constexpr float kTrayScreenEdge = 8;

constexpr float kBoardZ = 0;
constexpr float kTrayZ = 1;  // behind the pieces that wait on it
constexpr float kOriginZ = 0;
constexpr float kCameraZ = -100;
// Deep enough for the handles, which lie 5 units behind the tray's pieces.
constexpr float kUnitHitDepth = 1;
constexpr float kHandleHitDepth = 10;

constexpr int kUiLayer = 0;
constexpr int kEndPanelLayer = 10;
// Over the end panel, under advertisement cards and notes.
constexpr int kCelebrationLayer = 20;
constexpr int kConfettiSquares = 42;

std::shared_ptr<engine::Material> material(const engine::Look& look, Color color) {
    auto m = std::make_shared<engine::Material>();
    m->look = &look;
    m->setColor("_Color", color);
    return m;
}

SceneObject& uiObject(engine::Scene& scene, std::string name, Rect rect, SceneObject* parent = nullptr,
                      int layer = kUiLayer) {
    SceneObject& o = scene.create(std::move(name), parent);
    auto& r = o.add<engine::UiRect>(rect);
    r.layer = layer;
    return o;
}

engine::Label& label(SceneObject& o, float fontSize, Color color = {1, 1, 1, 1}) {
    auto& l = o.add<engine::Label>();
    l.fontSize = fontSize;
    l.color = color;
    return l;
}

engine::Button& button(engine::Scene& scene, std::string name, Rect rect, Color color, const char* picture,
                       SceneObject* parent = nullptr, int layer = kUiLayer) {
    SceneObject& o = uiObject(scene, std::move(name), rect, parent, layer);
    auto& img = o.add<engine::Image>();
    img.color = color;
    img.picture = picture;
    img.cornerRadius = 24;
    return o.add<engine::Button>();
}

// A label filling its button, for captions that the screen fills in.
engine::Label& caption(engine::Scene& scene, std::string name, engine::Button& owner, float fontSize, int layer) {
    Rect r = owner.object().get<engine::UiRect>()->rect;
    SceneObject& o = uiObject(scene, std::move(name), {0, 0, r.width, r.height}, &owner.object(), layer);
    return label(o, fontSize);
}


}  // namespace

Vec2 trayUnitSize(const PuzzleLayout& layout, int columns, int rows) {
    const Vec2 cell{layout.board.width / static_cast<float>(columns > 0 ? columns : 1),
                    layout.board.height / static_cast<float>(rows > 0 ? rows : 1)};
    return game::table::trayUnitSize(layout.tray.width, columns, cell);
}

Vec3 trayOrigin(const PuzzleLayout& layout, const PlixData::Game& game) {
    const Vec2 s = trayUnitSize(layout, game.column, game.row);
    const game::table::TraySpan span = game::table::traySpan(game);
    const int rows = levels::maxTrayRows(game.column);
    const Vec3 centre = canvasToWorld(layout.tray.x + layout.tray.width / 2, layout.tray.y + layout.tray.height / 2);
    return {centre.x - (span.left + span.right) / 2 * s.x, centre.y - game::table::trayRowsMiddle(rows) * s.y, kOriginZ};
}

Rect trayPanelRect(const PuzzleLayout& layout, const PlixData::Game& game) {
    const Vec2 s = trayUnitSize(layout, game.column, game.row);
    const Vec3 origin = layout.origin ? *layout.origin : trayOrigin(layout, game);
    const Rect& t = layout.tray;
    float left = t.x;
    float right = t.x + t.width;
    float top = t.y;
    float bottom = t.y + t.height;
    for (size_t i = 0; i < game.pieces.size(); ++i) {
        const PlixData::Piece& piece = game.pieces[i];
        const game::table::TraySlot place = game::table::traySlot(piece, static_cast<int>(i), game.column);
        auto reach = [&](float ux, float uy) {
            // The unit's square on the canvas (world y is the canvas y turned).
            const float cx = origin.x + ux * s.x;
            const float cy = -(origin.y + uy * s.y);
            left = std::min(left, cx - s.x / 2 - kTrayPadding);
            right = std::max(right, cx + s.x / 2 + kTrayPadding);
            top = std::min(top, cy - s.y / 2 - kTrayPadding);
            bottom = std::max(bottom, cy + s.y / 2 + kTrayPadding);
        };
        reach(place.start.x, place.start.y);
        for (const auto& o : piece.indexesOffset) {
            reach(place.start.x - static_cast<float>(o.y), place.start.y + static_cast<float>(o.x));
        }
    }
    left = std::max(left, kTrayScreenEdge);
    right = std::min(right, engine::Screen::kReferenceWidth - kTrayScreenEdge);
    return {left, top, right - left, bottom - top};
}

void buildSampleScene(engine::Scene& scene) { buildSampleScene(scene, PuzzleLayout{}); }

void buildSampleScene(engine::Scene& scene, const PuzzleLayout& layout) {
    const PlixData::Manager& manager = PlixData::Manager::Instance();

    // Templates.
    SceneObject& cellTemplate = scene.createTemplate("boardUnitGameObject");
    cellTemplate.add<Renderer>(Renderer::Shape::PlaneXZ, material(looks::cellLook(), {1, 1, 1, 1})).drawOrder =
        kDrawCell;

    SceneObject& unitTemplate = scene.createTemplate("pieceUnit");
    unitTemplate.add<Renderer>(Renderer::Shape::QuadXY, material(looks::pieceLook(), {1, 1, 1, 1})).drawOrder = kDrawPiece;
    unitTemplate.add<engine::BoxHitVolume>().size = {1, 1, kUnitHitDepth};

    SceneObject& fixedTemplate = scene.createTemplate("fixedPieceUnit");
    fixedTemplate.add<Renderer>(Renderer::Shape::QuadXY, material(looks::fixedLook(), looks::kFixedFace)).drawOrder = kDrawFixed;
    fixedTemplate.add<engine::BoxHitVolume>().size = {1, 1, kUnitHitDepth};

    // No hit volume: the outline never takes a press.
    SceneObject& landingTemplate = scene.createTemplate("landingUnit");
    landingTemplate.add<Renderer>(Renderer::Shape::QuadXY, material(looks::landingLook(), looks::kLandingOutline)).drawOrder = kDrawLanding;

    SceneObject& handleTemplate = scene.createTemplate("touchHandleGameObjectt");
    // A touch area, not a picture: no look.
    handleTemplate.add<Renderer>(Renderer::Shape::QuadXY, std::make_shared<engine::Material>()).visible = false;
    handleTemplate.add<engine::BoxHitVolume>().size = {1, 1, kHandleHitDepth};

    // The board, carrying the puzzle table and its audio source.
    SceneObject& board = scene.create("gameBoard");
    const Rect& b = layout.board;
    board.setPosition(canvasToWorld(b.x + b.width / 2, b.y + b.height / 2, kBoardZ));
    board.setRotation({-90, 0, 0});  // the floor tile stands up, facing the camera
    board.setLocalScale({b.width, 1, b.height});
    board.add<Renderer>(Renderer::Shape::PlaneXZ, material(looks::boardLook(), looks::kBoardFrame)).drawOrder = kDrawBoard;
    board.add<engine::AudioSource>();
    auto& boardBehaviour = board.add<game::table::Board>();
    boardBehaviour.boardUnitGameObject = &cellTemplate;
    auto& creator = board.add<game::table::PieceCreator>();

    // The tray and the origin its rows start from. The tray's width sets the
    // size of the pieces at home; what is drawn of it is a panel around all
    // of them (a row of slots can be wider than the tray).
    SceneObject& tray = scene.create("piecesBoardGameObject");
    const Rect& t = layout.tray;
    tray.setPosition(canvasToWorld(t.x + t.width / 2, t.y + t.height / 2, kTrayZ));
    tray.setLocalScale({t.width, t.height, 1});
    tray.add<Renderer>(Renderer::Shape::QuadXY, std::make_shared<engine::Material>()).visible = false;

    const PlixData::Game noLevel{};
    const PlixData::Game& level = manager.game ? *manager.game : noLevel;
    SceneObject& trayPanel = scene.create("trayPanel");
    const Rect p = trayPanelRect(layout, level);
    trayPanel.setPosition(canvasToWorld(p.x + p.width / 2, p.y + p.height / 2, kTrayZ));
    trayPanel.setLocalScale({p.width, p.height, 1});
    trayPanel.add<Renderer>(Renderer::Shape::QuadXY, material(looks::trayLook(), looks::kTrayFace)).drawOrder =
        kDrawTray;

    SceneObject& origin = scene.create("CreateOrigin");
    origin.setPosition(layout.origin ? *layout.origin : trayOrigin(layout, level));

    // The camera, carrying the game screen.
    SceneObject& cameraObject = scene.create("mainCamera");
    cameraObject.setPosition({engine::Screen::kReferenceWidth / 2, -engine::Screen::kReferenceHeight / 2, kCameraZ});
    cameraObject.add<engine::Camera>().orthographicSize = engine::Screen::kReferenceHeight / 2;
    auto& screen = cameraObject.add<game::screens::GameScene>();

    creator.pieceUnit = &unitTemplate;
    creator.fixedPieceUnit = &fixedTemplate;
    creator.piecesBoardGameObject = &tray;
    creator.touchHandleGameObjectt = &handleTemplate;
    creator.landingUnit = &landingTemplate;
    creator.hintCopyLook = &looks::hintLook();
    creator.hintCopyStartLook = &looks::hintStartLook();
    creator.mainCamera = &cameraObject;
    screen.attach(creator);
    creator.levelEndSound = {"levelEndSound"};
    creator.pieceSound = {"pieceSound"};
    creator.piecesResetSound = {"piecesResetSound"};
    creator.stepBackSound = {"stepBackSound"};
    creator.pieceFalseLocate = {"pieceFalseLocate"};
    creator.hintSound = {"hintSound"};

    // Title bar: back, title, hint counter.
    const Color barColor{0.08f, 0.09f, 0.11f, 1};
    const Color accent{0.98f, 0.71f, 0.2f, 1};
    SceneObject& bar = uiObject(scene, "titleBar", layout.titleBar);
    bar.add<engine::Image>().color = barColor;
    const Rect& tb = layout.titleBar;
    const bool rightToLeft = PlixData::isRightToLeft(manager.plixStrings.langCode);
    screen.backButton = &button(scene, "backButton", {20, 20, tb.height - 40, tb.height - 40}, {1, 1, 1, 0.12f},
                                rightToLeft ? "back_mirrored" : "back", &bar);
    SceneObject& title = uiObject(scene, "titleText", {tb.height, 0, tb.width - 2 * tb.height, tb.height}, &bar);
    screen.titleText = &label(title, 64);
    screen.titleText->bold = true;
    SceneObject& counter = uiObject(scene, "hintCounText", {tb.width - tb.height, 20, tb.height - 40, tb.height - 40},
                                    &bar);
    counter.add<engine::Image>().color = accent;
    counter.get<engine::Image>()->cornerRadius = (tb.height - 40) / 2;
    screen.hintCounText = &label(counter, 52, barColor);
    counter.add<engine::Animator>();
    // Right to left: back at the right, the counter at the left. The board
    // and the tray below keep their sides: levels are not mirrored.
    if (rightToLeft) engine::mirrorHorizontally(bar, engine::Screen::kReferenceWidth);

    // The buttons under the tray.
    const Rect& br = layout.buttons;
    const float gap = 24;
    // The three icon buttons are narrower than the rewarded hint's, whose
    // caption must stay readable in every language, on two lines where needed.
    // Hint and undo side by side; reset (every piece back to the tray) apart
    // from undo, so the one is not pressed for the other.
    const float iconWidth = 170;
    const float resetGap = 3 * gap;
    const float iconsRight = br.x + gap + 3 * iconWidth + gap + resetGap;
    const Rect gainSlot{iconsRight + gap, br.y, br.x + br.width - gap - (iconsRight + gap), br.height};
    const Color buttonColor{0.22f, 0.25f, 0.31f, 1};
    screen.useHintButton = &button(scene, "useHintButton", {br.x + gap, br.y, iconWidth, br.height}, accent, "hint");
    // Undo's arrow turns back against the reading, as phones flip it.
    screen.stepBackButton = &button(scene, "stepBackButton", {br.x + 2 * gap + iconWidth, br.y, iconWidth, br.height},
                                    buttonColor, rightToLeft ? "undo_mirrored" : "undo");
    screen.resetButton = &button(scene, "resetButton", {iconsRight - iconWidth, br.y, iconWidth, br.height},
                                 buttonColor, "tray");
    screen.gainButton = &button(scene, "gainButton", gainSlot, {0.3f, 0.69f, 0.31f, 1}, "");
    screen.getHintButtonText = &caption(scene, "getHintButtonText", *screen.gainButton, 40, kUiLayer);
    screen.getHintButtonText->bold = true;
    {
        // Clear of the button's rounded edges.
        auto& r = screen.getHintButtonText->object().get<engine::UiRect>()->rect;
        r = {24, 8, r.width - 48, r.height - 16};
    }
    // Right to left the row reads from the right: hint at the right edge,
    // then undo, the gap, reset, and the rewarded hint at the left. The
    // reset icon (pieces down into the tray) and the bulb point nowhere and
    // stay as they are.
    if (rightToLeft) {
        for (engine::Button* b : {screen.useHintButton, screen.stepBackButton, screen.resetButton, screen.gainButton})
            engine::mirrorHorizontally(b->object(), engine::Screen::kReferenceWidth);
    }

    // The end panel over the tray; hidden by the screen at start. The solved
    // board above it stays in view. Its shade covers the tray only: the
    // title bar and the button row stay uncovered, so back and the rewarded
    // hint still act once the level is solved, and the counter shows.
    SceneObject& panel = uiObject(scene, "endGamePanel", {0, 0, engine::Screen::kReferenceWidth,
                                                          engine::Screen::kReferenceHeight},
                                  nullptr, kEndPanelLayer);
    const float shadeTop = layout.board.y + layout.board.height + 10;
    SceneObject& shadeObject = uiObject(scene, "endGameShade",
                                        {0, shadeTop, engine::Screen::kReferenceWidth, br.y - shadeTop}, &panel,
                                        kEndPanelLayer);
    auto& shade = shadeObject.add<engine::Image>();
    shade.color = {0, 0, 0, 0.6f};
    shade.blocksPointer = true;
    const float cardWidth = 800;
    const float cardHeight = br.y - shadeTop - 24;
    SceneObject& card = uiObject(scene, "endGameCard", {140, shadeTop + 8, cardWidth, cardHeight}, &panel,
                                 kEndPanelLayer);
    card.add<engine::Image>().color = {0.13f, 0.15f, 0.19f, 1};
    card.get<engine::Image>()->cornerRadius = 40;
    // The daily puzzle's card has a fourth row, its longest streak, where a
    // level's has the size's progress bar; it sits the rows a little higher.
    const bool daily = manager.dailyDay.has_value();
    const float headingHeight = daily ? 104 : 120;
    const float rowsTop = daily ? 122 : 142;
    // The heading keeps a margin from the card's edges in every language.
    SceneObject& done = uiObject(scene, "nextLevelText", {48, daily ? 14.0f : 18.0f, cardWidth - 2 * 48, headingHeight},
                                 &card, kEndPanelLayer);
    screen.nextLevelText = &label(done, 64, accent);
    screen.nextLevelText->bold = true;
    // What the player did: the time, the hints, the size's progress (the
    // daily's: its streak and longest streak), a row each (its caption at the
    // start of the reading, its figure at the end), the size's progress also
    // as a bar under them.
    const float rowX = 80;
    const float rowWidth = cardWidth - 2 * rowX;
    constexpr float kRowHeight = 60;
    auto figure = [&](const char* name, int k, engine::Label*& value, engine::Label*& caption) {
        SceneObject& row = uiObject(scene, std::string(name) + "Row", {rowX, rowsTop + 62 * static_cast<float>(k), rowWidth, kRowHeight},
                                    &card, kEndPanelLayer);
        SceneObject& c = uiObject(scene, std::string(name) + "Caption", {0, 0, rowWidth * 0.68f, kRowHeight}, &row,
                                  kEndPanelLayer);
        caption = &label(c, 36, {0.72f, 0.75f, 0.8f, 1});
        caption->align = engine::TextAlign::Left;
        caption->maxLines = 1;
        SceneObject& v = uiObject(scene, std::string(name) + "Value", {rowWidth * 0.68f, 0, rowWidth * 0.32f, kRowHeight}, &row,
                                  kEndPanelLayer);
        value = &label(v, 44);
        value->bold = true;
        value->align = engine::TextAlign::Right;
        value->maxLines = 1;
        if (rightToLeft) engine::mirrorHorizontally(row, cardWidth);
    };
    figure("time", 0, screen.figures.time, screen.figures.timeCaption);
    figure("hints", 1, screen.figures.hints, screen.figures.hintsCaption);
    figure("progress", 2, screen.figures.progress, screen.figures.progressCaption);
    if (daily) {
        figure("longest", 3, screen.figures.longest, screen.figures.longestCaption);
        // Share where a level has its next level.
        screen.shareButton = &button(scene, "shareButton", {100, 378, 600, 100}, accent, "", &card, kEndPanelLayer);
        screen.shareButtonText = &caption(scene, "shareButtonText", *screen.shareButton, 56, kEndPanelLayer);
    } else {
        const Rect barRect{rowX, 336, rowWidth, 12};
        SceneObject& track = uiObject(scene, "progressTrack", barRect, &card, kEndPanelLayer);
        track.add<engine::Image>().color = {1, 1, 1, 0.1f};
        track.get<engine::Image>()->cornerRadius = barRect.height / 2;
        SceneObject& fill = uiObject(scene, "progressBar", {0, 0, barRect.width, barRect.height}, &track, kEndPanelLayer);
        fill.add<engine::Image>().color = accent;
        fill.get<engine::Image>()->cornerRadius = barRect.height / 2;
        // The bar fills from the start of the reading.
        if (rightToLeft) engine::mirrorHorizontally(track, cardWidth);
        screen.figures.progressBar = fill.get<engine::UiRect>();
        screen.figures.progressBarWidth = barRect.width;

        screen.nextLevelButton =
            &button(scene, "nextLevelButton", {100, 362, 600, 112}, accent, "", &card, kEndPanelLayer);
        screen.nextLevelButtonText = &caption(scene, "nextLevelButtonText", *screen.nextLevelButton, 56, kEndPanelLayer);
    }
    screen.closeButton = &button(scene, "closeButton", {340, cardHeight - 104, 120, 86}, {1, 1, 1, 0.12f}, "close",
                                 &card, kEndPanelLayer);

    // A finished size: squares in the pieces' colours thrown up over the board.
    SceneObject& burst = uiObject(scene, "sizeConfetti", {0, 0, engine::Screen::kReferenceWidth,
                                                          engine::Screen::kReferenceHeight},
                                  nullptr, kCelebrationLayer);
    for (int i = 0; i < kConfettiSquares; ++i) {
        const auto& c = levels::kPiecePalette[static_cast<size_t>(i) % levels::kPiecePalette.size()];
        const float side = 28 + static_cast<float>(i % 3) * 10;
        SceneObject& square = uiObject(scene, "confetti" + std::to_string(i), {0, 0, side, side}, &burst,
                                       kCelebrationLayer);
        square.add<engine::Image>().color = looks::rgb(c.r, c.g, c.b);
        square.get<engine::Image>()->cornerRadius = side * 0.2f;
    }
    screen.confetti = &burst.add<game::screens::Confetti>();

    // The name of a new size over its first level, for a moment.
    SceneObject& banner = uiObject(scene, "sizeBanner", {190, b.y + b.height / 2 - 150, 700, 300}, nullptr,
                                   kCelebrationLayer);
    banner.add<engine::Image>().color = {0.08f, 0.09f, 0.11f, 0.97f};
    banner.get<engine::Image>()->cornerRadius = 48;
    SceneObject& bannerTitle = uiObject(scene, "sizeBannerTitle", {40, 30, 620, 150}, &banner, kCelebrationLayer);
    screen.sizeBannerTitle = &label(bannerTitle, 130, accent);
    screen.sizeBannerTitle->bold = true;
    SceneObject& bannerText = uiObject(scene, "sizeBannerText", {40, 185, 620, 90}, &banner, kCelebrationLayer);
    screen.sizeBannerText = &label(bannerText, 48);
    banner.setActive(false);
    screen.sizeBanner = &banner;
    screen.endGamePanel = &panel;
    screen.gameBoard = &board;
}

}  // namespace game::scenes
