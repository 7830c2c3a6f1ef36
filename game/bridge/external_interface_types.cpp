/*
 * Turns call codes, ad states and video kinds into the text used by the log lines. Each public
 * function passes its own constant table to one shared linear search, which returns the paired
 * name or, when no row matches, the number in decimal. The rows are kept by hand, so an enumerator
 * added to the header without a row here still prints, but only as its number.
 */
#include "game/bridge/external_interface_types.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The array size is deduced, so one template serves tables of different lengths. A value cast from
// a plain integer is fine: 6 has no row in kButtonNames, so the loop runs out and the result is
// "6".
template <class E, std::size_t N>
std::string nameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (auto& [v, n] : names)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<std::int32_t>(value));
}

using B = eBUTTON_CALL_STATE;
// The count must grow with the rows, since a row beyond it does not compile.
constexpr std::array<std::pair<B, std::string_view>, 25> kButtonNames = {{
    {B::None, "None"},
    {B::SignIn, "SignIn"},
    {B::ShowLeaderboard, "ShowLeaderboard"},
    {B::ShowAchievement, "ShowAchievement"},
    {B::SubmitScore, "SubmitScore"},
    {B::SubmitAchievement, "SubmitAchievement"},
    {B::ShowGPlus, "ShowGPlus"},
    {B::HideGPlus, "HideGPlus"},
    {B::RewardVideoAds, "RewardVideoAds"},
    {B::CoinVideoAds, "CoinVideoAds"},
    {B::ResumeVideoAds, "ResumeVideoAds"},
    {B::CharacterUnlockVideoAds, "CharacterUnlockVideoAds"},
    {B::ShopVideoAds, "ShopVideoAds"},
    {B::MoreGames, "MoreGames"},
    {B::FBShare, "FBShare"},
    {B::FBLike, "FBLike"},
    {B::Share_Normal, "Share_Normal"},
    {B::Rate, "Rate"},
    {B::WhatsAppShare, "WhatsAppShare"},
    {B::FreeCash_GPlus, "FreeCash_GPlus"},
    {B::FreeCash_FB, "FreeCash_FB"},
    {B::FreeCash_twitter, "FreeCash_twitter"},
    {B::FreeCash_Youtube, "FreeCash_Youtube"},
    {B::FreeCash_Insta, "FreeCash_Insta"},
    {B::FB_Share_NEWSDK, "FB_Share_NEWSDK"},
}};

using A = eADS_STATE;
constexpr std::array<std::pair<A, std::string_view>, 6> kAdsNames = {{
    {A::None, "None"},
    {A::Menu, "Menu"},
    {A::GamePlay, "GamePlay"},
    {A::LevelComplete, "LevelComplete"},
    {A::LevelFailed, "LevelFailed"},
    {A::StartAdLoading, "StartAdLoading"},
}};

using V = eVIDEO_ADS_STATE;
constexpr std::array<std::pair<V, std::string_view>, 6> kVideoNames = {{
    {V::None, "None"},
    {V::Coin, "Coin"},
    {V::ResumeGame, "ResumeGame"},
    {V::CharacterUnlock, "CharacterUnlock"},
    {V::DoubleReward, "DoubleReward"},
    {V::FreeCashVideo, "FreeCashVideo"},
}};

}  // namespace

std::string buttonCallStateName(eBUTTON_CALL_STATE code) {
    return nameOf(kButtonNames, code);
}

std::string adsStateName(eADS_STATE state) {
    return nameOf(kAdsNames, state);
}

std::string videoAdsStateName(eVIDEO_ADS_STATE kind) {
    return nameOf(kVideoNames, kind);
}
