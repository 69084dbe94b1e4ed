// Every text of every language, laid out in the control that shows it, with
// the real fonts: it fits its label, on at most the label's lines, and is never
// set smaller than a phone player can read.

#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "base/CivilDate.h"
#include "base/Utf8.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Ui.h"
#include "game/data/Manager.h"
#include "game/strings/NoteTexts.h"
#include "game/strings/Phrases.h"
#include "game/strings/PlixStrings.h"
#include "platform/sdl/text/TextFit.h"
#include "platform/sdl/text/TextRenderer.h"
#include "tests/support/GameHarness.h"

using namespace platform::sdl;

namespace {

// A measure that pretends every letter is half its size wide and a line 1.2
// sizes high: enough to check the rule of the fit without fonts.
std::pair<int, int> fakeMeasure(const std::string& text, int size) {
    int widest = 0;
    int lines = 0;
    for (const std::string& line : splitLines(text)) {
        widest = std::max(widest, static_cast<int>(base::decodeUtf8(line).size()) * size / 2);
        ++lines;
    }
    return {widest, lines * size * 6 / 5};
}

FittedText fakeFit(const std::string& text, int size, int smallest, int lines, float w, float h) {
    return fitText({text, size, smallest, lines, w, h}, fakeMeasure);
}

}  // namespace

TEST(TextFit, ATextThatFitsKeepsItsSizeAndOneThatNearlyFitsShrinksOnOneLine) {
    FittedText a = fakeFit("Play", 40, 28, 2, 400, 100);
    EXPECT_EQ(a.text, "Play");
    EXPECT_EQ(a.fontPixels, 40);
    EXPECT_TRUE(a.fits);
    // 10 letters at 40 need 200: in 180 the size drops to 36, still one line.
    FittedText b = fakeFit("Next Level", 40, 28, 2, 180, 100);
    EXPECT_EQ(b.text, "Next Level");
    EXPECT_EQ(b.fontPixels, 36);
    EXPECT_TRUE(b.fits);
    EXPECT_LE(b.width, 180);
}

TEST(TextFit, ALongTextWrapsAtTheBestSpaceRatherThanShrinkingFar) {
    // 34 letters at 40 would need 680 in 300: one line would be 17; two
    // balanced lines ("Holen Sie sich" / "kostenlose Hinweise", 19 letters) take 31.
    FittedText f = fakeFit("Holen Sie sich kostenlose Hinweise", 40, 28, 2, 300, 100);
    EXPECT_EQ(f.text, "Holen Sie sich\nkostenlose Hinweise");
    EXPECT_EQ(f.lines, 2);
    EXPECT_EQ(f.fontPixels, 31);
    EXPECT_TRUE(f.fits);
    // Allowed one line only, it shrinks: below the smallest size it does not fit.
    FittedText one = fakeFit("Holen Sie sich kostenlose Hinweise", 40, 28, 1, 300, 100);
    EXPECT_EQ(one.lines, 1);
    EXPECT_FALSE(one.fits);
    EXPECT_EQ(one.fontPixels, 28);
}

TEST(TextFit, ALabelAskingForLessThanTheSmallestReadableSizeGetsThatSize) {
    FittedText f = fakeFit("Ad", 20, 28, 2, 100, 50);
    EXPECT_EQ(f.fontPixels, 28);
    EXPECT_TRUE(f.fits);
}

TEST(TextFit, LineBreaksInTheTextCountAmongTheLinesAndAreKept) {
    FittedText f = fakeFit("5\nSuggerimento", 60, 28, 2, 300, 200);
    EXPECT_EQ(f.text, "5\nSuggerimento");
    EXPECT_EQ(f.fontPixels, 50);
}

