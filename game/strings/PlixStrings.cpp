/*
 * Fills one record of interface texts for a system language name. The constructor stores the name,
 * searches languageTable for it and calls the matching row's setter through a member pointer;
 * without a match it calls setEnglish, so exactly one setter runs per record. allLanguages and
 * languageNames walk the same table, so a row added there reaches the constructor and both lists
 * at once. The notes and phrases have tables of their own, and a language added only here would
 * get those in English.
 */
#include "game/strings/PlixStrings.h"

#include <utility>

namespace PlixData {

// Pairs each name with the private setter that fills its texts. A setter without a row here is
// reached by no name; setEnglish is the exception, as the constructor calls it directly.
std::span<const PlixStrings::LanguageSet> PlixStrings::languageTable() {
    // Matched in this order; the first exact match wins.
    static constexpr LanguageSet table[] = {
        {"Turkish", &PlixStrings::setTurkish},
        {"Afrikaans", &PlixStrings::setAfrikaans},
        {"Arabic", &PlixStrings::setArabic},
        {"German", &PlixStrings::setGerman},
        {"Spanish", &PlixStrings::setSpanish},
        {"French", &PlixStrings::setFrench},
        {"Hungarian", &PlixStrings::setHungarian},
        {"Indonesian", &PlixStrings::setIndonesian},
        {"Italian", &PlixStrings::setItalian},
        {"Japanese", &PlixStrings::setJapanese},
        {"Korean", &PlixStrings::setKorean},
        {"Dutch", &PlixStrings::setDucth},
        {"Polish", &PlixStrings::setPolish},
        {"Portuguese", &PlixStrings::setPortuguese},
        {"Russian", &PlixStrings::setRussian},
        {"Vietnamese", &PlixStrings::setVietnamese},
        {"ChineseSimplified", &PlixStrings::setCN},
        {"ChineseTraditional", &PlixStrings::setTW},
    };
    // The table is static, so the span stays valid after the call.
    return table;
}

PlixStrings::PlixStrings(std::string langCode) : langCode(std::move(langCode)) {
    for (const LanguageSet& set : languageTable()) {
        // The parameter has the member's name and was moved into it by the initializer, which
        // leaves the parameter's content unspecified. The comparison must therefore read
        // this->langCode.
        if (this->langCode == set.name) {
            (this->*set.apply)();
            // Without this return the code would run on to setEnglish, which would overwrite the
            // texts just set.
            return;
        }
    }
    // langCode keeps the name asked for, so records for "Czech" and "English" hold equal texts and
    // still compare unequal.
    setEnglish();
}

// Each record goes through the constructor, so a check sees the same texts a player gets. English
// is added separately because the table has no row for it: 18 rows give 19 records.
std::vector<PlixStrings> PlixStrings::allLanguages() {
    std::vector<PlixStrings> all;
    all.emplace_back("English");
    // The constructor takes a std::string, and a string_view does not convert to one implicitly,
    // hence the explicit conversion.
    for (const LanguageSet& set : languageTable()) all.emplace_back(std::string(set.name));
    return all;
}

// Unlike noteLanguages and phraseLanguages, this list leaves English out, so it has 18 names where
// theirs have 19.
std::vector<std::string_view> PlixStrings::languageNames() {
    std::vector<std::string_view> names;
    for (const LanguageSet& set : languageTable()) names.push_back(set.name);
    return names;
}

// Each set assigns all eight texts, so nothing of another language can remain.

void PlixStrings::setEnglish() {
    // The strings are empty until a setter runs, and no second setter fills gaps. An assignment
    // left out of a set would show as a blank text, not as the English one.
    play = "Play";
    hint = "Hint";
    level = "Level";
    levels = "Levels";
    get_free_hint = "Get Free Hint";
    level_complated = "Level Completed";
    next_level = "Next Level";
    shareStr = "You can download Plix - Zaved Ovadud Adiz for free.";
}

void PlixStrings::setTurkish() {
    play = "Oyna";
    hint = "İpucu";
    level = "Seviye";
    levels = "Seviyeler";
    get_free_hint = "Bedava İpucu Kazan";
    level_complated = "Seviye tamamlandı";
    next_level = "Sonraki Seviye";
    shareStr = "Plix - Blok Bulmaca Oyunu'nu ücretsiz şekilde indirebilirsiniz.";
}

void PlixStrings::setAfrikaans() {
    play = "Speel";
    hint = "Wenk";
    level = "Vlak";
    levels = "Vlakke";
    get_free_hint = "Kry 'n gratis wenk";
    level_complated = "Vlak voltooi";
    next_level = "Volgende vlak";
    shareStr = "U kan Plix - Zaved Ovadud Adiz gratis aflaai.";
}

// isRightToLeft tests for the same name, "Arabic", so these texts and the mirrored layout depend
// on one spelling.
void PlixStrings::setArabic() {
    play = "العب";
    hint = "تلميح";
    level = "مستوى";
    levels = "المستويات";
    get_free_hint = "احصل على تلميح مجاني";
    level_complated = "اكتمل المستوى";
    next_level = "المستوى التالي";
    shareStr = "يمكنك تنزيل Plix - Zaved Ovadud Adiz مجانًا.";
}

void PlixStrings::setGerman() {
    play = "Spielen";
    hint = "Hinweis";
    level = "Level";
    levels = "Levels";
    get_free_hint = "Gratis-Hinweis holen";
    level_complated = "Level abgeschlossen";
    next_level = "Nächstes Level";
    shareStr = "Sie können Plix - Zaved Ovadud Adiz kostenlos herunterladen.";
}

void PlixStrings::setSpanish() {
    play = "Jugar";
    hint = "Pista";
    level = "Nivel";
    levels = "Niveles";
    get_free_hint = "Obtener pista gratis";
    level_complated = "Nivel completado";
    next_level = "Siguiente nivel";
    shareStr = "Puedes descargar Plix - Zaved Ovadud Adiz gratis.";
}

void PlixStrings::setFrench() {
    play = "Jouer";
    hint = "Indice";
    level = "Niveau";
    levels = "Niveaux";
    get_free_hint = "Obtenez un indice gratuit";
    level_complated = "Niveau terminé";
    next_level = "Niveau suivant";
    shareStr = "Vous pouvez télécharger Plix - Zaved Ovadud Adiz gratuitement.";
}

void PlixStrings::setHungarian() {
    play = "Játék";
    hint = "Tipp";
    level = "Szint";
    levels = "Szintek";
    get_free_hint = "Ingyenes tipp";
    level_complated = "Szint teljesítve";
    next_level = "Következő szint";
    shareStr = "Letöltheti a Plix - Block Puzzle játékot ingyen.";
}

void PlixStrings::setIndonesian() {
    play = "Main";
    hint = "Petunjuk";
    level = "Level";
    // level and levels are separate fields for languages with a plural form. Indonesian uses one
    // word for both, as do the Japanese, Korean and two Chinese sets.
    levels = "Level";
    get_free_hint = "Dapatkan Petunjuk Gratis";
    level_complated = "Level selesai";
    next_level = "Level Selanjutnya";
    shareStr = "Anda dapat mengunduh Plix - Zaved Ovadud Adiz secara gratis.";
}

void PlixStrings::setItalian() {
    play = "Gioca";
    hint = "Suggerimento";
    level = "Livello";
    levels = "Livelli";
    get_free_hint = "Ottieni un suggerimento gratuito";
    level_complated = "Livello completato";
    next_level = "Livello successivo";
    shareStr = "Puoi scaricare Plix - Zaved Ovadud Adiz gratuitamente.";
}

void PlixStrings::setJapanese() {
    play = "プレイ";
    hint = "ヒント";
    level = "レベル";
    levels = "レベル";
    get_free_hint = "無料のヒントを入手";
    level_complated = "レベルクリア";
    next_level = "次のレベル";
    shareStr = "Plix-ブロックパズルゲームを無料でダウンロードできます。";
}

void PlixStrings::setKorean() {
    play = "플레이";
    hint = "힌트";
    level = "레벨";
    levels = "레벨";
    get_free_hint = "무료 힌트 받기";
    level_complated = "레벨 완료";
    next_level = "다음 레벨";
    shareStr = "Plix-Block Puzzle Game을 무료로 다운로드할 수 있습니다.";
}

// Reached by the name "Dutch"; the spelling of the setter plays no part in the match.
void PlixStrings::setDucth() {
    play = "Speel";
    hint = "Hint";
    level = "Level";
    levels = "Levels";
    get_free_hint = "Ontvang gratis hint";
    level_complated = "Level voltooid";
    next_level = "Volgende level";
    shareStr = "Je kunt Plix - Zaved Ovadud Adiz gratis downloaden.";
}

void PlixStrings::setPolish() {
    play = "Graj";
    hint = "Wskazówka";
    level = "Poziom";
    levels = "Poziomy";
    get_free_hint = "Uzyskaj bezpłatną wskazówkę";
    level_complated = "Poziom ukończony";
    next_level = "Następny poziom";
    shareStr = "Możesz pobrać Plix - Zaved Ovadud Adiz za darmo.";
}

void PlixStrings::setPortuguese() {
    play = "Jogar";
    hint = "Dica";
    level = "Nível";
    levels = "Níveis";
    get_free_hint = "Obter dica grátis";
    level_complated = "Nível concluído";
    next_level = "Próximo nível";
    shareStr = "Você pode baixar Plix - Zaved Ovadud Adiz gratuitamente.";
}

void PlixStrings::setRussian() {
    play = "Играть";
    hint = "Подсказка";
    level = "Уровень";
    levels = "Уровни";
    get_free_hint = "Получите бесплатную подсказку";
    level_complated = "Уровень пройден";
    next_level = "Следующий уровень";
    shareStr = "Вы можете скачать Plix - Zaved Ovadud Adiz бесплатно.";
}

void PlixStrings::setVietnamese() {
    play = "Chơi";
    hint = "Gợi ý";
    level = "Cấp độ";
    levels = "Các cấp độ";
    get_free_hint = "Nhận gợi ý miễn phí";
    level_complated = "Cấp độ đã hoàn thành";
    next_level = "Cấp độ tiếp theo";
    shareStr = "Bạn có thể tải xuống Plix - Zaved Ovadud Adiz miễn phí.";
}

// Holds the Simplified characters and setTW the Traditional ones: level is 关卡 here and 關卡 there. A
// word written alike in both, such as 提示, is still assigned in each.
void PlixStrings::setCN() {
    play = "开始游戏";
    hint = "提示";
    level = "关卡";
    levels = "关卡";
    get_free_hint = "获取免费提示";
    level_complated = "关卡完成";
    next_level = "下一关";
    shareStr = "您可以免费下载Plix - 方块拼图游戏。";
}

void PlixStrings::setTW() {
    play = "開始遊戲";
    hint = "提示";
    level = "關卡";
    levels = "關卡";
    get_free_hint = "獲取免費提示";
    level_complated = "關卡完成";
    next_level = "下一關";
    shareStr = "您可以免費下載Plix - 方塊拼圖遊戲。";
}

}  // namespace PlixData
