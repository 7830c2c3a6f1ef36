// What the desktop games service keeps in the preferences store: the achievements earned (each
// once, with the day it was earned), the ten best scores with their days, and each level's best
// driving time with its day. Every change is one stored write, so a kill at any moment loses at
// most the change being made. Values that do not read back (edited by hand, another version)
// count as absent, and are replaced by the next record.
//
//   GamesAchievement_<id>  "YYYY-MM-DD"
//   GamesScores            "<score>@YYYY-MM-DD;..." best first
//   GamesBestTime_<level>  "<seconds>@YYYY-MM-DD"
//   GamesTakenIn           1 once an earlier save's progress has been taken in
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rh {
class Prefs;
}

struct ScoreEntry {
    std::int64_t score = 0;
    std::string date;
};

struct LevelTime {
    int level = 0;
    float seconds = 0;
    std::string date;
};

class GamesRecords {
  public:
    static constexpr int kAchievements = 10;  // ids 0..9: the ones the game awards
    static constexpr std::size_t kScoresKept = 10;
    static constexpr int kLevels = 15;

    explicit GamesRecords(rh::Prefs& prefs) : prefs_(prefs) {}

    // The day the achievement was earned; none while it is not.
    std::optional<std::string> earnedOn(int id) const;
    int earnedCount() const;
    // Records it as earned on `date`; false when it already was (or is no achievement).
    bool recordAchievement(int id, const std::string& date);

    // Best first; equal scores keep the order they were made in.
    std::vector<ScoreEntry> scores() const;
    void recordScore(std::int64_t score, const std::string& date);

    std::optional<LevelTime> bestTime(int level) const;
    // True when it is the level's new best (a time equal to the best keeps the earlier one).
    bool recordLevelTime(int level, float seconds, const std::string& date);

    bool takenIn() const;
    void markTakenIn();

  private:
    rh::Prefs& prefs_;
};
