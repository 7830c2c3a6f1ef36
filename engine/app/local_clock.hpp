// The local date and time the game sees: the system clock in the local time zone, unless QA or a
// test overrides it. Reached as a world service; see clockOf().
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

class World;

// Local wall-clock time (no zone attached), millisecond resolution.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

class LocalClock {
  public:
    using Source = std::function<LocalTime()>;

    // Reads the system clock in the local time zone.
    LocalClock();
    // Reads `realNow` instead of the system clock (tests of the date override).
    explicit LocalClock(Source realNow);

    LocalTime now() const;
    std::chrono::year_month_day today() const;

    // Moves the date to the given day while the time of day keeps running from the real clock;
    // the date then rolls over at real midnight like a device whose date was changed. False, and
    // nothing changes, for a date that is not on the calendar.
    bool setToday(int year, int month, int day);
    // The same from "YYYY-MM-DD" text (strict, see parseIsoDate).
    bool setToday(std::string_view isoDate);
    // Freezes the clock at this local time until changed again (tests).
    bool setNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void setNow(LocalTime time);
    // Back to the real clock.
    void clearOverride();
    bool overridden() const { return mode_ != Mode::Real; }

    // Local time of a system time point in the process's time zone (TZ).
    static LocalTime toLocal(std::chrono::system_clock::time_point t);

    // Exactly "YYYY-MM-DD" in ASCII digits naming a real calendar day; anything else is empty.
    static std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text);
    // "YYYY-MM-DD", independent of any locale.
    static std::string formatIsoDate(std::chrono::year_month_day date);
    // "YYYY-MM-DDTHH:MM:SS", independent of any locale.
    static std::string formatIsoDateTime(LocalTime time);

  private:
    enum class Mode { Real, DateShift, Fixed };
    Source real_;
    Mode mode_ = Mode::Real;
    std::chrono::days shift_{0};
    LocalTime fixed_{};
};

// The world's clock service; a world without one gets a real system clock installed (owned by
// the world), so game code always has a clock.
LocalClock& clockOf(World& world);

}  // namespace rh
