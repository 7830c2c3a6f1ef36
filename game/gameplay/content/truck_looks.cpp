/*
 * Reads the XML description of the trucks into a table with one look per truck number, and hands
 * out looks from it. loadTruckLooks gives all or nothing: one bad field, a repeated truck or a
 * missing one rejects the whole file. truckLook finds the table through the world, loading it on
 * first use with loadOnce, which keeps one result per asset folder for the life of the process. A
 * failed load is kept as well, and callers then get a plain look built from the paint colour they
 * pass in.
 */
#include "game/gameplay/content/truck_looks.hpp"

#include <map>
#include <memory>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/content/checked_xml.hpp"

namespace rh::content {
namespace {

constexpr int kTruckCount = 5;

Colour colour(CheckedXml& x, pugi::xml_node n, const std::string& where, const char* name) {
    // The size check guards v[0] to v[2] against a list that came back short. The file gives three
    // parts, so alpha is set to 1 here.
    std::vector<float> v = x.numberList(n, where, name, 3, 0, 1);
    return v.size() == 3 ? Colour{v[0], v[1], v[2], 1} : Colour{};
}

template <class Enum>
Enum choice(CheckedXml& x, pugi::xml_node n, const std::string& where, const char* name,
            std::initializer_list<std::pair<const char*, Enum>> options) {
    std::string value = x.text(n, where, name, 16);
    for (auto& [text, e] : options)
        if (value == text) return e;
    // If an earlier check has already failed, no second failure is added for the same entry.
    if (x.ok()) {
        std::string allowed;
        for (auto& [text, e] : options) allowed += std::string(allowed.empty() ? "" : ", ") + text;
        x.fail(where, "'" + std::string(name) + "' must be one of " + allowed + " (got \"" + value +
                          "\")");
    }
    // A filler value after a failure, as the loader drops the table then. It means options must
    // hold at least one pair.
    return options.begin()->second;
}

struct LooksCache {
    // Empty after a failed load, which is how truckLook knows to fall back.
    std::optional<std::vector<TruckLook>> looks;
};

std::shared_ptr<LooksCache> loadOnce(const Assets& assets) {
    static std::map<std::filesystem::path, std::shared_ptr<LooksCache>> loaded;
    // For a new folder this inserts a null pointer, the mark of "not tried yet". Worlds with the
    // same asset root share one entry.
    auto& slot = loaded[assets.root()];
    if (!slot) {
        // Filled before the load, so a bad file also leaves a non-null slot and is neither read
        // nor logged again.
        slot = std::make_shared<LooksCache>();
        std::string error;
        slot->looks = loadTruckLooks(assets.resolve("trucks/truck_looks.xml"), &error);
        if (!slot->looks) Log::error("trucks drawn plain: " + error);
    }
    return slot;
}

}  // namespace

std::optional<std::vector<TruckLook>> loadTruckLooks(const std::filesystem::path& file,
                                                     std::string* error) {
    CheckedXml x(file.filename().string());
    std::string text;
    pugi::xml_document doc;
    pugi::xml_node root;
    if (x.readFile(file, text)) root = x.parseRoot(doc, text, "truckLooks");
    if (x.ok() && x.integer(root, "truckLooks", "format", 1, 1) != 1)
        x.fail("truckLooks", "unknown format");
    x.onlyAttributes(root, "truckLooks", {"format"});
    x.onlyChildren(root, "truckLooks", {"look"});
    // Sized in advance so that entries may come in any order: truck 3 goes to index 2 wherever it
    // stands in the file.
    std::vector<TruckLook> looks(kTruckCount);
    std::vector<bool> seen(kTruckCount, false);
    for (int i = 0; i < kTruckCount; ++i) looks[static_cast<std::size_t>(i)].number = i + 1;
    std::size_t index = 0;
    for (pugi::xml_node n : root.children("look")) {
        const std::string where = numbered("look", index++);
        x.onlyAttributes(
            n, where,
            {"truck", "cab", "cabLength", "noseLength", "cabHeight", "sleeper", "fairing", "stacks",
             "body", "trim", "frame", "rims", "trailer", "trailerBody", "trailerTrim"});
        const auto number = static_cast<int>(x.integer(n, where, "truck", 1, kTruckCount));
        // Must come before the number is used as an index, since a rejected value could point
        // outside looks and seen.
        if (!x.ok()) break;
        auto slot = static_cast<std::size_t>(number - 1);
        if (seen[slot]) x.fail(where, "truck " + std::to_string(number) + " is described twice");
        seen[slot] = true;
        TruckLook& l = looks[slot];
        l.cab = choice<CabStyle>(x, n, where, "cab",
                                 {{"flat", CabStyle::Flat}, {"nose", CabStyle::Nose}});
        l.cabLength = static_cast<float>(x.number(n, where, "cabLength", 0.15, 0.6));
        l.noseLength = static_cast<float>(x.optionalNumber(n, where, "noseLength", 0, 0.35, 0.2));
        l.cabHeight = static_cast<float>(x.number(n, where, "cabHeight", 1, 2));
        l.sleeper = x.optionalFlag(n, where, "sleeper", false);
        l.fairing = x.optionalFlag(n, where, "fairing", false);
        l.stacks = static_cast<int>(x.optionalInteger(n, where, "stacks", 0, 2, 1));
        l.body = colour(x, n, where, "body");
        l.trim = colour(x, n, where, "trim");
        l.frame = colour(x, n, where, "frame");
        l.rims = colour(x, n, where, "rims");
        l.trailer = choice<TrailerStyle>(x, n, where, "trailer",
                                         {{"box", TrailerStyle::Box},
                                          {"tanker", TrailerStyle::Tanker},
                                          {"logs", TrailerStyle::Logs},
                                          {"container", TrailerStyle::Container},
                                          {"reefer", TrailerStyle::Reefer}});
        l.trailerBody = colour(x, n, where, "trailerBody");
        l.trailerTrim = colour(x, n, where, "trailerTrim");
        if (!x.ok()) break;
    }
    // Stops at the first gap: with trucks 1, 2, 4 and 5 described, the message names truck 3.
    for (int i = 0; i < kTruckCount && x.ok(); ++i)
        if (!seen[static_cast<std::size_t>(i)])
            x.fail("truckLooks", "truck " + std::to_string(i + 1) + " has no look");
    if (!x.ok()) {
        if (error) *error = x.error();
        return std::nullopt;
    }
    return looks;
}

TruckLook truckLook(World& world, int number, Colour paint) {
    LooksCache* cache = world.service<LooksCache>();
    if (!cache) {
        // The world is given a share of the cache, so later calls find it as a service and skip
        // loadOnce. Without an Assets service the cache stays null and the plain look is used.
        if (Assets* assets = world.service<Assets>()) cache = &world.ownService(loadOnce(*assets));
    }
    if (cache && cache->looks && number >= 1 && number <= static_cast<int>(cache->looks->size()))
        return (*cache->looks)[static_cast<std::size_t>(number - 1)];
    TruckLook plain;
    // The paint goes on the body and the trailer's trim; the other fields keep the defaults of
    // TruckLook.
    plain.number = number;
    plain.body = paint;
    plain.trailerTrim = paint;
    return plain;
}

}  // namespace rh::content
