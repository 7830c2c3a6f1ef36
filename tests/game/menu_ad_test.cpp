// The menu advert of the start-up scene: its cache in the persistent folder, its download, and
// closing or tapping it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/app/local_clock.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/remoteconfig/installed_packages.hpp"
#include "game/remoteconfig/menu_ad_handler.hpp"
#include "game/remoteconfig/menu_ad_plan.hpp"
#include "platform/sdl/sdl_picture_decoder.hpp"
#include "tests/support/fault_server.hpp"
#include "tests/support/held_picture_decoder.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scan_flood_jpeg.hpp"
#include "tests/support/test_pictures.hpp"

namespace fs = std::filesystem;

namespace {

// Launches the game against a configuration document from a local server and checks which advert
// pictures are fetched, shown, stored and deleted, and where the launch ends up. A test first puts
// files in the persistent folder, then calls startWith() to start a game on its document, then
// sets preferences or installed packages on that game, and lastly runs launch(). That order
// matters, because the preferences belong to the started game and have to be in place before the
// launch reads them. Results are read from ads(), the server's hit counts, the active scene and
// the folder's contents.
constexpr std::chrono::year_month_day kToday{std::chrono::year(2026), std::chrono::month(12),
                                             std::chrono::day(24)};
// One day before kToday, which is enough to make a stored download day stale.
constexpr std::chrono::year_month_day kYesterday{std::chrono::year(2026), std::chrono::month(12),
                                                 std::chrono::day(23)};

// Both image attributes get the same address, so the tests do not depend on which one is used. An
// empty version leaves the attribute out altogether. The link goes into the XML as it is, so
// callers must write an ampersand as &amp;.
std::string mpad(const std::string& image, const std::string& version,
                 const std::string& linkto = "market://details?id=com.brindle.road&amp;ref=menu") {
    return "  <mpad need=\"True\" img1=\"" + image + "\" img2=\"" + image + "\" linkto=\"" +
           linkto + "\"" + (version.empty() ? "" : " version=\"" + version + "\"") + "/>\n";
}

// Lists files, folders and links by their own names, as a set because directory order is not
// fixed. Dotfiles are included, so a leftover partial download shows up in the comparisons.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string n = e.path().filename().string();
        // The game keeps files of its own in this folder. The database is matched by prefix
        // because SQLite can put companion files beside it under the same name with a suffix.
        if (!n.starts_with("prefs.sqlite3") && !n.starts_with("ridgehaul.l") && n != "gl-programs")
            names.insert(n);
    }
    return names;
}

class MenuAdTest : public LaunchFixture {
  protected:
    // Starts with this document as the primary and the date fixed at kToday.
    void startWith(const std::string& document) {
        // The document must be on the server before start(), which is given its address.
        server.serve("/config.xml", configDocument(document));
        start({{"adids.xmlUrl", server.url("/config.xml")}});
        // Must stay the same date as kToday: the cache cases store days made from that constant,
        // and "cached today" would turn stale if the two differed.
        rh::clockOf(world()).setToday(2026, 12, 24);
    }
    // Goes through the current game, so call it after startWith().
    rh::Prefs& prefs() { return game->prefs(); }
    fs::path folder() const { return data.path(); }

    LocalHttpServer server;
    // The tests expect this size, 300 x 180, on the loaded texture.
    const std::string picture = encodedPicture(300, 180);
};

