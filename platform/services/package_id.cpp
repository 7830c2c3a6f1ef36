/*
 * Scans the id once and refuses an empty part as soon as a dot closes it, so "a..b" and ".a" fail
 * while "a.b" and "1.2" pass.
 */
#include "platform/services/package_id.hpp"

bool isReverseDomainId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 1;
    bool partEmpty = true;
    for (char c : id) {
        if (c == '.') {
            if (partEmpty) return false;
            ++parts;
            partEmpty = true;
            continue;
        }
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
        partEmpty = false;
    }
    // A trailing dot leaves partEmpty set, and "abc" leaves parts at 1; both are refused.
    return !partEmpty && parts >= 2;
}
