/*
 * Turns one line of JSON into an action on the running game and one line of JSON back. run reads a
 * line with a size limit, offers it to the host, and otherwise passes it to handleLine, which
 * parses it, lets handle choose the action, commits the saves and only then builds the reply text.
 * Sounds, log lines and shared texts gather in bounded buffers between commands; the state command
 * reports and empties them. handle can also be called directly with a parsed command, but then the
 * store batch, the commit and the catching of general exceptions are left to the caller.
 */
#include "app/core/Driver.h"

#include <algorithm>
#include <iostream>
#include <vector>
#include <stdexcept>

#include "app/core/GameApp.h"
#include "base/CivilDate.h"
#include "engine/ads/LocalAdPackage.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Appear.h"
#include "engine/ui/Ui.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/screens/GameScene.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"
#include "levels/model/LevelCheck.h"

namespace app {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A command that names a missing or ill-typed field.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string textField(const json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_string()) throw CommandError(std::string("needs a text \"") + key + "\"");
    return it->get<std::string>();
}

float numberField(const json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number()) throw CommandError(std::string("needs a number \"") + key + "\"");
    return it->get<float>();
}

ordered_json vec3(engine::Vec3 v) { return ordered_json::array({v.x, v.y, v.z}); }

ordered_json failure(const std::string& error) { return {{"ok", false}, {"error", error}}; }

}  // namespace

// Records before passing on, so the text is kept whatever the platform's sheet then does. Past
// 1000 entries the oldest goes, and unlike sounds and log lines the loss is not counted.
void RecordingShareSheet::share(const engine::ShareRequest& request, ResultCallback onResult) {
    texts_.push_back(request.text);
    if (texts_.size() > Driver::kMaxBufferedEntries) texts_.pop_front();
    sheet_.share(request, std::move(onResult));
}

Driver::Driver(GameSession& session, DriverPlatform& platform, std::ostream& out)
    : session_(session), platform_(platform), out_(out) {
    recordShares();
}

// Members are built in the order the class declares them, so ownedPlatform_ must stay declared
// before platform_, which refers to the object it owns.
Driver::Driver(GameSession& session, platform::headless::HeadlessPlatform& platform, std::ostream& out)
    : session_(session),
      ownedPlatform_(std::make_unique<HeadlessDriverPlatform>(platform)),
      platform_(*ownedPlatform_),
      out_(out) {
    recordShares();
}

// Replaces the engine's share sheet with a recorder that wraps it. Runs from the constructor
// bodies, when shared_ already exists, although it is declared after the recorder that refers to
// it. With no sheet provided, the recorder stays null and the destructor has nothing to undo.
void Driver::recordShares() {
    engine::Engine& e = session_.engine();
    if (auto* sheet = e.service<engine::ShareSheet>()) {
        shareRecorder_ = std::make_unique<RecordingShareSheet>(*sheet, shared_);
        e.provide<engine::ShareSheet>(shareRecorder_.get());
    }
}

Driver::~Driver() {
    // The recorder dies with the driver, so the engine must not keep pointing to it. A closed
    // session's engine is left alone, and so is a sheet that something else has provided since.
    if (!shareRecorder_ || session_.closed()) return;
    engine::Engine& e = session_.engine();
    if (shareRecorder_ && e.service<engine::ShareSheet>() == shareRecorder_.get()) {
        e.provide<engine::ShareSheet>(&shareRecorder_->passedTo());
    }
}

