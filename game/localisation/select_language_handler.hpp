// Connects a dropdown to the language choice: its options are the table's language names in
// header order ("English", "German", ...), it shows the current language when created, and a
// pick chooses the language named by the dropdown's caption.
#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class UiDropdown;
}

class SelectLanguageHandler : public rh::Component {
  public:
    RH_COMPONENT(SelectLanguageHandler)

    rh::Ref<rh::UiDropdown> dropDownListMultiLanguage;  // the dropdown on this object when empty

    // Asks the language handler for the language the dropdown's caption names.
    void SelectLanguage();
    // "GERMAN" -> "German": how an upper-cased table name reads in the list.
    static std::string DisplayName(const std::string& languageName);

    void onCreate() override;
    void onDestroy() override;
    std::string inspectJson() const override;

  private:
    void showCurrentLanguage();
    rh::Event<int>::Id picked_ = 0;
    rh::Event<>::Id changed_ = 0;
};
