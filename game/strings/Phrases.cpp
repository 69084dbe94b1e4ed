/*
 * Serves the phrases from one constant table with a row per language and a column per phrase. The
 * two-argument phraseText finds the row by its exact name, or takes English, and returns a view of
 * the text. The three-argument one builds on it: it copies that text and puts a board size in
 * place of the marker. phraseLanguages walks the same rows, so the list and the lookup cannot
 * drift apart.
 */
#include "game/strings/Phrases.h"

#include <array>
#include <cstddef>

namespace PlixData {

namespace {

// The array fixes the row length at 13, the number of Phrase values. A row with too many texts
// does not compile, but one with too few does, and its last texts are then empty views.
struct PhraseSet {
    std::string_view language;
    // In the order of `Phrase`.
    std::array<std::string_view, 13> texts;
};

constexpr PhraseSet kPhraseSets[] = {
    {"English",
     {"Shapes on pieces", "Time", "Hints used", "{size} completed!", "New board size",
      "Give up your free hint? Press × again to close.",
      "Daily", "New", "In progress", "Solved", "Streak", "Longest streak", "Share"}},
    {"Turkish",
     {"Parçalarda şekiller", "Süre", "Kullanılan ipucu", "{size} tamamlandı!", "Yeni tahta boyutu",
      "Ücretsiz ipucundan vazgeçilsin mi? Kapatmak için × simgesine tekrar dokun.",
      "Günlük bulmaca", "Yeni", "Devam ediyor", "Çözüldü", "Seri", "En uzun seri", "Paylaş"}},
    {"Afrikaans",
     {"Vorms op stukke", "Tyd", "Wenke gebruik", "{size} voltooi!", "Nuwe bordgrootte",
      "Gee jy jou gratis wenk op? Druk weer op × om toe te maak.",
      "Daaglikse legkaart", "Nuut", "Aan die gang", "Opgelos", "Reeks", "Langste reeks", "Deel"}},
    {"Arabic",
     {"أشكال على القطع", "الوقت", "التلميحات المستخدمة", "أكملت {size}!", "حجم لوحة جديد",
      "هل تتخلى عن تلميحك المجاني؟ اضغط × مرة أخرى للإغلاق.",
      "اللغز اليومي", "جديد", "قيد اللعب", "تم الحل", "أيام متتالية", "أطول سلسلة", "مشاركة"}},
    {"German",
     {"Symbole auf Teilen", "Zeit", "Genutzte Hinweise", "{size} geschafft!", "Neue Brettgröße",
      "Gratis-Hinweis aufgeben? Zum Schließen noch einmal auf × tippen.",
      "Tagesrätsel", "Neu", "Angefangen", "Gelöst", "Serie", "Längste Serie", "Teilen"}},
    {"Spanish",
     {"Formas en las piezas", "Tiempo", "Pistas usadas", "¡{size} completado!", "Nuevo tamaño de tablero",
      "¿Renunciar a tu pista gratis? Pulsa × otra vez para cerrar.",
      "Reto diario", "Nuevo", "En curso", "Resuelto", "Racha", "Mejor racha", "Compartir"}},
    {"French",
     {"Formes sur les pièces", "Temps", "Indices utilisés", "{size} terminé\u00a0!", "Nouvelle taille de plateau",
      "Renoncer à ton indice gratuit\u00a0? Appuie encore sur × pour fermer.",
      "Défi du jour", "Nouveau", "En cours", "Résolu", "Série", "Meilleure série", "Partager"}},
    {"Hungarian",
     {"Formák a darabokon", "Idő", "Felhasznált tippek", "{size} teljesítve!", "Új táblaméret",
      "Lemondasz az ingyenes tippről? A bezáráshoz nyomd meg újra a × gombot.",
      "Napi feladvány", "Új", "Folyamatban", "Megoldva", "Sorozat", "Leghosszabb sorozat", "Megosztás"}},
    {"Indonesian",
     {"Bentuk pada kepingan", "Waktu", "Petunjuk dipakai", "{size} selesai!", "Ukuran papan baru",
      "Lepaskan petunjuk gratismu? Tekan × lagi untuk menutup.",
      "Teka-teki harian", "Baru", "Sedang dimainkan", "Selesai", "Runtunan", "Runtunan terpanjang", "Bagikan"}},
    {"Italian",
     {"Forme sui pezzi", "Tempo", "Suggerimenti usati", "{size} completato!", "Nuova dimensione del tabellone",
      "Rinunci al suggerimento gratuito? Premi di nuovo × per chiudere.",
      "Sfida del giorno", "Nuovo", "In corso", "Risolto", "Serie", "Serie più lunga", "Condividi"}},
    {"Japanese",
     {"ピースに図形を表示", "タイム", "使ったヒント", "{size}をクリア！", "新しい盤面サイズ",
      "無料ヒントをあきらめますか？もう一度×を押すと閉じます。",
      "デイリーパズル", "未プレイ", "プレイ中", "クリア済み", "連続日数", "最長連続日数", "シェア"}},
    {"Korean",
     {"조각에 모양 표시", "시간", "사용한 힌트", "{size} 완료!", "새 보드 크기",
      "무료 힌트를 포기할까요? 닫으려면 ×를 한 번 더 누르세요.",
      "일일 퍼즐", "새 퍼즐", "진행 중", "완료", "연속 기록", "최장 연속 기록", "공유"}},
    {"Dutch",
     {"Vormen op stukken", "Tijd", "Hints gebruikt", "{size} voltooid!", "Nieuwe bordgrootte",
      "Je gratis hint opgeven? Druk nog een keer op × om te sluiten.",
      "Dagpuzzel", "Nieuw", "Bezig", "Opgelost", "Reeks", "Langste reeks", "Delen"}},
    {"Polish",
     {"Kształty na klockach", "Czas", "Użyte wskazówki", "Ukończono {size}!", "Nowy rozmiar planszy",
      "Zrezygnować z darmowej wskazówki? Naciśnij × jeszcze raz, aby zamknąć.",
      "Zagadka dnia", "Nowa", "W toku", "Rozwiązana", "Seria", "Najdłuższa seria", "Udostępnij"}},
    {"Portuguese",
     {"Formas nas peças", "Tempo", "Dicas usadas", "{size} concluído!", "Novo tamanho de tabuleiro",
      "Abrir mão da dica grátis? Toque em × de novo para fechar.",
      "Desafio diário", "Novo", "Em andamento", "Resolvido", "Sequência", "Maior sequência", "Compartilhar"}},
    {"Russian",
     {"Значки на фигурах", "Время", "Подсказок использовано", "Размер {size} пройден!", "Новый размер поля",
      "Отказаться от бесплатной подсказки? Нажмите × ещё раз, чтобы закрыть.",
      "Задача дня", "Новая", "Начата", "Решена", "Серия", "Лучшая серия", "Поделиться"}},
    {"Vietnamese",
     {"Hình trên mảnh ghép", "Thời gian", "Gợi ý đã dùng", "Hoàn thành {size}!", "Kích thước bàn mới",
      "Bỏ gợi ý miễn phí? Nhấn × lần nữa để đóng.",
      "Câu đố hằng ngày", "Mới", "Đang chơi", "Đã giải", "Chuỗi ngày", "Chuỗi dài nhất", "Chia sẻ"}},
    {"ChineseSimplified",
     {"方块显示图形", "用时", "已用提示", "{size} 已完成！", "新的棋盘尺寸", "放弃免费提示？再按一次 × 即可关闭。",
      "每日挑战", "未开始", "进行中", "已完成", "连续天数", "最长连续天数", "分享"}},
    {"ChineseTraditional",
     {"方塊顯示圖形", "用時", "已用提示", "{size} 已完成！", "新的棋盤尺寸", "放棄免費提示？再按一次 × 即可關閉。",
      "每日挑戰", "未開始", "進行中", "已完成", "連續天數", "最長連續天數", "分享"}},
};

// Must match the marker in the table letter for letter, braces included; a row that spelled it
// otherwise would show it to the player unreplaced.
constexpr std::string_view kSizePlaceholder = "{size}";

}  // namespace

std::string_view phraseText(Phrase phrase, std::string_view langCode) {
    const auto index = static_cast<std::size_t>(phrase);
    for (const PhraseSet& set : kPhraseSets) {
        // The first equal name ends the search. Case counts and partial names do not match, so
        // "Chinese" finds neither of the two Chinese rows.
        if (set.language == langCode) return set.texts[index];
    }
    // Reached for an unknown or empty name, so callers need no test for a missing language.
    return kPhraseSets[0].texts[index];
}

// Returns a string of its own, since the text with the size filled in exists nowhere in the table.
std::string phraseText(Phrase phrase, std::string_view langCode, std::string_view size) {
    std::string text(phraseText(phrase, langCode));
    // Only the first marker is replaced, and a phrase without one comes back unchanged. The test
    // is against npos because 0 is a real hit: in "{size} completed!" the marker starts at 0, its
    // six characters give way to "5x5", and the result is "5x5 completed!".
    if (auto at = text.find(kSizePlaceholder); at != std::string::npos) text.replace(at, kSizePlaceholder.size(), size);
    return text;
}

std::vector<std::string_view> phraseLanguages() {
    std::vector<std::string_view> names;
    // Table order is kept, which is what puts English at the front.
    for (const PhraseSet& set : kPhraseSets) names.push_back(set.language);
    return names;
}

}  // namespace PlixData
