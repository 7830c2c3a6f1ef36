// The one reader of the configuration document, used by the launch flow, by
// `ridgehaul check-config` and by the fuzz target.
//
// Reading goes through twelve steps in a fixed order; a step that finds a required element or
// attribute missing, or a number that does not parse, stops the reading there: the fields of the
// earlier steps keep the values just read, those of the later steps keep their settings values.
// Numbers are read the same whatever the process locale: optional spaces around, an optional
// sign, a dot for decimals; a float must be finite.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ReadXML;

// What one completed step read: where from ("gdetails/st") and each field it set, as text.
struct ConfigStep {
    int number = 0;
    std::string source;
    std::vector<std::pair<std::string, std::string>> fields;
};

struct ConfigReadReport {
    std::vector<ConfigStep> steps;    // the completed steps, in order
    int stoppedAt = 0;                // the step that stopped the reading; 0 when all completed
    std::string error;                // why it stopped
    std::ptrdiff_t errorOffset = -1;  // byte offset in the document's text of the element at fault
    std::vector<std::string> warnings;  // entries skipped without stopping

    static constexpr int kStepCount = 12;
    bool complete() const { return stoppedAt == 0 && steps.size() == kStepCount; }
    bool completed(int step) const { return steps.size() >= static_cast<std::size_t>(step); }
};

// Reads `doc` into the configuration fields of `into` (steps 1 to 12).
ConfigReadReport ReadConfigFields(const pugi::xml_document& doc, ReadXML& into);

// The document's root element when it is a configuration document ("gameconfigs").
pugi::xml_node configRoot(const pugi::xml_document& doc);

// The menu advert the document asks for (its mpad element), read for the game's orientation.
struct MenuAdOffer {
    bool wanted = false;         // an advert to decide on; else `why` says why not
    bool documentFault = false;  // `why` is a fault of the document, worth a warning
    std::string why;
    std::string imageUrl, marketUrl, packageId;
    std::optional<std::string> version;
};
MenuAdOffer readMenuAdOffer(const pugi::xml_document& doc, bool portrait);

// 1-based line of a byte offset in `text`; 0 for an offset outside it.
int lineAt(std::string_view text, std::ptrdiff_t offset);

// The number parsing of the document (also used for the stored values it leads to).
std::optional<int> parseConfigInt(std::string_view text);
std::optional<float> parseConfigFloat(std::string_view text);
