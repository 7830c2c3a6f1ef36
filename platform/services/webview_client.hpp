// The game's side of the exit page's web view (the ridgehaul-webview child process): starts the
// child on the first load, sends it load / show / hide, and turns what it reports into the
// page's answers. Talks over a socket pair, so a child that died never takes the game with it.
// When the child cannot run (no program, no display, no WebKit) it logs one line and reports
// itself unavailable from then on.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class WebViewClient {
  public:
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

    // Reads what the child reported since the last call (never waits); returns the page's
    // answers in order: "close", "no", "rateit" or a package id.
    std::vector<std::string> poll();

  private:
    bool start();
    void send(const std::string& line);
    void fail(const std::string& why);
    std::optional<std::string> handleReport(const std::string& line);

    std::filesystem::path program_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    bool failed_ = false;
    bool loadedOnce_ = false;
    bool pageLoaded_ = false;
};
