/*
 * Gives text access to StaticVariables through a table of named rows, each with a JSON writer and
 * a text setter bound to the live variable. plainFieldsJson runs the writers in table order, and
 * setField finds a row by name and runs its setter, so a new plain field needs a row and a larger
 * array size. storedValuesJson works apart from the table and reads the preferences store, which
 * setField does not write.
 */
#include "game/state/static_variables_fields.hpp"

#include <array>
#include <charconv>
#include <functional>

#include "engine/core/json.hpp"
#include "game/state/static_variables.hpp"

namespace static_fields {
namespace {

using SV = StaticVariables;

// True only when the number fills the text: "-12" passes, while "+12", " 12", "12a", empty text
// and a value too large for int do not.
bool parseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseBool(std::string_view text, bool& out) {
    // The comma operator assigns out and then returns true, which means "parsed", not the value;
    // the words are case-sensitive, and out keeps its value when nothing matches.
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

struct Field {
    std::string_view name;
    std::function<void(rh::JsonWriter&)> write;
    std::function<bool(std::string_view)> set;  // false: the value does not parse
};

// Both functions hold ref by reference and name as a view, so the variable and the characters of
// the name must outlive the table; static members and string literals do.
Field stringField(std::string_view name, std::string& ref) {
    return {name, [name, &ref](rh::JsonWriter& j) { j.field(name, ref); },
            [&ref](std::string_view v) { return ref = std::string(v), true; }};
}
Field intField(std::string_view name, int& ref) {
    return {name, [name, &ref](rh::JsonWriter& j) { j.field(name, ref); },
            [&ref](std::string_view v) { return parseInt(v, ref); }};
}
Field boolField(std::string_view name, bool& ref) {
    return {name, [name, &ref](rh::JsonWriter& j) { j.field(name, ref); },
            [&ref](std::string_view v) { return parseBool(v, ref); }};
}

const std::array<Field, 12>& fields() {
    static const std::array<Field, 12> table = {
        stringField("sSceneToBeLoaded", SV::sSceneToBeLoaded),
        Field{"mGameState",
              [](rh::JsonWriter& j) { j.field("mGameState", gameStateName(SV::mGameState)); },
              [](std::string_view v) {
                  // Takes a state's name or its number; text that is neither leaves the current
                  // state alone.
                  auto s = gameStateFromName(v);
                  if (s) SV::mGameState = *s;
                  return s.has_value();
              }},
        intField("iSelectedLevel", SV::iSelectedLevel),
        intField("iTotalLevels", SV::iTotalLevels),
        stringField("strVehiclesUnlocked", SV::strVehiclesUnlocked),
        stringField("str_SoundStatus", SV::str_SoundStatus),
        stringField("strUnlockedLevels", SV::strUnlockedLevels),
        stringField("strSelectedVehicle", SV::strSelectedVehicle),
        stringField("strCoinCount", SV::strCoinCount),
        boolField("b_isShowLevelSelection", SV::b_isShowLevelSelection),
        boolField("b_isShowCharacterSelection", SV::b_isShowCharacterSelection),
        intField("iCoin_ShopVideo", SV::iCoin_ShopVideo),
    };
    return table;
}

}  // namespace

std::string plainFieldsJson() {
    rh::JsonWriter j;
    for (auto& f : fields()) f.write(j);
    return j.str();
}

std::string storedValuesJson() {
    rh::JsonWriter j;
    // Each get applies the value's own range, so a stored level count of 20 shows here as 15 and
    // can cause a warning in the log.
    j.field("iSoundStatus", SV::iSoundStatus.get())
        .field("iUnlockedLevels", SV::iUnlockedLevels.get())
        .field("iSelectedVehicle", SV::iSelectedVehicle.get())
        .field("iTotalCoins", SV::iTotalCoins.get())
        .field("strUnlockedVehicles", SV::strUnlockedVehicles.get());
    return j.str();
}

bool setField(std::string_view name, std::string_view value, std::string* error) {
    for (auto& f : fields()) {
        if (f.name != name) continue;
        // A matching name settles the search: a bad value is reported as such and never as an
        // unknown field. A null error pointer just drops the message.
        if (f.set(value)) return true;
        if (error) *error = "bad value '" + std::string(value) + "' for " + std::string(name);
        return false;
    }
    if (error) *error = "no StaticVariables field named '" + std::string(name) + "'";
    return false;
}

}  // namespace static_fields
