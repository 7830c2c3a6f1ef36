#include "game/ads/ads_manager.hpp"

void AdsManager::ShowMoreGames() {}
void AdsManager::HandleMoreGamesDownload() {}
bool AdsManager::isGameInstalled(const std::string&) {
    return false;
}
void AdsManager::CheckMoreGamesOnResume() {}
