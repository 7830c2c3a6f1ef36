// Cross-promotion: the maker's store listing, the more-games offer's picture and its install
// reward (operations of the ads manager and of ReadXML).
#include <algorithm>
#include <unordered_set>

#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/net/url_text.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/remoteconfig/installed_packages.hpp"
#include "game/remoteconfig/more_games_popup_handler.hpp"
#include "game/remoteconfig/package_ids.hpp"

namespace {

constexpr const char* kStoreDetails = "market://details?id=";
constexpr const char* kStoreSearch = "market://search?q=";

// Splits the stored list at each '#': "com.a.x#com.a.y" gives two ids, and a text without '#'
// gives one entry. Without preferences or without the key the result is an empty list.
std::vector<std::string> installedThroughOffer(const rh::Prefs* prefs) {
    std::vector<std::string> out;
    if (!prefs || !prefs->has(ReadXML::DOWNLOADED_GAMES)) return out;
    std::string list = prefs->getString(ReadXML::DOWNLOADED_GAMES);
    std::string_view rest = list;
    while (true) {
        std::size_t cut = rest.find('#');
        // When no '#' is left, `cut` is npos and substr takes the whole remainder as the last
        // entry.
        out.emplace_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) return out;
        // Drops the entry together with its '#'. `rest` only views `list`, so `list` must stay
        // alive and unchanged during the loop.
        rest.remove_prefix(cut + 1);
    }
}

}  // namespace

void AdsManager::ShowMoreGames() {
    // A package id opens its page; anything else is a search term, encoded into the link.
    const bool package =
        moreGamesPackage.find("com.") != std::string::npos && isReverseDomainId(moreGamesPackage);
    const std::string link = package ? kStoreDetails + moreGamesPackage
                                     : kStoreSearch + rh::percentEncode(moreGamesPackage);
    if (auto* opener = world().service<rh::UrlOpener>()) opener->open(link);
}

bool AdsManager::isGameInstalled(const std::string& packageName) {
    return packageInstalled(world(), packageName);
}

// Pays for the offered game once it is found installed, then moves to the next offer. With no
// current offer, or while the game is not installed, nothing changes and the offer stays.
void AdsManager::HandleMoreGamesDownload() {
    const std::string package = currentPackageMoreGame;
    if (package.empty() || !isGameInstalled(package)) return;
    if (auto* prefs = world().service<rh::Prefs>()) {
        // Recorded before SaveMoreGameDetails starts below, because that picks the first game not
        // in this list and would otherwise offer the same one again.
        prefs->setString(DOWNLOADED_GAMES, prefs->has(DOWNLOADED_GAMES)
                                               ? prefs->getString(DOWNLOADED_GAMES) + "#" + package
                                               : package);
    }
    int coins = 0;
    // The loop runs to the end, so for an id listed twice, with 50 and then 80, the later 80
    // counts. An id that is no longer listed leaves 0.
    for (const auto& [id, value] : moreGamesPopupBundleIdsValues)
        if (id == package) coins = value;
    // A reward from the document never takes coins away.
    coins = std::max(coins, 0);
    AddCoins(coins, false);
    if (coins > 0)
        ShowToast(Localization::FormatText(
            LanguageHandler::GetCurrentLanguageText("INSTALL_REWARD"), {std::to_string(coins)}));
    // The old offer is cleared before the popups refresh, so they don't keep its picture while the
    // next one downloads. The emptied id also makes a repeated call return at the top instead of
    // paying again.
    moreGamesPopupTexture.reset();
    currentPackageMoreGame.clear();
    MoreGamesPopupHandler::RefreshAll();
    startSequence(SaveMoreGameDetails());
}

void AdsManager::CheckMoreGamesOnResume() {
    if (MoreGamesPopupHandler::isInstallingMoreGames && MoreGamesPopupHandler::Instance())
        HandleMoreGamesDownload();
    // Cleared whether or not the game was installed, so one trip to the store leads to at most one
    // check on return.
    MoreGamesPopupHandler::isInstallingMoreGames = false;
}

rh::Sequence ReadXML::SaveMoreGameDetails() {
    // Each run takes a new number and compares it after every wait. If run 1 is still downloading
    // when run 2 starts, run 1 wakes up, finds 2 in moreGamesRun_ and ends without touching the
    // newer offer.
    const int run = ++moreGamesRun_;
    const std::vector<std::string> list = installedThroughOffer(world().service<rh::Prefs>());
    const std::unordered_set<std::string> installed(list.begin(), list.end());
    auto next =
        std::find_if(moreGamesPopupBundleIdsValues.begin(), moreGamesPopupBundleIdsValues.end(),
                     [&](const auto& entry) { return !installed.contains(entry.first); });
    if (next == moreGamesPopupBundleIdsValues.end()) {
        rh::Log::info("All games installed ");
        co_return;
    }
    // Set before the picture arrives; moreGamesPictureDecoded clears it again if the download or
    // the decoding fails.
    currentPackageMoreGame = next->first;
    // Only the last segment names the file: "com.example.chess" asks for "chess.jpg". The location
    // is joined on directly, so it has to bring its own trailing slash.
    const std::string url =
        moreGamesPopupImageLocation + std::string(lastSegment(currentPackageMoreGame)) + ".jpg";

    rh::DownloadPtr d;
    if (auto* downloader = world().service<rh::Downloader>()) {
        d = downloader->fetch(url);
        auto finished = [d] { return d->finished(); };
        co_await rh::WaitUntil(finished);
    }
    if (run != moreGamesRun_) co_return;  // a later offer replaced this one
    auto* pictures = world().service<rh::PictureDecodeWorker>();
    if (!d || !d->result().ok || !pictures) {
        // These failures take the same path as a failed decode, so the offer is withdrawn in one
        // place.
        moreGamesPictureDecoded(run, nullptr,
                                !d                ? "no downloader"
                                : !d->result().ok ? d->result().error
                                                  : "no picture decoder");
        co_return;
    }
    // Decoded off the main thread; the offer is filled when the picture is in.
    moreGamesDecode_ = pictures->decode(d->result().body);
    // The decode can outlast this object, so the callback holds a Ref and checks it instead of
    // capturing `this`.
    rh::Ref<ReadXML> self(this);
    moreGamesDecode_->onFinished = [self, run](const rh::PictureDecodeJob& job) {
        if (ReadXML* x = self.get()) x->moreGamesPictureDecoded(run, job.picture(), job.error());
    };
}

// Ends a run: a picture fills the offer and refreshes the popups, while a null one withdraws the
// offer. The run number is compared again here because a newer run may have started during the
// decode.
void ReadXML::moreGamesPictureDecoded(int run, const rh::PicturePtr& picture,
                                      const std::string& error) {
    if (run != moreGamesRun_) return;  // a later offer replaced this one
    moreGamesDecode_.reset();
    if (!picture) {
        rh::Log::info("Download failed :: " + error);
        currentPackageMoreGame.clear();
        return;
    }
    moreGamesPopupTexture = picture;
    MoreGamesPopupHandler::RefreshAll();
}
