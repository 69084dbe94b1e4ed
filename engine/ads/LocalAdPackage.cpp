/*
 * Acts as an advertising network inside the application: loads finish after scripted delays, cards
 * are drawn in the current scene, and results come back as events. Each handle shares a Placement
 * with the LocalAdCore, which records requests there and queues outcomes. The core's tick, run at
 * the end of each frame, finishes loads, brings up delayed cards, grants rewards, clears away dead
 * placements and then calls the application back. Handles, package and engine hooks all share
 * ownership of the core. Play time, show opportunities and cards shown feed the cap memory, which
 * is saved as they change.
 */
#include "engine/ads/LocalAdPackage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/ads/HouseAdCards.h"
#include "engine/ads/InterstitialCap.h"

namespace engine::ads {

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enum.
    return "";
}

namespace {

enum class EventKind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed, LeavingApplication };

// `message` is filled for the two failures and `reward` for EarnedReward; other kinds leave both
// at their defaults.
struct EventRecord {
    EventKind kind;
    std::string message;
    Reward reward;
};

const char* const kNoFill = "No fill: the house has no advertisement for this placement";
const char* const kNoUnitId = "Invalid request: the advertisement unit identifier is empty";
const char* const kNotLoaded = "The advertisement is not ready";
const char* const kShowFailed = "The advertisement failed to show";
const char* const kBusy = "Another advertisement is showing";
const char* const kNoScene = "There is no screen to show the advertisement on";

}  // namespace

// The state of one handle, shared by the handle, the core's list and any queued events, so an
// event still has a valid placement after its handle is deleted.
struct Placement {
    AdKind kind;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;

    bool loading = false;
    bool loaded = false;
    bool showing = false;
    // Set by the handle's destroy(): load and show then do nothing, but the placement stays listed
    // while the handle exists.
    bool destroyed = false;
    // Set when the handle itself is deleted; the next tick drops the placement from the list.
    bool released = false;
    int loadRequests = 0;
    int shows = 0;
    // Interstitial: the application has asked whether it is ready (its show
    // opportunity, counted once), and a show waiting for its beat.
    bool opportunityCounted = false;
    bool pendingShow = false;
    // These three are moments on the engine's clock, as now() gives it, not durations.
    double showAt = 0;
    double readyAt = 0;
    double rewardAt = 0;
    // Stays set after the card closes, until the next card of this placement comes up.
    bool rewardEarned = false;
    // Rewarded: the player was asked whether to give the reward up.
    bool asked = false;
    // Can be non-null yet not alive, when the scene took the card away; test alive() before using
    // its root.
    std::shared_ptr<CardLink> card;
    // Raises one event on the handle; emptied when the handle is destroyed or deleted.
    std::function<void(const EventRecord&)> dispatch;
};

// Must be owned by a shared_ptr, because present() takes a weak reference to it for the card's
// buttons.
struct LocalAdCore : std::enable_shared_from_this<LocalAdCore> {
    Engine* engine = nullptr;
    LocalAdScript script;
    HouseAdCreativeSource creatives;

    bool started = false;
    bool starting = false;
    double startAt = 0;
    int initializeCalls = 0;
    // Callbacks given before the start wait here; the tick that completes the start moves them to
    // `startedCallbacks` and calls them.
    std::vector<AdvertisingPackage::StartCallback> waiting;
    std::vector<AdvertisingPackage::StartCallback> startedCallbacks;

    InterstitialCap cap;
    CapMemoryFile memoryFile;
    CapMemory memory;
    // The wall clock at the previous tick. It is empty before the first one, which therefore
    // counts no play.
    std::optional<std::chrono::system_clock::time_point> lastClock;
    // Play time at the last save attempt; countPlay measures its 15 seconds from here.
    double savedPlaySeconds = 0;

    std::vector<std::shared_ptr<Placement>> placements;
    std::vector<std::pair<std::shared_ptr<Placement>, EventRecord>> events;

