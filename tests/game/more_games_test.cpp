// The more-games offer: which game is offered, its picture and coins on the popups, the store
// page, and the reward for installing it when the player comes back.
#include <gtest/gtest.h>

#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/remoteconfig/more_games_popup_handler.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scan_flood_jpeg.hpp"
#include "tests/support/test_pictures.hpp"

namespace {

// Plays the offer through a whole launched game: a local HTTP server hands out the config document
// and the pictures, and the tests then read the ads state, the popups, the stored list and the
// calls recorded by the fake helper and URL opener. A test puts its picture routes on the server
// before launching, then steps frames until the offer has settled. Installing is acted out by
// adding a package to the helper's installed set and pausing and resuming the application.
class MoreGamesTest : public LaunchFixture {
  protected:
    // The menu scene with a document listing the given games (package id, coins).
    void startWith(const std::vector<std::pair<std::string, int>>& games) {
        std::string entries = "<moregamepngs FolderLocation=\"" + server.url("/pictures/") + "\"/>";
        for (const auto& [id, coins] : games)
            entries += "<moregame packageID=\"" + id + "\" downloadcoins=\"" +
                       std::to_string(coins) + "\"/>";
        std::string doc = configDocument();
        // Cuts everything from the picture folder entry up to the first "<mg " entry, so the stock
        // document's own folder and whatever sits before that entry cannot mix with the games
        // under test. If a marker is gone from the stock document, find gives npos and the erase
        // or the insert throws.
        doc.erase(doc.find("  <moregamepngs"), doc.find("<mg ") - doc.find("  <moregamepngs"));
        doc.insert(doc.find("</gameconfigs>"), entries);
        server.serve("/config.xml", doc);
        start({{"adids.xmlUrl", server.url("/config.xml")}}, "MenuScene");
        launch();
    }
    // Waits for the offered game's picture (or its failure).
    void waitForOffer() {
        // An empty package also ends the wait, because a failed picture never sets the texture.
        // Callers therefore still have to check which of the two happened.
        EXPECT_TRUE(stepUntil(
            [&] { return ads().moreGamesPopupTexture || ads().currentPackageMoreGame.empty(); }));
    }
    MoreGamesPopupHandler& freeCashPopup() {
        rh::SceneObject* page = world().find("MenuCanvas/FreeCashPage", true);
        page->setActive(true);
        // One frame runs after the page is shown, so the popup has been updated before a test
        // reads it.
        game->frame();
        return *page->findDescendant("MoreGamesPopup")->get<MoreGamesPopupHandler>();
    }
    std::string stored() { return game->prefs().getString("DownloadedMoreGames"); }
    rh::RecordingUrlOpener& opener() {
        // The cast is unchecked: it holds only while the launched world's opener is the recording
        // one.
        return *static_cast<rh::RecordingUrlOpener*>(world().service<rh::UrlOpener>());
    }

