/*
 * Keeps a local sign-in state, records achievements, scores and level times in the preferences
 * store, and shows the achievements and leaderboard pages. install() hooks the service into the
 * world, which then runs update() as an overlay service: it takes in earlier progress, repeats the
 * sign-in answer after a scene load and handles the keys of an open page. The submit calls write
 * through a short-lived GamesRecords, then rebuild the page their data appears on if it is open.
 * page_ names the wanted page, and root_ refers to the objects built for it.
 */
#include "platform/services/games_service.hpp"

#include <pwd.h>
#include <unistd.h>

#include "engine/app/local_clock.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/native_helper.hpp"
#include "game/economy/achievements_handler.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/state/static_variables.hpp"
#include "platform/services/achievements_page.hpp"
#include "platform/services/games_records.hpp"
#include "platform/services/leaderboard_page.hpp"

namespace {

// The items must already be JSON text, as they are joined without quoting or escaping; no items
// give "[]".
std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

const char* pageName(DesktopGamesService::Page p) {
    switch (p) {
        case DesktopGamesService::Page::Achievements:
            return "achievements";
        case DesktopGamesService::Page::Leaderboard:
            return "leaderboard";
        default:
            return "none";
    }
}

}  // namespace

// With an account field of "Sam,Room 4" the result is "Sam"; without a comma, find() gives npos
// and substr() keeps the whole field. The strings are copied out because getpwuid() returns
// storage that a later call may overwrite.
std::string desktopPlayerName() {
    if (const passwd* pw = getpwuid(getuid())) {
        std::string full = pw->pw_gecos ? pw->pw_gecos : "";
        full = full.substr(0, full.find(','));  // the full name is the first field
        if (!full.empty()) return full;
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    }
    return "Player";
}

DesktopGamesService::DesktopGamesService(rh::World& world, std::string playerName)
    : world_(world), player_(playerName.empty() ? desktopPlayerName() : std::move(playerName)) {}

DesktopGamesService::~DesktopGamesService() {
    // The world's events and overlay list may be gone already (a world destroys the services it
    // owns last): they only see the handle go empty.
    *self_ = nullptr;
    // LanguageChanged is static and outlives this object, and its callback holds a bare `this`, so
    // it has to be unsubscribed here. An id of 0 means install() has not run.
    if (language_) LanguageHandler::LanguageChanged.unsubscribe(language_);
}

// Call it once: a second call would overwrite language_, and the destructor could then no longer
// remove the first subscription.
void DesktopGamesService::install() {
    world_.setService<GamesService>(this);
    auto self = self_;
    world_.addOverlayService([self](float) {
        if (*self) (*self)->update();
    });
    world_.sceneLoaded().subscribe([self](const std::string&) {
        if (*self) (*self)->announce_ = true;
    });
    // The pages belong to the menu they were opened from.
    world_.sceneUnloaded().subscribe([self](const std::string&) {
        // The games layer survives scene loads, so an open page would otherwise stay up over the
        // next scene.
        if (*self) (*self)->close();
    });
    // Texts are looked up while a page is built, so an open page needs rebuilding to change
    // language.
    language_ = LanguageHandler::LanguageChanged.subscribe([this] {
        if (page_ != Page::None) build();
    });
}

// Looked up afresh at each call and may be null; callers check before using it.
rh::Prefs* DesktopGamesService::prefs() const {
    return world_.service<rh::Prefs>();
}

std::string DesktopGamesService::today() const {
    return rh::LocalClock::formatIsoDate(rh::clockOf(world_).today());
}

void DesktopGamesService::update() {
    takeInEarlierProgress();
    // The flag is lowered before the call, so a scene load set off by the answer can raise it
    // again for a later update. A signed-out state is not announced here.
    if (announce_) {
        announce_ = false;
        if (signedIn_ && answer_) answer_(true);
    }
    if (page_ == Page::None) return;
    rh::Input& input = world_.input();
    // Read before the presses are consumed below, or the page could not tell that it was asked to
    // close. Pause is swallowed too, but does not close the page.
    const bool leave = input.pressed(rh::Key::Back) || input.pressed(rh::Key::Accept);
    for (rh::Key k : {rh::Key::Back, rh::Key::Accept, rh::Key::Pause}) input.consumePress(k);
    if (leave) close();
}

void DesktopGamesService::takeInEarlierProgress() {
    rh::Prefs* p = prefs();
    // takenIn_ saves reading the stored mark again on later frames. While there is no preferences
    // store it stays false, so the next update tries again.
    if (takenIn_ || !p) return;
    GamesRecords records(*p);
    takenIn_ = records.takenIn();
    if (takenIn_) return;
    int taken = 0;
    // Counts just the newly recorded ones. If a run was killed after storing 3 of 5, the next run
    // finds those 3 present, adds 2 and logs 2.
    for (eACHIEVEMENTS_STATE id : AchievementsHandler::EarnedAchievements(
             StaticVariables::iUnlockedLevels, StaticVariables::strUnlockedVehicles))
        taken += records.recordAchievement(static_cast<int>(id), today()) ? 1 : 0;
    records.markTakenIn();  // after the records: a kill between takes them in again, silently
    takenIn_ = true;
    if (taken) rh::Log::info("games: took in " + std::to_string(taken) + " earlier achievements");
}