    double now() const { return engine->time().time; }

    // Asked again for every card, so a change in the application's content shows on the next one.
    HouseAdCreative creative(AdKind kind) const {
        if (creatives) return creatives(kind);
        HouseAdCreative c;
        c.headline = "House advertisement";
        c.action = "Open";
        return c;
    }

    std::shared_ptr<Placement> add(AdKind kind, const std::string& unitId) {
        auto p = std::make_shared<Placement>();
        p->kind = kind;
        p->unitId = unitId;
        placements.push_back(p);
        return p;
    }

    void queue(const std::shared_ptr<Placement>& p, EventRecord record) {
        // Only queues: the handler runs from tick, not from inside the load, show or press that
        // caused the event. The requested frame makes sure a tick follows.
        events.emplace_back(p, std::move(record));
        engine->requestFrame();
    }

    void load(const std::shared_ptr<Placement>& p) {
        if (p->destroyed) return;
        // Every request is counted, joined ones too. A new request also gives up an advertisement
        // that was ready, while a joined one keeps the earlier `readyAt`.
        ++p->loadRequests;
        p->loaded = false;
        // A request while one is on its way joins it: one outcome per handle.
        if (p->loading) return;
        p->loading = true;
        p->readyAt = now() + script.loadDelay;
        engine->requestFrame();
    }

    bool fullScreenUp() const {
        return std::any_of(placements.begin(), placements.end(), [](const auto& p) {
            // `showing` stays true until tick notices that a scene took the card along, so the
            // link is asked as well.
            return p->kind != AdKind::Banner && p->showing && p->card && p->card->alive();
        });
    }

    // Each refusal ends in one FailedToShow event. "Busy" and "no scene" leave the advertisement
    // loaded, so the application can show it later without a new load.
    void show(const std::shared_ptr<Placement>& p) {
        if (p->destroyed) return;
        auto fail = [&](const char* message) { queue(p, {EventKind::FailedToShow, message, {}}); };
        if (!p->loaded) return fail(kNotLoaded);
        // During its beat a placement is normally no longer loaded and a second show stops at the
        // test above. `pendingShow` matters when another load has finished within the beat.
        if (fullScreenUp() || p->pendingShow) return fail(kBusy);
        if (script.failShow) {
            p->loaded = false;  // a failed show uses the advertisement up
            return fail(kShowFailed);
        }
        if (!engine->scene()) return fail(kNoScene);
        // Used up from here on, even if present() finds after the beat that it cannot show the
        // card.
        p->loaded = false;
        if (p->kind == AdKind::Interstitial && cap.beatSeconds > 0) {
            // The card comes up after a beat, in the frame hook.
            p->pendingShow = true;
            p->showAt = now() + cap.beatSeconds;
            engine->requestFrame();
            return;
        }
        present(p);
    }

    // Runs straight from show() or, after a beat, from tick. Scene and competing cards are checked
    // again because either may have changed during the beat.
    void present(const std::shared_ptr<Placement>& p) {
        p->pendingShow = false;
        Scene* scene = engine->scene();
        if (!scene) return queue(p, {EventKind::FailedToShow, kNoScene, {}});
        if (fullScreenUp()) return queue(p, {EventKind::FailedToShow, kBusy, {}});
        p->showing = true;
        // A placement can be loaded and shown again, so what the previous card left behind is
        // cleared first.
        p->rewardEarned = false;
        p->asked = false;
        ++p->shows;
        p->card = buildFullScreenCard(*scene, p->kind, creative(p->kind));
        // The listeners live in the scene. Weak references keep them from holding the core or a
        // released placement alive as long as the card.
        std::weak_ptr<LocalAdCore> weakCore = weak_from_this();
        std::weak_ptr<Placement> weakPlacement = p;
        auto onPress = [weakCore, weakPlacement](bool action) {
            auto core = weakCore.lock();
            auto placement = weakPlacement.lock();
            if (core && placement) core->pressed(placement, action);
        };
        p->card->close->addListener([onPress] { onPress(false); });
        if (p->card->action) p->card->action->addListener([onPress] { onPress(true); });
        if (p->kind == AdKind::Rewarded) {
            // The countdown runs from the moment the card appears. Updating at once fills the
            // label before the first tick.
            p->rewardAt = now() + script.countdownSeconds;
            updateCountdown(*p);
        }
        if (p->kind == AdKind::Interstitial) {
            // Recorded whether or not the cap is on, so a cap switched on later already knows the
            // last card. Resetting the count starts the next levelsPerCard round.
            memory.lastCardAt = memory.playSeconds;
            memory.opportunitiesSinceCard = 0;
            ++memory.cards;
            saveMemory();
        }
        queue(p, {EventKind::Opening, {}, {}});
    }

