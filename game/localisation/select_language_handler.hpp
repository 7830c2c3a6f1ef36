// Connects a dropdown to the language choice. Its options show each language by its own name
// (the table's LANGUAGE_NAME text in that language's column: "Deutsch"), in header order, while
// each option's button keeps sending the header's name ("LanguageDropdown:German"). It shows the
// current language when created, and a pick chooses the language its caption names.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class UiDropdown;
}
namespace Localization {
class Language;
}

class SelectLanguageHandler : public rh::Component {
  public:
    RH_COMPONENT(SelectLanguageHandler)

    rh::Ref<rh::UiDropdown> dropDownListMultiLanguage;  // the dropdown on this object when empty

    // Asks the language handler for the language the dropdown's caption names.
    void SelectLanguage();
    // "GERMAN" -> "German": how an upper-cased header name reads.
    static std::string DisplayName(const std::string& languageName);
    // The language's own name for the list: its LANGUAGE_NAME text, or the header's name as
    // DisplayName reads it when the table has none.
    static std::string OwnName(const Localization::Language& language);
    // The column of the language named `name` by its header name or by its own name, in any
    // letter case ("german", "DEUTSCH"); -1 when none is.
    static int ColumnNamed(std::string_view name);

    void onCreate() override;
    void onDestroy() override;
    std::string inspectJson() const override;

  private:
    void showCurrentLanguage();
    rh::Event<int>::Id picked_ = 0;
    rh::Event<>::Id changed_ = 0;
};
