/*
 * Turns each event into one JSON line, keeps it in memory and appends it to a file that is opened
 * afresh for every event. LogCustomEvent() stores the line first and deals with the file second,
 * so a file that was given up (stopped_) does not end the in-memory record. takeRecent() hands
 * that record over and empties it.
 */
#include "platform/services/analytics_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/system/safe_open.hpp"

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

std::string valueJson(const AnalyticsValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return rh::jsonNumber(*d);
    // Reached when the value is none of the three types above. A type added to AnalyticsValue
    // needs its own branch, since std::get throws on a mismatch.
    return rh::jsonQuote(std::get<std::string>(v));
}

}  // namespace

std::string AnalyticsFile::eventJson(const std::string& name, const AnalyticsAttributes& attributes,
                                     const std::string& time) {
    rh::JsonWriter attrs;
    // valueJson() already returns finished JSON, with strings quoted, hence raw().
    for (const auto& [key, value] : attributes) attrs.raw(key, valueJson(value));
    rh::JsonWriter j;
    j.field("name", name).raw("attributes", attrs.str()).field("time", time);
    return j.str();
}

void AnalyticsFile::LogCustomEvent(const std::string& name, const AnalyticsAttributes& attributes) {
    const std::string line = eventJson(name, attributes, utcNow()) + "\n";
    recent_.push_back(line.substr(0, line.size() - 1));
    // Each call adds one line, so dropping the oldest one is enough to hold the limit.
    if (recent_.size() > kRecentKept) recent_.erase(recent_.begin());
    if (stopped_) return;

    auto stop = [&](const std::string& why) {
        rh::Log::warning("analytics: " + why + "; events are no longer written to " +
                         file_.string());
        stopped_ = true;
    };
    std::string why;
    rh::FileDescriptor out = rh::openRegularFile(file_, O_WRONLY | O_APPEND | O_CREAT, &why);
    if (!out) return stop(why);
    struct stat st {};
    // With a cap of 1048576 and a file of 1048500 bytes, a line of 76 still fits and one of 77
    // moves the file. An empty file is not moved, so a line longer than the cap is written anyway.
    // When fstat fails the line is appended without a move.
    if (fstat(out.get(), &st) == 0 && st.st_size > 0 &&
        static_cast<std::uintmax_t>(st.st_size) + line.size() > cap_) {
        out.reset();
        fs::path older = file_;
        older += ".1";
        if (std::rename(file_.c_str(), older.c_str()) != 0)
            return stop("cannot move it to '" + older.string() + "': " + std::strerror(errno));
        // A descriptor follows its file through a rename, so the new file needs a new one; the old
        // one would write to the ".1" file.
        out = rh::openRegularFile(file_, O_WRONLY | O_APPEND | O_CREAT, &why);
        if (!out) return stop(why);
    }
    const bool written = rh::writeAll(out.get(), line.data(), line.size());
    if (!written && !writeFailed_) rh::Log::warning("analytics: cannot write " + file_.string());
    // Holds the result of the last write: a run of failures warns once, and a success lets the
    // next failure warn again. Unlike stopped_, it does not keep the next event from trying.
    writeFailed_ = !written;
}

std::vector<std::string> AnalyticsFile::takeRecent() {
    std::vector<std::string> out;
    out.swap(recent_);
    return out;
}
