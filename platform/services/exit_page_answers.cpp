/*
 * Reduces a navigation address to one candidate word and returns it only if the game knows what to
 * do with it. An "id=" parameter is preferred, and the last path segment is the fallback.
 */
#include "platform/services/exit_page_answers.hpp"

#include "game/remoteconfig/package_ids.hpp"
#include "platform/services/web_links.hpp"

namespace {

// Only a pair that starts with "id=" counts, so "gid=7" is passed over: "x?gid=7&id=com.a.b#top"
// gives "com.a.b". An "id=" without a value yields an empty string, not nullopt, and so still
// overrides the path.
std::optional<std::string> idParameter(std::string_view uri) {
    const std::size_t q = uri.find('?');
    if (q == std::string_view::npos) return std::nullopt;
    std::string_view query = uri.substr(q + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        if (pair.substr(0, 3) == "id=") return percentDecode(pair.substr(3));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return std::nullopt;
}

std::string lastPathSegment(std::string_view uri) {
    // The query goes first, so that slashes inside it cannot be taken for path separators.
    // Decoding comes last, which keeps an encoded slash within its segment.
    uri = uri.substr(0, uri.find_first_of("?#"));
    while (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
    const std::size_t cut = uri.find_last_of("/:");
    return percentDecode(cut == std::string_view::npos ? uri : uri.substr(cut + 1));
}

}  // namespace

std::optional<std::string> exitPageAnswer(std::string_view uri) {
    const std::string candidate = idParameter(uri).value_or(lastPathSegment(uri));
    if (candidate == "close" || candidate == "no" || candidate == "rateit") return candidate;
    // The "com." test is needed because a plain file name such as "index.html" also has the form
    // of a reverse-domain id.
    if (candidate.find("com.") != std::string::npos && isReverseDomainId(candidate))
        return candidate;
    return std::nullopt;
}
