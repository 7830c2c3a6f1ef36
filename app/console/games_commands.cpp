// The games service's pages and the device the prompts follow, for the console; `dump` shows
// the service (sign-in, earned achievements, bests, the page on screen) and the input devices.
#include "app/console/console_command.hpp"
#include "app/game_app.hpp"
#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "platform/services/games_service.hpp"

namespace {

// Null is an ordinary result here: the `games` command then fails with a message, while the dump
// section falls back to a fixed object, so each caller has to check it.
DesktopGamesService* gamesOf(GameApp& app) {
    return app.world().service<DesktopGamesService>();
}

// Shared by the registration and the usage error, so the two texts cannot drift apart.
constexpr std::string_view kGamesUsage = "games open achievements|leaderboard | games close";

bool games(ConsoleCall& c) {
    DesktopGamesService* g = gamesOf(c.app);
    if (!g) return c.fail("games: no games service in this run (the stand-alone dispatcher)");
    const auto& a = c.args;
    // a[0] is the command word, so "games open leaderboard" has size 3. The size is tested first,
    // which keeps a[1] and a[2] in range; a missing or extra word ends at the usage error.
    if (a.size() == 3 && a[1] == "open" && (a[2] == "achievements" || a[2] == "leaderboard")) {
        g->open(a[2] == "achievements" ? DesktopGamesService::Page::Achievements
                                       : DesktopGamesService::Page::Leaderboard);
        c.out << "ok games " << a[2] << " page shown\n";
        return true;
    }
    if (a.size() == 2 && a[1] == "close") {
        // Read before close(), because the reply tells whether a page was showing; closing with
        // none open still succeeds.
        const bool open = g->page() != DesktopGamesService::Page::None;
        g->close();
        c.out << (open ? "ok games page closed\n" : "ok games no page was open\n");
        return true;
    }
    return c.fail("usage: " + std::string(kGamesUsage));
}

bool inputDevice(ConsoleCall& c) {
    if (!c.need(1, "input-device keyboard|controller")) return false;
    const auto device = rh::inputDeviceFromName(c.args[1]);
    if (!device) return c.fail("input-device: '" + c.args[1] + "' is not keyboard or controller");
    c.app.world().input().noteDevice(*device);
    c.out << "ok input device " << rh::inputDeviceName(*device) << "\n";
    return true;
}

// Returns JSON text in both cases, so a dump without the service still has a readable section.
std::string gamesJson(GameApp& app) {
    if (DesktopGamesService* g = gamesOf(app)) return g->json();
    return R"({"signedIn":false,"page":"none","service":"none"})";
}

// Spells the device through inputDeviceName, as the command's reply does, so scripts can compare
// the two.
std::string inputJson(GameApp& app) {
    const rh::Input& in = app.world().input();
    rh::JsonWriter j;
    j.field("lastDevice", rh::inputDeviceName(in.lastDevice()))
        .field("controllers", in.controllersConnected());
    return j.str();
}

}  // namespace

// Hands over functions only; the service is looked up when one runs, so registering does not need
// it.
void registerGamesCommands(ConsoleRegistry& registry) {
    registry.add(ConsoleCommand{
        "games", kGamesUsage, "open or close the games service's achievements or leaderboard page",
        games});
    registry.add(ConsoleCommand{"input-device", "input-device keyboard|controller",
                                "count the keyboard or a controller as the device used last (the "
                                "prompts follow it)",
                                inputDevice});
    registry.add(DumpSection{"games", gamesJson});
    registry.add(DumpSection{"input", inputJson});
}
