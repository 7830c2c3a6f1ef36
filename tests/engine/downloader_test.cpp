// The downloader: real libcurl against servers on 127.0.0.1.
#include "engine/net/downloader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/settings.hpp"
#include "engine/net/url_text.hpp"
#include "tests/support/fault_server.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Limits small enough for a stalled transfer to end in about a second. The size cap of 64 * 1024
// is the 65536 that the failure cases look for in the error text, so changing it here means
// changing those strings as well.
rh::DownloadLimits shortLimits() {
    rh::DownloadLimits l;
    l.connectTimeout = 0.5;
    l.totalTimeout = 1.0;
    l.maxBytes = 64 * 1024;
    l.maxRedirects = 3;
    return l;
}

// Polls until the download finishes; the wall clock only guards against a hang.
bool finish(rh::Downloader& d, const rh::DownloadPtr& download, double guardSeconds = 20) {
    const auto start = std::chrono::steady_clock::now();
    while (!download->finished()) {
        // Returning false instead of failing here lets the caller's ASSERT_TRUE stop its own test
        // and add the name of the case or the address.
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(guardSeconds))
            return false;
        // One poll drives every transfer of the downloader, not just the awaited one, so several
        // downloads can be started first and then waited for in turn.
        d.poll(0.01);
    }
    return true;
}

// Lists names without descending into subfolders. The order of a directory iterator is
// unspecified, so the callers compare at most one name, the count or emptiness.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(DownloaderTest, TextAndFileDownloadsFromALocalServer) {
    LocalHttpServer server;
    server.serve("/doc.xml", "<gameconfigs/>");
    rh::Downloader d([] { return shortLimits(); });

    rh::DownloadPtr text = d.fetch(server.url("/doc.xml"));
    int callbacks = 0;
    // Setting the callback after fetch() is early enough because a download finishes in a later
    // poll, never inside fetch() itself.
    text->onFinished = [&](const rh::DownloadResult& r) {
        ++callbacks;
        EXPECT_TRUE(r.ok);
    };
    ASSERT_TRUE(finish(d, text));
    EXPECT_TRUE(text->result().ok) << text->result().error;
    EXPECT_EQ(text->result().httpStatus, 200);
    EXPECT_EQ(text->result().body, "<gameconfigs/>");
    EXPECT_EQ(callbacks, 1);

    TempDir dir;
    rh::DownloadPtr file = d.fetchToFile(server.url("/doc.xml"), dir.path() / "doc.xml");
    ASSERT_TRUE(finish(d, file));
    EXPECT_TRUE(file->result().ok) << file->result().error;
    // Comparing the whole listing, not just looking for doc.xml, also proves that no temporary
    // file stayed beside it.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"doc.xml"});
    std::ifstream in(dir.path() / "doc.xml");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "<gameconfigs/>");
}

TEST(DownloaderTest, AddressesOtherThanHttpAreNeverFetched) {
    LocalHttpServer server;
    rh::Downloader d;
    TempDir dir;
    std::ofstream(dir.path() / "secret.txt") << "secret";
    // The list covers an empty address, schemes other than http, an http address without a host,
    // one with a space before the host, and one lacking the colon after the scheme. Each still
    // yields a handle, which fails on a poll with an empty body.
    for (const std::string& url : std::vector<std::string>{
             "", "file://" + (dir.path() / "secret.txt").string(), "ftp://127.0.0.1/x",
             "gopher://127.0.0.1/", "http://", "http:// 127.0.0.1/", "HTTP//127.0.0.1/",
             "javascript:alert(1)"}) {
        rh::DownloadPtr download = d.fetch(url);
        EXPECT_FALSE(download->finished()) << "finishes in the next poll, like every download";
        ASSERT_TRUE(finish(d, download)) << url;
        EXPECT_FALSE(download->result().ok) << url;
        EXPECT_TRUE(download->result().body.empty()) << url;
    }
    EXPECT_TRUE(rh::isFetchableUrl("HTTPS://Example.org/x"));
    EXPECT_EQ(server.totalHits(), 0);
}

