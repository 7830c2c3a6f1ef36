// Opening web, mail and store links with the system's URL handler. Only allowed schemes are
// ever handed on, and never through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rh {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False (with an error logged) when the URL is rejected or cannot be handed on.
    virtual bool open(std::string_view url) = 0;
};

// http, https, mailto, market and appstream links (scheme case-insensitive) with something after
// the scheme; no spaces, no control characters, no leading '-' (it would read as an option).
bool isAllowedUrl(std::string_view url);

// Starts xdg-open for the URL and returns at once; the child is reaped off the calling thread.
class SystemUrlOpener final : public UrlOpener {
  public:
    bool open(std::string_view url) override;
};

// Records the allowed URLs instead of opening them: headless runs and tests.
class RecordingUrlOpener final : public UrlOpener {
  public:
    bool open(std::string_view url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

  private:
    std::vector<std::string> opened_;
};

}  // namespace rh
