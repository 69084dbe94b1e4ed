// The words of the translations, as a player reads them: each language names
// a level and a hint with one word everywhere, no word that a machine
// translation once put there with the wrong meaning comes back, and no
// translation carries a placeholder its English text does not have.
// (That every language has every text, in its own script, is
// LanguageTextsTest; the notes' coverage is NoteTextsTest.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "game/strings/NoteTexts.h"
#include "game/strings/Phrases.h"
#include "game/strings/PlixStrings.h"

using PlixData::Note;
using PlixData::PlixStrings;

namespace {

struct ShownText {
    std::string key;
    std::string value;
};

// Every text a language shows: the eight interface texts and the notes.
std::vector<ShownText> shownTextsOf(const PlixStrings& s) {
    std::vector<ShownText> texts = {{"play", s.play},
                               {"hint", s.hint},
                               {"level", s.level},
                               {"levels", s.levels},
                               {"get_free_hint", s.get_free_hint},
                               {"level_complated", s.level_complated},
                               {"next_level", s.next_level},
                               {"shareStr", s.shareStr}};
    for (Note note : PlixData::kAllNotes) {
        texts.push_back({"note " + std::to_string(static_cast<int>(note)),
                         std::string(PlixData::noteText(note, s.langCode))});
    }
    return texts;
}

std::string textOf(const PlixStrings& s, const std::string& key) {
    for (const ShownText& t : shownTextsOf(s))
        if (t.key == key) return t.value;
    ADD_FAILURE() << "no text " << key;
    return {};
}

// Lower case for the scripts that have case here: Latin (ASCII and Latin-1,
// and the Turkish dotted capital I) and Cyrillic. Enough to find "Level" in
// "Next level", "Уровень" in "Следующий уровень" or "İpucu" in "ipucu".
std::u32string folded(const std::string& utf8) {
    std::u32string text = base::decodeUtf8(utf8);
    for (char32_t& c : text) {
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F))
            c += 0x20;
        else if (c >= 0x400 && c <= 0x40F)
            c += 0x50;
        else if (c == 0x130)
            c = U'i';
    }
    return text;
}

bool contains(const std::string& text, const std::string& word) {
    return folded(text).find(folded(word)) != std::u32string::npos;
}

// Each language's word for a hint and for a level, as the stem every text
// about them shares (Italian "Livello" and "Livelli" share "livell").
struct Glossary {
    const char* language;
    const char* hint;
    const char* level;
};

const Glossary kGlossary[] = {
    {"English", "hint", "level"},
    {"Turkish", "İpucu", "seviye"},
    {"Afrikaans", "wenk", "vlak"},
    {"Arabic", "تلميح", "مستو"},
    {"German", "Hinweis", "Level"},
    {"Spanish", "pista", "nivel"},
    {"French", "indice", "niveau"},
    {"Hungarian", "tipp", "szint"},
    {"Indonesian", "petunjuk", "level"},
    {"Italian", "suggeriment", "livell"},
    {"Japanese", "ヒント", "レベル"},
    {"Korean", "힌트", "레벨"},
    {"Dutch", "hint", "level"},
    {"Polish", "wskazówk", "poziom"},
    {"Portuguese", "dica", "nív"},
    {"Russian", "подсказ", "уров"},  // подсказка, подсказки, and подсказок (of hints)
    {"Vietnamese", "gợi ý", "cấp độ"},
    {"ChineseSimplified", "提示", "关"},
    {"ChineseTraditional", "提示", "關"},
};

// Words that once stood in the tables and read as broken in a game. A word is
// matched anywhere in any text of its language; a whole text only as itself.
struct Wrong {
    const char* language;
    const char* text;
    bool wholeText;
    const char* why;
};

const Wrong kWrongWords[] = {
    {"German", "Abspielen", false, "play back a recording"},
    {"German", "Ebene", false, "a plane or a floor, not a game's level"},
    {"German", "Niveau", false, "a standard or a height, not a game's level"},
    {"German", "Hinweise", false, "hints, on a button that gives one"},
    {"Spanish", "Tocar", false, "touch, or play an instrument"},
    {"Portuguese", "Toque", false, "touch, or play an instrument"},
    {"Portuguese", "Nível completo", true, "a whole level, not a finished one"},
    {"Russian", "Играть в", true, "a dangling \"play at\""},
    {"Russian", "Намека", false, "to allude"},
    {"Japanese", "演奏", false, "play music"},
    {"Japanese", "達成", false, "attain (a rank), not clear a level"},
    {"Korean", "수평", false, "horizontal"},
    {"Korean", "다운로드 할", false, "a verb spelled apart"},
    {"Vietnamese", "Dấu", false, "a mark"},
    {"Hungarian", "Célzás", false, "aiming"},
    {"Italian", "Giocare", false, "the dictionary's infinitive, not a button's \"play\""},
    {"Polish", "Grać", false, "the dictionary's infinitive, not a button's \"play\""},
    {"Afrikaans", "wenke", false, "hints, on a button that gives one"},
    {"ChineseSimplified", "玩", true, "play around, not a game's Play button"},
    {"ChineseSimplified", "暗示", false, "insinuation"},
    {"ChineseSimplified", "等级", false, "a rank or grade, not a game's level"},
    {"ChineseSimplified", "下一级", false, "the next grade"},
    {"ChineseSimplified", "块益智", false, "not Chinese for a block puzzle"},
    {"ChineseTraditional", "玩", true, "play around, not a game's Play button"},
    {"ChineseTraditional", "暗示", false, "insinuation"},
    {"ChineseTraditional", "等級", false, "a rank or grade, not a game's level"},
    {"ChineseTraditional", "下一級", false, "the next grade"},
    {"ChineseTraditional", "塊益智", false, "not Chinese for a block puzzle"},
};

