// The exit page: what the page's links mean; what the game takes from a web view child (a
// script standing in for one: a hidden page's answers, a flood of store links, a child that does
// not read or will not end); and the real web view child under Xvfb with a page served on
// 127.0.0.1 (skipped with one line when Xvfb is not there).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/log.hpp"
#include "platform/services/exit_page_answers.hpp"
#include "platform/services/webview_client.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/xvfb_server.hpp"

namespace {

namespace fs = std::filesystem;

// An executable shell script standing in for the web view child.
fs::path childScript(const fs::path& dir, const std::string& body) {
    const fs::path file = dir / "child.sh";
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
    return file;
}

// A known word counts as an answer whether it stands bare, after app:, or as the last path
// segment, with a trailing slash, query or fragment ignored. A game id is taken from the id
// parameter wherever it stands in the query, or from the last path segment. An id holding an
// escaped character, one under another prefix, and a path that goes on past the id all yield
// nullopt.
TEST(ExitPageAnswerTest, LinksBecomeAnswersAndEverythingElseMeansNothing) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"close", "close"},
        {"https://exit.example/page/close", "close"},
        {"https://exit.example/page/no/", "no"},
        {"app:rateit", "rateit"},
        {"https://exit.example/rateit?from=exit#top", "rateit"},
        {"market://details?id=com.brindle.canyoncoach", "com.brindle.canyoncoach"},
        {"https://store.example/details?hl=en&id=com.brindle.harbourhoist",
         "com.brindle.harbourhoist"},
        {"https://exit.example/games/com.brindle.snowlineplough", "com.brindle.snowlineplough"},
        {"market://details?id=com.brindle.x%26y", std::nullopt},
        {"market://details?id=org.brindle.game", std::nullopt},
        {"https://exit.example/com.brindle../etc", std::nullopt},
        {"https://exit.example/more-games", std::nullopt},
        {"https://exit.example/", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& [uri, answer] : cases) EXPECT_EQ(exitPageAnswer(uri), answer) << uri;
}

// On "load" the page floods answers while hidden, then says it loaded; on "show" it floods store
// links and ends with "no".
constexpr const char* kFloodingChild = R"(echo ready
while read -r cmd rest; do
  case "$cmd" in
    load) i=0; while [ $i -lt 50 ]; do
            echo "navigate https://exit.example/close"
            echo "navigate market://details?id=com.example.app$i"; i=$((i+1)); done
          echo loaded ;;
    show) echo shown; i=0; while [ $i -lt 50 ]; do
            echo "navigate market://details?id=com.example.app$i"; i=$((i+1)); done
          echo "navigate https://exit.example/no" ;;
    hide) echo hidden ;;
  esac
done
)";

