// The exit page: preloaded from the configuration, shown and hidden by the back key, and the
// answers it sends back.
#include <gtest/gtest.h>

#include "engine/app/network_status.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "game/remoteconfig/webview_handler.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/launch_fixture.hpp"

namespace {

// Launches the game into the menu with a configuration served from a local HTTP server, then plays
// the player's back key and the page's answers. Results are read from the calls recorded by
// `helper`, the URLs recorded by the opener and the state of WebviewHandler.
class ExitPageTest : public LaunchFixture {
  protected:
    void startWithExitPage(const std::string& url) {
        std::string doc = configDocument();
        // Replaces the 11 characters of the empty attribute. The configuration must contain it, or
        // replace throws std::out_of_range, and the URL goes in unescaped, so it may hold no quote
        // or ampersand.
        doc.replace(doc.find("exitland=\"\""), 11, "exitland=\"" + url + "\"");
        server.serve("/config.xml", doc);
        start({{"adids.xmlUrl", server.url("/config.xml")}}, "MenuScene");
        launch();
    }
    // Two frames per press; the tests call this twice in a row and rely on each call counting as a
    // press of its own.
    void back() {
        world().input().holdFor(rh::Key::Back, 1);
        game->frame();
        game->frame();
    }
    void answer(const std::string& text) {
        // Addressed by object name, the same one that showWebView is given at preload. The frame
        // afterwards lets the message take effect.
        world().postMessage("BrindleLibHandler", "webViewCallback", text);
        game->frame();
    }
    WebviewHandler& web() { return *WebviewHandler::Instance(); }
    rh::RecordingUrlOpener& opener() {
        // The cast is unchecked and holds only while the installed opener is the recording one.
        return *static_cast<rh::RecordingUrlOpener*>(world().service<rh::UrlOpener>());
    }
    LocalHttpServer server;
};

TEST_F(ExitPageTest, PreloadedThenTheBackKeyShowsAndHidesIt) {
    startWithExitPage("http://127.0.0.1:9/exit.html");
    EXPECT_TRUE(helper.called("showWebView(http://127.0.0.1:9/exit.html, BrindleLibHandler)"));
    // Drops the preload call, which carries the URL, so the list compared below holds just the
    // show and hide calls without arguments.
    helper.calls.clear();
    back();
    EXPECT_TRUE(web().isShowingWebView);
    back();
    EXPECT_FALSE(web().isShowingWebView);
    EXPECT_EQ(helper.calls, (std::vector<std::string>{"showWebView()", "hideWebView()"}));
}

TEST_F(ExitPageTest, NoPageToShowAsksWhetherToQuit) {
    // An empty exit page, one that is not http, and no network: the back key never shows a page.
    for (const std::string url : {"", "javascript:alert(1)", "http://127.0.0.1:9/exit.html"}) {
        startWithExitPage(url);
        if (url.starts_with("http")) {
            // Cut only after the launch, which has to fetch the configuration first. Here the
            // address itself is acceptable and the back key alone must notice the missing network.
            world().service<rh::NetworkStatus>()->force(false);
        } else {
            EXPECT_FALSE(web().exitPageLoaded) << url;
        }
        helper.calls.clear();
        back();
        EXPECT_FALSE(web().isShowingWebView) << url;
        EXPECT_FALSE(helper.called("showWebView()")) << url;
        EXPECT_TRUE(
            helper.called("showAlertDialog(Ridge Haul, Are you sure, Do you want to exit?, "
                          "Yes, No, false)"))
            << url << ": the player is asked whether to quit instead";
    }
}

TEST_F(ExitPageTest, AnswersOfThePageAreChecked) {
    startWithExitPage("http://127.0.0.1:9/exit.html");
    struct Case {
        const char* answer;
        bool hides;
        std::string opens;
    };
    // A package name opens its store entry and "rateit" the game's own. Names with other
    // characters or a scheme in front still hide the page but open nothing. An unknown answer
    // sends no hide call.
    const Case cases[] = {
        {"no", true, ""},
        {"rateit", true, "market://details?id=com.brindle.ridgehaul"},
        {"com.brindle.road", true, "market://details?id=com.brindle.road"},
        {"com.x&id=y", true, ""},
        {"javascript:com.x", true, ""},
        {"something else", false, ""},
    };
    for (const Case& c : cases) {
        // Shows the page only because the previous answer left isShowingWebView false, which holds
        // for unknown answers too.
        back();  // shown
        helper.calls.clear();
        opener().clear();
        answer(c.answer);
        EXPECT_FALSE(web().isShowingWebView) << c.answer;
        EXPECT_EQ(helper.called("hideWebView()"), c.hides) << c.answer;
        EXPECT_EQ(opener().opened().empty() ? "" : opener().opened().back(), c.opens) << c.answer;
    }
    EXPECT_FALSE(game->quitRequested());
    // Sent with no page showing: the loop's last answer has already cleared the flag, and "close"
    // still quits.
    answer("close");
    EXPECT_TRUE(game->quitRequested());
}

TEST_F(ExitPageTest, AWebViewThatCannotRunAsksWhetherToQuit) {
    startWithExitPage("http://127.0.0.1:9/exit.html");
    // Switched off after the launch, so the page was already preloaded and the back key has to
    // find out that it cannot be shown.
    helper.webView = false;
    helper.calls.clear();
    back();
    EXPECT_FALSE(helper.called("showWebView()"));
    EXPECT_FALSE(web().isShowingWebView);
    EXPECT_TRUE(helper.called(
        "showAlertDialog(Ridge Haul, Are you sure, Do you want to exit?, Yes, No, false)"));
}

}  // namespace