// The cache rule over the cases that matter: what is downloaded, shown, stored and deleted.
TEST_F(MenuAdTest, CachedPictureIsKeptForTheDayAndTheVersion) {
    // Without a real picture every case below would fail for an unrelated reason.
    ASSERT_FALSE(picture.empty());
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    struct Case {
        const char* name;
        bool cached;
        // An absent value leaves the preference unset, which the cache rule treats differently
        // from a value it cannot read.
        std::optional<std::string> storedDay, storedVersion;
        std::string version;
        int downloads;
    };
    // The stored day 2026-12-23 against the clock's 2026-12-24 costs one download. A day that was
    // never stored still lets the cached file be used, while an unreadable one does not. A
    // document without a version accepts whatever version is stored, and a missing file is fetched
    // even when both preferences match.
    const Case cases[] = {
        {"first start", false, std::nullopt, std::nullopt, "1", 1},
        {"cached today, same version", true, menuAdDayText(kToday), "1", "1", 0},
        {"cached today, no version", true, menuAdDayText(kToday), "1", "", 0},
        {"cached yesterday", true, menuAdDayText(kYesterday), "1", "1", 1},
        {"cached today, new version", true, menuAdDayText(kToday), "1", "2", 1},
        {"cached, day never stored", true, std::nullopt, "1", "1", 0},
        {"cached, day unreadable", true, "24/12/2026 00:00:00", "1", "1", 1},
        {"cached file missing", false, menuAdDayText(kToday), "1", "1", 1},
    };
    for (const Case& c : cases) {
        // The preferences database lives here too, so wiping the folder also clears the day and
        // version stored by the previous case.
        fs::remove_all(folder());
        fs::create_directories(folder());
        if (c.cached) std::ofstream(folder() / "road.jpg", std::ios::binary) << picture;
        startWith(mpad(server.url("/road.jpg"), c.version));
        // Set between startWith() and launch(): earlier there is no game to hold it, later the
        // cache decision has been made.
        if (c.storedDay) prefs().setString("MenuAdDownloadedDay", *c.storedDay);
        if (c.storedVersion) prefs().setString("MenuAdVersion", *c.storedVersion);
        // The server outlives the cases and its count keeps growing, so only the difference
        // belongs to this launch.
        const int before = server.hits("/road.jpg");
        launch();
        EXPECT_EQ(server.hits("/road.jpg") - before, c.downloads) << c.name;
        EXPECT_EQ(ads().launchStep(), ReadXML::LaunchStep::MenuAdShown) << c.name;
        ASSERT_TRUE(ads().menuAdTexture) << c.name;
        EXPECT_EQ(ads().menuAdTexture->width, 300) << c.name << ": the picture's own size";
        EXPECT_EQ(ads().menuAdTexture->height, 180) << c.name;
        // An exact match, so neither a partial file nor a second copy may remain.
        EXPECT_EQ(filesIn(folder()), std::set<std::string>{"road.jpg"}) << c.name;
        if (c.downloads) {
            // A download stores the clock's day at midnight. Cases without a download do not check
            // the stored day.
            EXPECT_EQ(prefs().getString("MenuAdDownloadedDay"), "2026-12-24T00:00:00") << c.name;
        }
        if (!c.version.empty()) {
            EXPECT_EQ(prefs().getString("MenuAdVersion"), c.version) << c.name;
        }
        // The advert waits for the player.
        runFor(2.0);
        EXPECT_EQ(world().activeScene(), "Startup") << c.name;
    }
}

// Clean-up takes regular .jpg files and interrupted downloads. Text files, links and folders stay,
// even when a link or folder has a name ending in .jpg.
TEST_F(MenuAdTest, OtherPicturesGoButNothingOutsideTheFolderOrBehindALink) {
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    TempDir outside;
    std::ofstream(outside.path() / "precious.jpg") << "keep me";
    std::ofstream(folder() / "old.jpg") << "stale advert";
    std::ofstream(folder() / ".jpg") << "a picture with an empty name";
    std::ofstream(folder() / "notes.txt") << "not a picture";
    std::ofstream(folder() / ".road.jpg.part-AbC123") << "an interrupted download";
    fs::create_symlink(outside.path() / "precious.jpg", folder() / "link.jpg");
    fs::create_directory(folder() / "album.jpg");
    // A link in the cached picture's place: downloaded again, into the folder, not through it.
    std::ofstream(outside.path() / "advert.jpg") << "keep me too";
    fs::create_symlink(outside.path() / "advert.jpg", folder() / "road.jpg");
    // No day and no version are stored, a state in which a regular cached file would be used
    // without a download. The fresh picture therefore shows that the link was not accepted as the
    // cache.
    startWith(mpad(server.url("/road.jpg"), ""));
    launch();
    EXPECT_EQ(filesIn(folder()),
              (std::set<std::string>{"road.jpg", "notes.txt", "link.jpg", "album.jpg"}));
    EXPECT_TRUE(ads().isMenuAdShown);
    // symlink_status() looks at the entry itself. Following the link would report a regular file
    // even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder() / "road.jpg")));
    for (const auto& [file, text] :
         {std::pair{"precious.jpg", "keep me"}, std::pair{"advert.jpg", "keep me too"}}) {
        std::ifstream in(outside.path() / file);
        // A deleted file reads as empty text, so this catches deletion as well as overwriting.
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, text) << file;
    }
}

