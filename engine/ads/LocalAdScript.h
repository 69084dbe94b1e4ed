#pragma once
// How the local advertising package behaves: whether loads fill, whether
// shows fail, what a watched rewarded advertisement pays, and its timings.
// Written on the command line as "fill=0,fail_show=1,reward_amount=10".

#include <optional>
#include <string>
#include <string_view>

namespace engine::ads {

struct LocalAdScript {
    bool fill = true;
    bool failShow = false;
    std::string rewardType = "hint";
    double rewardAmount = 1;
    // Game seconds: starting the package, and each load.
    double startDelay = 0.3;
    double loadDelay = 1.0;
    // How long a rewarded advertisement must be watched.
    double countdownSeconds = 5;
    // Off ("cap=0"): the interstitials' frequency cap holds nothing back.
    bool frequencyCap = true;

    // Keys: fill, fail_show (0 or 1), reward_amount, reward_type,
    // start_delay, load_delay, countdown, cap (0 or 1). Unknown keys and bad values are
    // errors, reported in `error`.
    static std::optional<LocalAdScript> parse(std::string_view settings, std::string* error = nullptr);
};

}  // namespace engine::ads
