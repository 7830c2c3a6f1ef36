// The game's side of the exit page's web view (the ridgehaul-webview child process): starts the
// child on the first load, sends it load / show / hide, and turns what it reports into the
// page's answers. Talks over a socket pair, so a child that died never takes the game with it.
// When the child cannot run (no program, no display, no WebKit) it logs one line and reports
// itself unavailable from then on.
//
// The page is someone else's: its answers count only while it is on screen (shown by the game
// and reported mapped by the child); a hidden page's answers are dropped, said once. Store links
// from the page count at most once per kStoreLinkSpacing seconds. A child that reads its
// commands slowly holds them back (a full socket is no failure), and a child that floods its
// reports is read a bounded amount per poll. Ending the child is bounded too: SIGTERM, then
// SIGKILL after kEndGrace seconds.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class WebViewClient {
  public:
    static constexpr double kStoreLinkSpacing = 5;  // seconds
    static constexpr double kEndGrace = 2;          // seconds

    explicit WebViewClient(std::filesystem::path program) : program_(std::move(program)) {}
    ~WebViewClient();
    WebViewClient(const WebViewClient&) = delete;
    WebViewClient& operator=(const WebViewClient&) = delete;

    // Loads the page hidden; false when the web view is unavailable.
    bool load(const std::string& url);
    void show();
    void hide();
    // A page was loaded and the child has not failed.
    bool available() const { return loadedOnce_ && !failed_; }
    bool failed() const { return failed_; }
    bool pageLoaded() const { return pageLoaded_; }
    // The page is on screen: shown by the game, and the child says its window is up.
    bool onScreen() const { return wantShown_ && reportedShown_; }

    // Sends what waited, reads what the child reported since the last call (never waits) and
    // returns the page's answers to act on, in order: "close", "no", "rateit" or a package id.
    // `now` is a time in seconds on any clock that only goes forward (for the store links).
    std::vector<std::string> poll(double now);

  private:
    bool start();
    void send(const std::string& line);
    void flush();
    void fail(const std::string& why);
    void endChild();
    std::optional<std::string> handleReport(const std::string& line, double now);

    std::filesystem::path program_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;    // reports not read to their line end yet
    std::string outgoing_;  // commands the socket has not taken yet
    bool failed_ = false;
    bool loadedOnce_ = false;
    bool pageLoaded_ = false;
    bool wantShown_ = false;      // show() since the last hide()
    bool reportedShown_ = false;  // the child's last word: "shown"
    bool hiddenAnswerSaid_ = false, spacingSaid_ = false, heldBackSaid_ = false;
    std::optional<double> lastStoreLink_;
};
