/*
 * Holds the English words in one constant table and offers them in three shapes: the rows
 * themselves, a search for one key, and a Language object filled from the rows. None of the three
 * changes the table, so they need no set-up and can be called in any order. The search and the
 * Language object give the same text for a key. Numbered places such as {0} pass through unfilled;
 * whoever has the arguments puts them in afterwards.
 */
#include "game/localisation/built_in_texts.hpp"

namespace Localization {
namespace {

// Keys by page; "{0}" marks where code puts a number or a name.
constexpr BuiltInText kTexts[] = {
    // shared
    {"GAME_TITLE", "Ridge Haul"},
    {"PLAY", "Play"},
    {"MORE_GAMES", "More Games"},
    {"FREE_CASH", "Free Cash"},
    {"FREE_COINS", "Free Coins"},
    {"TIME", "Time"},
    {"OK", "OK"},
    {"YES", "Yes"},
    {"NO", "No"},
    {"LATER", "Later"},
    {"RATE_NOW", "Rate Now"},
    {"SHARE", "Share"},
    {"LIKE", "Like"},
    {"WATCH_VIDEO", "Watch Video"},
    {"SOUND_ON", "Sound On"},
    {"SOUND_OFF", "Sound Off"},
    // main menu
    {"SIGN_IN", "Sign In"},
    {"SIGN_OUT", "Sign Out"},
    {"LEADERBOARD", "Leaderboard"},
    {"ACHIEVEMENTS", "Achievements"},
    {"RATE_US", "Rate Us"},
    {"SETTINGS", "Settings"},
    // level page
    {"SELECT_LEVEL", "Select Level"},
    {"LEVEL_NUMBER", "Level {0}"},
    {"LEVEL_FILE_DAMAGED", "Level file damaged"},
    {"TRUCK", "Truck"},
    {"REQUIRED_TRUCK", "Required {0} Truck to play selected Level"},
    // truck page
    {"SELECT_TRUCK", "Select Truck"},
    {"SPEED", "Speed"},
    {"TANK", "Tank"},
    {"SPEED_VALUE", "{0} kmph"},
    {"TANK_VALUE", "{0} gallons"},
    {"BUY", "Buy"},
    {"WATCH_VIDEOS_COUNT", "Watch {0} Videos"},
    {"TO_UNLOCK", "to unlock"},
    {"SHARE_TO_UNLOCK", "Share the game to unlock"},
    {"TRUCK_UNLOCKED", "Congratulations, Selected Truck is Unlocked..!!"},
    // coin shop and free cash
    {"COIN_SHOP", "Coin Shop"},
    {"WATCH_VIDEO_FOR", "Watch a video for"},
    {"WATCH", "Watch"},
    {"WATCH_A_VIDEO", "Watch a Video"},
    {"VIDEO_COINS_ADDED", "Congratulations, {0} Coins Added successfully!!"},
    // settings
    {"LANGUAGE", "Language"},
    {"LANGUAGE_NAME", "English"},  // each language's own name, for the language list
    // daily bonus
    {"DAILY_BONUS", "Daily Bonus"},
    {"DAY_NUMBER", "Day {0}"},
    {"BONUS_ENDS_IN", "Bonus Ends in"},
    {"CLAIM", "Claim"},
    {"CLOSE", "Close"},
    // rate pages
    {"RATE_QUESTION", "Enjoying Ridge Haul?"},
    {"RATE_IN_STORE", "Would you rate us in the store?"},
    // loading
    {"LOADING", "Loading"},
    // in the level
    {"PAUSED", "PAUSED"},
    {"RESUME", "Resume"},
    {"RESTART", "Restart"},
    {"MENU", "Menu"},
    {"PLUS_COINS", "+ Coins"},
    {"CONTINUE", "CONTINUE?"},
    {"RESUME_HINT", "Watch a video to drive on"},
    {"EXTRA_TIME", "Get extra 30secs"},
    {"DISTANCE_KM", "{0} KM"},
    {"NO_THANKS", "No Thanks"},
    {"LEVEL_COMPLETE", "LEVEL COMPLETE"},
    {"LEVEL_FAILED", "LEVEL FAILED"},
    {"REWARD", "Reward"},
    {"DOUBLE_REWARD", "2X Reward"},
    {"WHATSAPP", "WhatsApp"},
    {"RETRY", "Retry"},
    {"NEXT", "Next"},
    {"RATE_TITLE", "RATE US"},
    {"SHARE_TITLE", "SHARE"},
    {"RATE_POPUP", "Like Playing{0} Please Rate Us!!"},
    {"SHARE_POPUP", "Like Playing{0} Please Share your happiness!!"},
    {"REWARD_DOUBLED", "Congratulations, your reward is doubled successfully!"},
    {"HINT_ACCELERATE", "Accelerate: Up / W"},
    {"HINT_BRAKE", "Brake: Space"},
    {"HINT_LEFT", "Steer: Left / A"},
    {"HINT_RIGHT", "Steer: Right / D"},
    {"HINT_TIMER", "Beat the clock"},
    // services: toasts and alerts
    {"COINS_ADDED", "{0} Coins added successfully"},
    {"VIDEO_500_COINS", "Congratulations you got 500 Coins.."},
    {"PLEASE_WAIT", "Please Wait"},
    {"LOADING_VIDEO", "Loading video"},
    {"ALERT_OK", "Ok"},
    {"ALERT_CANCEL", "Cancel"},
    {"EXIT_QUESTION", "Are you sure, Do you want to exit?"},
    {"SOCIAL_REWARD", "{0} for {1} coins"},
    {"SOCIAL_LIKE", "Like"},
    {"SOCIAL_SUBSCRIBE", "Subscribe"},
    {"SOCIAL_FOLLOW", "Follow"},
    {"SOCIAL_INSTA", "Insta"},
    // more-games offer
    {"INSTALL_AND_EARN", "Install & earn"},
    {"MORE_GAMES_COST", "{0} Coins"},
    {"INSTALL_REWARD", "Thank you for installing, You have earned {0} coins"},
    // title card, daily bonus, HUD
    {"TAGLINE", "Deliver across the ridges before the clock runs out"},
    {"TODAY", "Today"},
    {"KMH", "km/h"},
    {"HUD_METRES", "{0} m"},
    {"HUD_KILOMETRES", "{0} km"},
    // game services: achievements, leaderboard, sign-in; prompts for a controller
    {"ACHIEVEMENTS_TITLE", "Achievements"},
    {"LEADERBOARD_TITLE", "Leaderboard"},
    {"ACH_EARNED_COUNT", "{0} of {1} earned"},
    {"ACH_EARNED_ON", "Earned {0}"},
    {"ACH_LOCKED", "Not yet earned"},
    {"ACHIEVEMENT_UNLOCKED", "Achievement unlocked: {0}"},
    {"ACH_UNLOCK_LEVEL", "Unlock level {0}"},
    {"ACH_UNLOCK_TRUCK", "Unlock truck {0}"},
    {"ACH_0_NAME", "First Haul"},
    {"ACH_1_NAME", "New Wheels"},
    {"ACH_2_NAME", "Hill Climber"},
    {"ACH_3_NAME", "Heavy Hauler"},
    {"ACH_4_NAME", "Ridge Regular"},
    {"ACH_5_NAME", "Long Hauler"},
    {"ACH_6_NAME", "Fleet Owner"},
    {"ACH_7_NAME", "Mountain Veteran"},
    {"ACH_8_NAME", "Top of the Line"},
    {"ACH_9_NAME", "Ridge Master"},
    {"LB_BEST_SCORES", "Best scores"},
    {"LB_BEST_TIMES", "Best times"},
    {"LB_LOCAL_NOTE", "Your own bests, kept on this computer"},
    {"LB_NO_SCORES", "No scores yet: complete a level"},
    {"SIGNED_IN_AS", "Signed in as {0}"},
    {"SIGNED_OUT", "Signed out"},
    {"HINT_ACCELERATE_PAD", "Accelerate: RT"},
    {"HINT_BRAKE_PAD", "Brake: X"},
    {"HINT_LEFT_PAD", "Steer: stick left"},
    {"HINT_RIGHT_PAD", "Steer: stick right"},
    {"HINT_MENU_KEYS", "Arrows: move · Enter: choose · Esc: back"},
    {"HINT_MENU_PAD", "D-pad: move · A: choose · B: back"},
    // device advert pages and their end card
    {"ADVERT_TAG", "Advert"},
    {"ADVERT_SKIP", "Skip"},
    {"ADVERT_GET_IT", "Get it"},
    {"ADVERT_SKIP_IN", "Skip in {0}"},
    {"ADVERT_CLOSE_IN", "Close in {0}"},
    {"ADVERT_REWARD_IN", "Reward in {0}"},
    {"ADVERT_WATCH_FOR_REWARD", "Watch to the end for your reward"},
    {"ADVERT_OTHER_GAME", "One of our other games"},
    {"ADVERT_THANKS", "Thanks for watching"},
    {"CARD_REWARD_EARNED", "Reward earned!"},
    {"CARD_COINS_ADDED", "Added to your coins"},
    {"CARD_REWARD_DOUBLED", "Reward doubled!"},
    {"CARD_LEVEL_REWARD_TWICE", "Your level reward, paid twice"},
    {"CARD_TRUCK_VIDEO", "Truck video watched"},
    {"CARD_VIDEO_OF", "{0} of {1}"},
    {"CARD_CLOSER_TO_TRUCK", "One step closer to this truck"},
    {"CARD_TRUCK_UNLOCKED", "The truck is yours"},
    {"CARD_DRIVE_ON", "Drive on!"},
    {"CARD_EXTRA_TIME", "Extra time on the clock"},
    {"CARD_BACK_ON_ROAD", "Your truck is back on the road"},
    // settings page, display section
    {"DISPLAY", "Display"},
    {"QUALITY", "Quality"},
    {"QUALITY_AUTO", "Auto"},
    {"QUALITY_LOW", "Low"},
    {"QUALITY_MEDIUM", "Medium"},
    {"QUALITY_HIGH", "High"},
    {"FULLSCREEN", "Fullscreen"},
    {"FRAME_TIMES", "Frame times"},
    {"SETTING_ON", "On"},
    {"SETTING_OFF", "Off"},
};

}  // namespace

// The span points at the table itself, which is constant data of the program, so it stays valid
// until exit and may be kept. Its rows come in the order they are written above.
std::span<const BuiltInText> BuiltInTexts() {
    // The array converts to a span together with its length, so a new row needs no count changed
    // anywhere.
    return kTexts;
}

// Walks the rows from the top and stops at the first whose whole key matches, case included:
// "LEVEL_NUMBER" gives "Level {0}", while "level_number" runs through the whole table and gives
// the empty view. The returned view points at a string literal, so it outlives the call, and `key`
// is only read during it.
std::string_view BuiltInEnglishText(std::string_view key) {
    // Were a key in two rows, the upper one would win here. BuiltInEnglish would keep the upper
    // one too, because SetKeyValue refuses a key that is already there.
    for (const BuiltInText& t : kTexts)
        if (key == t.key) return t.english;
    // This view has length 0 and a null data(), so test empty() or make a std::string of it before
    // handing it to code that expects a C string.
    return {};
}

// Makes a fresh Language on every call, copying each key and text into its map, so the caller owns
// the result and may change it without touching the table. For a single key BuiltInEnglishText
// answers without building anything.
Language BuiltInEnglish() {
    // The name must be in upper case: LanguageHandler::SetLanguageIndex upper-cases the requested
    // name and compares it with a Language's name as it stands, so "English" asked for becomes
    // "ENGLISH" and would never equal a name written "English".
    Language english("ENGLISH");
    // The map sorts by key, so the page order of the table is lost in the Language. The
    // LANGUAGE_NAME row goes in like the others, and from it SelectLanguageHandler::OwnName gets
    // "English" without deriving it from the upper-case name.
    for (const BuiltInText& t : kTexts) english.SetKeyValue(t.key, t.english);
    return english;
}

}  // namespace Localization
