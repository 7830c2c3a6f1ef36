/*
 * Keeps the chosen language as a column number in the preferences and pushes that column's texts
 * to the registered observers. A change of language stores the column, runs one pass over the
 * observers, then raises LanguageChanged. Scene notices switch between two ways of serving a new
 * observer: between unloading and loading it waits for the pass, otherwise it is served on
 * registering. The observer list and the loading flag are static, so observers can register before
 * a handler exists.
 */
#include "game/localisation/language_handler.hpp"

#include <algorithm>

#include "engine/app/app_info.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/localisation/letter_case.hpp"
#include "game/localisation/observers.hpp"
#include "game/localisation/text_reader.hpp"
#include "game/state/game_constants.hpp"
#include "game/state/stored_value.hpp"

namespace {

constexpr StoredInt kLanguageIndex{GameConstants::LANGUAGE_INDEX, 0};

rh::Prefs* prefs() {
    rh::World* w = rh::World::current();
    return w ? w->service<rh::Prefs>() : nullptr;
}

}  // namespace

LanguageHandler* LanguageHandler::Instance() {
    if (LanguageHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<LanguageHandler>();
    return _instance.get();
}

int LanguageHandler::currentLanguageIndex() {
    return kLanguageIndex.get();
}

void LanguageHandler::setCurrentLanguageIndex(int index) {
    kLanguageIndex.set(index);
}

int LanguageHandler::CurrentColumn() {
    const int stored = currentLanguageIndex();
    const int count = static_cast<int>(Localization::TextReader::Languages().size());
    return stored >= 0 && stored < count ? stored : 0;
}

const Localization::Language& LanguageHandler::CurrentLanguage() {
    // Column 0 is the fallback and is indexed unchecked, so the table must hold at least one
    // language.
    return Localization::TextReader::Languages()[static_cast<std::size_t>(CurrentColumn())];
}

std::string LanguageHandler::GetCurrentLanguageText(std::string_view key) {
    return CurrentLanguage().ValueOfKey(key);
}

void LanguageHandler::SetLanguageIndex() {
    const rh::Prefs* p = prefs();
    if (p && p->has(GameConstants::LANGUAGE_INDEX)) {
        UpdateLanguageText();
        return;
    }
    // A miss here stores nothing, so the preference stays absent and the next start can try the
    // system language again.
    SetLanguageIndex(systemLanguage.empty() ? rh::systemLanguageFromEnvironment() : systemLanguage);
}

bool LanguageHandler::SetLanguageIndex(const std::string& language) {
    // Upper-cased but not trimmed: " Spanish " names no language.
    const std::string wanted = Localization::UpperCase(language);
    const auto& languages = Localization::TextReader::allLanguages;
    const auto it = std::find_if(languages.begin(), languages.end(),
                                 [&](const Localization::Language& l) { return l.name == wanted; });
    const bool found = it != languages.end();
    if (found) setCurrentLanguageIndex(static_cast<int>(it - languages.begin()));
    // Runs on a miss too, which lets a dropdown listening to LanguageChanged return to the
    // language in force.
    UpdateLanguageText();
    return found;
}

void LanguageHandler::UpdateLanguageText() {
    // A copy: an observer's change may activate or deactivate others.
    const std::vector<rh::Ref<Observer>> current = observers;
    // Each reference is tested at its turn, as an earlier observer's change may have destroyed
    // this one. The key is read then too, so a key changed meanwhile counts.
    for (const rh::Ref<Observer>& ref : current)
        if (Observer* o = ref.get()) o->OnLanguageChanged(GetCurrentLanguageText(o->key));
    // Raised last, so listeners find the observers already served in the new language.
    LanguageChanged.raise();
}

void LanguageHandler::OnSceneWasLoaded() {
    UpdateLanguageText();
    isSceneLoading = false;
}

void LanguageHandler::OnSceneWasUnloaded() {
    isSceneLoading = true;
}

void LanguageHandler::AddObserver(Observer& observer) {
    observers.emplace_back(&observer);
    if (!isSceneLoading) observer.OnLanguageChanged(GetCurrentLanguageText(observer.key));
}

void LanguageHandler::RemoveObserver(Observer& observer) {
    // Drops dead references along the way, and each entry of this observer should it have
    // registered twice.
    std::erase_if(observers,
                  [&](const rh::Ref<Observer>& r) { return !r || r.get() == &observer; });
}

void LanguageHandler::onCreate() {
    _instance = this;
    object().surviveSceneLoads();
}

void LanguageHandler::onActivate() {
    loadedSubscription_ =
        world().sceneLoaded().subscribe([this](const std::string&) { OnSceneWasLoaded(); });
    unloadedSubscription_ =
        world().sceneUnloaded().subscribe([this](const std::string&) { OnSceneWasUnloaded(); });
}

void LanguageHandler::onDeactivate() {
    // Both: a handler left subscribed would be called on a destroyed component.
    world().sceneLoaded().unsubscribe(loadedSubscription_);
    world().sceneUnloaded().unsubscribe(unloadedSubscription_);
    loadedSubscription_ = unloadedSubscription_ = 0;
}

void LanguageHandler::onFirstFrame() {
    // Waiting until the first frame leaves time for whoever made the handler to set
    // systemLanguage.
    SetLanguageIndex();
}

void LanguageHandler::onDestroy() {
    // A handler created since has put itself here and must stay.
    if (_instance.get() == this) _instance.reset();
    isSceneLoading = true;  // as at the start: the next game's first scene fills its observers
}

std::string LanguageHandler::inspectJson() const {
    const rh::Prefs* p = prefs();
    rh::JsonWriter j;
    // The stored number and the language shown can differ: with 6 languages a stored 9 is reported
    // as 9 beside column 0's name.
    j.field("currentLanguageIndex", currentLanguageIndex())
        .field("stored", p && p->has(GameConstants::LANGUAGE_INDEX))
        .field("language", CurrentLanguage().name)
        .field("isSceneLoading", isSceneLoading)
        .field("observers", static_cast<int>(observers.size()))
        .field("systemLanguage",
               systemLanguage.empty() ? rh::systemLanguageFromEnvironment() : systemLanguage);
    return j.str();
}
