/*
 * Turns a comma-separated settings text into a LocalAdScript, starting from the struct's defaults,
 * so a key left out keeps its default. Items are read left to right, split at their first '=' and
 * matched to a key, whose value is checked before the next item is read; a key given twice keeps
 * the later value. The first bad item ends the parse with nullopt, and the half-filled script is
 * dropped with it.
 */
#include "engine/ads/LocalAdScript.h"

#include <charconv>
#include <cmath>

namespace engine::ads {

namespace {

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use, so the number must reach the end of
    // the text: "5s" is refused, not read as 5. It also accepts "inf" and "nan", which isfinite
    // turns away; NaN would slip through the range check on the delays.
    return ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(out);
}

bool parseSwitch(std::string_view text, bool& out) {
    if (text == "0") out = false;
    else if (text == "1") out = true;
    else return false;
    return true;
}

}  // namespace

std::optional<LocalAdScript> LocalAdScript::parse(std::string_view settings, std::string* error) {
    LocalAdScript s;
    auto fail = [&](std::string message) -> std::optional<LocalAdScript> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    while (!settings.empty()) {
        size_t comma = settings.find(',');
        std::string_view item = settings.substr(0, comma);
        // Without a comma the rest must become empty to end the loop: npos + 1 wraps to 0, and
        // substr(0) would give the same text again.
        settings = comma == std::string_view::npos ? std::string_view{} : settings.substr(comma + 1);
        // Stray commas are harmless: "fill=0,,cap=1," reads like "fill=0,cap=1".
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string_view::npos) return fail("advertising setting \"" + std::string(item) + "\" needs KEY=VALUE");
        std::string_view key = item.substr(0, eq);
        std::string_view value = item.substr(eq + 1);
        auto bad = [&](const char* expected) {
            return fail("advertising setting " + std::string(key) + " needs " + expected + ", not \"" +
                        std::string(value) + "\"");
        };
        double number = 0;
        if (key == "fill") {
            if (!parseSwitch(value, s.fill)) return bad("0 or 1");
        } else if (key == "fail_show") {
            if (!parseSwitch(value, s.failShow)) return bad("0 or 1");
        } else if (key == "cap") {
            if (!parseSwitch(value, s.frequencyCap)) return bad("0 or 1");
        } else if (key == "reward_amount") {
            if (!parseNumber(value, s.rewardAmount)) return bad("a number");
        } else if (key == "reward_type") {
            if (value.empty()) return bad("a name");
            s.rewardType = std::string(value);
        } else if (key == "start_delay" || key == "load_delay" || key == "countdown") {
            if (!parseNumber(value, number) || number < 0 || number > 3600) return bad("seconds from 0 to 3600");
            if (key == "start_delay") s.startDelay = number;
            else if (key == "load_delay") s.loadDelay = number;
            else s.countdownSeconds = number;
        } else {
            return fail("unknown advertising setting \"" + std::string(key) +
                        "\" (fill, fail_show, cap, reward_amount, reward_type, start_delay, load_delay, countdown)");
        }
    }
    return s;
}

}  // namespace engine::ads