// Reads from the stream buffer one character at a time, so the limit applies while the line is
// still coming in. A last line without a line break still counts as a line; End means that no
// character was left or that the stream has no buffer.
Driver::LineRead Driver::readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::End;
    bool tooLong = false;
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (tooLong) continue;  // read on to the line's end, keeping nothing
        // Checked before adding, so a line of exactly 1048576 bytes passes and one more byte makes
        // it too long.
        if (line.size() >= kMaxLineBytes) {
            tooLong = true;
            // Swapping with an empty string gives the memory back, which clear need not do.
            std::string().swap(line);
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

std::string Driver::tooLongReply() {
    return replyText(failure("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes; this one was dropped"));
}

std::string Driver::replyText(const ordered_json& reply) {
    try {
        return reply.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception&) {
        return R"({"ok":false,"error":"the reply could not be written"})";
    }
}

// Quitting is checked before each read, so the command that asks for it still gets its reply.
int Driver::run(std::istream& in, const HostCommands& host) {
    std::string line;
    while (!session_.engine().quitRequested()) {
        const LineRead read = readLine(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            out_ << tooLongReply() << "\n";
        } else {
            // A blank line gets no reply, so a caller must not wait for one. The \r covers lines
            // that end in CR LF.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out_ << replyTo(line, host) << "\n";
        }
        // A caller may wait for this reply before sending its next line, so it must not stay in
        // the buffer.
        out_.flush();
    }
    return 0;
}

std::string Driver::replyTo(const std::string& line, const HostCommands& host) {
    if (host) {
        // Parses without exceptions: bad JSON gives a discarded value, which is not an object, so
        // the line goes on to handleLine and gets its error there. A host's reply skips
        // handleLine, and with it the commit and collect.
        const json command = json::parse(line, nullptr, false);
        if (command.is_object() && command.contains("cmd") && command["cmd"].is_string()) {
            if (std::optional<ordered_json> reply = host(command)) return replyText(*reply);
        }
    }
    return handleLine(line);
}

std::string Driver::handleLine(const std::string& line) {
    ordered_json reply;
    try {
        json command = json::parse(line);
        if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
            reply = failure("a command is an object with a \"cmd\" text");
        } else {
            {
                // Frames inside a command commit with it, not each on its own.
                engine::PreferenceStore::Batch batch(session_.store());
                // The batch ends with the inner block, also when handle throws, so it is gone
                // before commitSaves runs below.
                reply = handle(command);
            }
        }
    } catch (const json::exception& e) {
        // Must come before the handler for std::exception, its base. It also takes type errors
        // thrown while a command is being handled, not just parse errors.
        reply = failure(std::string("malformed command: ") + e.what());
    } catch (const std::exception& e) {
        reply = failure(std::string("the command failed: ") + e.what());
    }
    session_.commitSaves();  // before the reply: an answered command is on disk
    collect();
    return replyText(reply);
}

void Driver::collect() {
    // Makes room before adding: with 1000 entries held, 3 fresh ones push out the 3 oldest and
    // raise the dropped count by 3.
    auto keepLast = [](std::deque<std::string>& into, std::vector<std::string> fresh, size_t& dropped) {
        for (std::string& entry : fresh) {
            if (into.size() >= kMaxBufferedEntries) {
                into.pop_front();
                ++dropped;
            }
            into.push_back(std::move(entry));
        }
    };
    engine::Engine& e = session_.engine();
    keepLast(sounds_, e.takePlayedSounds(), soundsDropped_);
    keepLast(logLines_, e.log().takeNew(), logDropped_);
}

void Driver::runFrames(int count, float dt) {
    // In stretches, so that what a long run plays and logs never piles up.
    constexpr int kStretch = 256;
    // 600 frames run as 256, 256 and 88. This loop looks for a quit only between stretches, and a
    // count of 0 runs nothing.
    for (int done = 0; done < count && !session_.engine().quitRequested(); done += kStretch) {
        platform_.runFrames(std::min(kStretch, count - done), dt);
        collect();
    }
}