    // Both switches must be on: the application's cap and the script's.
    bool capOn() const { return cap.enabled && script.frequencyCap; }

    // The application asked whether this interstitial is ready: the moment
    // it would show one. Counted once per handle.
    void noteOpportunity(Placement& p) {
        if (p.kind != AdKind::Interstitial || p.opportunityCounted || p.destroyed) return;
        // isLoaded() may be polled every frame; the flag keeps that from counting as many
        // opportunities or writing the file each time. Loading or showing again does not reset it.
        p.opportunityCounted = true;
        ++memory.opportunitiesSinceCard;
        saveMemory();
    }

    // `log`: none once the engine may be gone (the package outlives it at exit).
    void saveMemory(bool withLog = true) {
        // Set even if the write fails, so the periodic save tries again after another 15 seconds
        // of play rather than on every frame.
        savedPlaySeconds = memory.playSeconds;
        memoryFile.save(memory, withLog ? &engine->log() : nullptr);
    }

    // Play time from the frames' clock: every step forward up to the
    // longest pause that still counts as play; steps back count nothing.
    void countPlay() {
        const auto clock = engine->time().utcNow;
        if (lastClock) {
            const double step = std::chrono::duration<double>(clock - *lastClock).count();
            // A step of eight hours adds 30 seconds and a step of 0.016 adds 0.016.
            if (step > 0) memory.playSeconds += std::min(step, kLongestCountedPause);
        }
        // Also taken over after a step back: with the clock set back an hour, that frame counts
        // nothing and the next is measured from the new time.
        lastClock = clock;
        // Limits what a crash can lose without flushing to the disk every frame.
        if (memory.playSeconds - savedPlaySeconds >= 15) saveMemory();
    }

    void pressed(const std::shared_ptr<Placement>& p, bool action) {
        // A second press in the same frame finds the card already closed and raises no second
        // Closed.
        if (!p->showing) return;
        // Closed before its end: first the question, as networks' own cards ask.
        if (!action && p->kind == AdKind::Rewarded && !p->rewardEarned && !p->asked && p->card && p->card->question) {
            // With `asked` set the next press on close passes the test above and gives the reward
            // up. The countdown keeps running while the question is up.
            p->asked = true;
            p->card->question->setActive(true);
            engine->requestFrame();
            return;
        }
        // Queued ahead of Closed, so the application hears of the press on the action first.
        if (action) queue(p, {EventKind::LeavingApplication, {}, {}});
        takeDown(*p);
        // Cleared now so that tick does not take the missing card for one lost with its scene and
        // queue another Closed. It also ends the countdown: tick grants rewards only to a showing
        // card.
        p->showing = false;
        queue(p, {EventKind::Closed, {}, {}});
    }

    // Can be called with no card or a dead one. Destroying the root also empties the link through
    // its CardAnchor.
    static void takeDown(Placement& p) {
        if (p.card && p.card->alive()) p.card->root->scene().destroy(*p.card->root);
        p.card.reset();
    }

