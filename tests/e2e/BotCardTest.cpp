// The bot against full-screen advertisement cards: it closes them through
// their close control with the pointer, as a player does, whether the card
// comes up at a level's end or is already up when it starts to play.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/core/Bot.h"
#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace e2e_test {
namespace {

using nlohmann::json;

class AdSessionForBot {
public:
    explicit AdSessionForBot(const std::string& ads = "") {
        plix::Options o;
        o.headless = true;
        o.dataDir = dir_.path();
        o.assets = plix_test::assetsDir();
        o.seed = 3;
        o.lang = "English";
        if (!ads.empty()) o.ads = ads;
        session_ = std::make_unique<plix::GameSession>(o, "plix");
        session_->engine().log().setEcho(false);
        session_->loadFirstScene();
        platform_ = std::make_unique<engine::HeadlessPlatform>(session_->engine());
        driver_ = std::make_unique<plix::Driver>(*session_, *platform_, out_);
        bot_ = std::make_unique<plix::Bot>(*driver_);
    }
    json send(const json& c) { return json::parse(driver_->handleLine(c.dump())); }
    json ads() { return send({{"cmd", "ads"}}); }
    std::string log() { return session_->engine().log().all().empty() ? "" : joined(); }
    plix::Bot& bot() { return *bot_; }

private:
    std::string joined() {
        std::string all;
        for (const auto& line : session_->engine().log().all()) all += line + "\n";
        return all;
    }
    plix_test::TempDir dir_;
    std::ostringstream out_;
    std::unique_ptr<plix::GameSession> session_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<plix::Driver> driver_;
    std::unique_ptr<plix::Bot> bot_;
};

TEST(BotCards, ClosesTheInterstitialOfALevelsEndAndGoesOn) {
    AdSessionForBot s("cap=0");  // a new player would see no card for minutes
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    s.send({{"cmd", "frames"}, {"n", 90}});  // the level's interstitial loads meanwhile
    plix::BotResult r = s.bot().playLevel();
    ASSERT_TRUE(r.solved) << r.error;
    s.send({{"cmd", "frames"}, {"n", 90}});  // the card comes up a beat after the level's end
    ASSERT_EQ(s.ads()["showing"], "interstitial") << "the card the bot has to meet";

    ASSERT_TRUE(s.bot().nextLevel());
    EXPECT_EQ(s.bot().state()["fileName"], "5x5_2.json");
    EXPECT_EQ(s.bot().cardsClosed(), 1);
    EXPECT_TRUE(s.ads()["showing"].is_null());
    const std::string log = s.log();
    EXPECT_NE(log.find("HandleAdClosed event received"), std::string::npos) << log;
    EXPECT_EQ(log.find("HandleAdLeavingApplication"), std::string::npos) << "the bot pressed the card's action";

    // And on through the next level, which has a card of its own by its end.
    s.send({{"cmd", "frames"}, {"n", 90}});
    r = s.bot().playLevel();
    ASSERT_TRUE(r.solved) << r.error;
    ASSERT_TRUE(s.bot().nextLevel());
    EXPECT_EQ(s.bot().state()["fileName"], "5x5_3.json");
    EXPECT_EQ(s.bot().cardsClosed(), 2);
}

TEST(BotCards, ACardUpWhenPlayStartsIsClosedFirst) {
    // A rewarded card opened from the puzzle screen: its close control
    // takes a press only once the countdown has run.
    for (const char* ads : {"countdown=1", "countdown=4"}) {
        SCOPED_TRACE(ads);
        AdSessionForBot s(ads);
        ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "6x6_1.json"}})["ok"].get<bool>());
        s.send({{"cmd", "frames"}, {"n", 90}});
        ASSERT_TRUE(s.send({{"cmd", "click"}, {"name", "gainButton"}})["ok"].get<bool>());
        s.send({{"cmd", "frames"}, {"n", 2}});
        ASSERT_EQ(s.ads()["showing"], "rewarded");

        plix::BotResult r = s.bot().playLevel();
        ASSERT_TRUE(r.solved) << r.error;
        EXPECT_EQ(r.refused, 0);
        EXPECT_GE(r.cardsClosed, 1);
        EXPECT_NE(s.log().find("HandleRewardedAdClosed event received"), std::string::npos);
    }
}

TEST(BotCards, WithoutAdvertisementsNothingIsClosed) {
    AdSessionForBot s("fill=0");
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    s.send({{"cmd", "frames"}, {"n", 90}});
    ASSERT_TRUE(s.bot().playLevel().solved);
    EXPECT_TRUE(s.ads()["showing"].is_null());
    ASSERT_TRUE(s.bot().nextLevel());
    EXPECT_EQ(s.bot().state()["fileName"], "5x5_2.json");
    EXPECT_EQ(s.bot().cardsClosed(), 0);
}

}  // namespace
}  // namespace e2e_test
