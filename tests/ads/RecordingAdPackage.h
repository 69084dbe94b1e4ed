/*
 * Each handle appends short lines such as "load rewarded" to one AdCalls owned by the package, so
 * the order of calls is kept across handles of different kinds. Nothing happens by itself: a test
 * sets `ready` on a handle, raises the handle's events and runs the stored start callback. The
 * package gives each handle away to its caller and keeps plain pointers to the latest rewarded and
 * interstitial ones. Handles write to the shared log even from their destructors, so the package
 * has to outlive them.
 */
#pragma once
// An advertising package that only records what the screens ask of it, in
// order, and lets a test raise any event on the handles it made.

#include <string>
#include <vector>

#include "engine/ads/Advertising.h"

namespace ads_test {

struct AdCalls {
    // isLoaded() and unitId() add no line, so a screen may query a handle without disturbing an
    // expected list.
    std::vector<std::string> calls;
    engine::ads::AdvertisingPackage::StartCallback startCallback;
};

class RecordedRewarded : public engine::ads::RewardedAd {
public:
    // The parameter hides the member and has been moved from by the time the body runs, so the
    // line is built from this->id.
    RecordedRewarded(AdCalls& c, std::string id) : calls(c), id(std::move(id)) { calls.calls.push_back("create rewarded " + this->id); }
    ~RecordedRewarded() override { calls.calls.push_back("delete rewarded"); }
    const std::string& unitId() const override { return id; }
    void loadAd(const engine::ads::AdRequest& r) override {
        // One keyword or one test device is enough to change the line, so a test that expects
        // "load rewarded" also checks that the request was plain.
        calls.calls.push_back(r.keywords.empty() && r.testDevices.empty() ? "load rewarded" : "load rewarded with extras");
    }
    bool isLoaded() const override { return ready; }
    void show() override { calls.calls.push_back("show rewarded"); }
    void destroy() override { calls.calls.push_back("destroy rewarded"); }
    AdCalls& calls;
    std::string id;
    // Set by the test alone: loadAd() leaves it as it is, so a load does not complete until the
    // test says so.
    bool ready = false;
};

class RecordedInterstitial : public engine::ads::InterstitialAd {
public:
    RecordedInterstitial(AdCalls& c, std::string id) : calls(c), id(std::move(id)) { calls.calls.push_back("create interstitial " + this->id); }
    ~RecordedInterstitial() override { calls.calls.push_back("delete interstitial"); }
    const std::string& unitId() const override { return id; }
    void loadAd(const engine::ads::AdRequest&) override { calls.calls.push_back("load interstitial"); }
    bool isLoaded() const override { return ready; }
    void show() override { calls.calls.push_back("show interstitial"); }
    void destroy() override { calls.calls.push_back("destroy interstitial"); }
    AdCalls& calls;
    std::string id;
    bool ready = false;
};

class RecordedBanner : public engine::ads::BannerView {
public:
    RecordedBanner(AdCalls& c, std::string id, engine::ads::AdSize size, engine::ads::AdPosition position)
        : calls(c), id(std::move(id)) {
        const bool bottom = position == engine::ads::AdPosition::Bottom;
        // A full-width banner at the bottom gives "create banner test/banner full width bottom"; a
        // position other than Bottom reads as "top".
        calls.calls.push_back("create banner " + this->id + (size.fullScreenWidth ? " full width" : " fixed") +
                              (bottom ? " bottom" : " top"));
    }
    ~RecordedBanner() override { calls.calls.push_back("delete banner"); }
    const std::string& unitId() const override { return id; }
    void loadAd(const engine::ads::AdRequest&) override { calls.calls.push_back("load banner"); }
    void destroy() override { calls.calls.push_back("destroy banner"); }
    AdCalls& calls;
    std::string id;
};

class RecordingAdPackage : public engine::ads::AdvertisingPackage {
public:
    void initialize(StartCallback onComplete) override {
        record.calls.push_back("initialize");
        // Kept, not run: the test decides when the package has started, or that it has not.
        record.startCallback = std::move(onComplete);
    }
    std::unique_ptr<engine::ads::RewardedAd> createRewardedAd(const std::string& unitId) override {
        auto ad = std::make_unique<RecordedRewarded>(record, unitId);
        rewarded = ad.get();
        return ad;
    }
    std::unique_ptr<engine::ads::BannerView> createBannerView(const std::string& unitId, engine::ads::AdSize size,
                                                              engine::ads::AdPosition position) override {
        // No pointer is kept here, unlike for the other two kinds, so a banner can be followed
        // only through its lines.
        return std::make_unique<RecordedBanner>(record, unitId, size, position);
    }
    std::unique_ptr<engine::ads::InterstitialAd> createInterstitialAd(const std::string& unitId) override {
        auto ad = std::make_unique<RecordedInterstitial>(record, unitId);
        interstitial = ad.get();
        return ad;
    }
    // Calls since the last take.
    std::vector<std::string> take() {
        auto out = std::move(record.calls);
        // A moved-from vector has unspecified contents, so it is cleared before the next calls are
        // recorded.
        record.calls.clear();
        return out;
    }

    AdCalls record;
    // The latest handles made (valid while their screen lives).
    RecordedRewarded* rewarded = nullptr;
    RecordedInterstitial* interstitial = nullptr;
};

}  // namespace ads_test
