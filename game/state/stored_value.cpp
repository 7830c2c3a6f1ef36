/*
 * Reads and writes preferences through the current world's store, looked up on each call, so the
 * values can be constants built before any world exists. Without a store, reads give the default,
 * writes are dropped and an error is logged.
 */
#include "game/state/stored_value.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/state/stored_checks.hpp"

namespace {

rh::Prefs* store(const char* key) {
    rh::World* w = rh::World::current();
    rh::Prefs* p = w ? w->service<rh::Prefs>() : nullptr;
    if (!p) rh::Log::error(std::string("no preferences store for '") + key + "'");
    return p;
}

}  // namespace

int StoredInt::get() const {
    rh::Prefs* p = store(key_);
    return p ? clampStored(key_, p->getInt(key_, default_), min_, max_) : default_;
}

void StoredInt::set(int value) const {
    // The range is not applied on writing: 20 set on a 1 to 15 value is stored as 20 and reads
    // back as 15.
    if (rh::Prefs* p = store(key_)) p->setInt(key_, value);
}

std::string StoredString::get() const {
    rh::Prefs* p = store(key_);
    if (!p) return default_;
    std::string value = p->getString(key_, default_);
    if (wellFormed_ && !wellFormed_(value)) reportStoredValue(key_, value, usedAs_);
    return value;
}

void StoredString::set(const std::string& value) const {
    if (rh::Prefs* p = store(key_)) p->setString(key_, value);
}