TEST(TextFit, ChineseAndJapaneseBreakBetweenLettersButNotBeforeTheMarksThatMayNotStartALine) {
    // "無料のヒントを入手": 9 letters; the break goes where the halves balance.
    FittedText f = fakeFit("無料のヒントを入手", 40, 28, 2, 120, 120);
    EXPECT_EQ(f.lines, 2);
    EXPECT_TRUE(f.fits);
    EXPECT_EQ(f.fontPixels, 40);
    EXPECT_EQ(f.text, "無料のヒン\nトを入手");
    // Never before a long-vowel mark or a small kana, never after an opening bracket.
    for (size_t k : breakOpportunities("ヒントーっ「あ")) {
        std::u32string rest = base::decodeUtf8(std::string("ヒントーっ「あ").substr(k));
        EXPECT_NE(rest[0], U'ー');
        EXPECT_NE(rest[0], U'っ');
        EXPECT_NE(rest[0], U'あ') << "after 「";
    }
    // Latin and Hangul break at spaces only, and a space at the break is dropped.
    EXPECT_EQ(breakOpportunities("Get Free Hint"), (std::vector<size_t>{3, 8}));
    EXPECT_EQ(breakAt("Get Free Hint", {8}), "Get Free\nHint");
    EXPECT_EQ(breakOpportunities("무료 힌트 받기").size(), 2u);
    EXPECT_TRUE(breakOpportunities("Hint").empty());
}

class LabelFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() {
        TTF_Quit();
        FcFini();
    }
};

namespace {

struct Placed {
    std::string scene;
    std::string object;
    std::string text;
    FittedText fitted;
    float minimum;
};

// Fits every label of the scene now showing, hidden ones too (the end panel,
// the note panel), with the text it holds.
void fitScene(engine::Engine& e, TextRenderer& text, std::vector<Placed>& out) {
    for (engine::SceneObject* o : e.scene()->objects()) {
        auto* label = o->get<engine::Label>();
        auto* rect = o->get<engine::UiRect>();
        if (!label || !rect || label->text().empty()) continue;
        engine::Rect r = rect->canvasRect();
        FitRequest request = labelFit(label->text(), static_cast<int>(std::lround(label->fontSize)),
                                      static_cast<int>(std::lround(label->minFontSize)), label->maxLines, r.width,
                                      r.height);
        out.push_back({e.scene()->name(), o->name(), label->text(), text.fit(request, label->bold), label->minFontSize});
    }
}

void setLabel(engine::Engine& e, const char* name, const std::string& value) {
    for (engine::SceneObject* o : e.scene()->objects()) {
        if (o->name() == name) {
            if (auto* l = o->get<engine::Label>()) l->setText(value);
        }
    }
}

// The labels of every screen in one language, with the longest texts they hold.
std::vector<Placed> layOut(const PlixData::PlixStrings& strings, TextRenderer& text) {
    support_test::HarnessOptions options;
    options.language = strings.langCode;
    support_test::GameHarness game(options);
    platform::headless::HeadlessPlatform& platform = game.platform();
    engine::Engine& e = game.engine();
    std::vector<Placed> placed;
    auto notes = [&](const char* labelObject) {
        for (PlixData::Note note : PlixData::kAllNotes) {
            setLabel(e, labelObject, std::string(PlixData::noteText(note, strings.langCode)));
            fitScene(e, text, placed);
        }
    };

    platform.runFrames(3, 0.02f);
    setLabel(e, "HintCountText", "999\n" + strings.hint);
    fitScene(e, text, placed);
    // The daily's entry in each of its states, with a long streak.
    for (PlixData::Phrase state : {PlixData::Phrase::DailyNew, PlixData::Phrase::DailyInProgress, PlixData::Phrase::DailySolved}) {
        setLabel(e, "DailyStateText", std::string(PlixData::phraseText(state, strings.langCode)));
        setLabel(e, "DailyStreakText", std::string(PlixData::phraseText(PlixData::Phrase::Streak, strings.langCode)) + " 999");
        fitScene(e, text, placed);
    }
    engine::showToast(e, "");
    notes("ToastText");

    // The sizes page, then the levels page of the current size.
    PlixData::Manager& m = PlixData::Manager::Instance();
    e.loadSceneNow("GLevelSelect");
    fitScene(e, text, placed);
    m.setCurrentLevelType(m.levelTypes.levelTypes.back());
    e.loadSceneNow("GLevelSelect");
    setLabel(e, "PercantText", "150/150");
    fitScene(e, text, placed);
    notes("MessageText");

    // The puzzle, its end panel included, at the highest level number.
    m.setCurrentLevelType(m.levelTypes.levelTypes.front());
    m.currentLevel = m.levelAt(1);
    m.readGame(m.currentLevel->fileName);
    e.loadSceneNow("SampleScene");
    platform.runFrames(3, 0.02f);
    setLabel(e, "titleText", strings.level + " 150");
    setLabel(e, "hintCounText", "999");
    fitScene(e, text, placed);
    // The end panel's figures at their widest, a finished size's heading, and
    // the banner that names a new size.
    const std::string lang = strings.langCode;
    setLabel(e, "timeValue", "1:02:03");
    setLabel(e, "hintsValue", "50");
    setLabel(e, "progressValue", "150/150");
    setLabel(e, "progressCaption", "15x15");
    setLabel(e, "nextLevelText", PlixData::phraseText(PlixData::Phrase::SizeCompleted, lang, "15x15"));
    setLabel(e, "sizeBannerTitle", "15x15");
    setLabel(e, "sizeBannerText", std::string(PlixData::phraseText(PlixData::Phrase::NewBoardSize, lang)));
    fitScene(e, text, placed);
    // The rewarded hint's card over the puzzle, with the words it shows.
    platform.runFrames(120, 0.02f);
    if (engine::Button* gain = engine::findButton(e, "gainButton")) gain->click();
    platform.runFrames(5, 0.02f);
    fitScene(e, text, placed);

    // The daily puzzle: its title with the date, and its end panel's streak and Share.
    if (m.readDaily(*base::parseIsoDate("2027-01-04"))) {
        e.loadSceneNow("SampleScene");
        platform.runFrames(3, 0.02f);
        setLabel(e, "hintCounText", "999");
        setLabel(e, "timeValue", "1:02:03");
        setLabel(e, "progressValue", "999");
        setLabel(e, "progressCaption", std::string(PlixData::phraseText(PlixData::Phrase::Streak, lang)));
        setLabel(e, "longestCaption", std::string(PlixData::phraseText(PlixData::Phrase::LongestStreak, lang)));
        setLabel(e, "longestValue", "999");
        fitScene(e, text, placed);
    }
    return placed;
}

}  // namespace

