// The remote configuration from outside: `ridgehaul check-config` and the console's commands,
// through the real executable.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_pictures.hpp"

namespace {

// Writes the body byte for byte and returns its path. The stream is closed before the return, so a
// process started with that path reads the complete file.
std::filesystem::path writeFile(const TempDir& dir, const std::string& name,
                                const std::string& body) {
    auto path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << body;
    return path;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CheckConfigTest, SaysWhatEachStepSetAndWhereReadingStopped) {
    TempDir dir;
    ProcessResult good = runGame(
        {"check-config", "--landscape", writeFile(dir, "good.xml", configDocument()).string()});
    EXPECT_EQ(good.exitCode, 0) << good.out;
    // One attribute can fill two fields: step 1 reads st and sets both placement texts.
    EXPECT_TRUE(has(good.out,
                    "step 1 gdetails/st: otherAdsPlacementsInfo = \"34\", "
                    "admobPlacementsInfo = \"13\"\n"))
        << good.out;
    EXPECT_TRUE(has(good.out, "step 7 gdetails/adtoaddelay: adtoAdDelay = 40\n"));
    EXPECT_TRUE(has(good.out, "all 12 steps read\n"));
    EXPECT_TRUE(has(good.out, "menu advert: none (the document has no mpad element)"));

    std::string broken = configDocument();
    // Changes only the case of the attribute's name, which XML treats as a different name. The 9
    // is the length of the searched text with its leading space and equals sign. If the document
    // no longer held it, replace would throw and the test would fail instead of checking an
    // unchanged document.
    broken.replace(broken.find(" urlICON="), 9, " urlIcon=");
    ProcessResult bad = runGame({"check-config", writeFile(dir, "bad.xml", broken).string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(has(bad.out, "stopped at step 8 (line 7): share has no attribute urlICON"))
        << bad.out;
    // Reading ends at the first step that fails: of the 12 steps, 8 is reported and 9 is never
    // reached.
    EXPECT_FALSE(has(bad.out, "step 9 "));

    // Both elements are left open, so the text is not well-formed and no step can be tried; the
    // message also tells what the game makes of such a shipped copy.
    ProcessResult garbage =
        runGame({"check-config", writeFile(dir, "garbage.xml", "<gameconfigs><a>").string()});
    EXPECT_EQ(garbage.exitCode, 1);
    EXPECT_TRUE(has(garbage.out, "error: not an XML document")) << garbage.out;
    EXPECT_TRUE(has(garbage.out, "reads a malformed shipped copy as empty")) << garbage.out;
    EXPECT_EQ(runGame({"check-config"}).exitCode, 2);
}

TEST(CheckConfigTest, ReadsAnAddressAndTellsTheMenuAdvertDecision) {
    LocalHttpServer server;
    // The document contains the picture's address on this server, so the server has to exist
    // before the text is put together.
    server.serve("/config.xml",
                 configDocument("<mpad need=\"True\" img2=\"" + server.url("/road.jpg") +
                                "\" linkto=\"market://details?id=com.brindle.road\"/>"));
    ProcessResult r = runGame({"check-config", server.url("/config.xml")});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The package comes from the id in linkto, and the file name from the last part of img2:
    // /road.jpg is kept as road.jpg. The picture itself is not served here, and the command still
    // succeeds because it only tells the decision.
    EXPECT_TRUE(has(r.out, "menu advert: for com.brindle.road (none if installed): downloads " +
                               server.url("/road.jpg") + " as road.jpg"))
        << r.out;
    // Nothing is served at this path, so the server's 404 must reach the output and fail the
    // command.
    ProcessResult missing = runGame({"check-config", server.url("/nothing.xml")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(has(missing.out, "HTTP 404")) << missing.out;
}

TEST(RemoteConsoleTest, TheLaunchFlowAndTheFolderAreVisibleAndQaCanSteerThem) {
    LocalHttpServer server;
    // A real encoded picture with unequal sides, 120 by 90, so the size in the dump shows that it
    // was fetched and decoded with width and height the right way round.
    server.serve("/road.jpg",
                 LocalHttpServer::Route{200, encodedPicture(120, 90), "image/jpeg", ""});
    server.serve("/config.xml",
                 configDocument("<mpad need=\"True\" img2=\"" + server.url("/road.jpg") +
                                "\" linkto=\"market://details?id=com.brindle.road\"/>"));
    TempDir dir;
    auto script = writeFile(dir, "script.txt",
                            "wait-launch 30\n"
                            "dump\n"
                            "installed com.maker.bravo\n"
                            "installed ../evil\n"
                            "network off\n"
                            "network maybe\n"
                            "app pause\n"
                            "app resume\n");
    // The network is switched on and the configuration address given explicitly, so the launch
    // reads the document from the local server.
    ProcessResult r = runGame({"--headless", "--data-dir", (dir.path() / "data").string(),
                               "--assets", RH_TEST_ASSETS_DIR, "--network", "on", "--config-url",
                               server.url("/config.xml"), "--script", script.string()});
    EXPECT_EQ(r.exitCode, 1) << "two bad commands";
    EXPECT_TRUE(has(r.out, "ok launch menu advert shown in scene Startup")) << r.out;
    // The source primary means the document came from the given address.
    EXPECT_TRUE(has(r.out, "\"launch\":{\"step\":\"menu advert shown\",\"source\":\"primary\""));
    EXPECT_TRUE(has(r.out, "\"menuAdTexture\":{\"width\":120,\"height\":90}"));
    // The downloaded picture is also listed as a file under its own name, besides being loaded as
    // a texture.
    EXPECT_TRUE(has(r.out, "{\"name\":\"road.jpg\",\"kind\":\"file\""));
    EXPECT_TRUE(has(r.out, "\"remoteConfig\":{\"xmlUrl\":\"" + server.url("/config.xml")));
    EXPECT_TRUE(has(r.out, "ok installed com.maker.bravo\n"));
    // A path is not accepted as a package id; the message gives the script line and the form
    // expected.
    EXPECT_TRUE(has(r.out, "error: line 4: installed needs a package id"));
    EXPECT_TRUE(has(r.out, "ok network off\n"));
    EXPECT_TRUE(has(r.out, "error: line 6: network needs on, off or auto"));
    // Checked as one text, so the two answers must follow each other directly and in this order.
    EXPECT_TRUE(has(r.out, "ok app paused\nok app resumed\n"));
}

}  // namespace
