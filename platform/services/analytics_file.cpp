/*
 * Turns an event into one JSON line, keeps it in memory and appends it to a file rotated by size.
 * LogCustomEvent works in that order, so takeRecent() also hands over events whose write failed.
 * File errors end as warnings in the log and are not reported to the caller.
 */
#include "platform/services/analytics_file.hpp"

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRecentKept = 1000;  // a run that never dumps keeps the newest only

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The result is finished JSON, with strings quoted here, so eventJson adds it with raw().
std::string valueJson(const AnalyticsValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return rh::jsonNumber(*d);
    return rh::jsonQuote(std::get<std::string>(v));
}

}  // namespace

std::string AnalyticsFile::eventJson(const std::string& name, const AnalyticsAttributes& attributes,
                                     const std::string& time) {
    rh::JsonWriter attrs;
    for (const auto& [key, value] : attributes) attrs.raw(key, valueJson(value));
    rh::JsonWriter j;
    j.field("name", name).raw("attributes", attrs.str()).field("time", time);
    return j.str();
}

void AnalyticsFile::LogCustomEvent(const std::string& name, const AnalyticsAttributes& attributes) {
    const std::string line = eventJson(name, attributes, utcNow());
    recent_.push_back(line);
    if (recent_.size() > kRecentKept) recent_.erase(recent_.begin());

    std::error_code ec;
    const auto size = fs::file_size(file_, ec);
    // The 1 is the newline. With a cap of 100 and 90 bytes on disk, a 9-byte line still fits (100)
    // and a 10-byte one (101) rotates first. A missing file sets ec, skips this and is created by
    // the open below.
    if (!ec && size + line.size() + 1 > cap_) {
        fs::path older = file_;
        older += ".1";
        fs::rename(file_, older, ec);
        if (ec)
            rh::Log::warning("analytics: cannot rotate " + file_.string() + ": " + ec.message());
    }
    std::ofstream out(file_, std::ios::app);
    out << line << '\n';
    out.flush();
    // Warns at the first failure in a row; a write that succeeds arms the warning again.
    if (!out && !writeFailed_) rh::Log::warning("analytics: cannot write " + file_.string());
    writeFailed_ = !out;
}

std::vector<std::string> AnalyticsFile::takeRecent() {
    std::vector<std::string> out;
    out.swap(recent_);
    return out;
}
