#include "game/state/stored_value.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"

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
    return p ? p->getInt(key_, default_) : default_;
}

void StoredInt::set(int value) const {
    if (rh::Prefs* p = store(key_)) p->setInt(key_, value);
}

std::string StoredString::get() const {
    rh::Prefs* p = store(key_);
    return p ? p->getString(key_, default_) : std::string(default_);
}

void StoredString::set(const std::string& value) const {
    if (rh::Prefs* p = store(key_)) p->setString(key_, value);
}
