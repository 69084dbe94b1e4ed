/*
 * Loads the player's records once at start and hands them to a store together with a mirror that
 * writes later commits out. In a page the mirror passes commits to the page's script; under node
 * it rewrites a file. Where nothing can be written, or the page's records cannot be read, the
 * store gets no mirror and changes last only as long as the program runs. recordsToJson and
 * recordsFromJson are the two ends of one format and must change together.
 */
#include "platform/web/PageStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/Utf8.h"
#include "base/BoundedFile.h"

namespace platform::web {

namespace {

namespace fs = std::filesystem;
using Records = engine::MirroredPreferenceStore::Records;

// The page's side: web/plix-page.js puts Module.plixStore in place before main.
EM_JS(int, plix_page_store_present, (), { return Module["plixStore"] ? 1 : 0; });
// The text is copied into the program's heap and the caller must free it. lengthBytesUTF8 leaves
// out the closing zero, hence the extra byte: a text of 2 bytes takes 3.
EM_JS(char*, plix_page_store_records, (), {
    const text = Module["plixStore"].records();
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// UTF8ToString copies the text, so the pointer needs to live only for the call.
EM_JS(int, plix_page_store_keep, (const char* json), { return Module["plixStore"].keep(UTF8ToString(json)) ? 1 : 0; });
// Whether the page could open any lasting storage at all (else it keeps the
// records for this visit only).
EM_JS(int, plix_page_store_lasting, (), { return Module["plixStore"].lasting ? 1 : 0; });

class PageMirror final : public engine::MirroredPreferenceStore::Mirror {
public:
    // Sends only the changed records, unlike FileMirror, which needs them all because it replaces
    // its whole file.
    bool keep(const Records& changed, const Records&) override {
        return plix_page_store_keep(recordsToJson(changed).c_str()) != 0;
    }
};

// Node (the unit tests): the records in one file, replaced whole by rename.
class FileMirror final : public engine::MirroredPreferenceStore::Mirror {
public:
    explicit FileMirror(fs::path file) : file_(std::move(file)) {}
    bool keep(const Records&, const Records& all) override {
        // In the same folder as the target, so the rename stays within one file system and readers
        // find either the old file or the new one.
        const fs::path next = file_.string() + ".next";
        {
            std::ofstream out(next, std::ios::binary | std::ios::trunc);
            out << recordsToJson(all);
            // Flushed before the test, so that a write error such as a full disk shows in the
            // stream state and the old file is kept. The block closes the stream before the
            // rename.
            out.flush();
            if (!out) return false;
        }
        std::error_code ec;
        fs::rename(next, file_, ec);
        return !ec;
    }

private:
    fs::path file_;
};

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // Has no colons or spaces, so it can be part of a file name; its 16 characters fit the buffer.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

constexpr size_t kMaxStoreFileBytes = 64 * 1024 * 1024;

std::unique_ptr<engine::MirroredPreferenceStore> openFileStore(const fs::path& dataDir, engine::Log& log) {
    const fs::path file = dataDir / "prefs.json";
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(dataDir, ec);
    if (ec) {
        log.line("Preference store " + file.string() + " cannot be used (cannot make folder " + dataDir.string() +
                 ": " + ec.message() + "); settings are kept in memory for this run only");
        return std::make_unique<engine::MirroredPreferenceStore>(Records{}, nullptr, log);
    }
    Records records;
    // No file, as on a first run, leaves the records empty and is not reported.
    if (fs::exists(file, ec)) {
        base::BoundedRead read = base::readBoundedFile(file, kMaxStoreFileBytes);
        std::string problem = read.problem;
        std::optional<Records> parsed;
        // Stays empty when either the read or the parse fails; problem then holds the reason from
        // whichever step failed.
        if (read.text) parsed = recordsFromJson(*read.text, log, problem);
        if (parsed) {
            records = std::move(*parsed);
        } else {
            // The rename comes before the mirror is made, because the first commit would otherwise
            // replace the damaged file. The time in the name keeps apart files set aside at
            // different seconds.
            const fs::path aside = file.string() + ".damaged-" + utcStamp();
            fs::rename(file, aside, ec);
            log.line("Preference store " + file.string() + " is damaged (" + problem + "); kept it as " +
                     aside.string() + " and started a fresh store");
        }
    }
    return std::make_unique<engine::MirroredPreferenceStore>(std::move(records), std::make_unique<FileMirror>(file),
                                                             log);
}

}  // namespace

namespace {

// A JSON string of `text`; bytes that are not UTF-8 become U+FFFD. Written
// by hand: a commit is written on every drop, and the first run's holds
// every level list.
void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Valid text is used where it is, without a copy. An empty string can mark that case because
    // repaired text holds at least one U+FFFD.
    const std::string valid = base::isValidUtf8(text) ? std::string() : base::toValidUtf8(text);
    const std::string_view t = valid.empty() ? text : std::string_view(valid);
    for (char ch : t) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string recordsToJson(const Records& records) {
    std::string out = "{";
    for (const auto& [key, value] : records) {
        // The opening brace alone has size 1, so the comma starts with the second record.
        if (out.size() > 1) out += ',';
        appendJsonString(out, key);
        out += ":[";
        if (value.text) appendJsonString(out, *value.text);
        else out += "null";
        out += ',';
        // Quoted because JavaScript numbers are exact only up to 2^53: 9007199254740993 would come
        // back as 9007199254740992.
        if (value.number) out += '"' + std::to_string(*value.number) + '"';
        else out += "null";
        out += ']';
    }
    out += '}';
    return out;
}

std::optional<Records> recordsFromJson(const std::string& json, engine::Log& log, std::string& problem) {
    // Exceptions are switched off, so bad JSON comes back as a discarded value, which is not an
    // object either.
    nlohmann::json in = nlohmann::json::parse(json, nullptr, false);
    if (!in.is_object()) {
        problem = in.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    Records records;
    size_t skipped = 0;
    for (const auto& [key, entry] : in.items()) {
        // The size is tested before the entries are read. ["a", null] passes, while ["a", 5] and
        // [null, null] are skipped.
        if (!entry.is_array() || entry.size() != 2 || !(entry[0].is_string() || entry[0].is_null()) ||
            !(entry[1].is_string() || entry[1].is_null()) || (entry[0].is_null() && entry[1].is_null())) {
            ++skipped;
            continue;
        }
        engine::MirroredPreferenceStore::Value value;
        if (entry[0].is_string()) value.text = entry[0].get<std::string>();
        if (entry[1].is_string()) {
            const std::string digits = entry[1].get<std::string>();
            int64_t number = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            // from_chars stops at the first character it cannot use, so "12x" is caught by the end
            // test and a number beyond 64 bits by the error code. The whole record is dropped
            // then, its text included.
            if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
                ++skipped;
                continue;
            }
            value.number = number;
        }
        records.emplace(key, std::move(value));
    }
    if (skipped > 0) {
        log.line("Preference store: " + std::to_string(skipped) + " stored records of another shape count as absent");
    }
    return records;
}

std::unique_ptr<engine::MirroredPreferenceStore> openBrowserStore(const fs::path& dataDir, engine::Log& log) {
    if (!plix_page_store_present()) return openFileStore(dataDir, log);
    char* text = plix_page_store_records();
    std::string problem;
    // A null pointer is read as an empty text, which is not JSON, and so ends in the branch for
    // unreadable records. The parser takes its own copy, so the buffer can be freed right after.
    std::optional<Records> records = recordsFromJson(text ? text : "", log, problem);
    std::free(text);
    if (!records) {
        // Never written over: whatever the page holds stays as it is.
        log.line("Preference store: the page's records could not be read (" + problem +
                 "); settings are kept for this visit only");
        return std::make_unique<engine::MirroredPreferenceStore>(Records{}, nullptr, log);
    }
    if (!plix_page_store_lasting()) {
        log.line("Preference store: the browser offers no lasting storage here; settings are kept for this visit only");
        // The records that were read are still used; only the mirror is left out.
        return std::make_unique<engine::MirroredPreferenceStore>(std::move(*records), nullptr, log);
    }
    return std::make_unique<engine::MirroredPreferenceStore>(std::move(*records), std::make_unique<PageMirror>(), log);
}

}  // namespace platform::web