// Each branch returns its own reply, so getting past the chain means an unknown command. Expects
// an object, since value throws on other JSON types; of the exceptions raised inside, only
// CommandError is turned into a reply here.
ordered_json Driver::handle(const json& command) {
    const std::string cmd = command.value("cmd", "");
    engine::Engine& e = session_.engine();
    try {
        if (cmd == "frames") {
            // Fetched as JSON values, so that a wrong type reaches the check below and gets the
            // command's own message instead of a type exception.
            const json n = command.value("n", json(1));
            const json dt = command.value("dt", json(1.0 / 60.0));
            // The type tests come first because the get calls after them rely on them. Writing
            // !(dt > 0) also refuses NaN. Both single limits can hold while the product fails: 60
            // frames of 10 seconds make 600 and pass, 61 are refused.
            if (!n.is_number_integer() || !dt.is_number() || n.get<long long>() < 0 || n.get<long long>() > kMaxFrames ||
                !(dt.get<double>() > 0) || dt.get<double>() > kMaxFrameSeconds ||
                static_cast<double>(n.get<long long>()) * dt.get<double>() > kMaxGameSecondsPerCommand) {
                return failure("frames needs an integer 0 <= n <= " + std::to_string(kMaxFrames) + " and 0 < dt <= " +
                               std::to_string(static_cast<int>(kMaxFrameSeconds)) + ", n * dt at most " +
                               std::to_string(static_cast<int>(kMaxGameSecondsPerCommand)) + " seconds of game time");
            }
            runFrames(n.get<int>(), dt.get<float>());
            return {{"ok", true}};
        }
        if (cmd == "pointer") {
            platform_.pointerMove({numberField(command, "x"), numberField(command, "y")});
            return {{"ok", true}};
        }
        if (cmd == "down") {
            platform_.pointerDown();
            return {{"ok", true}};
        }
        if (cmd == "up") {
            platform_.pointerUp();
            return {{"ok", true}};
        }
        if (cmd == "click") {
            const std::string name = textField(command, "name");
            // Calls the button itself, without the pointer, and runs no frame; whatever needs game
            // time to follow needs a frames command after it.
            engine::Button* button = engine::findButton(e, name);
            if (!button) return failure("no active button named " + name);
            if (!button->interactable) return failure("the button " + name + " does not take clicks");
            button->click();
            return {{"ok", true}};
        }
        if (cmd == "key") {
            const std::string name = textField(command, "name");
            const json down = command.value("down", json(true));
            const json press = command.value("press", json(false));
            if (!down.is_boolean() || !press.is_boolean()) return failure("key needs \"down\" and \"press\": true or false");
            if (press.get<bool>()) {
                // Down and up at once: one press, seen in the next frame.
                platform_.keyPress(name.c_str());
            } else {
                platform_.key(name.c_str(), down.get<bool>());
            }
            return {{"ok", true}};
        }
        if (cmd == "today") {
            if (command.contains("date")) {
                const auto day = base::parseIsoDate(textField(command, "date"));
                if (!day) return failure("today needs a \"date\" such as 2027-01-04");
                e.device().pinToday(*day);
            }
            return {{"ok", true}, {"today", base::isoDate(e.device().today())}};
        }
        if (cmd == "open_daily") return openDaily();
        if (cmd == "platform") {
            e.device().platform = textField(command, "name");
            return {{"ok", true}, {"platform", e.device().platform}};
        }
        if (cmd == "open_level") return openLevel(textField(command, "file"));
        if (cmd == "state") return state();
        if (cmd == "ads") return adsState();
        if (cmd == "world_to_screen" || cmd == "screen_to_world") {
            engine::Camera* camera = e.mainCamera();
            if (!camera) return failure("the scene has no camera");
            if (cmd == "world_to_screen") {
                const engine::Vec3 w{numberField(command, "x"), numberField(command, "y"),
                                     command.contains("z") ? numberField(command, "z") : 0};
                const engine::Vec3 s = camera->worldToScreen(w, e.screen());
                return {{"ok", true}, {"x", s.x}, {"y", s.y}, {"z", s.z}};
            }
            const engine::Vec3 w = camera->screenToWorld({numberField(command, "x"), numberField(command, "y")}, e.screen());
            return {{"ok", true}, {"x", w.x}, {"y", w.y}, {"z", w.z}};
        }
        if (cmd == "pref") {
            const std::string key = textField(command, "key");
            return {{"ok", true}, {"text", session_.store().getString(key, "")}, {"int", session_.store().getInt(key, 0)}};
        }
    } catch (const CommandError& error) {
        // Puts the command before the field's message, as in: pointer needs a number "x".
        return failure(cmd + " " + error.what());
    }
    return failure("unknown command " + cmd);
}

