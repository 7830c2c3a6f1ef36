/*
 * Turns four social buttons into one-time coin rewards. A button's handler goes through RunAction,
 * which opens the account page for the build's profile, stores the done-flag, refreshes the
 * buttons and starts the delayed payout. The action's enum value is the shared index into the
 * buttons, label texts, flag keys, bonuses and account table, so these must keep the same order.
 * Flags live in the preferences, while profile and account addresses come from the settings.
 */
#include "game/economy/social_button_events.hpp"

#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"

namespace {

rh::World* currentWorld() {
    return rh::World::current();
}

// Null when no world is current, so callers test the result before reading or writing a flag.
rh::Prefs* prefs() {
    rh::World* w = currentWorld();
    return w ? w->service<rh::Prefs>() : nullptr;
}

// The table's words for the action labels, in the order of the actions.
constexpr const char* kTargetKeys[4] = {"SOCIAL_LIKE", "SOCIAL_SUBSCRIBE", "SOCIAL_FOLLOW",
                                        "SOCIAL_INSTA"};

// The current language's text of `key`, or the editor's text when the language lacks it.
std::string tableOr(const char* key, const std::string& editorText) {
    // An empty text counts as missing, which is how the editor's text gets its turn.
    std::string text = LanguageHandler::GetCurrentLanguageText(key);
    return text.empty() ? editorText : text;
}

// Which brand's account each action opens, per profile (Harbor, Meridian, Brindle).
constexpr const char* kAccounts[4][3] = {
    {"social.harborFacebook", "social.brindleFacebook", "social.brindleFacebook"},     // Like
    {"social.brindleYoutube", "social.brindleYoutube", "social.brindleYoutube"},       // Subscribe
    {"social.harborTwitter", "social.meridianTwitter", "social.brindleTwitter"},       // Follow
    {"social.harborInstagram", "social.brindleInstagram", "social.brindleInstagram"},  // Insta
};

}  // namespace

// Remembers the component that was created last; only when that reference is empty does it search
// the current world.
SocialButtonEvents* SocialButtonEvents::Instance() {
    if (SocialButtonEvents* s = _instance.get()) return s;
    if (rh::World* w = currentWorld()) _instance = w->findComponent<SocialButtonEvents>();
    return _instance.get();
}

void SocialButtonEvents::onCreate() {
    _instance = this;
    // The labels read "Like for 1000 coins" from the start; visibility stays the page's business
    // until an action is done.
    showLabels();
}

void SocialButtonEvents::onActivate() {
    // The id is kept because onDeactivate needs it to remove exactly this subscription. While
    // inactive the component does not hear of language changes; SetBtnEnableStatus rewrites the
    // labels too.
    languageChanged_ = LanguageHandler::LanguageChanged.subscribe([this] { showLabels(); });
}

void SocialButtonEvents::onDeactivate() {
    LanguageHandler::LanguageChanged.unsubscribe(languageChanged_);
}

// Pattern and action name fall back separately, so a language that has only one of them gives a
// mixed label. With neither, index 1 gives "{0} for {1} coins" filled with "Subscribe" and 1000:
// "Subscribe for 1000 coins". Empty button slots and buttons without a label are skipped.
void SocialButtonEvents::showLabels() {
    for (std::size_t i = 0; i < socialButtons.size(); ++i)
        if (rh::SceneObject* b = socialButtons[i].get())
            if (auto* l = b->getInChildren<rh::UiLabel>(true))
                l->text = Localization::FormatText(
                    tableOr("SOCIAL_REWARD", socailText),
                    {tableOr(kTargetKeys[i], targetTexts[i]), std::to_string(socialBonus[i])});
}