// printf conversions ("%d", "%1$s", "%.2f") and braced names ("{count}", "{}").
std::vector<std::string> placeholdersOf(const std::string& text) {
    auto digits = [&](size_t i) {
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i;
    };
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t end = std::string::npos;
        if (text[i] == '%') {
            size_t j = digits(i + 1);
            if (j > i + 1 && j < text.size() && text[j] == '$') ++j;  // an argument's position
            else j = i + 1;
            while (j < text.size() && std::strchr("-+0#", text[j])) ++j;
            j = digits(j);
            if (j < text.size() && text[j] == '.') j = digits(j + 1);
            if (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) end = j + 1;
        } else if (text[i] == '{') {
            size_t j = i + 1;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            if (j < text.size() && text[j] == '}') end = j + 1;
        }
        if (end != std::string::npos) {
            found.push_back(text.substr(i, end - i));
            i = end - 1;
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(Translations, EachLanguageNamesAHintAndALevelWithOneWordInEveryText) {
    const std::vector<PlixStrings> all = PlixStrings::allLanguages();
    for (const PlixStrings& strings : all) {
        SCOPED_TRACE(strings.langCode);
        const Glossary* words = nullptr;
        for (const Glossary& g : kGlossary)
            if (strings.langCode == g.language) words = &g;
        ASSERT_NE(words, nullptr) << "a language without its words for hint and level";
        for (const char* key : {"hint", "get_free_hint"}) {
            EXPECT_TRUE(contains(textOf(strings, key), words->hint))
                << key << ": \"" << textOf(strings, key) << "\" does not say \"" << words->hint << "\"";
        }
        const std::string levelNote = "note " + std::to_string(static_cast<int>(Note::LevelNotOpened));
        for (const std::string key : {"level", "levels", "level_complated", "next_level", levelNote.c_str()}) {
            EXPECT_TRUE(contains(textOf(strings, key), words->level))
                << key << ": \"" << textOf(strings, key) << "\" does not say \"" << words->level << "\"";
        }
    }
    EXPECT_EQ(std::size(kGlossary), all.size());
}

TEST(Translations, TheTextsBesideTheTableSpeakOfAHintWithTheSameWord) {
    for (const PlixStrings& strings : PlixStrings::allLanguages()) {
        SCOPED_TRACE(strings.langCode);
        const Glossary* words = nullptr;
        for (const Glossary& g : kGlossary)
            if (strings.langCode == g.language) words = &g;
        ASSERT_NE(words, nullptr);
        // The end panel's and the daily's share text's "Hints used", and the rewarded card's question.
        for (PlixData::Phrase phrase : {PlixData::Phrase::HintsUsed, PlixData::Phrase::GiveUpHint}) {
            const std::string text(PlixData::phraseText(phrase, strings.langCode));
            EXPECT_TRUE(contains(text, words->hint)) << "\"" << text << "\" does not say \"" << words->hint << "\"";
        }
        // No placeholder but the English text's.
        for (PlixData::Phrase phrase : PlixData::kAllPhrases) {
            const std::string text(PlixData::phraseText(phrase, strings.langCode));
            EXPECT_EQ(placeholdersOf(text), placeholdersOf(std::string(PlixData::phraseText(phrase, "English")))) << text;
        }
    }
}

TEST(Translations, NoWordWithTheWrongMeaningComesBack) {
    for (const Wrong& wrong : kWrongWords) {
        const PlixStrings strings(wrong.language);
        ASSERT_NE(strings.level_complated, PlixStrings("English").level_complated) << wrong.language;
        for (const ShownText& t : shownTextsOf(strings)) {
            const bool found = wrong.wholeText ? folded(t.value) == folded(wrong.text) : contains(t.value, wrong.text);
            EXPECT_FALSE(found) << wrong.language << " " << t.key << ": \"" << t.value << "\" says \"" << wrong.text
                                << "\" (" << wrong.why << ")";
        }
    }
}

TEST(Translations, PlaceholdersAreThoseOfTheEnglishText) {
    const std::vector<ShownText> english = shownTextsOf(PlixStrings("English"));
    for (const PlixStrings& strings : PlixStrings::allLanguages()) {
        const std::vector<ShownText> texts = shownTextsOf(strings);
        ASSERT_EQ(texts.size(), english.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(placeholdersOf(texts[i].value), placeholdersOf(english[i].value))
                << strings.langCode << " " << texts[i].key << ": \"" << texts[i].value << "\"";
        }
    }
    // The pattern finds what it is meant to find.
    EXPECT_EQ(placeholdersOf("%d of {total}, %1$s at %.2f in {}"),
              (std::vector<std::string>{"%.2f", "%1$s", "%d", "{total}", "{}"}));
    EXPECT_TRUE(placeholdersOf("100% done, { and }").empty());
}