TEST(WebViewClientTest, AHiddenPagesAnswersAreIgnoredAndStoreLinksAreSpaced) {
    TempDir dir;
    ScopedEnv display("DISPLAY", ":0");
    WebViewClient view(childScript(dir.path(), kFloodingChild));
    rh::LogCapture log;
    ASSERT_TRUE(view.load("http://127.0.0.1:9/exit.html"));
    std::vector<std::string> answers;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!view.pageLoaded() && std::chrono::steady_clock::now() < until) {
        for (auto& a : view.poll(0)) answers.push_back(a);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(view.pageLoaded());
    EXPECT_TRUE(answers.empty()) << "a hidden page can neither quit the game nor open the store";
    std::size_t said = 0;
    for (const auto& t : log.texts()) said += t.find("while not on screen") != std::string::npos;
    EXPECT_EQ(said, 1u) << "said once for the whole flood";

    // Shown at these times: its 50 store links give one answer, none within 5 s of the last.
    const struct {
        double at;
        std::vector<std::string> answers;
    } shows[] = {
        {0, {"com.example.app0", "no"}},
        {4.9, {"no"}},
        {5.0, {"com.example.app0", "no"}},
    };
    for (const auto& s : shows) {
        view.show();
        answers.clear();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((answers.empty() || answers.back() != "no") &&
               std::chrono::steady_clock::now() < deadline) {
            for (auto& a : view.poll(s.at)) answers.push_back(a);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(answers, s.answers) << "shown at " << s.at << " s";
        view.hide();
    }
    EXPECT_FALSE(view.failed());
}

TEST(WebViewClientTest, AChildThatDoesNotReadHoldsCommandsBackAndEveryChildIsEnded) {
    TempDir dir;
    ScopedEnv display("DISPLAY", ":0");
    const fs::path pidFile = dir.path() / "pid";
    // Each child writes its process id, then sits without reading its input.
    const struct {
        const char* what;
        std::string body;
    } children[] = {
        {"ignores SIGTERM", "echo $$ > '" + pidFile.string() + "'\ntrap '' TERM\nexec sleep 60\n"},
        {"stopped", "echo $$ > '" + pidFile.string() + "'\nkill -STOP $$\nexec sleep 60\n"},
    };
    for (const auto& c : children) {
        SCOPED_TRACE(c.what);
        fs::remove(pidFile);
        pid_t pid = 0;
        {
            WebViewClient view(childScript(dir.path(), c.body));
            ASSERT_TRUE(view.load("http://127.0.0.1:9/exit.html"));
            // Far more than a socket holds: the rest waits, the child is not taken for dead.
            for (int i = 0; i < 100000; ++i) i % 2 ? view.show() : view.hide();
            view.poll(0);
            EXPECT_FALSE(view.failed());
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!fs::exists(pidFile) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::ifstream(pidFile) >> pid;
            ASSERT_GT(pid, 0);
        }
        EXPECT_EQ(kill(pid, 0), -1) << "the child was ended and reaped with the client";
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(WebViewClientTest, WithoutADisplayOrAProgramItSaysSoOnceAndIsUnavailable) {
    rh::LogCapture log;
    WebViewClient missing("/nonexistent/ridgehaul-webview");
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":0", 1);
    EXPECT_FALSE(missing.load("http://127.0.0.1:9/exit.html"));
    EXPECT_FALSE(missing.load("http://127.0.0.1:9/exit.html"));
    EXPECT_FALSE(missing.available());
    EXPECT_EQ(log.lines().size(), 1u);
    display ? setenv("DISPLAY", saved.c_str(), 1) : unsetenv("DISPLAY");

    WebViewClient notWeb("/bin/true");
    EXPECT_FALSE(notWeb.load("file:///etc/passwd"));
}

#ifdef RH_WEBVIEW_EXECUTABLE
// A page that, once loaded, follows the link `go` by itself, as a player's click would, and keeps
// what it can in the browser's storage.
std::string pageGoingTo(const std::string& target) {
    return "<html><body><a id='a' href='" + target +
           "'>go</a><script>"
           "try{localStorage.setItem('k','x'.repeat(100000));document.cookie='c=1;max-age=99999';"
           "indexedDB.open('db',1);}catch(e){}"
           "setTimeout(function(){document.getElementById('a').click();},100);"
           "</script></body></html>";
}

TEST(WebViewClientTest, ThePagesLinksComeBackAsAnswersOnlyWhileItIsShown) {
    XvfbServer xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "no Xvfb: the web view is not tried";
    TempDir home;
    ScopedEnv display("DISPLAY", xvfb.display());
    ScopedEnv data("XDG_DATA_HOME", (home.path() / "data").string());
    ScopedEnv cache("XDG_CACHE_HOME", (home.path() / "cache").string());

    httplib::Server server;
    server.Get(R"(/(\w+)\.html)", [](const httplib::Request& req, httplib::Response& res) {
        const std::string go = req.matches[1];
        const std::string target = go == "game"    ? "market://details?id=com.brindle.canyoncoach"
                                   : go == "other" ? "https://example.com/elsewhere"
                                                   : go;
        res.set_content(pageGoingTo(target), "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });

    {
        WebViewClient view(RH_WEBVIEW_EXECUTABLE);
        double now = 0;
        // The answers of the page until it has loaded and `settle` more seconds have passed, or
        // until its first answer.
        auto answersFor = [&](const std::string& page, double settle) {
            std::vector<std::string> answers;
            EXPECT_TRUE(view.load("http://127.0.0.1:" + std::to_string(port) + "/" + page));
            now += 10;
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            bool settling = false;
            while (std::chrono::steady_clock::now() < until && !view.failed() && answers.empty()) {
                for (auto& a : view.poll(now)) answers.push_back(a);
                if (view.pageLoaded() && !settling) {
                    settling = true;
                    until = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(static_cast<int>(settle * 1000));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return answers;
        };
        rh::LogCapture log;
        EXPECT_TRUE(answersFor("close.html", 1).empty()) << "hidden: the page cannot quit the game";
        view.show();
        EXPECT_EQ(answersFor("rateit.html", 30), std::vector<std::string>{"rateit"});
        EXPECT_EQ(answersFor("game.html", 30), std::vector<std::string>{"com.brindle.canyoncoach"});
        EXPECT_EQ(answersFor("close.html", 30), std::vector<std::string>{"close"});
        EXPECT_TRUE(view.available());
    }
    server.stop();
    listener.join();
    // The page's storage lived in memory only: nothing of the view under the player's folders.
    for (const char* folder : {"data", "cache"}) {
        std::error_code ec;
        EXPECT_FALSE(fs::exists(home.path() / folder / "ridgehaul-webview", ec)) << folder;
    }
}
#endif

}  // namespace
