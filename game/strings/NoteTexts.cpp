/*
 * Looks up the notes in one constant table with a row per language. The note's enum value picks
 * the column, and the language name picks the row by a linear search, with row 0 as the fallback.
 * The list of languages is read from the same table, so a new row reaches both functions at once.
 * The returned views point at string literals and stay valid for the whole run.
 */
#include "game/strings/NoteTexts.h"

#include <array>
#include <cstddef>

namespace PlixData {

namespace {

// One row of the table. The views only refer to the literals below, so nothing is allocated.
struct NoteSet {
    std::string_view language;
    // In the order of `Note`.
    std::array<std::string_view, 4> texts;
};

// English must stay first: noteText falls back to row 0, and noteLanguages promises it at the
// front. The order of the other rows only shows in the list of names.
constexpr NoteSet kNoteSets[] = {
    {"English",
     {"Copied to the clipboard", "This level could not be opened",
      "Progress can't be saved right now", "The game is already open somewhere else"}},
    {"Turkish",
     {"Panoya kopyalandı", "Bu seviye açılamadı", "İlerleme şu anda kaydedilemiyor",
      "Oyun zaten başka bir yerde açık"}},
    {"Afrikaans",
     {"Na die knipbord gekopieer", "Hierdie vlak kon nie oopgemaak word nie",
      "Vordering kan nie nou gestoor word nie", "Die speletjie is reeds elders oop"}},
    {"Arabic",
     {"تم النسخ إلى الحافظة", "تعذّر فتح هذا المستوى", "لا يمكن حفظ التقدم الآن",
      "اللعبة مفتوحة بالفعل في مكان آخر"}},
    {"German",
     {"In die Zwischenablage kopiert", "Dieses Level konnte nicht geöffnet werden",
      "Der Fortschritt kann gerade nicht gespeichert werden",
      "Das Spiel ist bereits an anderer Stelle geöffnet"}},
    {"Spanish",
     {"Copiado al portapapeles", "No se pudo abrir este nivel",
      "Ahora mismo no se puede guardar el progreso", "El juego ya está abierto en otro lugar"}},
    {"French",
     {"Copié dans le presse-papiers", "Impossible d'ouvrir ce niveau",
      "Impossible d'enregistrer la progression pour le moment", "Le jeu est déjà ouvert ailleurs"}},
    {"Hungarian",
     {"Vágólapra másolva", "Ezt a szintet nem sikerült megnyitni",
      "A játékállás most nem menthető", "A játék már meg van nyitva máshol"}},
    {"Indonesian",
     {"Disalin ke papan klip", "Level ini tidak dapat dibuka",
      "Progres tidak dapat disimpan saat ini", "Game ini sudah terbuka di tempat lain"}},
    {"Italian",
     {"Copiato negli appunti", "Impossibile aprire questo livello",
      "Al momento non è possibile salvare i progressi", "Il gioco è già aperto altrove"}},
    {"Japanese",
     {"クリップボードにコピーしました", "このレベルを開けませんでした",
      "現在、進行状況を保存できません", "ゲームはすでに別の場所で開かれています"}},
    {"Korean",
     {"클립보드에 복사했습니다", "이 레벨을 열 수 없습니다", "지금은 진행 상황을 저장할 수 없습니다",
      "게임이 이미 다른 곳에서 열려 있습니다"}},
    {"Dutch",
     {"Gekopieerd naar het klembord", "Dit level kon niet worden geopend",
      "De voortgang kan nu niet worden opgeslagen", "Het spel is al ergens anders geopend"}},
    {"Polish",
     {"Skopiowano do schowka", "Nie udało się otworzyć tego poziomu",
      "Nie można teraz zapisać postępów", "Gra jest już otwarta w innym miejscu"}},
    {"Portuguese",
     {"Copiado para a área de transferência", "Não foi possível abrir este nível",
      "Não é possível salvar o progresso agora", "O jogo já está aberto em outro lugar"}},
    {"Russian",
     {"Скопировано в буфер обмена", "Не удалось открыть этот уровень",
      "Сейчас не удаётся сохранить прогресс", "Игра уже открыта в другом месте"}},
    {"Vietnamese",
     {"Đã sao chép vào bảng nhớ tạm", "Không thể mở cấp độ này",
      "Hiện không thể lưu tiến độ", "Trò chơi đang được mở ở nơi khác"}},
    {"ChineseSimplified",
     {"已复制到剪贴板", "无法打开此关卡", "目前无法保存进度", "游戏已在其他地方打开"}},
    {"ChineseTraditional",
     {"已複製到剪貼簿", "無法開啟此關卡", "目前無法儲存進度", "遊戲已在其他地方開啟"}},
};

}  // namespace

std::string_view noteText(Note note, std::string_view langCode) {
    // The enum counts from 0, so LevelNotOpened gives 1, the second text of a row. Reordering Note
    // means reordering the texts in every row.
    const auto index = static_cast<std::size_t>(note);
    for (const NoteSet& set : kNoteSets) {
        // For LevelNotOpened, "German" returns "Dieses Level konnte nicht geöffnet werden", while
        // "german" or an empty name matches no row and ends at the English text.
        if (set.language == langCode) return set.texts[index];
    }
    return kNoteSets[0].texts[index];
}

std::vector<std::string_view> noteLanguages() {
    std::vector<std::string_view> names;
    // The names are views of the table's literals, so they may be kept after the vector is gone.
    for (const NoteSet& set : kNoteSets) names.push_back(set.language);
    return names;
}

}  // namespace PlixData