    // Outlives each launch within a test, so a route can be replaced and the game started again
    // against the same address.
    LocalHttpServer server;
};

TEST_F(MoreGamesTest, OffersTheFirstGameNotInstalledThroughTheOfferThenTheNext) {
    server.serve("/pictures/bravo.jpg",
                 LocalHttpServer::Route{200, encodedPicture(64, 48), "image/jpeg", ""});
    // The path ends in .jpg but the body is a PNG, so this offer works only if the picture is
    // decoded by its content or type, not by its name.
    server.serve(
        "/pictures/charlie.jpg",
        LocalHttpServer::Route{200, encodedPicture(32, 32, PictureFormat::Png), "image/png", ""});
    start();  // a first run stores the installed list the document's run reads
    game->prefs().setString("DownloadedMoreGames", "com.maker.alpha");
    startWith({{"com.maker.alpha", 100}, {"com.maker.bravo", 250}, {"com.maker.charlie", 0}});
    waitForOffer();
    EXPECT_EQ(ads().currentPackageMoreGame, "com.maker.bravo");
    // A game already on the stored list is passed over before its picture is requested.
    EXPECT_EQ(server.hits("/pictures/alpha.jpg"), 0);
    ASSERT_TRUE(ads().moreGamesPopupTexture);
    // The width tells the pictures apart: 64 is bravo's, 32 would be charlie's.
    EXPECT_EQ(ads().moreGamesPopupTexture->width, 64);

    MoreGamesPopupHandler& popup = freeCashPopup();
    EXPECT_TRUE(popup.DownloadButton->activeSelf());
    EXPECT_EQ(popup._Cost->text, "250 Coins");
    EXPECT_EQ(popup._DownloadImg->picture, ads().moreGamesPopupTexture);
    EXPECT_EQ(MoreGamesPopupHandler::Instance(), &popup);

    // To the store, installed there, back in the game: recorded, and the next game offered.
    ASSERT_TRUE(rh::pressButtonByName(world(), "MoreGamesOffer").pressed);
    EXPECT_EQ(opener().opened().back(), "market://details?id=com.maker.bravo");
    EXPECT_TRUE(MoreGamesPopupHandler::isInstallingMoreGames);
    helper.installed.insert("com.maker.bravo");
    // The total is static, so the test compares against the value before the reward instead of a
    // fixed number.
    const int coins = StaticVariables::iTotalCoins;
    world().setApplicationPaused(true);
    world().setApplicationPaused(false);
    EXPECT_FALSE(MoreGamesPopupHandler::isInstallingMoreGames);
    EXPECT_EQ(stored(), "com.maker.alpha#com.maker.bravo");
    EXPECT_EQ(StaticVariables::iTotalCoins, coins + 250);
    EXPECT_TRUE(helper.called("showMessage(Thank you for installing, You have earned 250 coins)"));
    EXPECT_FALSE(popup.DownloadButton->activeSelf()) << "hidden until the next picture arrives";
    waitForOffer();
    EXPECT_EQ(ads().currentPackageMoreGame, "com.maker.charlie");
    EXPECT_TRUE(popup.DownloadButton->activeSelf());
    EXPECT_EQ(popup._Cost->text, "") << "a game that pays nothing shows no coins";

    // Zero coins: still recorded; then nothing is left to offer.
    rh::LogCapture log;
    helper.installed.insert("com.maker.charlie");
    // Drops bravo's thank-you message, which the loop below would otherwise find.
    helper.calls.clear();
    rh::pressButtonByName(world(), "MoreGamesOffer");
    world().setApplicationPaused(true);
    world().setApplicationPaused(false);
    EXPECT_EQ(stored(), "com.maker.alpha#com.maker.bravo#com.maker.charlie");
    // Unchanged since bravo's 250, as charlie adds 0.
    EXPECT_EQ(StaticVariables::iTotalCoins, coins + 250);
    for (const std::string& call : helper.calls)
        EXPECT_FALSE(call.starts_with("showMessage")) << call;
    EXPECT_TRUE(log.contains("All games installed "));
    EXPECT_FALSE(popup.DownloadButton->activeSelf());
}

TEST_F(MoreGamesTest, ResumingWithoutTheStoreChecksNothing) {
    server.serve("/pictures/bravo.jpg",
                 LocalHttpServer::Route{200, encodedPicture(64, 48), "image/jpeg", ""});
    startWith({{"com.maker.bravo", 250}});
    waitForOffer();
    freeCashPopup();
    // Clears what was asked during the launch, so a check found below can only come from the
    // resume.
    helper.calls.clear();
    // The game really is installed now, yet the store was not opened from the offer, so the resume
    // must neither look for it nor record it.
    helper.installed.insert("com.maker.bravo");
    world().setApplicationPaused(true);
    world().setApplicationPaused(false);
    EXPECT_FALSE(helper.called("isAppInstalled(com.maker.bravo)"));
    EXPECT_FALSE(game->prefs().has("DownloadedMoreGames"));
}

TEST_F(MoreGamesTest, EveryPopupOfAScenePicksUpTheOffer) {
    server.serve("/pictures/bravo.jpg",
                 LocalHttpServer::Route{200, encodedPicture(64, 48), "image/jpeg", ""});
    startWith({{"com.maker.bravo", 250}});
    world().loadScene("RidgeTheme");
    game->frame();
    std::vector<MoreGamesPopupHandler*> popups;
    for (const char* page :
         {"PagesCanvas/PausePage", "PagesCanvas/LevelCompletePage", "PagesCanvas/LevelFailPage"}) {
        rh::SceneObject* p = world().find(page, true);
        ASSERT_NE(p, nullptr) << page;
        p->setActive(true);
        game->frame();
        popups.push_back(p->findDescendant("MoreGamesPopup")->get<MoreGamesPopupHandler>());
        // Instance moves to each newly shown popup, so updating the offer through Instance alone
        // would leave the first two pages without it.
        EXPECT_EQ(MoreGamesPopupHandler::Instance(), popups.back()) << "the page shown last";
    }
    waitForOffer();
    for (MoreGamesPopupHandler* popup : popups) {
        EXPECT_TRUE(popup->DownloadButton->activeSelf());
        EXPECT_EQ(popup->_Cost->text, "250 Coins");
    }
}

// A picture that does not come, or is refused as too costly to decode.
TEST_F(MoreGamesTest, AFailedPictureOffersNothing) {
    // Small in pixels but costly in scans: the 1000 repeats bring the count to the 1010 named in
    // the expected message.
    const std::string flood = withRepeatedScan(progressiveJpeg(64, 48), 2, 1000);
    const struct {
        LocalHttpServer::Route picture;
        // Only the start of the log line, so the rest of the wording may vary.
        std::string said;
    } cases[] = {
        {{404, "", "text/plain", ""}, "Download failed :: HTTP 404"},
        {{200, flood, "image/jpeg", ""}, "Download failed :: the picture has 1010 scans"},
        {{200, encodedPicture(8, 2049), "image/jpeg", ""}, "Download failed :: the picture says"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        server.serve("/pictures/bravo.jpg", c.picture);
        // Capturing starts before the launch, since the download may fail while the game is still
        // starting.
        rh::LogCapture log;
        startWith({{"com.maker.bravo", 250}});
        waitForOffer();
        EXPECT_EQ(ads().currentPackageMoreGame, "");
        std::size_t said = 0;
        // rfind from position 0 is a starts-with test, and each match adds 1. The total must be
        // exactly 1, so a failure is neither silent nor reported twice.
        for (const auto& t : log.texts()) said += t.rfind(c.said, 0) == 0;
        EXPECT_EQ(said, 1u);
        EXPECT_FALSE(freeCashPopup().DownloadButton->activeSelf());
    }
}

TEST_F(MoreGamesTest, MakersListingIsAStorePageOrAnEncodedSearch) {
    // No games are needed, because each case sets the maker's package itself.
    startWith({});
    // A plain package id opens its store page, and other text becomes a search. In the last case &
    // and = turn into %26 and %3D, which keeps the whole text inside q instead of starting a
    // second id parameter.
    const std::pair<std::string, std::string> cases[] = {
        {"com.brindle.games", "market://details?id=com.brindle.games"},
        {"Brindle Games", "market://search?q=Brindle%20Games"},
        {"com.x&id=evil", "market://search?q=com.x%26id%3Devil"},
    };
    for (const auto& [package, link] : cases) {
        ads().moreGamesPackage = package;
        ads().ShowMoreGames();
        EXPECT_EQ(opener().opened().back(), link) << package;
    }
}

}  // namespace