    void updateCountdown(Placement& p) {
        if (!p.card || !p.card->countdown) return;
        if (p.rewardEarned) {
            p.card->countdown->setText("+" + formatAmount(script.rewardAmount));
            return;
        }
        const double left = std::max(0.0, p.rewardAt - now());
        // Rounds up so the last second reads 1: 4.2 seconds left shows 5. The tiny subtraction
        // keeps a rounding error just above 5 from showing as 6.
        p.card->countdown->setText(std::to_string(static_cast<int>(std::ceil(left - 1e-9))));
    }

    static std::string formatAmount(double amount) {
        // A whole amount such as 10 is written "10"; 2.5 goes the other way, from "2.500000" to
        // "2.5".
        if (amount == std::floor(amount) && std::fabs(amount) < 1e9) return std::to_string(static_cast<long long>(amount));
        std::string s = std::to_string(amount);
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    }

    void bannerLoaded(Placement& p) {
        // A reload replaces the strip instead of laying a second one over it.
        takeDown(p);
        Scene* scene = engine->scene();
        if (!scene) return;
        // A width of zero or less means full width, like the flag; a height of zero or less below
        // picks the standard height for the screen.
        const float width = p.size.fullScreenWidth || p.size.width <= 0 ? Screen::kReferenceWidth : p.size.width;
        const float height = p.size.height > 0
                                 ? p.size.height
                                 : LocalAdPackage::fullWidthBannerHeight(engine->screen().width, engine->screen().height);
        const float x = (Screen::kReferenceWidth - width) / 2;
        const float y = p.position == AdPosition::Top ? 0 : Screen::kReferenceHeight - height;
        p.card = buildBannerStrip(*scene, {x, y, width, height}, creative(AdKind::Banner));
        p.showing = true;
    }

    void initialize(AdvertisingPackage::StartCallback onComplete) {
        ++initializeCalls;
        if (started) {
            // Even after the start the callback waits for the next tick, so it is not called from
            // inside initialize().
            startedCallbacks.push_back(std::move(onComplete));
        } else {
            waiting.push_back(std::move(onComplete));
            // Later calls join a start under way and do not push `startAt` back.
            if (!starting) {
                starting = true;
                startAt = now() + script.startDelay;
            }
        }
        engine->requestFrame();
    }

    void guardInput() {
        // Runs as an input hook while a full-screen card is up. A banner leaves the pointer to the
        // rest of the screen.
        if (fullScreenUp()) engine->input().consumePointer();
    }