// The advert is turned down before its picture is requested, so there is no hit on the server and
// the stale old.jpg is left alone.
TEST_F(MenuAdTest, NoAdvertWhenNotWantedOrTheGameIsInstalled) {
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    const std::string image = server.url("/road.jpg");
    // The two ways a game can count as installed: the package helper reports it, or a setting
    // marks it.
    enum Installed { No, ByTheHelper, MarkedByQa };
    struct Case {
        const char* name;
        std::string mpad;
        Installed installed;
    };
    // The links in the "need" cases hold a usable package id, so the need value alone decides
    // there. In the path case the id between "=" and "&" is com.x/../../evil, which is not
    // accepted as a package name.
    const Case cases[] = {
        {"no mpad", "", No},
        {"need false", "<mpad need=\"False\" img2=\"" + image + "\" linkto=\"a=com.b.c\"/>", No},
        {"need not a boolean", "<mpad need=\"yes\" img2=\"" + image + "\" linkto=\"a=com.b.c\"/>",
         No},
        {"installed", mpad(image, "1"), ByTheHelper},
        {"marked installed by QA", mpad(image, "1"), MarkedByQa},
        {"package id with a path", mpad(image, "1", "market://details?id=com.x/../../evil&amp;a"),
         No},
        {"package id with a space", mpad(image, "1", "market://details?id=com.x road"), No},
        {"no '=' in linkto", mpad(image, "1", "market://details"), No},
    };
    for (const Case& c : cases) {
        // Written again for each case, so that a deletion is reported against the case that caused
        // it.
        std::ofstream(folder() / "old.jpg") << "stale advert";
        startWith(c.mpad);
        if (c.installed == ByTheHelper) helper.installed.insert("com.brindle.road");
        if (c.installed == MarkedByQa) markInstalled(game->settings(), "com.brindle.road");
        const int before = server.hits("/road.jpg");
        const double took = launch();
        EXPECT_EQ(server.hits("/road.jpg"), before) << c.name;
        EXPECT_EQ(world().activeScene(), "MenuScene") << c.name;
        EXPECT_FALSE(ads().isMenuAdShown) << c.name;
        EXPECT_EQ(filesIn(folder()), std::set<std::string>{"old.jpg"}) << c.name << ": untouched";
        EXPECT_LT(took, 1.0) << c.name << ": nextSceneLoadingDelay and the document's transfer";
    }
}

// With no ampersand to end it, the id runs to the end of the link, here com.brindle.road.
TEST_F(MenuAdTest, LinkWithoutAmpersandUsesTheRestAsThePackageId) {
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    startWith(mpad(server.url("/road.jpg"), "", "market://details?id=com.brindle.road"));
    launch();
    // The cached file takes its name from the last part of the picture's address.
    EXPECT_EQ(ads().menuAdImageName, "road.jpg");
    EXPECT_TRUE(ads().isMenuAdShown);
}