TEST_F(LabelFit, EveryTextOfEveryLanguageFitsItsControlAtAReadableSize) {
    std::map<std::string, int> labelsSeen;
    for (const PlixData::PlixStrings& strings : PlixData::PlixStrings::allLanguages()) {
        SCOPED_TRACE(strings.langCode);
        TextRenderer text(findFonts(strings.langCode));
        std::vector<Placed> placed = layOut(strings, text);
        for (const Placed& p : placed) {
            labelsSeen[p.scene + "/" + p.object]++;
            std::ostringstream where;
            where << p.scene << " / " << p.object << ": \"" << p.text << "\" set at " << p.fitted.fontPixels << " px on "
                  << p.fitted.lines << " line(s), " << p.fitted.width << " x " << p.fitted.height;
            // PLIX_PRINT_FITS=1 lists every label's size, to see the figures.
            if (std::getenv("PLIX_PRINT_FITS")) std::cout << strings.langCode << " " << where.str() << "\n";
            EXPECT_TRUE(p.fitted.fits) << where.str();
            EXPECT_GE(p.fitted.fontPixels, engine::kMinReadableFontSize) << where.str();
            EXPECT_GE(static_cast<float>(p.fitted.fontPixels), p.minimum) << where.str();
        }
    }
    // The controls the player reads, each met in every language.
    for (const char* name : {"MainMenu/PlayText", "MainMenu/HintCountText", "MainMenu/ToastText",
                             "GLevelSelect/TitleText", "GLevelSelect/Text", "GLevelSelect/PercantText",
                             "GLevelSelect/CellText", "GLevelSelect/MessageText", "SampleScene/titleText",
                             "SampleScene/getHintButtonText", "SampleScene/nextLevelText",
                             "SampleScene/nextLevelButtonText", "MainMenu/ShapesText", "SampleScene/timeCaption",
                             "SampleScene/hintsCaption", "SampleScene/timeValue", "SampleScene/progressValue",
                             "SampleScene/progressCaption", "SampleScene/sizeBannerTitle",
                             "SampleScene/sizeBannerText", "SampleScene/adRewardedQuestionText", "MainMenu/DailyText",
                             "MainMenu/DailyStateText", "MainMenu/DailyStreakText", "SampleScene/shareButtonText",
                             "SampleScene/longestCaption", "SampleScene/longestValue"}) {
        EXPECT_GT(labelsSeen[name], 0) << name;
    }
}