    // Once per frame, after everything else in it.
    void tick() {
        const double t = now();
        // Collects whether something still waits on time; if so, another frame is requested at the
        // end.
        bool busy = false;
        // Comes before the loads, so the cap judges them by play time that includes this frame.
        countPlay();
        // The small tolerance keeps a time that falls short by a rounding error from costing an
        // extra frame; the other deadlines below use it too.
        if (starting && t + 1e-9 >= startAt) {
            starting = false;
            started = true;
            for (auto& cb : waiting) startedCallbacks.push_back(std::move(cb));
            waiting.clear();
        }
        busy = busy || starting;

        for (auto& p : placements) {
            if (p->loading && !p->destroyed && t + 1e-9 >= p->readyAt) {
                p->loading = false;
                // The order decides which message is given: an empty identifier is reported even
                // when the script has no fill, and the cap is asked only about an interstitial
                // that would otherwise fill.
                if (p->unitId.empty()) {
                    queue(p, {EventKind::FailedToLoad, kNoUnitId, {}});
                } else if (!script.fill) {
                    queue(p, {EventKind::FailedToLoad, kNoFill, {}});
                } else if (auto reason = p->kind == AdKind::Interstitial && capOn() ? memory.capReason(cap)
                                                                                     : std::nullopt) {
                    queue(p, {EventKind::FailedToLoad, *reason, {}});
                } else {
                    p->loaded = true;
                    if (p->kind == AdKind::Banner) bannerLoaded(*p);
                    queue(p, {EventKind::Loaded, {}, {}});
                }
            }
            busy = busy || p->loading;
            if (p->pendingShow && !p->destroyed) {
                // present() clears `pendingShow` whether it succeeds or not, so a delayed show is
                // tried once.
                if (t + 1e-9 >= p->showAt) present(p);
                else busy = true;
            }
            if (p->showing && (!p->card || !p->card->alive())) {
                // The card went with its scene: for the handle, it was closed.
                p->showing = false;
                if (p->kind != AdKind::Banner && !p->destroyed) queue(p, {EventKind::Closed, {}, {}});
                // Skips the reward step: a card that is gone earns nothing, even if its countdown
                // would have ended in this frame.
                continue;
            }
            if (p->kind == AdKind::Rewarded && p->showing && !p->rewardEarned) {
                busy = true;
                if (t + 1e-9 >= p->rewardAt) {
                    p->rewardEarned = true;
                    // Nothing left to give up.
                    if (p->card && p->card->question) p->card->question->setActive(false);
                    // The card stays up after this; Closed follows when the player closes it or
                    // its scene goes.
                    queue(p, {EventKind::EarnedReward, {}, {script.rewardType, script.rewardAmount}});
                }
                updateCountdown(*p);
            }
        }

        // Handles that are gone take their cards with them.
        for (auto& p : placements) {
            if ((p->released || p->destroyed) && p->card) {
                // Handles only set flags, and the cards go here. A destroyed placement stays in
                // the list without its card until its handle is deleted.
                takeDown(*p);
                p->showing = false;
            }
        }
        std::erase_if(placements, [](const auto& p) { return p->released; });

        // Moved out before the calls, since a callback may call initialize() again and grow the
        // list being walked. Whatever it adds waits for the next tick.
        auto callbacks = std::move(startedCallbacks);
        startedCallbacks.clear();
        for (auto& cb : callbacks) cb(InitializationStatus{true});

        // The same holds for events: a handler that calls load or show may queue more, and those
        // go out a frame later.
        auto due = std::move(events);
        events.clear();
        for (auto& [p, record] : due) {
            // Checked for each event, because an earlier handler may have destroyed the handle;
            // its remaining events are then dropped.
            if (p->dispatch) p->dispatch(record);
        }
        if (busy || !events.empty() || !startedCallbacks.empty()) engine->requestFrame();
    }
};

namespace {

// What every local handle shares: its placement, released when the handle goes.
class LocalHandle {
public:
    LocalHandle(std::shared_ptr<LocalAdCore> core, std::shared_ptr<Placement> placement)
        : core_(std::move(core)), placement_(std::move(placement)) {}
    // Emptying `dispatch` matters because it captures the handle's address. The engine is not
    // touched here; the card is taken down by the next tick.
    ~LocalHandle() {
        placement_->dispatch = nullptr;
        placement_->released = true;
    }
    // With copies, the first one deleted would release the placement under the other.
    LocalHandle(const LocalHandle&) = delete;
    LocalHandle& operator=(const LocalHandle&) = delete;

protected:
    // Drops a load under way, a ready advertisement, a waiting show and events not yet delivered,
    // so the application hears nothing more. `showing` is left for tick, which clears it along
    // with the card.
    void destroyPlacement() {
        placement_->destroyed = true;
        placement_->pendingShow = false;
        placement_->loading = false;
        placement_->loaded = false;
        placement_->dispatch = nullptr;
    }

