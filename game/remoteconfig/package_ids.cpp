/*
 * Checks reverse-domain ids byte by byte against fixed ASCII ranges, so the result does not depend
 * on the locale, and cuts out their last part.
 */
#include "game/remoteconfig/package_ids.hpp"

namespace {

bool asciiAlnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isReverseDomainId(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
    bool dotted = false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        if (c == '.') {
            // A leading dot was refused above, so i is at least 1 here. This rejects "com..game".
            if (id[i - 1] == '.') return false;
            dotted = true;
        } else if (!asciiAlnum(c) && c != '_') {
            return false;
        }
    }
    // A single word such as "game" has valid characters but no dot, and fails here.
    return dotted;
}

std::string_view lastSegment(std::string_view id) {
    std::size_t dot = id.rfind('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}
