/*
 * Carries a rewarded advertisement from its placement identifier to the granted hint. create()
 * stores the handle in the screen's own pointer, and load() and offer() work on that same handle,
 * doing nothing while it is empty. The event methods write their line to the engine's log;
 * earnedReward() then saves the hint before the label is refreshed, and both it and closed() load
 * again for the next press.
 */
#include "game/ads/RewardedHint.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/GameConfig.h"
#include "game/data/Manager.h"

namespace game::ads {

AdUnits AdUnits::of(const engine::Engine& engine) {
    AdUnits units;
    if (const auto* config = engine.service<game::GameConfig>()) {
        units.rewarded = config->rewardedAdUnitId;
        units.banner = config->bannerAdUnitId;
        units.interstitial = config->interstitialAdUnitId;
    }
    return units;
}

std::string defaultDecimalText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Shortest round-trip digits, as d.ddde±x.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc{}) return "0";
    std::string text(buffer, end);
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    // 1234.5 arrives here as 1.2345e+03: the exponent is 3 and the digits, once the point is gone,
    // are 12345.
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    // Exponents from -4 to 14 keep the plain form, so 0.0001 stays as it is while 0.00001 becomes
    // 1E-05, its exponent padded to two digits.
    if (exponent >= 15 || exponent < -4) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += "0";
        return out + std::to_string(magnitude);
    }
    if (exponent < 0) return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // The number of digits before the point: 1234.5 has exponent 3, so four digits, then the rest.
    // 10 has the single digit 1 and is filled up with one zero.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string rewardLogLine(const engine::ads::Reward& reward) {
    return std::string(kRewardedRewardedLine) + defaultDecimalText(reward.amount) + " " + reward.type;
}

int grantOneHint() {
    PlixData::Manager& manager = PlixData::Manager::Instance();
    // A counter at its largest value stays there.
    if (manager.userStatistics.hintCount < std::numeric_limits<int32_t>::max()) manager.userStatistics.hintCount += 1;
    manager.saveUserStatistics();
    return manager.userStatistics.hintCount;
}

void playIncreaseHint(engine::Label* label) {
    if (!label) return;
    if (auto* animator = label->object().get<engine::Animator>()) animator->setTrigger(kIncreaseHintTrigger);
}

// False both without a package and when the package hands back no handle, so request() goes on to
// subscribe only on a real one. A handle the screen already held is replaced.
bool RewardedHintOffer::create() {
    auto* package = screen_.engine().service<engine::ads::AdvertisingPackage>();
    if (!package) return false;
    handle_ = package->createRewardedAd(AdUnits::of(screen_.engine()).rewarded);
    return handle_ != nullptr;
}

void RewardedHintOffer::load() {
    if (handle_) handle_->loadAd(emptyRequest());
}

void RewardedHintOffer::log(const std::string& line) const { screen_.engine().log().line(line); }

void RewardedHintOffer::offer() {
    if (!handle_) return;
    if (handle_->isLoaded()) {
        handle_->show();
    } else {
        load();
    }
}

void RewardedHintOffer::loaded() { log(kRewardedLoadedLine); }

void RewardedHintOffer::failedToLoad(const engine::ads::AdErrorEventArgs& args) {
    log(kRewardedFailedToLoadLine + args.message);
}

void RewardedHintOffer::opening() { log(kRewardedOpeningLine); }

void RewardedHintOffer::failedToShow(const engine::ads::AdErrorEventArgs& args) {
    log(kRewardedFailedToShowLine + args.message);
}

void RewardedHintOffer::earnedReward(const engine::ads::Reward& reward) {
    log(rewardLogLine(reward));
    grantOneHint();
    // Comes after the grant so that showCount_ can show the new count. An empty callback must not
    // be called, so it becomes a null label, which playIncreaseHint() ignores.
    playIncreaseHint(showCount_ ? showCount_() : nullptr);
    load();
}

void RewardedHintOffer::closed() {
    log(kRewardedClosedLine);
    load();
}

}  // namespace game::ads