    std::shared_ptr<LocalAdCore> core_;
    std::shared_ptr<Placement> placement_;
};

// LocalHandle is the second base and so is destroyed first, which empties `dispatch` before the
// event members it raises go away.
class LocalRewardedAd final : public RewardedAd, LocalHandle {
public:
    using LocalHandle::LocalHandle;
    // Must be called once after construction; until then the placement's events go nowhere.
    void attach() {
        placement_->dispatch = [this](const EventRecord& e) {
            switch (e.kind) {
                case EventKind::Loaded: loaded.raise(this, {}); break;
                case EventKind::FailedToLoad: failedToLoad.raise(this, {e.message}); break;
                case EventKind::Opening: opening.raise(this, {}); break;
                case EventKind::FailedToShow: failedToShow.raise(this, {e.message}); break;
                case EventKind::EarnedReward: userEarnedReward.raise(this, e.reward); break;
                case EventKind::Closed: closed.raise(this, {}); break;
                // A rewarded card has no action button, so this kind does not arise for it.
                case EventKind::LeavingApplication: break;
            }
        };
    }
    const std::string& unitId() const override { return placement_->unitId; }
    void loadAd(const AdRequest&) override { core_->load(placement_); }
    bool isLoaded() const override { return placement_->loaded; }
    void show() override { core_->show(placement_); }
    void destroy() override { destroyPlacement(); }
};

class LocalInterstitialAd final : public InterstitialAd, LocalHandle {
public:
    using LocalHandle::LocalHandle;
    void attach() {
        placement_->dispatch = [this](const EventRecord& e) {
            switch (e.kind) {
                case EventKind::Loaded: loaded.raise(this, {}); break;
                case EventKind::FailedToLoad: failedToLoad.raise(this, {e.message}); break;
                case EventKind::Opening: opening.raise(this, {}); break;
                case EventKind::FailedToShow: failedToShow.raise(this, {e.message}); break;
                case EventKind::Closed: closed.raise(this, {}); break;
                case EventKind::LeavingApplication: leavingApplication.raise(this, {}); break;
                case EventKind::EarnedReward: break;
            }
        };
    }
    const std::string& unitId() const override { return placement_->unitId; }
    void loadAd(const AdRequest&) override { core_->load(placement_); }
    bool isLoaded() const override {
        // Asking has a side effect: the first call on a handle counts a show opportunity and saves
        // the memory, whether or not an advertisement is ready.
        core_->noteOpportunity(*placement_);
        return placement_->loaded;
    }
    void show() override { core_->show(placement_); }
    void destroy() override { destroyPlacement(); }
};

class LocalBannerView final : public BannerView, LocalHandle {
public:
    using LocalHandle::LocalHandle;
    void attach() {
        placement_->dispatch = [this](const EventRecord& e) {
            // The application hears only how a load ended; a banner has no show() and raises no
            // opening or closing.
            if (e.kind == EventKind::Loaded) loaded.raise(this, {});
            if (e.kind == EventKind::FailedToLoad) failedToLoad.raise(this, {e.message});
        };
    }
    const std::string& unitId() const override { return placement_->unitId; }
    void loadAd(const AdRequest&) override { core_->load(placement_); }
    void destroy() override { destroyPlacement(); }
};

}  // namespace

LocalAdPackage::LocalAdPackage(Engine& engine, LocalAdScript script) : core_(std::make_shared<LocalAdCore>()) {
    // Set before the hooks are added, because both of them use the engine.
    core_->engine = &engine;
    core_->script = std::move(script);
    // The hooks keep the core alive for as long as the engine runs them.
    engine.addInputHook([core = core_] { core->guardInput(); });
    engine.addEndOfFrameHook([core = core_] { core->tick(); });
}

LocalAdPackage::~LocalAdPackage() {
    // The engine may already be gone: the last play seconds are stored without a log line.
    if (core_->memoryFile.attached()) core_->saveMemory(false);
}

void LocalAdPackage::setInterstitialCap(const InterstitialCap& cap, const std::filesystem::path& memoryFile) {
    core_->cap = cap;
    core_->memoryFile = CapMemoryFile(memoryFile);
    // Replaces whatever was counted so far with the file's content, so this belongs before play
    // begins.
    core_->memory = core_->memoryFile.load(core_->engine->log());
    // Without this, a loaded 1000 seconds would look unsaved and be written back on the first
    // frame.
    core_->savedPlaySeconds = core_->memory.playSeconds;
}