// Whatever the picture's server does, the launch goes on and leaves no partial file.
TEST_F(MenuAdTest, FailedDownloadsMoveOnAndLeaveNoFile) {
    // This one arrives complete with a good status, so it is the decoding that fails and not the
    // transfer.
    server.serve("/notapicture.jpg", "<html>not a picture</html>");
    for (Fault fault :
         {Fault::NeverAnswer, Fault::Drip, Fault::Status500, Fault::Garbage, Fault::EndlessBody,
          Fault::RedirectLoop, Fault::CloseMidBody, Fault::BadCertificate}) {
        // A new server for each fault, so no connection or state carries over from the one before.
        FaultServer images(fault);
        startWith(mpad(images.url("/road.jpg"), ""));
        launch();
        EXPECT_EQ(world().activeScene(), "MenuScene") << faultName(fault);
        EXPECT_FALSE(ads().isMenuAdShown) << faultName(fault);
        EXPECT_TRUE(filesIn(folder()).empty()) << faultName(fault);
    }
    startWith(mpad(server.url("/notapicture.jpg"), ""));
    launch();
    EXPECT_EQ(world().activeScene(), "MenuScene");
    EXPECT_TRUE(filesIn(folder()).empty()) << "a file that is no picture is not kept";
}

// Pictures that would hold a decoder for minutes, or take hundreds of megabytes, are refused at
// once as unreadable: the launch moves on as after a failed download, downloaded or cached.
TEST_F(MenuAdTest, APictureTooCostlyToDecodeIsRefusedAndTheLaunchMovesOn) {
    // The wide picture has 2049 x 8 = 16392 pixels, far fewer than the 54000 of the normal 300 x
    // 180 one, so it is refused for its width and not its area.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"a scan flood", withRepeatedScan(progressiveJpeg(300, 180), 2, 1000), "scans"},
        {"2049 pixels wide", encodedPicture(2049, 8, PictureFormat::Png), "2049 x 8 pixels"},
    };
    for (const auto& c : cases) {
        for (bool cached : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (cached ? ", cached" : ", downloaded"));
            // A larger body would hit the download limit and never reach the decoder, which is
            // what this test is about.
            ASSERT_LT(c.bytes.size(), 262144u) << "within the fixture's download limit";
            server.serve("/road.jpg", LocalHttpServer::Route{200, c.bytes, "image/jpeg", ""});
            if (cached) std::ofstream(folder() / "road.jpg", std::ios::binary) << c.bytes;
            startWith(mpad(server.url("/road.jpg"), ""));
            // Today's date makes the cached copy count as fresh, so the bytes come from the
            // folder.
            if (cached) prefs().setString("MenuAdDownloadedDay", menuAdDayText(kToday));
            const int before = server.hits("/road.jpg");
            const double took = launch();
            // A refused cached picture is not fetched again during the same launch.
            EXPECT_EQ(server.hits("/road.jpg") - before, cached ? 0 : 1);
            EXPECT_EQ(world().activeScene(), "MenuScene");
            EXPECT_FALSE(ads().isMenuAdShown);
            EXPECT_LT(took, 1.0) << "game seconds: the delay before the next scene, and no more";
            // The next round relies on this too: a file left behind would be taken from the cache
            // instead of downloaded.
            EXPECT_TRUE(filesIn(folder()).empty()) << "the unreadable picture is not kept";
            // Stops here when there are no notes, because back() needs at least one.
            ASSERT_FALSE(ads().launchNotes().empty());
            EXPECT_NE(ads().launchNotes().back().find(c.why), std::string::npos)
                << ads().launchNotes().back();
        }
    }
}

