// The console's advert tools in a run of the services build: an `ads set` given before the
// configuration is read outlives the document, and `dump` names the request that owns the
// pending callback.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console/console.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

class AdsConsoleTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Options o = headlessOptions(data.path());
        o.fallbackServices = false;
        o.network = false;  // the shipped copy: st "34_13", adtoaddelay 30
        game = std::make_unique<GameApp>(o);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
        console = std::make_unique<ScriptConsole>(*game, out);
    }
    void TearDown() override {
        console.reset();
        game.reset();
    }
    std::string run(const std::string& line) {
        out.str("");
        EXPECT_TRUE(console->execute(line)) << out.str();
        return out.str();
    }
    std::ostringstream out;
    std::unique_ptr<ScriptConsole> console;
};

TEST_F(AdsConsoleTest, AnEarlySetIsAppliedOnceTheDocumentIsRead) {
    EXPECT_EQ(run("ads set adtoAdDelay 7"), "ok ads set adtoAdDelay\n");
    run("ads set admobPlacementsInfo 2");
    run("wait-launch 30");
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_EQ(ads.adtoAdDelay, 7) << "not the document's 30";
    EXPECT_EQ(ads.admobPlacementsInfo, "2");
    EXPECT_EQ(ads.otherAdsPlacementsInfo, "34") << "what was not set comes from the document";
    run("ads set adtoAdDelay 9");
    EXPECT_EQ(ads.adtoAdDelay, 9) << "once read, at once";
}

TEST_F(AdsConsoleTest, DumpNamesTheRequestWhoseCallbackIsPending) {
    run("wait-launch 30");
    ExternalInterfaceHandler& ext = *ExternalInterfaceHandler::Instance();
    ext.OnExternalCallFromGame(B::ResumeVideoAds, [](B) {});
    ext.OnExternalCallFromGame(B::ShowGPlus);  // a later request without a callback
    const std::string dump = run("dump");
    EXPECT_NE(dump.find("\"pendingCallback\":\"ResumeVideoAds\""), std::string::npos) << dump;
}

}  // namespace
