/*
 * Builds the JSON for dump and inspect from the world, the stored values, the static state and the
 * log. Helpers return finished JSON fragments, which enter the outer object through raw, while
 * plain values go through field. dumpJson covers the whole game, inspectJson a single component or
 * object.
 */
#include "app/console/dump.hpp"

#include <set>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/static_variables_fields.hpp"

namespace {

// Joins items as they are, so each must already be valid JSON: a bare name has to go through
// jsonQuote first. No items give [].
std::string jsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

std::string otherPrefsJson(const rh::Prefs& prefs) {
    // Keys in this set are left out of the "prefs" member; a stored key not listed here appears
    // there.
    const std::set<std::string> own = {
        StaticVariables::iSoundStatus.key(), StaticVariables::iUnlockedLevels.key(),
        StaticVariables::iSelectedVehicle.key(), StaticVariables::iTotalCoins.key(),
        StaticVariables::strUnlockedVehicles.key()};
    rh::JsonWriter j;
    for (auto& e : prefs.entries()) {
        if (own.count(e.key)) continue;
        // Strings need quoting and escaping; the other kinds are written as their text stands, so
        // a number stays a number.
        if (e.kind == rh::Prefs::Kind::String)
            j.field(e.key, e.text);
        else
            j.raw(e.key, e.text);
    }
    return j.str();
}

// One component as an object; fields holds whatever JSON the component itself returns from
// inspectJson.
std::string componentJson(const rh::Component& c) {
    rh::JsonWriter j;
    j.field("type", c.typeName())
        .field("object", c.object().path())
        .field("active", c.isActive())
        .raw("fields", c.inspectJson());
    return j.str();
}

}  // namespace

std::string dumpJson(const rh::World& world, const rh::Prefs& prefs, std::uint64_t logAfterSeq,
                     const std::vector<std::pair<std::string, std::string>>& sections) {
    std::vector<std::string> objects, lines;
    rh::JsonWriter labels;
    for (auto& o : world.objects()) {
        // activeInHierarchy also drops an object whose parent is inactive, even if its own flag is
        // on.
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        objects.push_back(rh::jsonQuote(o->path()));
        // A disabled label is skipped here, though its object is still listed.
        if (auto* l = o->get<rh::UiLabel>(); l && l->enabled()) labels.field(o->path(), l->text);
    }
    // Holds only the lines after the caller's mark; a mark of 0 is what the console starts with.
    for (auto& l : rh::Log::since(logAfterSeq))
        lines.push_back(rh::jsonQuote(std::string(rh::logLevelName(l.level)) + ": " + l.text));
    rh::JsonWriter j;
    j.field("scene", world.activeScene())
        .field("gameState", gameStateName(StaticVariables::mGameState))
        .field("frame", world.time().frame)
        .field("time", world.time().time)
        .raw("staticVariables", static_fields::plainFieldsJson())
        .raw("stored", static_fields::storedValuesJson())
        .raw("prefs", otherPrefsJson(prefs))
        .raw("objects", jsonArray(objects))
        .raw("labels", labels.str());
    // Each section's text goes in unchecked, so one malformed value would break the whole object.
    for (auto& [name, json] : sections) j.raw(name, json);
    j.raw("log", jsonArray(lines));
    return j.str();
}

std::optional<std::string> inspectJson(const rh::World& world, std::string_view name) {
    // The type name is tried first, so an object that shares its name with a live component's type
    // is not reached by that name.
    if (rh::Component* c = world.findComponentByTypeName(name)) return componentJson(*c);
    rh::SceneObject* o = world.find(name, true);
    if (!o) return std::nullopt;
    std::vector<std::string> comps, children;
    // Components are given in full but children by name only, which keeps the answer from
    // descending the whole tree.
    for (auto& c : o->components()) comps.push_back(componentJson(*c));
    for (auto* ch : o->children()) children.push_back(rh::jsonQuote(ch->name()));
    rh::Vec3 p = o->worldPosition(), e = o->worldEuler();
    rh::JsonWriter pos, rot;
    pos.field("x", p.x).field("y", p.y).field("z", p.z);
    rot.field("x", e.x).field("y", e.y).field("z", e.z);
    rh::JsonWriter j;
    j.field("object", o->path())
        .field("activeSelf", o->activeSelf())
        .field("activeInHierarchy", o->activeInHierarchy())
        .field("tag", o->tag())
        .raw("position", pos.str())
        .raw("rotation", rot.str())
        .raw("components", jsonArray(comps))
        .raw("children", jsonArray(children));
    return j.str();
}
