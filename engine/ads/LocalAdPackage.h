#pragma once
// The local advertising package: no network, house advertisements drawn as
// interface controls in the current scene. Loads take a short delay of game
// time; a banner appears at its edge once loaded; an interstitial or a
// rewarded advertisement is a full-screen card that takes every press while
// it is up. Its outcomes follow a LocalAdScript (fill, failing shows, the
// reward), so the same package serves the game and its tests.
//
// Everything runs in the engine's frame: pending loads, the start-up and the
// rewarded countdown advance in an end-of-frame hook, which also delivers the
// events. The package may be dropped before or after the engine and the
// handles it made, in any order.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Advertising.h"
#include "engine/ads/HouseAdCreative.h"
#include "engine/ads/InterstitialCap.h"
#include "engine/ads/LocalAdScript.h"

namespace engine {
class Engine;
}

namespace engine::ads {

struct LocalAdCore;

// The names of the card's controls, for players' tools and tests.
struct HouseAdNames {
    static constexpr const char* kBanner = "adBanner";
    static constexpr const char* kInterstitial = "adInterstitial";
    static constexpr const char* kInterstitialClose = "adInterstitialClose";
    static constexpr const char* kInterstitialAction = "adInterstitialAction";
    static constexpr const char* kRewarded = "adRewarded";
    static constexpr const char* kRewardedClose = "adRewardedClose";
    static constexpr const char* kRewardedCountdown = "adRewardedCountdown";
};

// One advertisement handle as the package sees it.
struct PlacementReport {
    AdKind kind = AdKind::Banner;
    std::string unitId;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    // Interstitial: shown, its card waiting for the beat.
    bool pendingShow = false;
    bool destroyed = false;
    // The handle was deleted by its owner (its screen went away).
    bool released = false;
    int loadRequests = 0;
    int shows = 0;
    // Rewarded, while showing: seconds still to watch (0 once earned).
    double secondsLeft = 0;
    bool rewardEarned = false;
};

class LocalAdPackage : public AdvertisingPackage {
public:
    explicit LocalAdPackage(Engine& engine, LocalAdScript script = {});
    ~LocalAdPackage() override;
    LocalAdPackage(const LocalAdPackage&) = delete;
    LocalAdPackage& operator=(const LocalAdPackage&) = delete;

    void initialize(StartCallback onComplete) override;
    std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override;
    std::unique_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitialAd(const std::string& unitId) override;

    // What the cards show; without one they show a plain house card.
    void setCreativeSource(HouseAdCreativeSource source);
    // Takes effect for loads and shows asked for from now on.
    LocalAdScript& script();
    // The interstitials' frequency cap and the file where it keeps the
    // player's play time across runs (empty: kept for this run only); the
    // memory is read from that file now.
    void setInterstitialCap(const InterstitialCap& cap, const std::filesystem::path& memoryFile);
    const InterstitialCap& interstitialCap() const;
    const CapMemory& capMemory() const;

    bool started() const;
    int initializeCalls() const;
    // The full-screen card that is up, if any.
    bool cardShowing() const;
    // Handles still alive or destroyed in this scene's life, oldest first;
    // released ones are forgotten once the package has taken their cards down.
    std::vector<PlacementReport> placements() const;

    // The banner's height in canvas pixels for a full-width banner on this screen.
    static float fullWidthBannerHeight(int screenWidth, int screenHeight);

private:
    std::shared_ptr<LocalAdCore> core_;
};

}  // namespace engine::ads