const InterstitialCap& LocalAdPackage::interstitialCap() const { return core_->cap; }

const CapMemory& LocalAdPackage::capMemory() const { return core_->memory; }

void LocalAdPackage::initialize(StartCallback onComplete) { core_->initialize(std::move(onComplete)); }

// The identifier is not checked here; an empty one shows up as a failed load.
std::unique_ptr<RewardedAd> LocalAdPackage::createRewardedAd(const std::string& unitId) {
    auto ad = std::make_unique<LocalRewardedAd>(core_, core_->add(AdKind::Rewarded, unitId));
    ad->attach();
    return ad;
}

std::unique_ptr<BannerView> LocalAdPackage::createBannerView(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    auto placement = core_->add(AdKind::Banner, unitId);
    placement->size = size;
    placement->position = position;
    auto banner = std::make_unique<LocalBannerView>(core_, placement);
    banner->attach();
    return banner;
}

std::unique_ptr<InterstitialAd> LocalAdPackage::createInterstitialAd(const std::string& unitId) {
    auto ad = std::make_unique<LocalInterstitialAd>(core_, core_->add(AdKind::Interstitial, unitId));
    ad->attach();
    return ad;
}

void LocalAdPackage::setCreativeSource(HouseAdCreativeSource source) { core_->creatives = std::move(source); }

// Changes apply when a value is next read: a new load delay affects later loads, while one under
// way keeps its time.
LocalAdScript& LocalAdPackage::script() { return core_->script; }

bool LocalAdPackage::started() const { return core_->started; }

int LocalAdPackage::initializeCalls() const { return core_->initializeCalls; }

// Banners do not count, nor does an interstitial still waiting for its beat.
bool LocalAdPackage::cardShowing() const { return core_->fullScreenUp(); }

std::vector<PlacementReport> LocalAdPackage::placements() const {
    std::vector<PlacementReport> out;
    const double t = core_->now();
    for (const auto& p : core_->placements) {
        PlacementReport r;
        r.kind = p->kind;
        r.unitId = p->unitId;
        r.loading = p->loading;
        r.loaded = p->loaded;
        // Asks the card as well, so a report taken between a scene change and the next tick is
        // already right.
        r.showing = p->showing && p->card && p->card->alive();
        r.pendingShow = p->pendingShow;
        r.destroyed = p->destroyed;
        r.released = p->released;
        r.loadRequests = p->loadRequests;
        r.shows = p->shows;
        r.rewardEarned = p->rewardEarned;
        // Filled only while a rewarded card is up; otherwise the report keeps its default.
        if (p->kind == AdKind::Rewarded && r.showing) r.secondsLeft = p->rewardEarned ? 0 : std::max(0.0, p->rewardAt - t);
        out.push_back(std::move(r));
    }
    return out;
}

float LocalAdPackage::fullWidthBannerHeight(int screenWidth, int screenHeight) {
    // Density-independent units: the canvas is 360 of them wide. Short
    // screens get the slim banner, all others the standard one.
    constexpr float kCanvasPerUnit = Screen::kReferenceWidth / 360.0f;
    Screen s;
    s.width = screenWidth;
    s.height = screenHeight;
    // Pixels divided by the canvas scale give canvas units, and those divided by kCanvasPerUnit
    // give density-independent ones.
    const float screenUnitsHigh = static_cast<float>(screenHeight) / s.canvasScale() / kCanvasPerUnit;
    // The limit belongs to the slim banner: exactly 400 units high gives 32, anything above gives
    // 50. The result is turned back into canvas units.
    return (screenUnitsHigh <= 400 ? 32.0f : 50.0f) * kCanvasPerUnit;
}

}  // namespace engine::ads
