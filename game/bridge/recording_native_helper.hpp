// A native helper that records every call as one line ("showMessage(hello)") and answers
// isAppInstalled from a set the test fills (webViewAvailable, a query, is not recorded). For tests
// and tools that run without the desktop one.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/bridge/native_helper.hpp"

// Stands in for the device by appending each action, with its arguments, to one list of text lines
// in call order. The overrides only turn their arguments into strings and hand them to a common
// formatter, and a test then reads the list directly or asks whether an exact line is present. The
// two queries answer from public fields that the test sets beforehand. Nothing here clears the
// list or sends a callback message, so a test that needs an alert answer has to deliver it itself.
class RecordingNativeHelper : public NativeHelper {
  public:
    std::vector<std::string> calls;
    std::set<std::string> installed;
    bool webView = true;  // what webViewAvailable answers

    void showMessage(const std::string& msg) override { record("showMessage", {msg}); }
    void showAlertDialog(const std::string& title, const std::string& msg, const std::string& yes,
                         const std::string& no, bool needTextField) override {
        // The flag is spelled out as a word, so an expected line ends in "true)" or "false)", not
        // in 1 or 0.
        record("showAlertDialog", {title, msg, yes, no, needTextField ? "true" : "false"});
    }
    void showLoading(const std::string& title, const std::string& message) override {
        record("showLoading", {title, message});
    }
    void dismissLoading() override { record("dismissLoading", {}); }
    bool isAppInstalled(const std::string& packageName) override {
        record("isAppInstalled", {packageName});
        // With nothing put into the set, every package reads as not installed.
        return installed.count(packageName) != 0;
    }
    void shareTextFB(const std::string& text, const std::string& url) override {
        record("shareTextFB", {text, url});
    }
    void shareTextWA(const std::string& text, const std::string& url) override {
        record("shareTextWA", {text, url});
    }
    void shareTextTwitter(const std::string& text, const std::string& url) override {
        record("shareTextTwitter", {text, url});
    }
    void GPlusShare(const std::string& text, const std::string& url) override {
        record("GPlusShare", {text, url});
    }
    void shareText(const std::string& gameName, const std::string& description) override {
        record("shareText", {gameName, description});
    }
    void showWebView(const std::string& url, const std::string& objectName) override {
        record("showWebView", {url, objectName});
    }
    // Shares its method name with the two-argument overload; only the empty brackets in
    // "showWebView()" tell the lines apart.
    void showWebView() override { record("showWebView", {}); }
    void hideWebView() override { record("hideWebView", {}); }
    bool webViewAvailable() override { return webView; }
    void showGplus() override { record("showGplus", {}); }
    void hideGplus() override { record("hideGplus", {}); }
    void SetNotification(int id, std::int64_t timeInMilliSeconds, const std::string& title,
                         const std::string& message, const std::string& smallIcon,
                         const std::string& largeIcon, const std::string& packageName) override {
        record("SetNotification", {std::to_string(id), std::to_string(timeInMilliSeconds), title,
                                   message, smallIcon, largeIcon, packageName});
    }
    void CancelNotification(int id) override { record("CancelNotification", {std::to_string(id)}); }

    // Compares whole lines, so the arguments must be given exactly as recorded:
    // "CancelNotification(3)" matches, "CancelNotification" alone does not.
    bool called(const std::string& line) const {
        for (const std::string& c : calls)
            if (c == line) return true;
        return false;
    }

  private:
    void record(const std::string& method, const std::vector<std::string>& args) {
        std::string line = method + "(";
        // The separator goes before every argument but the first: {"a", "b"} gives "a, b".
        // Arguments go in raw, without quotes.
        for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
        calls.push_back(line + ")");
    }
};
