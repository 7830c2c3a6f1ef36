// The exit page: what the page's links mean, and the web view child under Xvfb with a page
// served on 127.0.0.1 (skipped with one line when Xvfb is not there).
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/log.hpp"
#include "platform/services/exit_page_answers.hpp"
#include "platform/services/webview_client.hpp"
#include "tests/support/xvfb_server.hpp"

namespace {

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

TEST(WebViewClientTest, WithoutADisplayOrAProgramItSaysSoOnceAndIsUnavailable) {
    // Capturing starts before the first load, so the count below covers both failed attempts: two
    // loads, one logged line.
    rh::LogCapture log;
    WebViewClient missing("/nonexistent/ridgehaul-webview");
    const char* display = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the text getenv returned; the old pointer then
    // only tells whether the variable was set.
    const std::string saved = display ? display : "";
    // A display is named here so that the result does not hang on whether the machine has one.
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
// A page that, once loaded, follows the link `go` by itself, as a player's click would.
std::string pageGoingTo(const std::string& target) {
    // The target goes between single quotes, so it must not contain one itself.
    return "<html><body><a id='a' href='" + target +
           "'>go</a><script>setTimeout(function(){document.getElementById('a').click();},"
           "100);</script></body></html>";
}

TEST(WebViewClientTest, ThePagesLinksComeBackAsAnswers) {
    XvfbServer xvfb;
    // The skip returns from the test, so it has to come before DISPLAY is changed and the listener
    // thread starts.
    if (xvfb.display().empty()) GTEST_SKIP() << "no Xvfb: the web view is not tried";
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old ? old : "";
    setenv("DISPLAY", xvfb.display().c_str(), 1);

    httplib::Server server;
    server.Get(R"(/(\w+)\.html)", [](const httplib::Request& req, httplib::Response& res) {
        const std::string go = req.matches[1];
        const std::string target = go == "game"    ? "market://details?id=com.brindle.canyoncoach"
                                   : go == "other" ? "https://example.com/elsewhere"
                                                   : go;
        res.set_content(pageGoingTo(target), "text/html");
    });
    // Binding before the thread starts makes the port known to the page addresses below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });

    {
        // This scope ends the view while the server is still running.
        WebViewClient view(RH_WEBVIEW_EXECUTABLE);
        // Loads a page and polls every 20 ms for up to 30 seconds. Failure and timeout return
        // distinct texts, so a failed comparison shows which it was.
        auto answerFor = [&](const std::string& page) -> std::string {
            EXPECT_TRUE(view.load("http://127.0.0.1:" + std::to_string(port) + "/" + page));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until && !view.failed()) {
                auto answers = view.poll();
                if (!answers.empty()) return answers.front();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return view.failed() ? "(failed)" : "(no answer)";
        };
        // One view serves all three pages: before it is shown, while shown, and after hiding.
        EXPECT_EQ(answerFor("rateit.html"), "rateit");
        view.show();
        EXPECT_EQ(answerFor("game.html"), "com.brindle.canyoncoach");
        view.hide();
        rh::LogCapture log;
        EXPECT_EQ(answerFor("close.html"), "close");
        EXPECT_TRUE(view.available());
    }
    // Stopping makes listen_after_bind return; joining first would block for ever.
    server.stop();
    listener.join();
    old ? setenv("DISPLAY", saved.c_str(), 1) : unsetenv("DISPLAY");
}
#endif

}  // namespace
