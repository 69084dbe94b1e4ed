// The bot against full-screen advertisement cards: it closes them through
// their close control with the pointer, as a player does, whether the card
// comes up at a level's end or is already up when it starts to play.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Bot.h"
#include "tests/e2e/Driven.h"

namespace e2e_test {
namespace {

using nlohmann::json;

using support_test::GameHarness;

// The game with the driver, the package scripted by `ads`, and the bot.
struct BotGame {
    explicit BotGame(const std::string& ads) : game(withAds(ads)), bot(game.driver()) {}
    static support_test::HarnessOptions withAds(const std::string& ads) {
        support_test::HarnessOptions o = driven();
        o.ads = ads;
        return o;
    }
    json send(const json& c) { return game.send(c); }
    // The driver's report of the advertisements.
    json ads() { return send({{"cmd", "ads"}}); }
    // The log of this run, one line after another.
    std::string log() {
        std::string all;
        for (const auto& line : game.log()) all += line + "\n";
        return all;
    }

    GameHarness game;
    support_test::Bot bot;
};

TEST(BotCards, ClosesTheInterstitialOfALevelsEndAndGoesOn) {
    BotGame s("cap=0");  // a new player would see no card for minutes
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    s.send({{"cmd", "frames"}, {"n", 90}});  // the level's interstitial loads meanwhile
    support_test::BotResult r = s.bot.playLevel();
    ASSERT_TRUE(r.solved) << r.error;
    s.send({{"cmd", "frames"}, {"n", 90}});  // the card comes up a beat after the level's end
    ASSERT_EQ(s.ads()["showing"], "interstitial") << "the card the bot has to meet";

    ASSERT_TRUE(s.bot.nextLevel());
    EXPECT_EQ(s.bot.state()["fileName"], "5x5_2.json");
    EXPECT_EQ(s.bot.cardsClosed(), 1);
    EXPECT_TRUE(s.ads()["showing"].is_null());
    const std::string log = s.log();
    EXPECT_NE(log.find("HandleAdClosed event received"), std::string::npos) << log;
    EXPECT_EQ(log.find("HandleAdLeavingApplication"), std::string::npos) << "the bot pressed the card's action";

    // And on through the next level, which has a card of its own by its end.
    s.send({{"cmd", "frames"}, {"n", 90}});
    r = s.bot.playLevel();
    ASSERT_TRUE(r.solved) << r.error;
    ASSERT_TRUE(s.bot.nextLevel());
    EXPECT_EQ(s.bot.state()["fileName"], "5x5_3.json");
    EXPECT_EQ(s.bot.cardsClosed(), 2);
}

TEST(BotCards, ACardUpWhenPlayStartsIsClosedFirst) {
    // A rewarded card opened from the puzzle screen: its close control
    // takes a press only once the countdown has run.
    for (const char* ads : {"countdown=1", "countdown=4"}) {
        SCOPED_TRACE(ads);
        BotGame s(ads);
        ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "6x6_1.json"}})["ok"].get<bool>());
        s.send({{"cmd", "frames"}, {"n", 90}});
        ASSERT_TRUE(s.send({{"cmd", "click"}, {"name", "gainButton"}})["ok"].get<bool>());
        s.send({{"cmd", "frames"}, {"n", 2}});
        ASSERT_EQ(s.ads()["showing"], "rewarded");

        support_test::BotResult r = s.bot.playLevel();
        ASSERT_TRUE(r.solved) << r.error;
        EXPECT_EQ(r.refused, 0);
        EXPECT_GE(r.cardsClosed, 1);
        EXPECT_NE(s.log().find("HandleRewardedAdClosed event received"), std::string::npos);
    }
}

TEST(BotCards, WithoutAdvertisementsNothingIsClosed) {
    BotGame s("fill=0");
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    s.send({{"cmd", "frames"}, {"n", 90}});
    ASSERT_TRUE(s.bot.playLevel().solved);
    EXPECT_TRUE(s.ads()["showing"].is_null());
    ASSERT_TRUE(s.bot.nextLevel());
    EXPECT_EQ(s.bot.state()["fileName"], "5x5_2.json");
    EXPECT_EQ(s.bot.cardsClosed(), 0);
}

}  // namespace
}  // namespace e2e_test
