/*
 * Gives the game its local date and time: straight from a time source, shifted by whole days, or
 * frozen at one moment. now() chooses among the three by mode_, and today() is derived from now(),
 * so an override reaches both. The setters that take a calendar date check it before they change
 * anything. Parsing and formatting handle ASCII digits by hand, which keeps them free of the
 * locale.
 */
#include "engine/app/local_clock.hpp"

#include <ctime>
#include <memory>

#include "engine/scene/world.hpp"

namespace rh {

using namespace std::chrono;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';  // not isdigit(): that one follows the C locale
}

// Parses text[pos, pos + n) as decimal digits; false on anything else.
bool digitsAt(std::string_view text, std::size_t pos, std::size_t n, int& out) {
    // The index is not checked here, so the caller must know that pos + n fits in the text;
    // parseIsoDate tests the length first.
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (!isDigit(text[i])) return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Digits are produced last first into buf, then copied out backwards. The width is a minimum and
// does not count the sign: 7 at width 2 gives "07", 2024 at width 2 stays "2024", and -5 at width
// 4 gives "-0005".
void appendPadded(std::string& out, long long value, int width) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += buf[--n];
}

std::optional<year_month_day> calendarDate(int year, int month, int day) {
    // Must come before the casts: a negative number would turn into a huge unsigned one, and the
    // chrono types do not promise to keep values above 255.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    year_month_day d{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days that the range test lets through, such as 30 February, or 29 February outside a
    // leap year.
    if (!d.ok()) return std::nullopt;
    return d;
}

}  // namespace

LocalClock::LocalClock() : LocalClock([] { return toLocal(system_clock::now()); }) {}

LocalClock::LocalClock(Source realNow) : real_(std::move(realNow)) {}

LocalTime LocalClock::now() const {
    switch (mode_) {
        case Mode::Fixed:
            return fixed_;
        case Mode::DateShift:
            return real_() + shift_;
        case Mode::Real:
            break;
    }
    return real_();
}

year_month_day LocalClock::today() const {
    return year_month_day{floor<days>(now())};
}

bool LocalClock::setToday(int year, int month, int day) {
    auto date = calendarDate(year, month, day);
    if (!date) return false;
    // Whole days from the source's date to the wanted one: with the source on 10 March, asking for
    // 1 March gives -9. It reads real_() and not now(), so an earlier override does not add to
    // this one.
    shift_ = local_days{*date} - floor<days>(real_());
    mode_ = Mode::DateShift;
    return true;
}

bool LocalClock::setToday(std::string_view isoDate) {
    auto date = parseIsoDate(isoDate);
    if (!date) return false;
    return setToday(static_cast<int>(date->year()), static_cast<int>(unsigned(date->month())),
                    static_cast<int>(unsigned(date->day())));
}

bool LocalClock::setNow(int year, int month, int day, int hour, int minute, int second) {
    auto date = calendarDate(year, month, day);
    if (!date || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    setNow(LocalTime{local_days{*date} + hours{hour} + minutes{minute} + seconds{second}});
    return true;
}

void LocalClock::setNow(LocalTime time) {
    fixed_ = time;
    mode_ = Mode::Fixed;
}

void LocalClock::clearOverride() {
    mode_ = Mode::Real;
    shift_ = days{0};
}

LocalTime LocalClock::toLocal(system_clock::time_point t) {
    // Rounding down keeps ms between 0 and 999 before 1970 as well: -0.25 s splits into -1 s and
    // 750 ms.
    auto whole = floor<seconds>(t);
    auto ms = duration_cast<milliseconds>(t - whole);
    std::time_t tt = system_clock::to_time_t(whole);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) gmtime_r(&tt, &tm);  // no zone data: UTC is the best guess
    // tm counts years from 1900 and months from 0, hence the two corrections.
    local_days day{std::chrono::year{tm.tm_year + 1900} /
                   std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)} /
                   std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
    return LocalTime{day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} + ms};
}

std::optional<year_month_day> LocalClock::parseIsoDate(std::string_view text) {
    // The fixed length makes the digit reads below stay inside the text, and it refuses unpadded
    // dates such as "2024-3-05".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!digitsAt(text, 0, 4, y) || !digitsAt(text, 5, 2, m) || !digitsAt(text, 8, 2, d))
        return std::nullopt;
    return calendarDate(y, m, d);
}

std::string LocalClock::formatIsoDate(year_month_day date) {
    std::string out;
    appendPadded(out, static_cast<int>(date.year()), 4);
    out += '-';
    appendPadded(out, unsigned(date.month()), 2);
    out += '-';
    appendPadded(out, unsigned(date.day()), 2);
    return out;
}

std::string LocalClock::formatIsoDateTime(LocalTime time) {
    auto day = floor<days>(time);
    // The time since local midnight, split into fields. Milliseconds are dropped, not rounded, so
    // 12:00:59.999 prints as 12:00:59.
    hh_mm_ss<milliseconds> tod{time - day};
    std::string out = formatIsoDate(year_month_day{day});
    out += 'T';
    appendPadded(out, tod.hours().count(), 2);
    out += ':';
    appendPadded(out, tod.minutes().count(), 2);
    out += ':';
    appendPadded(out, tod.seconds().count(), 2);
    return out;
}

LocalClock& clockOf(World& world) {
    if (auto* clock = world.service<LocalClock>()) return *clock;
    return world.ownService(std::make_shared<LocalClock>());
}

}  // namespace rh
