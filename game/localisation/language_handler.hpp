// The current language and the observers that show its texts. One handler lives on a surviving
// object made by the services bootstrap; its state is static, so screens and code reach the
// texts without it.
//
// Observers register when they become active and unregister when they become inactive. While
// a scene is loading (from the runtime's scene-unloaded notice until its scene-loaded notice)
// a new observer waits: the scene-loaded pass fills every observer at once; afterwards a new
// observer gets its text as it registers. On its first frame the handler takes the language
// stored under "LanguageIndex", or on a first start the system language when the table has a
// column of that name.
//
// The stored column number is used as it stands; one outside the table's languages shows
// column 0 and is left stored as it is (a later table may have that column).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class Observer;
namespace Localization {
class Language;
}

class LanguageHandler : public rh::Component {
  public:
    RH_COMPONENT(LanguageHandler)

    // The handler of the running game; when none is kept, the loaded scene is searched for one.
    static LanguageHandler* Instance();

    static inline std::vector<rh::Ref<Observer>> observers;  // in the order they registered
    static inline bool isSceneLoading = true;

    // The stored column number ("LanguageIndex", default 0); writing stores it.
    static int currentLanguageIndex();
    static void setCurrentLanguageIndex(int index);
    // The column whose texts show: the stored one, or 0 when it is outside the languages.
    static int CurrentColumn();
    static const Localization::Language& CurrentLanguage();

    // Raised after every pass over the observers: code that builds a label from the table's
    // words (Sound On / Off, counts with words) builds it again.
    static inline rh::Event<> LanguageChanged;

    // The language the system reports ("Spanish"); empty: the locale environment's.
    std::string systemLanguage;

    // First frame: the stored language when one is stored, else the system language's column.
    void SetLanguageIndex();
    // Takes the first language whose name equals `language` upper-cased (not trimmed), stores its
    // column and updates the observers; with no such language nothing is stored (the observers are
    // updated all the same). False when nothing matched.
    bool SetLanguageIndex(const std::string& language);

    // The key's text in the current language; "" when the language lacks the key.
    static std::string GetCurrentLanguageText(std::string_view key);
    // Sends every observer its text, in registration order, then raises LanguageChanged.
    static void UpdateLanguageText();
    void OnLanguageChanged() { UpdateLanguageText(); }
    void OnSceneWasLoaded();
    void OnSceneWasUnloaded();

    static void AddObserver(Observer& observer);
    static void RemoveObserver(Observer& observer);

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void onDestroy() override;
    std::string inspectJson() const override;

  private:
    static inline rh::Ref<LanguageHandler> _instance;
    rh::Event<const std::string&>::Id loadedSubscription_ = 0, unloadedSubscription_ = 0;
};
