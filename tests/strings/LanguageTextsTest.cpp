// Every text of every language, as the game must show it: each set is checked
// whole, so a changed letter, blank or punctuation mark in any text shows up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/strings/PlixStrings.h"

using PlixData::PlixStrings;

namespace {

struct LanguageTexts {
    const char* language;
    const char* play;
    const char* hint;
    const char* level;
    const char* levels;
    const char* get_free_hint;
    const char* level_complated;
    const char* next_level;
    const char* shareStr;
};

const LanguageTexts kTexts[] = {
    {"English", "Play", "Hint", "Level", "Levels", "Get Free Hint", "Level Completed", "Next Level", "You can download Plix - Zaved Ovadud Adiz for free."},
    {"Turkish", "Oyna", "İpucu", "Bulmaca", "Seviyeler", "Bedava İpucu Kazan", "Bulmaca tamamlandı", "Sonraki Bulmaca", "Plix - Blok Bulmaca Oyunu'nu ücretsiz şekilde indirebilirsiniz."},
    {"Afrikaans", "Speel", "Wenk", "Vlak", "Vlakke", "Kry gratis wenke", "Vlak voltooi", "Volgende vlak", "U kan Plix - Zaved Ovadud Adiz gratis aflaai."},
    {"Arabic", "لعب", "تلميح", "مستوى", "المستويات", "احصل على تلميح مجاني", "اكتمال المستوى", "المرحلة التالية", "يمكنك تنزيل Plix - Zaved Ovadud Adiz مجانًا."},
    {"German", "Abspielen", "Hinweis", "Niveau", "Ebenen", "Holen Sie sich kostenlose Hinweise", "Level abgeschlossen", "Nächste Ebene", "Sie können Plix - Zaved Ovadud Adiz kostenlos herunterladen."},
    {"Spanish", "Tocar", "Pista", "Nivel", "Niveles", "Obtener pista gratis", "Nivel completado", "Siguiente nivel", "Puedes descargar Plix - Zaved Ovadud Adiz gratis."},
    {"French", "Jouer", "Indice", "Niveau", "Niveaux", "Obtenez un indice gratuit", "Niveau terminé", "Niveau suivant", "Vous pouvez télécharger Plix - Zaved Ovadud Adiz gratuitement."},
    {"Hungarian", "Játék", "Célzás", "Szint", "Szintek", "Ingyenes tipp", "Szint teljesítve", "Következő szint", "Letöltheti a Plix - Block Puzzle játékot ingyen."},
    {"Indonesian", "Bermain", "Petunjuk", "Tingkat", "Level", "Dapatkan Petunjuk Gratis", "Level selesai", "Level Selanjutnya", "Anda dapat mengunduh Plix - Zaved Ovadud Adiz secara gratis."},
    {"Italian", "Giocare", "Suggerimento", "Livello", "Livelli", "Ottieni un suggerimento gratuito", "Livello completato", "Livello successivo", "Puoi scaricare Plix - Zaved Ovadud Adiz gratuitamente."},
    {"Japanese", "演奏する", "ヒント", "レベル", "レベル", "無料のヒントを入手", "レベル達成", "次のレベル", "Plix-ブロックパズルゲームを無料でダウンロードできます。"},
    {"Korean", "플레이", "힌트", "수평", "레벨", "무료 힌트 받기", "레벨 완료", "다음 레벨", "Plix-Block Puzzle Game을 무료로 다운로드 할 수 있습니다."},
    {"Dutch", "Speel", "Hint", "Niveau", "Niveaus", "Ontvang gratis hint", "Niveau voltooid", "Volgende niveau", "Je kunt Plix - Zaved Ovadud Adiz gratis downloaden."},
    {"Polish", "Grać", "Wskazówka", "Poziom", "Poziomy", "Uzyskaj bezpłatną wskazówkę", "Poziom ukończony", "Następny poziom", "Możesz pobrać Plix - Zaved Ovadud Adiz za darmo."},
    {"Portuguese", "Toque", "Dica", "Nível", "Níveis", "Obter dica grátis", "Nível completo", "Próximo nível", "Você pode baixar Plix - Zaved Ovadud Adiz gratuitamente."},
    {"Russian", "Играть в", "Намекать", "Уровень", "Уровни", "Получите бесплатную подсказку", "Уровень пройден", "Следующий уровень", "Вы можете скачать Plix - Zaved Ovadud Adiz бесплатно."},
    {"Vietnamese", "Chơi", "Dấu", "Cấp độ", "Các cấp độ", "Nhận gợi ý miễn phí", "Cấp độ đã hoàn thành", "Cấp độ tiếp theo", "Bạn có thể tải xuống Plix - Zaved Ovadud Adiz miễn phí."},
    {"ChineseSimplified", "玩", "暗示", "等级", "等级", "获取免费提示", "等级完成", "下一级", "您可以免费下载Plix-块益智游戏。"},
    {"ChineseTraditional", "玩", "暗示", "等級", "等級", "獲取免費提示", "等級完成", "下一級", "您可以免費下載Plix-塊益智遊戲。"},
};

}  // namespace

TEST(PlixStringsTexts, EachLanguageHasExactlyItsTexts) {
    for (const LanguageTexts& t : kTexts) {
        SCOPED_TRACE(t.language);
        const PlixStrings s{std::string(t.language)};
        EXPECT_EQ(s.langCode, t.language);
        EXPECT_EQ(s.play, t.play);
        EXPECT_EQ(s.hint, t.hint);
        EXPECT_EQ(s.level, t.level);
        EXPECT_EQ(s.levels, t.levels);
        EXPECT_EQ(s.get_free_hint, t.get_free_hint);
        EXPECT_EQ(s.level_complated, t.level_complated);
        EXPECT_EQ(s.next_level, t.next_level);
        EXPECT_EQ(s.shareStr, t.shareStr);
    }
}

TEST(PlixStringsTexts, EveryLanguageWithASetIsInTheTableInMatchingOrder) {
    std::vector<std::string> expected;
    for (const LanguageTexts& t : kTexts) expected.emplace_back(t.language);
    std::vector<std::string> names{"English"};
    for (std::string_view name : PlixStrings::languageNames()) names.emplace_back(name);
    EXPECT_EQ(names, expected);
}