// The local advertising package: its handles and the card that is up, with
// the names of the card's buttons (pressed with "click").
ordered_json Driver::adsState() {
    engine::ads::LocalAdPackage& ads = session_.ads();
    ordered_json placements = ordered_json::array();
    std::string showing;
    for (const auto& p : ads.placements()) {
        if (p.released) continue;
        placements.push_back({{"kind", engine::ads::adKindName(p.kind)},
                              {"unitId", p.unitId},
                              {"loading", p.loading},
                              {"loaded", p.loaded},
                              {"showing", p.showing},
                              {"destroyed", p.destroyed},
                              {"loadRequests", p.loadRequests},
                              {"shows", p.shows},
                              {"secondsLeft", p.secondsLeft},
                              {"rewardEarned", p.rewardEarned}});
        // A banner does not count as the card that is up. If several others show at once, the last
        // in the list is named.
        if (p.showing && p.kind != engine::ads::AdKind::Banner) showing = engine::ads::adKindName(p.kind);
    }
    ordered_json buttons = ordered_json::array();
    using Names = engine::ads::HouseAdNames;
    for (const char* name : {Names::kInterstitialAction, Names::kInterstitialClose, Names::kRewardedClose}) {
        if (engine::findButton(session_.engine(), name)) buttons.push_back(name);
    }
    // showing is null with no card up, so closeInterstitial can compare it with a kind name
    // without a separate test. bannerShown asks only whether the scene finds the banner object.
    return {{"ok", true},
            {"started", ads.started()},
            {"showing", showing.empty() ? ordered_json(nullptr) : ordered_json(showing)},
            {"bannerShown", static_cast<bool>(session_.engine().scene() && session_.engine().scene()->find(Names::kBanner))},
            {"buttons", std::move(buttons)},
            {"placements", std::move(placements)}};
}

// What the main menu's Daily does, without its wait.
ordered_json Driver::openDaily() {
    PlixData::Manager& m = PlixData::Manager::Instance();
    const int64_t today = session_.engine().device().today();
    // Read before the scene is loaded, so a puzzle that does not open leaves the current scene up.
    if (!m.readDaily(today)) return failure("open_daily: the daily puzzle of " + base::isoDate(today) + " does not open (see the log)");
    session_.engine().loadSceneNow(game::navigation::kPuzzleScene);
    return {{"ok", true}, {"scene", session_.engine().scene() ? session_.engine().scene()->name() : ""}};
}

// What the level selection screen does for an unlocked level, without its wait.
ordered_json Driver::openLevel(const std::string& file) {
    auto name = levels::parseLevelFileName(file);
    if (!name) return failure("open_level: " + file + " is not a level file name");
    PlixData::Manager& m = PlixData::Manager::Instance();
    PlixData::PlixLevelType* type = nullptr;
    // A file name carries one size for rows and columns, so only square types can match. type
    // points into the catalogue's own list, not to a copy.
    for (auto& t : m.levelTypes.levelTypes) {
        if (t.rowCount == name->size && t.columnCount == name->size) type = &t;
    }
    if (!type) return failure("open_level: the catalogue has no " + std::to_string(name->size) + "x" +
                              std::to_string(name->size) + " levels");
    // levelAt gets only a number, so the type must be chosen first. It stays chosen if one of the
    // checks below refuses the level.
    m.setCurrentLevelType(*type);
    auto level = m.levelAt(name->level);
    if (!level) return failure("open_level: the catalogue has no level " + file);
    if (!level->unlocked) return failure("open_level: " + file + " is locked");
    if (!m.readGame(level->fileName)) return failure("open_level: " + file + " does not open (see the log)");
    m.currentLevel = level;
    session_.engine().loadSceneNow(game::navigation::kPuzzleScene);
    return {{"ok", true}, {"scene", session_.engine().scene() ? session_.engine().scene()->name() : ""}};
}

