#include "app/services_setup.hpp"

#include <memory>

#include "app/game_app.hpp"
#include "app/install_paths.hpp"
#include "engine/core/log.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/game_advert_pages.hpp"
#include "game/bridge/android_external_interface_handler.hpp"
#include "platform/services/analytics_file.hpp"
#include "platform/services/clipboard.hpp"
#include "platform/services/desktop_ad_networks.hpp"
#include "platform/services/desktop_native_helper.hpp"
#include "platform/services/games_service.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/store_link_opener.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWebViewProgram = "ridgehaul-webview";

// The web view program: the setting, else in the installed helpers' folder, else next to the
// executable (where the build puts it).
fs::path webViewProgram(const rh::Settings& settings) {
    if (std::string set = settings.getString("services.webviewProgram"); !set.empty()) return set;
    const fs::path dir = executableDir();
    return findHelperProgram(dir, kWebViewProgram, dir / kWebViewProgram);
}

// An advert's game: the configuration's offered game when its picture is there, else the
// bundled games in turn.
DesktopAdNetworks::CreativeSource creatives(std::vector<AdvertCreative> house) {
    auto next = std::make_shared<std::size_t>(0);
    return [house = std::move(house), next]() -> AdvertCreative {
        if (AdsManager* ads = AdsManager::Instance();
            ads && ads->moreGamesPopupTexture && !ads->currentPackageMoreGame.empty()) {
            AdvertCreative c;
            c.packageId = ads->currentPackageMoreGame;
            const std::string& id = c.packageId;
            c.title = id.substr(id.find_last_of('.') + 1);
            if (!c.title.empty()) c.title[0] = static_cast<char>(std::toupper(c.title[0]));
            c.picture = ads->moreGamesPopupTexture;
            return c;
        }
        if (house.empty()) return {"Ridge Haul", "icon", nullptr, ""};
        return house[(*next)++ % house.size()];
    };
}

}  // namespace

void installDeviceServices(GameApp& app) {
    rh::World& world = app.world();
    const Options& o = app.options();

    // Store links become desktop addresses where links are really opened; headless runs record
    // the game's own links.
    if (auto* opener = world.service<rh::UrlOpener>(); opener && !o.headless)
        world.ownService<rh::UrlOpener>(std::make_shared<StoreLinkOpener>(*opener, app.settings()));

    Clipboard& clipboard =
        o.headless
            ? static_cast<Clipboard&>(world.ownService(std::make_shared<RecordingClipboard>()))
            : world.ownService<Clipboard>(std::make_shared<SdlClipboard>());
    std::optional<fs::path> webView;
    if (!o.headless) webView = webViewProgram(app.settings());
    auto& helper = world.ownService(
        std::make_shared<DesktopNativeHelper>(world, app.settings(), clipboard, webView));
    helper.install();

    auto& analytics = world.ownService(
        std::make_shared<AnalyticsFile>(app.appInfo().persistentDataPath / "analytics.jsonl"));
    world.setService<AnalyticsService>(&analytics);

    if (o.fallbackServices) {
        // A variant a test installed stays; the services one of an earlier run in this process
        // does not.
        if (ExternalInterfaceHandler::GetVariantFactory() ==
            &AndroidExternalInterfaceHandler::Attach)
            ExternalInterfaceHandler::SetVariantFactory(nullptr);
        world.ownService<GamesService>(std::make_shared<NullGamesService>());
        return;
    }
    ExternalInterfaceHandler::SetVariantFactory(&AndroidExternalInterfaceHandler::Attach);
    world.ownService<AdvertPages>(std::make_shared<GameAdvertPages>(world));
    const rh::Assets* assets = world.service<rh::Assets>();
    auto& networks = world.ownService(std::make_shared<DesktopAdNetworks>(
        world, app.settings(),
        creatives(assets ? loadHouseAds(*assets) : std::vector<AdvertCreative>{})));
    networks.install();
    world
        .ownService(std::make_shared<DesktopGamesService>(
            world, app.settings().getString("games.playerName")))
        .install();
}
