// The analytics event service of the desktop build: every custom event becomes one JSON line
// {"name":...,"attributes":{...},"time":"<UTC ISO 8601>"} appended to analytics.jsonl in the data
// folder. When the file would grow past its cap it is moved to analytics.jsonl.1 (replacing the
// older one) and a new file starts, so the two never hold more than twice the cap. The events of
// this run are also kept for the console's dump.
//
// Only a regular file is written, never through a symbolic link, and a FIFO never blocks: when
// the file is something else, or the older one cannot be replaced (a folder in its place), the
// file is left as it is and events are no longer written to it this run, said in one warning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/ads/analytics_service.hpp"

class AnalyticsFile final : public AnalyticsService {
  public:
    static constexpr std::uintmax_t kDefaultCapBytes = 1024 * 1024;

    explicit AnalyticsFile(std::filesystem::path file, std::uintmax_t capBytes = kDefaultCapBytes)
        : file_(std::move(file)), cap_(capBytes) {}

    void LogCustomEvent(const std::string& name, const AnalyticsAttributes& attributes) override;

    // The JSON lines logged since the last call.
    std::vector<std::string> takeRecent();
    const std::filesystem::path& file() const { return file_; }

    static std::string eventJson(const std::string& name, const AnalyticsAttributes& attributes,
                                 const std::string& time);

  private:
    std::filesystem::path file_;
    std::uintmax_t cap_;
    std::vector<std::string> recent_;
    bool writeFailed_ = false;
    bool stopped_ = false;  // the file is not written for the rest of the run
};