// The advert's picture decodes off the main thread: frames and game time go on meanwhile.
TEST_F(MenuAdTest, FramesGoOnWhileTheAdvertsPictureDecodes) {
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    startWith(mpad(server.url("/road.jpg"), ""));
    // Wraps the real decoder and holds its result until release(), so the test decides how long
    // decoding takes.
    auto decoder = std::make_shared<HeldPictureDecoder>(std::make_shared<rh::SdlPictureDecoder>());
    auto& worker = world().ownService(std::make_shared<rh::PictureDecodeWorker>(decoder, false));
    // A finished picture is handed over by poll() during a frame. The captured reference stays
    // valid because the world owns the worker.
    world().addFrameService([&worker] { worker.poll(); });
    ASSERT_TRUE(
        stepUntil([&] { return ads().launchStep() == ReadXML::LaunchStep::MenuAdDecoding; }));
    // Makes sure the decoder is really at work before frames are counted.
    ASSERT_TRUE(decoder->started(1));
    const auto frame = world().time().frame;
    runFor(2.0);
    // Two seconds at 60 frames a second: a launch that waited for the decoder would fall short.
    EXPECT_EQ(world().time().frame, frame + 120);
    EXPECT_EQ(ads().launchStep(), ReadXML::LaunchStep::MenuAdDecoding);
    EXPECT_EQ(world().activeScene(), "Startup");
    decoder->release();
    // Frames are still needed after the release, since the result is picked up by the polling
    // above.
    ASSERT_TRUE(stepUntil([&] { return ads().isMenuAdShown; }));
    EXPECT_EQ(ads().launchStep(), ReadXML::LaunchStep::MenuAdShown);
    EXPECT_EQ(ads().menuAdTexture->width, 300);
}

TEST_F(MenuAdTest, ClosingOrTappingMovesOnAndTappingOpensTheStoreLink) {
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    for (const char* button : {"MenuAdClose", "MenuAdPicture"}) {
        startWith(mpad(server.url("/road.jpg"), ""));
        launch();
        ASSERT_TRUE(ads().isMenuAdShown);
        // The cast is unchecked and relies on the fixture having installed the recording opener.
        // It is fetched again for each button because startWith() starts another game.
        auto* opener = static_cast<rh::RecordingUrlOpener*>(world().service<rh::UrlOpener>());
        ASSERT_TRUE(rh::pressButtonByName(world(), button).pressed) << button;
        // 0.45 s and then 0.1 s more bracket the half second between the press and the menu scene.
        runFor(0.45);
        EXPECT_EQ(world().activeScene(), "Startup") << button;
        runFor(0.1);
        EXPECT_EQ(world().activeScene(), "MenuScene") << button;
        // The document's &amp; reaches the opener as a plain ampersand. Closing the advert opens
        // nothing.
        const std::vector<std::string> expected =
            std::string(button) == "MenuAdPicture"
                ? std::vector<std::string>{"market://details?id=com.brindle.road&ref=menu"}
                : std::vector<std::string>{};
        EXPECT_EQ(opener->opened(), expected) << button;
    }
}

TEST_F(MenuAdTest, ThePictureIsNeverDrawnLargerThanItsOwnPixels) {
    server.serve("/road.jpg", LocalHttpServer::Route{200, picture, "image/jpeg", ""});
    startWith(mpad(server.url("/road.jpg"), ""));
    launch();
    ASSERT_TRUE(ads().isMenuAdShown);
    const rh::PicturePtr shown = ads().menuAdTexture;
    rh::SceneObject* image = world().find("MenuAdPicture");
    ASSERT_TRUE(image && shown);
    // Measured anew on each call, since the layout changes with the pixel scale.
    auto extent = [&] { return rh::uiCanvasRect(*image).extent(); };
    // Up to 1080 pixels on the window's short side the pages' largest scale is assumed; a larger
    // window shows more pixels a unit, and the picture (its close button with it) shrinks.
    struct Case {
        // At 1.5 pixels a unit, 300 / 1.5 = 200 units cover exactly 300 pixels; at 2, 150 units do
        // the same. The last case goes back to 1 to check that the picture grows again.
        float pixelsPerUnit, expectedScale;
    } cases[] = {{1.f, 1 / 1.5f}, {1.5f, 1 / 1.5f}, {2.f, 0.5f}, {1.f, 1 / 1.5f}};
    for (const Case& c : cases) {
        rh::setUiPixelScale(world(), c.pixelsPerUnit);
        runFor(0.05);
        // Sizes are rounded to whole units, so half a unit of difference is allowed, plus a little
        // for float error.
        EXPECT_NEAR(extent().x, std::round(shown->width * c.expectedScale), 0.51f)
            << c.pixelsPerUnit;
        EXPECT_NEAR(extent().y, std::round(shown->height * c.expectedScale), 0.51f)
            << c.pixelsPerUnit;
    }
}

}  // namespace