// Each call flips the state, and it flips first so that the log, the toast and the answer all
// report the new one. Unlike update(), this also answers with false.
void DesktopGamesService::authenticate() {
    signedIn_ = !signedIn_;
    rh::Log::info(signedIn_ ? "games: signed in as " + player_ : "games: signed out");
    toast(signedIn_ ? games_ui::text("SIGNED_IN_AS", {player_}) : games_ui::text("SIGNED_OUT"));
    if (answer_) answer_(signedIn_);
}

// Recording does not depend on being signed in. A repeated id returns before the toast and the
// rebuild, so callers may submit the same achievement again.
void DesktopGamesService::submitAchievement(int id) {
    rh::Prefs* p = prefs();
    if (!p) return;
    takeInEarlierProgress();  // what was earned before is not new
    GamesRecords records(*p);
    if (!records.recordAchievement(id, today())) return;  // earned before, or no such id
    rh::Log::info("games: achievement " + std::to_string(id) + " earned");
    toast(games_ui::text("ACHIEVEMENT_UNLOCKED", {achievements_page::name(id)}));
    if (page_ == Page::Achievements) build();
}

// An open leaderboard is rebuilt even when the score did not make the list.
void DesktopGamesService::submitScore(std::int64_t score) {
    if (rh::Prefs* p = prefs()) GamesRecords(*p).recordScore(score, today());
    if (page_ == Page::Leaderboard) build();
}

void DesktopGamesService::submitLevelTime(int level, float seconds) {
    // The null check comes first in the condition, so GamesRecords is never bound to a missing
    // store. A time that is no new best is not logged.
    if (rh::Prefs* p = prefs(); p && GamesRecords(*p).recordLevelTime(level, seconds, today()))
        rh::Log::info("games: level " + std::to_string(level) + " best time " +
                      level_rewards::DrivingTimeLabel(seconds));
    if (page_ == Page::Leaderboard) build();
}

// Without a NativeHelper service the message is dropped; what was recorded stays recorded.
void DesktopGamesService::toast(const std::string& text) {
    if (NativeHelper* helper = world_.service<NativeHelper>()) helper->showMessage(text);
}

void DesktopGamesService::open(Page page) {
    // Set before build(), which picks the page by it. Going from one page to the other needs no
    // close(), since build() removes the old objects.
    page_ = page;
    build();
    rh::Log::info(std::string("games: ") + pageName(page) + " page shown");
}

void DesktopGamesService::close() {
    if (rh::SceneObject* root = root_.get()) world_.destroy(*root);
    root_.reset();
    page_ = Page::None;
}

DesktopGamesService::Page DesktopGamesService::page() const {
    // Judged by the live objects, not page_ alone: a page that could not be built for want of a
    // store reports None.
    return root_ ? page_ : Page::None;
}

// Replaces the whole page instead of editing it, so every change of data or language takes the
// same path. With no page wanted or no store, the old objects are still removed and nothing takes
// their place.
void DesktopGamesService::build() {
    if (rh::SceneObject* root = root_.get()) world_.destroy(*root);
    root_.reset();
    rh::Prefs* p = prefs();
    if (page_ == Page::None || !p) return;
    GamesRecords records(*p);
    games_ui::Page built = page_ == Page::Achievements ? achievements_page::build(world_, records)
                                                       : leaderboard_page::build(world_, records);
    root_ = rh::Ref<rh::SceneObject>(built.root);
    // The relay belongs to the page just built, so the handler has to be attached again after each
    // build.
    built.relay->onPress = [this](std::string_view name) {
        if (name == games_ui::kCloseButton) close();
    };
    world_.requestRedraw();
}

std::string DesktopGamesService::json() const {
    rh::JsonWriter j;
    j.field("signedIn", signedIn_).field("player", player_).field("page", pageName(page()));
    rh::Prefs* p = prefs();
    // Without a store the three lists are left out altogether; with one but no records they are
    // written as empty arrays.
    if (!p) return j.str();
    GamesRecords records(*p);
    std::vector<std::string> earned, scores, times;
    for (int id = 0; id < GamesRecords::kAchievements; ++id)
        if (auto date = records.earnedOn(id)) {
            rh::JsonWriter a;
            a.field("id", id).field("name", achievements_page::name(id)).field("date", *date);
            earned.push_back(a.str());
        }
    for (const ScoreEntry& s : records.scores()) {
        rh::JsonWriter e;
        e.field("score", s.score).field("date", s.date);
        scores.push_back(e.str());
    }
    // Levels count from 1 and the last is included, whereas achievement ids above count from 0.
    for (int level = 1; level <= GamesRecords::kLevels; ++level)
        if (auto t = records.bestTime(level)) {
            rh::JsonWriter e;
            e.field("level", level)
                .field("seconds", t->seconds)
                .field("time", level_rewards::DrivingTimeLabel(t->seconds))
                .field("date", t->date);
            times.push_back(e.str());
        }
    j.raw("achievements", list(earned)).raw("scores", list(scores)).raw("bestTimes", list(times));
    return j.str();
}
