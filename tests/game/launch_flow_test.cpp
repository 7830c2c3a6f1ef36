// The launch flow: the configuration document from the primary address, the backup or the
// shipped copy, then the next scene; real libcurl against servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "tests/support/fault_server.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"

namespace {

// Runs the whole launch with settings that point at local servers, then checks which copy of the
// document was used, what reached the fields and which scene is active. A test prepares its
// servers first, because their addresses go into start as settings, and launch then carries the
// run through. Tests with several cases call start again for each one while the servers stay up,
// so hit counts add up across runs. The cases move from a good primary address to failing ones,
// then to faulty documents and a broken shipped copy, and close with the install count.
class LaunchFlowTest : public LaunchFixture {};

TEST_F(LaunchFlowTest, PrimaryDocumentIsReadThenTheMenuLoads) {
    LocalHttpServer server;
    server.serve("/config.xml", configDocument());
    // The backup address is set but nothing is served there; its zero hits show that a good
    // primary ends the search.
    start({{"adids.xmlUrl", server.url("/config.xml")},
           {"adids.backupURL", server.url("/backup.xml")}});
    const double took = launch();
    EXPECT_EQ(ads().configSource(), "primary");
    EXPECT_EQ(world().activeScene(), "MenuScene");
    EXPECT_EQ(server.hits("/config.xml"), 1);
    EXPECT_EQ(server.hits("/backup.xml"), 0);
    // 40 marks the served document: the shipped copy has 30 here.
    EXPECT_EQ(ads().adtoAdDelay, 40);
    EXPECT_FLOAT_EQ(ads().levelCompleteAdDelay, 2.5f);
    EXPECT_TRUE(ads().isPrismVideoOnTop);
    // nextSceneLoadingDelay after the document arrived, plus the frames of the transfer.
    EXPECT_GE(took, 0.5);
}

// Which copy of the document is read, and how many requests reach the server.
TEST_F(LaunchFlowTest, BackupThenShippedCopyWhenAddressesFail) {
    LocalHttpServer server;
    server.serve("/good.xml", configDocument());
    server.serve("/error.xml", "", 500);
    server.serve("/garbage.xml", "\x01\x02 this is no document <<");
    // Well-formed markup with another root, so it parses and has to be turned down for what it
    // contains.
    server.serve("/portal.xml", "<html><body>Sign in to the network</body></html>");
    struct Case {
        const char* name;
        std::string primary, backup;
        std::string source;
        int requests;
    };
    // A primary that fails costs one request and the backup a second, hence 2. An empty address is
    // skipped without a request, so "no primary" makes 1.
    const Case cases[] = {
        {"primary fails", server.url("/error.xml"), server.url("/good.xml"), "backup", 2},
        {"both fail", server.url("/error.xml"), server.url("/error.xml"), "shipped", 2},
        {"primary is garbage", server.url("/garbage.xml"), server.url("/good.xml"), "backup", 2},
        {"primary is another document", server.url("/portal.xml"), "", "shipped", 1},
        {"no primary", "", server.url("/good.xml"), "backup", 1},
        {"no addresses", "", "", "shipped", 0},
        {"not http", "file:///etc/hostname", "ftp://127.0.0.1/x", "shipped", 0},
    };
    for (const Case& c : cases) {
        // One server answers all the cases and its count keeps growing, so each case looks at the
        // difference.
        const int before = server.totalHits();
        start({{"adids.xmlUrl", c.primary}, {"adids.backupURL", c.backup}});
        launch();
        EXPECT_EQ(ads().configSource(), c.source) << c.name;
        EXPECT_EQ(server.totalHits() - before, c.requests) << c.name;
        EXPECT_EQ(world().activeScene(), "MenuScene") << c.name;
        // Every copy read here is complete: the shipped one too.
        EXPECT_TRUE(ads().readReport().complete()) << c.name << ": " << ads().readReport().error;
    }
}

TEST_F(LaunchFlowTest, WithoutNetworkNoRequestIsMade) {
    LocalHttpServer server;
    server.serve("/config.xml", configDocument());
    // The address is good and its document is served, so the switched-off network alone accounts
    // for the zero hits.
    start({{"adids.xmlUrl", server.url("/config.xml")}}, "Startup", false);
    launch();
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_EQ(ads().configSource(), "shipped");
    EXPECT_EQ(ads().adtoAdDelay, 30) << "the shipped copy's value";
    EXPECT_EQ(world().activeScene(), "MenuScene");
}

// Whatever the server does, the launch reaches the menu on the backup copy (or the shipped one).
TEST_F(LaunchFlowTest, EveryNetworkFaultEndsOnTheBackupOrTheShippedCopy) {
    LocalHttpServer backup;
    backup.serve("/config.xml", configDocument());
    for (Fault fault :
         {Fault::Refuse, Fault::NeverAnswer, Fault::Drip, Fault::Status500, Fault::Garbage,
          Fault::EndlessBody, Fault::RedirectLoop, Fault::CloseMidBody, Fault::BadCertificate}) {
        // A new faulty primary for each fault, while the one good backup serves them all.
        FaultServer primary(fault);
        start({{"adids.xmlUrl", primary.url()}, {"adids.backupURL", backup.url("/config.xml")}});
        launch();
        EXPECT_EQ(ads().configSource(), "backup") << faultName(fault);
        EXPECT_EQ(world().activeScene(), "MenuScene") << faultName(fault);
        // Stops the test on an empty list, because front() on the next line needs at least one
        // note.
        ASSERT_FALSE(ads().launchNotes().empty()) << faultName(fault);
        EXPECT_NE(ads().launchNotes().front().find("the primary document"), std::string::npos)
            << ads().launchNotes().front();
    }
    // Now both addresses fail, so the launch has to give up on each in turn before it reads the
    // shipped copy.
    FaultServer silent(Fault::NeverAnswer), drip(Fault::Drip);
    start({{"adids.xmlUrl", silent.url()}, {"adids.backupURL", drip.url()}});
    launch();
    EXPECT_EQ(ads().configSource(), "shipped");
    EXPECT_EQ(world().activeScene(), "MenuScene");
}

TEST_F(LaunchFlowTest, ARunStartedInAnotherSceneReadsTheDocumentAndStays) {
    LocalHttpServer server;
    server.serve("/config.xml", configDocument());
    start({{"adids.xmlUrl", server.url("/config.xml")}}, "MenuScene");
    launch();
    // One more second, longer than the 0.5 s scene delay the first test expects, gives a pending
    // scene load time to show itself before the checks.
    runFor(1.0);
    EXPECT_EQ(ads().configSource(), "primary");
    EXPECT_EQ(ads().adtoAdDelay, 40);
    EXPECT_EQ(world().activeScene(), "MenuScene");
    EXPECT_EQ(ads().launchStep(), ReadXML::LaunchStep::Done);
}

// A document that stops the reading early still lets the launch reach the next scene; the
// fields after the faulty step keep their settings values.
TEST_F(LaunchFlowTest, ADocumentErrorStillReachesTheNextScene) {
    LocalHttpServer server;
    server.serve("/st.xml", configDocument("", "34-13"));
    // The right root with nothing inside: accepted as the document, unlike a page with another
    // root, but the reading stops at the first step.
    server.serve("/empty.xml", "<gameconfigs/>");
    for (const char* path : {"/st.xml", "/empty.xml"}) {
        // 17 is neither the served document's 40 nor the shipped copy's 30, so finding it
        // afterwards proves that the setting was left alone.
        start({{"adids.xmlUrl", server.url(path)}, {"adids.adtoAdDelay", "17"}});
        launch();
        EXPECT_EQ(ads().readReport().stoppedAt, 1) << path;
        EXPECT_EQ(ads().adtoAdDelay, 17) << path;
        EXPECT_EQ(ads().otherAdsPlacementsInfo, "") << path;
        EXPECT_EQ(world().activeScene(), "MenuScene") << path;
    }
}

TEST_F(LaunchFlowTest, ShippedCopyNameDropsItsXmlEndingAndAMissingOneIsLogged) {
    // No addresses are given, so the run goes to the shipped copy under this name.
    start({{"adids.localXmlFileName", "gameconfig.xml"}});
    launch();
    EXPECT_EQ(ads().localXmlFileName, "gameconfig");
    EXPECT_TRUE(ads().readReport().complete());

    // Created after the first launch, so the lines searched below come from the run with the
    // missing file.
    rh::LogCapture log;
    start({{"adids.localXmlFileName", "nowhere.xml"}});
    launch();
    EXPECT_EQ(ads().localXmlFileName, "nowhere");
    bool logged = false;
    for (const std::string& line : log.texts()) logged = logged || line.starts_with("Exception : ");
    EXPECT_TRUE(logged);
    EXPECT_EQ(ads().readReport().stoppedAt, 1);
    EXPECT_EQ(world().activeScene(), "MenuScene");
}

// A shipped copy cut off after its first element is read as empty: nothing of the broken file
// reaches the fields, and the launch still moves on.
TEST_F(LaunchFlowTest, AMalformedShippedCopyIsReadAsEmpty) {
    namespace fs = std::filesystem;
    // A directory of links to the shipped assets, which lets a broken document be added without
    // writing among the real ones. It has to last as long as the run that reads from it.
    TempDir copy;
    for (const auto& e : fs::directory_iterator(RH_TEST_ASSETS_DIR))
        fs::create_symlink(e.path(), copy.path() / e.path().filename());
    const std::string whole = configDocument();
    // Keeps the text before the MainMoreGames tag, which leaves the root element unclosed. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the launch reads it.
    std::ofstream(copy.path() / "cutoff.xml") << whole.substr(0, whole.find("<MainMoreGames"));
    // Set before start, so that the run opens the copy and not the shipped directory.
    assets = copy.path();

    rh::LogCapture log;
    start({{"adids.localXmlFileName", "cutoff"}, {"adids.adtoAdDelay", "17"}}, "Startup", false);
    launch();
    EXPECT_EQ(ads().configSource(), "shipped");
    EXPECT_EQ(ads().otherAdsPlacementsInfo, "") << "not the broken file's 34";
    EXPECT_EQ(ads().admobPlacementsInfo, "");
    // Neither the cut-off file nor the usual shipped value of 30 may show up here.
    EXPECT_EQ(ads().adtoAdDelay, 17) << "the settings value";
    EXPECT_EQ(ads().readReport().stoppedAt, 1);
    bool logged = false;
    for (const std::string& line : log.texts())
        logged = logged || line.starts_with("Xml Exception : ");
    EXPECT_TRUE(logged);
    const auto& notes = ads().launchNotes();
    // Searches all the notes, since the launch may record others beside this one.
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
        return n.starts_with("the shipped document is malformed (Start-end tags mismatch");
    })) << ::testing::PrintToString(notes);
    runFor(1.0);
    EXPECT_EQ(world().activeScene(), "MenuScene");
}

// The ads manager's install count goes out through the same downloader, once per install.
TEST_F(LaunchFlowTest, TheInstallCountIsReportedThroughTheDownloaderOnce) {
    LocalHttpServer server;
    const std::string path = "/gamedownload/installcount.php";
    server.serve(path, "ok");
    // Captures both runs, so the single success line expected below covers the second start as
    // well.
    rh::LogCapture log;
    for (int run = 0; run < 2; ++run) {
        // Only the host is a setting; the path served above has to be added by the code that sends
        // the count.
        start({{"services.installCountHost", server.url("")}});
        // The stored preference marks the count as sent. It has to survive into the second start,
        // which then sends nothing: one hit for two runs.
        EXPECT_TRUE(stepUntil([&] { return game->prefs().has("CountIncreasedOnInstall"); }));
    }
    EXPECT_EQ(server.hits(path), 1);
    EXPECT_EQ(log.count("Download count increased Successfully"), 1u);
}

}  // namespace