// Builds one snapshot in sections: general fields first, table fields only when the scene has a
// piece table, then labels and buttons, and last the buffered sounds, log lines and shares. It is
// not a pure read, since reporting the buffers empties them.
ordered_json Driver::state() {
    engine::Engine& e = session_.engine();
    engine::Scene* scene = e.scene();
    engine::Camera* camera = e.mainCamera();
    PlixData::Manager& m = PlixData::Manager::Instance();
    auto toScreen = [&](engine::Vec3 w) {
        engine::Vec3 s = camera ? camera->worldToScreen(w, e.screen()) : engine::Vec3{};
        return ordered_json::array({s.x, s.y});
    };

    ordered_json s{{"ok", true}, {"scene", scene ? scene->name() : ""}};
    s["fileName"] = m.fileName;
    s["levelNumber"] = m.currentLevel ? json(m.currentLevel->level) : json(nullptr);
    s["hintCount"] = m.userStatistics.hintCount;
    {
        const int64_t today = e.device().today();
        const auto dailyState = m.dailyState(today);
        s["daily"] = {{"today", base::isoDate(today)},
                      {"state", dailyState == PlixData::Manager::DailyState::Solved       ? "solved"
                                : dailyState == PlixData::Manager::DailyState::InProgress ? "inProgress"
                                                                                          : "new"},
                      {"streak", PlixData::streakOn(m.dailyStreak(), today)},
                      {"longestStreak", m.dailyStreak().longest},
                      {"playing", m.dailyDay ? ordered_json(base::isoDate(*m.dailyDay)) : ordered_json(nullptr)}};
    }
    {
        // The focused button by the names down to it ("HintCard/HintButton").
        std::string path;
        for (engine::SceneObject* o = e.keyboardFocus().focusedObject(e); o; o = o->parent()) {
            path = o->name() + (path.empty() ? "" : "/" + path);
        }
        s["focus"] = path.empty() ? ordered_json(nullptr) : ordered_json(path);
    }

    auto* creator = scene ? scene->findBehaviour<game::table::PieceCreator>() : nullptr;
    // Without a table the pieces key is missing altogether, which is how playLevel tells that no
    // puzzle is on screen.
    if (creator && creator->table()) {
        ordered_json cells = ordered_json::array();
        // Bot uses a piece's solvedIndex as the position in this array, so the order of the cells
        // matters to it. It also takes x and y as world coordinates; row and column come from the
        // unit's own x and y.
        for (const auto& c : creator->table()->boardUnits) {
            cells.push_back({{"index", c.index}, {"x", c.rect.x}, {"y", c.rect.y}, {"covered", c.fff},
                             {"row", c.x}, {"column", c.y}});
        }
        s["cells"] = std::move(cells);
        ordered_json pieces = ordered_json::array();
        const auto& hinted = creator->hintPieces();
        for (const game::table::PieceGameObject* p : creator->piecesInLevelOrder()) {
            const bool byHint = std::find(hinted.begin(), hinted.end(), p) != hinted.end();
            // Two coordinate systems meet here: the three positions are in world units, handle is
            // in screen pixels. That is why dragOnto presses a handle as given but sends a
            // position through world_to_screen first.
            ordered_json j{{"name", p->piece.name},
                           {"currentStartIndex", p->currentStartIndex},
                           {"scaled", p->scaled},
                           {"shown", p->gameObject->activeInHierarchy()},
                           {"hintShown", p->hintObject && p->hintObject->gameObject->activeInHierarchy()},
                           {"position", vec3(p->gameObject->position())},
                           {"targetPosition", vec3(p->targetPosition)},
                           {"firstPosition", vec3(p->firstPosition)},
                           {"handle", p->touchHandleGameObject ? toScreen(p->touchHandleGameObject->position())
                                                               : ordered_json(nullptr)},
                           {"handleShown", p->touchHandleGameObject && p->touchHandleGameObject->activeInHierarchy()},
                           {"solvedIndex", p->piece.startIndex},
                           {"placedByHint", byHint},
                           {"horizontalUnitCount", p->horizontalUnitCount},
                           {"verticalUnitCount", p->verticalUnitCount}};
            // Both corners are converted and the size is taken from their difference, so it is in
            // pixels too. At two pixels per canvas unit and no offset, a 30x40 rectangle at 10,20
            // gives 20,40,60,80. With no rectangle the key is left out.
            if (const auto r = creator->canvasRectOf(*p)) {
                const engine::Vec2 a = e.screen().canvasToScreen({r->x, r->y});
                const engine::Vec2 b = e.screen().canvasToScreen({r->x + r->width, r->y + r->height});
                j["rect"] = ordered_json::array({a.x, a.y, b.x - a.x, b.y - a.y});
            }
            pieces.push_back(std::move(j));
        }
        s["pieces"] = std::move(pieces);
        s["unitSize"] = ordered_json::array({creator->unitSize().x, creator->unitSize().y});
        s["historyLength"] = creator->steps().size();
        s["tableEnded"] = creator->gameEnded();
        const game::table::PieceGameObject* selected = creator->keySelection();
        s["keySelection"] = selected ? ordered_json(selected->piece.name) : ordered_json(nullptr);
        s["heldByKeys"] = creator->heldByKeys();
        s["heldByKeysAt"] = creator->heldByKeysAt();
    }
    if (auto* screen = scene ? scene->findBehaviour<game::screens::GameScene>() : nullptr) {
        s["screenEnded"] = screen->ended();
        if (auto* panel = scene->find("endGamePanel")) s["endPanelShown"] = panel->activeInHierarchy();
        else s["endPanelShown"] = false;
    }

    ordered_json labels = ordered_json::object();
    ordered_json buttons = ordered_json::object();
    if (scene) {
        for (engine::SceneObject* o : scene->objects()) {
            // The first object with a name wins. Labels are listed even on inactive objects,
            // buttons are not.
            if (auto* l = o->get<engine::Label>(); l && !labels.contains(o->name())) labels[o->name()] = l->text();
            auto* b = o->get<engine::Button>();
            auto* r = o->get<engine::UiRect>();
            // A button that has not come in yet is not there for a player.
            const engine::Appear* appear = engine::appearOf(*o);
            // An object without Appear counts as shown. The test uses game time, so a button still
            // coming in needs more frames, not more state commands.
            const bool shown = !appear || appear->takesPresses(e.time().time);
            if (b && r && o->activeInHierarchy() && shown && !buttons.contains(o->name())) {
                // Gives the centre in screen pixels, ready for a pointer command: a canvas
                // rectangle at 100,50 of 40x20 has its centre at 120,60 before the conversion.
                engine::Rect c = r->canvasRect();
                engine::Vec2 centre = e.screen().canvasToScreen({c.x + c.width / 2, c.y + c.height / 2});
                buttons[o->name()] = ordered_json::array({centre.x, centre.y});
            }
        }
    }
    s["labels"] = std::move(labels);
    s["buttons"] = std::move(buttons);
    // Fetches what has come in since the last collect, so that it is in this report and not the
    // next.
    collect();
    s["sounds"] = ordered_json(std::vector<std::string>(sounds_.begin(), sounds_.end()));
    s["soundsDropped"] = soundsDropped_;
    s["log"] = ordered_json(std::vector<std::string>(logLines_.begin(), logLines_.end()));
    s["logDropped"] = logDropped_;
    s["shared"] = ordered_json(std::vector<std::string>(shared_.begin(), shared_.end()));
    // Emptied only after copying, so each state reports what came since the one before, whoever
    // asked: Bot's own state calls use up these lists too.
    shared_.clear();
    sounds_.clear();
    logLines_.clear();
    soundsDropped_ = 0;
    logDropped_ = 0;
    return s;
}

}  // namespace app
