/*
 * Keeps achievements, a list of high scores and a best time per level as text in the preferences,
 * plus a flag set by markTakenIn(). There is no copy in memory: each call reads the stored text
 * again, and a record that does not parse counts as absent. The record methods first ask the
 * matching reader what is stored, then write only if the new result earns a place.
 */
#include "platform/services/games_records.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/app/local_clock.hpp"
#include "engine/prefs/prefs.hpp"

namespace {

constexpr const char* kScoresKey = "GamesScores";
constexpr const char* kTakenInKey = "GamesTakenIn";

std::string achievementKey(int id) {
    return "GamesAchievement_" + std::to_string(id);
}

std::string bestTimeKey(int level) {
    return "GamesBestTime_" + std::to_string(level);
}

bool isDate(std::string_view s) {
    return rh::LocalClock::parseIsoDate(s).has_value();
}

// "<value>@YYYY-MM-DD" split in two; none when malformed.
std::optional<std::pair<std::string_view, std::string_view>> splitAt(std::string_view entry) {
    const std::size_t at = entry.find('@');
    // An '@' in first place means an empty value, which is malformed too.
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    std::string_view value = entry.substr(0, at), date = entry.substr(at + 1);
    if (!isDate(date)) return std::nullopt;
    return std::pair{value, date};
}

// The whole text as one number (locale-independent).
template <class T>
bool parseWhole(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that does not fit, so "12x" would pass as 12 without
    // the test of end. A number too large for T is refused through ec.
    return ec == std::errc() && end == s.data() + s.size();
}

// Writes the form that scores() reads: value@date entries with ';' between them and none at the
// end.
std::string formatScores(const std::vector<ScoreEntry>& scores) {
    std::string out;
    for (const ScoreEntry& e : scores) {
        if (!out.empty()) out += ';';
        out += std::to_string(e.score) + '@' + e.date;
    }
    return out;
}

}  // namespace

std::optional<std::string> GamesRecords::earnedOn(int id) const {
    if (id < 0 || id >= kAchievements) return std::nullopt;
    std::string date = prefs_.getString(achievementKey(id));
    // Text that is not a date counts as not earned, so recordAchievement() can write over it.
    if (!isDate(date)) return std::nullopt;
    return date;
}

int GamesRecords::earnedCount() const {
    int n = 0;
    for (int id = 0; id < kAchievements; ++id) n += earnedOn(id) ? 1 : 0;
    return n;
}

bool GamesRecords::recordAchievement(int id, const std::string& date) {
    // The first date stands: earning the same achievement again changes nothing and returns false.
    if (id < 0 || id >= kAchievements || earnedOn(id)) return false;
    prefs_.setString(achievementKey(id), date);
    return true;
}

std::vector<ScoreEntry> GamesRecords::scores() const {
    std::vector<ScoreEntry> out;
    const std::string text = prefs_.getString(kScoresKey);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        // Without a ';' end is npos, and substr then takes all that is left as the last entry.
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ScoreEntry e;
        // A malformed entry is skipped and the rest are still read. The next recordScore() that
        // writes leaves it out of the stored text for good.
        if (auto parts = splitAt(entry); parts && parseWhole(parts->first, e.score)) {
            e.date = std::string(parts->second);
            out.push_back(std::move(e));
        }
    }
    // Stored best first already; sorting again keeps a hand-edited list in order too.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    if (out.size() > kScoresKept) out.resize(kScoresKept);
    return out;
}

void GamesRecords::recordScore(std::int64_t score, const std::string& date) {
    std::vector<ScoreEntry> list = scores();
    // After every equal one: an equal score made later ranks below the earlier one.
    auto at = std::upper_bound(list.begin(), list.end(), score,
                               [](std::int64_t s, const ScoreEntry& e) { return s > e.score; });
    // A position of kScoresKept means the list is full and holds nothing lower, so the preferences
    // are not touched.
    if (static_cast<std::size_t>(at - list.begin()) >= kScoresKept) return;
    list.insert(at, ScoreEntry{score, date});
    // A full list is one too long after the insert, and its last, lowest entry drops out.
    if (list.size() > kScoresKept) list.resize(kScoresKept);
    prefs_.setString(kScoresKey, formatScores(list));
}

std::optional<LevelTime> GamesRecords::bestTime(int level) const {
    // Levels count from 1 to kLevels inclusive, while achievement ids start at 0.
    if (level < 1 || level > kLevels) return std::nullopt;
    const std::string text = prefs_.getString(bestTimeKey(level));
    auto parts = splitAt(text);
    if (!parts) return std::nullopt;
    LevelTime t;
    t.level = level;
    // from_chars reads "inf" and "nan" as valid numbers, and a NaN would pass the <= 0 test, so
    // isfinite is needed as well.
    if (!parseWhole(parts->first, t.seconds) || !std::isfinite(t.seconds) || t.seconds <= 0)
        return std::nullopt;
    t.date = std::string(parts->second);
    return t;
}

bool GamesRecords::recordLevelTime(int level, float seconds, const std::string& date) {
    if (level < 1 || level > kLevels || !std::isfinite(seconds) || seconds <= 0) return false;
    // An equal time is no improvement and keeps the earlier date. A stored time that does not
    // parse is no best at all and gets replaced.
    if (auto best = bestTime(level); best && best->seconds <= seconds) return false;
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float:
    // 12.5 becomes "12.5". It adds no terminator, so the string below is built up to end.
    auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);  // any locale
    if (ec != std::errc()) return false;
    prefs_.setString(bestTimeKey(level), std::string(text, end) + '@' + date);
    return true;
}

bool GamesRecords::takenIn() const {
    // Only exactly 1 counts as set.
    return prefs_.getInt(kTakenInKey) == 1;
}

void GamesRecords::markTakenIn() {
    prefs_.setInt(kTakenInKey, 1);
}