// Every failure ends the transfer within its limits and leaves nothing at the destination.
TEST(DownloaderTest, FailuresReportTheCauseAndLeaveNoFile) {
    LocalHttpServer server;
    server.serve("/missing", "", 404);
    server.serve("/big", std::string(200 * 1024, 'x'));
    server.serve("/to-file", LocalHttpServer::Route{302, "", "text/plain", "file:///etc/hostname"});
    // The error is a fragment to be found in the reported text. An empty one is found in any
    // string, so those cases check the failure and the empty folder but not the wording.
    struct Case {
        std::string name, url, error;
    };
    FaultServer refused(Fault::Refuse), silent(Fault::NeverAnswer), drip(Fault::Drip),
        status(Fault::Status500), garbage(Fault::Garbage), endless(Fault::EndlessBody),
        loop(Fault::RedirectLoop), cut(Fault::CloseMidBody), tls(Fault::BadCertificate);
    const Case cases[] = {
        {"404", server.url("/missing"), "HTTP 404"},
        {"over the size cap", server.url("/big"), "larger than 65536 bytes"},
        {"redirect to a file", server.url("/to-file"), ""},
        {"refused", refused.url(), ""},
        {"never answers", silent.url(), "timed out"},
        {"drips", drip.url(), "timed out"},
        {"500", status.url(), "HTTP 500"},
        {"garbage", garbage.url(), ""},
        {"endless body", endless.url(), "larger than 65536 bytes"},
        {"redirect loop", loop.url(), "redirect"},
        {"closes mid-body", cut.url(), ""},
        {"bad certificate", tls.url(), "certificate"},
    };
    rh::Downloader d([] { return shortLimits(); });
    TempDir dir;
    std::vector<rh::DownloadPtr> downloads;  // all at once: the slow ones overlap
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A folder per download lets all of them use the same file name, and a leftover file
        // points to the case that made it.
        std::filesystem::create_directory(dir.path() / std::to_string(i));
        downloads.push_back(
            d.fetchToFile(cases[i].url, dir.path() / std::to_string(i) / "picture.jpg"));
    }
    // Waiting on the first handle also moves the others along, so the two that time out share
    // roughly the same second instead of adding up.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(finish(d, downloads[i])) << c.name;
        const rh::DownloadResult& r = downloads[i]->result();
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_TRUE(filesIn(dir.path() / std::to_string(i)).empty()) << c.name;
    }
    EXPECT_EQ(tls.connections(), 0) << "no request goes to a server that failed the check";
}

TEST(DownloaderTest, AFailedRedownloadKeepsThePreviousFile) {
    LocalHttpServer server;
    server.serve("/broken", "", 500);
    TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the download starts.
    std::ofstream(dir.path() / "road.jpg") << "earlier copy";
    rh::Downloader d([] { return shortLimits(); });
    rh::DownloadPtr download = d.fetchToFile(server.url("/broken"), dir.path() / "road.jpg");
    ASSERT_TRUE(finish(d, download));
    EXPECT_FALSE(download->result().ok);
    std::ifstream in(dir.path() / "road.jpg");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "earlier copy");
    // The count catches a temporary file left next to the kept copy, which reading road.jpg alone
    // would miss.
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST(DownloaderTest, DroppingTheHandleCancelsTheTransferAndItsFile) {
    FaultServer drip(Fault::Drip);
    TempDir dir;
    rh::Downloader d([] {
        rh::DownloadLimits l = shortLimits();
        // The one second of shortLimits() could run out while the loop below waits for the
        // connection. The transfer would then end by timeout and remove its file, and the test
        // would no longer show a cancellation.
        l.totalTimeout = 30;
        return l;
    });
    rh::DownloadPtr download = d.fetchToFile(drip.url(), dir.path() / "picture.jpg");
    // Stops at the first connection, or after 50 polls of up to 0.02 s, about one second in all.
    for (int i = 0; i < 50 && drip.connections() == 0; ++i) d.poll(0.02);
    EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "the temporary file exists while it runs";
    download.reset();
    // The checks follow one more poll, which gives the downloader a turn to drop the transfer
    // whose handle has gone.
    d.poll();
    EXPECT_EQ(d.inFlight(), 0u);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(DownloaderTest, LimitsComeFromTheDownloadsSettings) {
    rh::Settings s;
    s.set("downloads.connectTimeout", "1.5");
    s.set("downloads.totalTimeout", "-2");  // out of range: the default
    s.set("downloads.maxBytes", "1000");
    // A value beyond the range gives the default, as the negative timeout does, and is not clamped
    // to the nearest allowed number.
    s.set("downloads.maxRedirects", "99");
    rh::DownloadLimits l = rh::DownloadLimits::fromSettings(s);
    EXPECT_DOUBLE_EQ(l.connectTimeout, 1.5);
    EXPECT_DOUBLE_EQ(l.totalTimeout, rh::DownloadLimits{}.totalTimeout);
    EXPECT_EQ(l.maxBytes, 1000u);
    EXPECT_EQ(l.maxRedirects, rh::DownloadLimits{}.maxRedirects);
}

}  // namespace
