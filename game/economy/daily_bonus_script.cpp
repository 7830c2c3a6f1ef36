/*
 * Decides once per scene load whether a bonus is open, then shows and pays it on a page. The
 * evaluation compares the stored date with the local calendar day, settles the streak day and
 * claimed flag, and writes them back to the preferences; the page works from the same stored
 * values plus the static open flag. A claim sets the claimed flag, which stops a second payment
 * that day and lets the next day's evaluation extend the streak. The evaluation therefore has to
 * run before the page is used.
 */
#include "game/economy/daily_bonus_script.hpp"

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/state/static_variables.hpp"

using namespace std::chrono;

namespace {

// Size of the coin table and the cap for the marker index, so a longer streak stays on the last
// entry of both.
constexpr int kMaxRewardDay = 6;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads 1..maxDigits ASCII digits at `pos`, advancing it.
bool readNumber(std::string_view s, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
                int& out) {
    std::size_t start = pos;
    out = 0;
    // The digit limit also keeps the value far from int overflow.
    while (pos < s.size() && isDigit(s[pos]) && pos - start < maxDigits)
        out = out * 10 + (s[pos++] - '0');
    // A digit right after the number fails the read: "123" with a maximum of 2 is refused, not
    // taken as 12. `pos` has moved even on failure.
    return pos - start >= minDigits && (pos == s.size() || !isDigit(s[pos]));
}

// Only `a` is lowered, so `b` must already be lower case.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// A midnight time as a general date-and-time text writes it: "0:00", "00:00:00", "00:00:00.000",
// or "12:00[:00] AM" on a 12-hour clock. Any other time is not a stored bonus date.
bool isMidnightText(std::string_view t) {
    int h = 0, m = 0, s = 0;
    std::size_t pos = 0;
    // The hour is not judged yet, because whether 0 or 12 means midnight depends on what follows
    // the time.
    if (!readNumber(t, pos, 1, 2, h) || pos >= t.size() || t[pos++] != ':') return false;
    if (!readNumber(t, pos, 2, 2, m) || m != 0) return false;
    if (pos < t.size() && t[pos] == ':') {
        ++pos;
        if (!readNumber(t, pos, 2, 2, s) || s != 0) return false;
        if (pos < t.size() && t[pos] == '.') {
            std::size_t digits = 0;
            // Takes zeros only. In "00:00:00.05" the 5 is left over and fails the test of the
            // remaining text below.
            for (++pos; pos < t.size() && t[pos] == '0'; ++pos) ++digits;
            if (digits == 0) return false;
        }
    }
    std::string_view rest = t.substr(pos);
    // Without a suffix only hour 0 is midnight, so a bare "12:00" is noon and is refused.
    if (rest.empty()) return h == 0;
    return h == 12 && (equalsNoCase(rest, " am") || equalsNoCase(rest, " a.m."));
}

// The stored bonus date. Written as "YYYY-MM-DD"; also reads the year-first forms an earlier
// build's culture-dependent date-and-time text could have taken ("2024/3/5 0:00:00",
// "2024-03-05 00:00:00", "2024.03.05", "2024-03-05T00:00:00"). Day-first and month-first forms
// are not read: "05/03/2024" names two different days depending on the culture.
std::optional<year_month_day> readStoredDate(std::string_view text) {
    if (auto iso = rh::LocalClock::parseIsoDate(text)) return iso;
    std::size_t pos = 0;
    int y = 0, m = 0, d = 0;
    if (!readNumber(text, pos, 4, 4, y) || pos >= text.size()) return std::nullopt;
    char sep = text[pos++];
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    // Both separators must be the same, so "2024/3-5" is refused. "2024/3/5 0:00:00" passes with
    // month 3 and day 5, leaving " 0:00:00" for the checks below.
    if (!readNumber(text, pos, 1, 2, m) || pos >= text.size() || text[pos++] != sep)
        return std::nullopt;
    if (!readNumber(text, pos, 1, 2, d)) return std::nullopt;
    if (pos < text.size()) {
        if (sep == '.' && text[pos] == '.') ++pos;  // "2024.03.05." in some cultures
        if (pos < text.size()) {
            char gap = text[pos++];
            if ((gap != ' ' && gap != 'T') || !isMidnightText(text.substr(pos)))
                return std::nullopt;
        }
    }
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // The digit counts alone would let through month 13 or 30 February; ok() rejects days that do
    // not exist.
    if (!date.ok()) return std::nullopt;
    return date;
}

// Keeps a long damaged value from flooding the log line.
std::string clipped(std::string_view text) {
    constexpr std::size_t kMax = 40;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

// ------------------------------------------------------------------------- DailyBonusScript

int DailyBonusScript::RewardForDay(int dayCount) {
    static constexpr int kCoins[kMaxRewardDay] = {500, 1000, 1500, 3000, 5000, 7500};
    if (dayCount < 1) return 0;
    // Day 3 reads index 2 and gives 1500; day 9 is capped to 6, reads index 5 and gives 7500.
    return kCoins[std::min(dayCount, kMaxRewardDay) - 1];
}

void DailyBonusScript::onCreate() {
    EvaluateDay();
}

// Running it again on the same day is harmless: the date difference is then 0, so the streak day
// is kept and the bonus is open only if still unclaimed.
void DailyBonusScript::EvaluateDay() {
    rh::Prefs* prefs = world().service<rh::Prefs>();
    if (!prefs) {
        // Without a store a claim could not be remembered and would pay on every load.
        rh::Log::error("DailyBonusScript: no preferences store, the daily bonus stays closed");
        isDailyBonusAvaliable = false;
        return;
    }
    const year_month_day today = rh::clockOf(world()).today();
    const std::string todayText = rh::LocalClock::formatIsoDate(today);

    std::optional<year_month_day> stored;
    if (prefs->has(_dailyBonusStrin)) {
        std::string text = prefs->getString(_dailyBonusStrin);
        stored = readStoredDate(text);
        if (!stored)
            rh::Log::warning("DailyBonusScript: stored date '" + clipped(text) +
                             "' is unreadable, starting a new streak");
    }
    if (!stored) {  // first run, or a date that cannot be trusted
        isDailyBonusAvaliable = true;
        prefs->setString(_dailyBonusStrin, todayText);
        prefs->setInt(_dailyBonusDaysCount, 1);
        prefs->setInt(_dailyBonusClaimed, 0);
        return;
    }

    // Subtracting day counts works across month ends: 28 February to 1 March 2024 gives 2. The
    // claimed flag is read below before any branch resets it.
    const auto difference = (sys_days{today} - sys_days{*stored}).count();
    int dayCount = prefs->getInt(_dailyBonusDaysCount, 0);
    const int claimed = prefs->getInt(_dailyBonusClaimed, 0);
    // Only a bonus claimed exactly yesterday extends the streak: a stored day 3 becomes 4, worth
    // 3000. INT_MAX is held because adding 1 would overflow.
    if (difference == 1 && claimed == 1) {
        isDailyBonusAvaliable = true;
        prefs->setInt(_dailyBonusClaimed, 0);
        // A count below 1 is damage, not a streak; it continues from day 1.
        dayCount = dayCount < 1 ? 1 : (dayCount == INT_MAX ? INT_MAX : dayCount + 1);
    } else if (difference > 0) {
        // Either a day was skipped or yesterday's bonus was left unclaimed; both restart the
        // streak at day 1.
        prefs->setInt(_dailyBonusClaimed, 0);
        isDailyBonusAvaliable = true;
        dayCount = 1;
    } else {  // the same day, or the clock went back
        isDailyBonusAvaliable = claimed == 0;
    }
    prefs->setString(_dailyBonusStrin, todayText);
    prefs->setInt(_dailyBonusDaysCount, dayCount);
}

std::string DailyBonusScript::inspectJson() const {
    rh::JsonWriter j;
    j.field("isDailyBonusAvaliable", isDailyBonusAvaliable);
    // Reads the store directly and leaves these three fields out when there is none.
    if (rh::Prefs* prefs = world().service<rh::Prefs>()) {
        j.field("i_DailyBonusClaimedState", prefs->getInt(_dailyBonusClaimed, 0))
            .field(_dailyBonusStrin, prefs->getString(_dailyBonusStrin))
            .field(_dailyBonusDaysCount, prefs->getInt(_dailyBonusDaysCount, 0));
    }
    return j.str();
}

// ---------------------------------------------------------------------- DailyBonusUIHandler

void DailyBonusUIHandler::onCreate() {
    // Either button may be unset, and is then skipped.
    for (rh::UiButton* b : {btn_Claim.get(), btn_Close.get()})
        if (b) b->handler = rh::Ref<rh::Component>(this);
}

void DailyBonusUIHandler::onFirstFrame() {
    // Fixed once here, so a page left open past midnight keeps counting towards the same deadline.
    // Until `started_` is set the deadline is still its zero value, which is why tick() waits for
    // it.
    _today = floor<days>(rh::clockOf(world()).now());
    _NextClaimDay = _today + hours{24};
    started_ = true;
    setDataBasedOnSelected();
}

void DailyBonusUIHandler::setDataBasedOnSelected() {
    const int dayCount = DailyBonusScript::iDailyBonusDays;
    // All markers are switched off first, so calling this again after the streak day changes
    // leaves one highlight at most.
    for (auto& marker : _TodayButton) {
        if (!marker) continue;
        marker->setEnabled(false);
        if (!marker->object().children().empty())
            marker->object().children().front()->setActive(false);
    }
    // Day 0 falls on the first marker and day 8 on index 5. With fewer markers than that, none is
    // highlighted.
    const int index = dayCount < 1 ? 0 : std::min(dayCount, kMaxRewardDay) - 1;
    if (index >= static_cast<int>(_TodayButton.size())) return;
    if (rh::UiImage* marker = _TodayButton[index].get()) {
        marker->setEnabled(true);
        if (!marker->object().children().empty())
            marker->object().children().front()->setActive(true);
    }
}

void DailyBonusUIHandler::tick() {
    rh::UiLabel* label = _ClaimBonusTimer.get();
    if (!label || !started_) return;
    // Nothing is left to count down to once the bonus is closed or claimed, so the text goes
    // blank.
    if (!DailyBonusScript::isDailyBonusAvaliable ||
        DailyBonusScript::i_DailyBonusClaimedState != 0) {
        label->text.clear();
        return;
    }
    // Past midnight with the page still open the bonus of the day before stays claimable: 00:00:00.
    auto remaining = std::max(_NextClaimDay - rh::clockOf(world()).now(), milliseconds{0});
    // Fractions of a second are dropped. With 18189 seconds left the parts are 5, 303 % 60 = 3 and
    // 9, shown as 05:03:09.
    const long long total = duration_cast<seconds>(remaining).count();
    auto two = [](long long v) {
        return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    };
    // Whole hours, so the instant of midnight reads 24:00:00 rather than 00:00:00.
    label->text = LanguageHandler::GetCurrentLanguageText("BONUS_ENDS_IN") + "\n" +
                  two(total / 3600) + ":" + two(total / 60 % 60) + ":" + two(total % 60);
}

void DailyBonusUIHandler::onButton(std::string_view name) {
    if (name == kClaimButton)
        OnClaimClick();
    else if (name == kCloseButton)
        OnCloseClick();
}

void DailyBonusUIHandler::OnClaimClick() {
    CheckDailyBonus();
}

void DailyBonusUIHandler::CheckDailyBonus() {
    // Pays only while the day is open and unclaimed: a second press before the page has gone
    // must not pay again.
    if (DailyBonusScript::isDailyBonusAvaliable &&
        DailyBonusScript::i_DailyBonusClaimedState == 0) {
        const int reward = DailyBonusScript::RewardForDay(DailyBonusScript::iDailyBonusDays);
        // Added in a wider type and capped, because a balance near INT_MAX plus the reward would
        // overflow int.
        const long long balance = static_cast<long long>(StaticVariables::iTotalCoins) + reward;
        StaticVariables::iTotalCoins = static_cast<int>(std::min<long long>(balance, INT_MAX));
        DailyBonusScript::i_DailyBonusClaimedState = 1;
    }
    // The page closes even when nothing was paid.
    OnCloseClick();
}

void DailyBonusUIHandler::OnCloseClick() {
    rh::Component* menu = _MenuPageHandler.get();
    if (!menu) menu = world().findComponentByTypeName("MenuPageHandler");
    // Sending the close name to this page would call OnCloseClick again without end, so it is
    // never accepted as its own menu.
    if (!menu || menu == this) {
        rh::Log::warning("DailyBonusUIHandler: no menu page handler for 'DailyBonusClose'");
        return;
    }
    menu->onButton(kCloseButton);
}

std::string DailyBonusUIHandler::inspectJson() const {
    // Stays -1 when no marker is lit.
    int highlighted = -1;
    for (std::size_t i = 0; i < _TodayButton.size(); ++i)
        if (_TodayButton[i] && _TodayButton[i]->enabled()) highlighted = static_cast<int>(i);
    rh::JsonWriter j;
    j.field("_today", started_ ? rh::LocalClock::formatIsoDateTime(_today) : std::string())
        .field("_NextClaimDay",
               started_ ? rh::LocalClock::formatIsoDateTime(_NextClaimDay) : std::string())
        .field("markers", static_cast<int>(_TodayButton.size()))
        .field("highlightedMarker", highlighted)
        .field("countdown", _ClaimBonusTimer ? _ClaimBonusTimer->text : std::string());
    return j.str();
}
