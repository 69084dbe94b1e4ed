#pragma once
// The advertising package as the game sees it: start it once, then create
// rewarded, banner and interstitial advertisements for a unit identifier,
// subscribe to their events, load them with a request, ask whether one has
// loaded, show it, destroy it. Provided through Engine::provide<AdvertisingPackage>.
//
// Contract of every package: events and the start-up callback run on the main
// thread, inside the frame loop, never from within the call that caused them;
// a handle raises nothing once destroy() has been called or it has been
// deleted, so a screen that owns its handles needs no guard of its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

// What a load asks for. The game sends an empty one: no keywords, no test
// devices, no extras.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

struct AdEventArgs {};

struct AdErrorEventArgs {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct InitializationStatus {
    bool ready = true;
};

// A banner's size in canvas pixels. fullWidth() takes the whole width of the
// screen and lets the package choose the height for the device.
struct AdSize {
    static constexpr float kPackageChooses = -1;
    float width = 320;
    float height = 50;
    bool fullScreenWidth = false;

    static AdSize fullWidth() { return {kPackageChooses, kPackageChooses, true}; }
};

enum class AdPosition { Top, Bottom };

// One event: handlers take the sender and the event's arguments and run in
// the order they were subscribed.
template <typename Sender, typename Args>
class AdEvent {
public:
    using Handler = std::function<void(Sender*, const Args&)>;

    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void raise(Sender* sender, const Args& args) const {
        // A handler may subscribe further handlers; walk a copy.
        auto handlers = handlers_;
        for (auto& h : handlers) h(sender, args);
    }
    size_t subscriberCount() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    AdEvent<RewardedAd, AdEventArgs> loaded;
    AdEvent<RewardedAd, AdErrorEventArgs> failedToLoad;
    AdEvent<RewardedAd, AdEventArgs> opening;
    AdEvent<RewardedAd, AdErrorEventArgs> failedToShow;
    AdEvent<RewardedAd, Reward> userEarnedReward;
    AdEvent<RewardedAd, AdEventArgs> closed;

    virtual const std::string& unitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

// Shown by the package by itself once it has loaded.
class BannerView {
public:
    virtual ~BannerView() = default;

    AdEvent<BannerView, AdEventArgs> loaded;
    AdEvent<BannerView, AdErrorEventArgs> failedToLoad;

    virtual const std::string& unitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    AdEvent<InterstitialAd, AdEventArgs> loaded;
    AdEvent<InterstitialAd, AdErrorEventArgs> failedToLoad;
    AdEvent<InterstitialAd, AdEventArgs> opening;
    AdEvent<InterstitialAd, AdErrorEventArgs> failedToShow;
    AdEvent<InterstitialAd, AdEventArgs> closed;
    AdEvent<InterstitialAd, AdEventArgs> leavingApplication;

    virtual const std::string& unitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class AdvertisingPackage {
public:
    using StartCallback = std::function<void(const InitializationStatus&)>;
    virtual ~AdvertisingPackage() = default;

    // Starts the package; the callback runs once when starting has completed
    // (at once-ish, in a later frame, when it already has).
    virtual void initialize(StartCallback onComplete) = 0;

    virtual std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitialAd(const std::string& unitId) = 0;
};

}  // namespace engine::ads
