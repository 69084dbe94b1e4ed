/*
 * Builds the scene objects of a full-screen card or a banner strip from a creative and returns a
 * CardLink pointing at the parts the caller drives. The small helpers each create an object with
 * its UiRect and visual, and the two builders nest them, parents first. The root carries a
 * CardAnchor that shares the link, so a caller's copy goes empty when the root is destroyed. No
 * press handlers are attached here.
 */
#include "engine/ads/HouseAdCards.h"

#include <algorithm>
#include <string>

#include "engine/core/Screen.h"

namespace engine::ads {

namespace {

constexpr Color kShade{0.02f, 0.03f, 0.05f, 0.82f};
constexpr Color kCardColor{0.96f, 0.96f, 0.96f, 1};
constexpr Color kInk{0.13f, 0.15f, 0.19f, 1};
constexpr Color kOnAccent{1, 1, 1, 1};
constexpr Color kCloseFace{0.13f, 0.15f, 0.19f, 0.9f};
// An empty square of a picture: a faint slot, so the blocks stand on a grid.
constexpr Color kEmptySquare{0.13f, 0.15f, 0.19f, 0.07f};

// The rect is in the parent's coordinates; a null parent makes a root object.
SceneObject& node(Scene& scene, std::string name, SceneObject* parent, Rect rect, int layer) {
    SceneObject& o = scene.create(std::move(name), parent);
    o.add<UiRect>(rect).layer = layer;
    return o;
}

// A radius of half the side gives a disc: the 100-wide close button uses 50, the 200-wide timer
// 100.
Image& face(SceneObject& o, Color color, float radius, std::string picture = {}) {
    auto& image = o.add<Image>();
    image.color = color;
    image.cornerRadius = radius;
    image.picture = std::move(picture);
    return image;
}

Label& text(Scene& scene, std::string name, SceneObject* parent, Rect rect, int layer, float size, Color color,
            std::string value, bool bold = false, TextAlign align = TextAlign::Center) {
    auto& label = node(scene, std::move(name), parent, rect, layer).add<Label>(std::move(value));
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    label.align = align;
    return label;
}

// The "Ad" mark every advertisement carries.
void badge(Scene& scene, const std::string& prefix, SceneObject& parent, Rect rect, int layer, Color accent) {
    // Corner and lettering scale with the height: 64 gives a radius of 16 and text of 35.2, the
    // banner's 48 gives 12 and 26.4.
    SceneObject& b = node(scene, prefix + "Badge", &parent, rect, layer);
    face(b, accent, rect.height / 4);
    text(scene, prefix + "BadgeText", &b, {0, 0, rect.width, rect.height}, layer, rect.height * 0.55f, kOnAccent,
         "Ad", true);
}

void miniature(Scene& scene, const std::string& prefix, SceneObject& parent, Rect area, int layer,
               const HouseAdCreative& creative) {
    const int columns = creative.miniatureColumns;
    // Returning here keeps the divisions below away from zero columns and zero rows.
    if (columns <= 0 || creative.miniature.empty()) return;
    // Rounds up so a part-filled last row gets its space: 10 squares in 4 columns make (10 + 3) /
    // 4 = 3 rows.
    const int rows = static_cast<int>((creative.miniature.size() + static_cast<size_t>(columns) - 1) /
                                      static_cast<size_t>(columns));
    // The tighter direction decides, so squares stay square and the grid fits. In a 540 by 690
    // area, 10 columns and 12 rows allow 54 and 57.5, so the cell is 54.
    const float cell = std::min(area.width / static_cast<float>(columns), area.height / static_cast<float>(rows));
    const float gap = std::max(1.0f, cell * 0.06f);
    // Centres the grid in what is left over: 12 rows of 54 take 648 of 690, which leaves 21 above
    // and 21 below.
    const Rect box{area.x + (area.width - cell * static_cast<float>(columns)) / 2,
                   area.y + (area.height - cell * static_cast<float>(rows)) / 2, cell * static_cast<float>(columns),
                   cell * static_cast<float>(rows)};
    SceneObject& picture = node(scene, prefix + "Picture", &parent, box, layer);
    for (size_t i = 0; i < creative.miniature.size(); ++i) {
        const float col = static_cast<float>(static_cast<int>(i) % columns);
        const float row = static_cast<float>(static_cast<int>(i) / columns);
        SceneObject& square = node(scene, prefix + "Square", &picture,
                                   {col * cell + gap / 2, row * cell + gap / 2, cell - gap, cell - gap}, layer);
        const Color c = creative.miniature[i];
        // Squares of a few pixels (a banner's picture of a big board) are drawn plain.
        const float radius = cell * 0.12f >= 2 ? cell * 0.12f : 0;
        face(square, c.a > 0 ? c : kEmptySquare, radius);
    }
}

}  // namespace

std::shared_ptr<CardLink> buildFullScreenCard(Scene& scene, AdKind kind, const HouseAdCreative& creative) {
    const bool rewarded = kind == AdKind::Rewarded;
    const std::string prefix = rewarded ? "adRewarded" : "adInterstitial";
    const int layer = kCardLayer;
    auto link = std::make_shared<CardLink>();

    SceneObject& root =
        node(scene, prefix, nullptr, {0, 0, Screen::kReferenceWidth, Screen::kReferenceHeight}, layer);
    face(root, kShade, 0).blocksPointer = true;
    // The anchor needs the link at construction, so the link is made before the root. Its share
    // keeps the link valid for the anchor's destructor even when the caller has dropped its own.
    root.add<CardAnchor>(link);

    constexpr float kCardW = 900;
    SceneObject& card = node(scene, prefix + "Card", &root, {90, 240, kCardW, 1440}, layer);
    face(card, kCardColor, 48).blocksPointer = true;
    badge(scene, prefix, card, {40, 40, 110, 64}, layer, creative.accent);

    SceneObject& close = node(scene, prefix + "Close", &card, {770, 30, 100, 100}, layer);
    face(close, kCloseFace, 50, "close");
    link->close = &close.add<Button>();

    text(scene, prefix + "Headline", &card, {60, 150, kCardW - 120, 150}, layer, 96, kInk, creative.headline, true);
    // Top of the next free row. An icon moves it from 310 to 470, and the miniature's height of
    // 1000 - y shrinks from 690 to 530, so its area still ends at 1000, just above the body.
    float y = 310;
    if (!creative.picture.empty()) {
        SceneObject& icon = node(scene, prefix + "Icon", &card, {(kCardW - 140) / 2, y, 140, 140}, layer);
        face(icon, creative.accent, 0, creative.picture);
        y += 160;
    }
    miniature(scene, prefix, card, {180, y, 540, 1000 - y}, layer, creative);
    text(scene, prefix + "Body", &card, {60, 1010, kCardW - 120, 110}, layer, 60, kInk, creative.body);

    // With no question the link's pointer stays null, and LocalAdCore::pressed then closes on the
    // first press.
    if (rewarded && !creative.closeQuestion.empty()) {
        // Over the headline, under the close button it speaks of.
        SceneObject& q = node(scene, prefix + "Question", &card, {60, 140, kCardW - 120, 170}, layer);
        face(q, kInk, 40);
        Label& words = text(scene, prefix + "QuestionText", &q, {36, 10, kCardW - 192, 150}, layer, 46, kOnAccent,
                            creative.closeQuestion, true);
        words.maxLines = 3;
        q.setActive(false);
        link->question = &q;
    }
    // A card gets either a countdown or an action button. The other pointer stays null, which the
    // code driving the card tests before using it.
    if (rewarded) {
        SceneObject& ring = node(scene, prefix + "Timer", &card, {(kCardW - 200) / 2, 1150, 200, 200}, layer);
        face(ring, creative.accent, 100);
        // Starts blank; LocalAdCore::present writes the first number as soon as the card is built.
        link->countdown = &text(scene, prefix + "Countdown", &ring, {0, 0, 200, 200}, layer, 96, kOnAccent, "", true);
    } else {
        SceneObject& action = node(scene, prefix + "Action", &card, {150, 1160, 600, 170}, layer);
        face(action, creative.accent, 85);
        link->action = &action.add<Button>();
        text(scene, prefix + "ActionText", &action, {0, 0, 600, 170}, layer, 64, kOnAccent, creative.action, true);
    }
    link->root = &root;
    return link;
}

std::shared_ptr<CardLink> buildBannerStrip(Scene& scene, Rect rect, const HouseAdCreative& creative) {
    const std::string prefix = "adBanner";
    const int layer = kBannerLayer;
    auto link = std::make_shared<CardLink>();
    SceneObject& root = node(scene, prefix, nullptr, rect, layer);
    face(root, kCardColor, 0).blocksPointer = true;
    root.add<CardAnchor>(link);

    const float h = rect.height;
    const float w = rect.width;
    miniature(scene, prefix, root, {h * 0.1f, h * 0.1f, h * 0.8f, h * 0.8f}, layer, creative);
    text(scene, prefix + "Headline", &root, {h * 1.1f, 0, w * 0.45f, h}, layer, h * 0.4f, kInk, creative.headline,
         true, TextAlign::Left);
    // The body takes the width left by picture, headline and badge. For a strip of 1080 by 150 the
    // headline starts at 165 and is 486 wide, so the body runs from 651 to 950. The 130 held back
    // covers the badge, its margin of 20 and a gap of 20.
    text(scene, prefix + "Body", &root, {h * 1.1f + w * 0.45f, 0, w - h * 1.1f - w * 0.45f - 130, h}, layer,
         h * 0.3f, kInk, creative.body, false, TextAlign::Right);
    badge(scene, prefix, root, {w - 110, (h - 48) / 2, 90, 48}, layer, creative.accent);
    // A banner's link names its root alone, since the strip has no buttons or countdown to drive.
    link->root = &root;
    return link;
}

}  // namespace engine::ads