// Accepts the profile's name or its enum number as text. A missing world, service or setting
// quietly gives Brindle.
eProfile SocialButtonEvents::BuildProfile() {
    rh::World* w = currentWorld();
    auto* s = w ? w->service<rh::Settings>() : nullptr;
    std::string p = s ? s->getString("facade.Profile", "Brindle") : "Brindle";
    if (p == "Harbor" || p == "0") return eProfile::Harbor;
    if (p == "Meridian" || p == "1") return eProfile::Meridian;
    // Only a value that is neither a name nor a number of a profile is logged; it then falls
    // through to Brindle as well.
    if (p != "Brindle" && p != "2")
        rh::Log::warning("social: facade.Profile '" + p + "' is not Harbor, Meridian or Brindle");
    return eProfile::Brindle;
}

// The action picks the row and the profile the column: Follow (2) with Meridian (1) reads
// "social.meridianTwitter". Without settings the address is empty.
std::string SocialButtonEvents::AccountUrl(SocialEnumType action, eProfile profile) {
    rh::World* w = currentWorld();
    auto* s = w ? w->service<rh::Settings>() : nullptr;
    const char* key = kAccounts[static_cast<int>(action)][static_cast<int>(profile)];
    return s ? s->getString(key) : std::string();
}

void SocialButtonEvents::RunAction(SocialEnumType action) {
    const int i = static_cast<int>(action);
    std::string url = AccountUrl(action, BuildProfile());
    if (auto* opener = world().service<rh::UrlOpener>()) opener->open(url);
    // The flag is stored and the button hidden before the payout starts, so the button is already
    // gone during the half second of waiting.
    SetStatus(socialButtonStatus[i], true);
    startSequence(BonusCash(socialBonus[i]));
}

void SocialButtonEvents::LikeGame() {
    RunAction(SocialEnumType::Like);
}
void SocialButtonEvents::Subscribe() {
    RunAction(SocialEnumType::Subscribe);
}
void SocialButtonEvents::Follow() {
    RunAction(SocialEnumType::Follow);
}
void SocialButtonEvents::InstaGame() {
    RunAction(SocialEnumType::Insta);
}

bool SocialButtonEvents::getSocialButtonsStatus(SocialEnumType mState) {
    rh::Prefs* p = prefs();
    return p && p->has(socialButtonStatus[static_cast<int>(mState)]);
}

// The key is one of the socialButtonStatus names. The buttons are refreshed even when there is no
// store to write to.
void SocialButtonEvents::SetStatus(const std::string& str, bool status) {
    if (rh::Prefs* p = prefs()) p->setString(str, status ? "True" : "False");
    SetBtnEnableStatus();
}

// Shows the buttons of open actions and hides those of done ones. With no preferences nothing
// counts as done, so each button that is set is shown.
void SocialButtonEvents::SetBtnEnableStatus() {
    rh::Prefs* p = prefs();
    for (std::size_t i = 0; i < socialButtons.size(); ++i) {
        rh::SceneObject* button = socialButtons[i].get();
        if (!button) continue;
        // A stored "False" was written by the game for an action not done; any other stored
        // text (a hand-edited one included) counts as done, as the free cash page reads it.
        bool done =
            p && p->has(socialButtonStatus[i]) && p->getString(socialButtonStatus[i]) != "False";
        button->setActive(!done);
    }
    showLabels();
}

// The ads manager is looked up after the wait, so no pointer to it is held across the pause; if
// there is none by then, no coins are added.
rh::Sequence SocialButtonEvents::BonusCash(int coins) {
    co_await rh::Wait(0.5f);
    rh::Log::info("STATE ::" + std::to_string(coins));
    if (AdsManager* ads = AdsManager::Instance()) ads->AddCoins(coins, true);
}

// Writes one boolean per flag key, read from the store at the time of the call.
std::string SocialButtonEvents::inspectJson() const {
    rh::JsonWriter j;
    for (std::size_t i = 0; i < socialButtonStatus.size(); ++i)
        j.field(socialButtonStatus[i],
                getSocialButtonsStatus(static_cast<SocialEnumType>(static_cast<int>(i))));
    return j.str();
}
