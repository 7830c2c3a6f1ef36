// Links of a remote exit page: any bytes give no answer, or one of the page's answers; a
// package id answer is always a reverse-domain id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/remoteconfig/package_ids.hpp"
#include "platform/services/exit_page_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view uri(reinterpret_cast<const char*>(data), size);
    if (auto answer = exitPageAnswer(uri)) {
        const bool word = *answer == "close" || *answer == "no" || *answer == "rateit";
        if (!word && !isReverseDomainId(*answer)) std::abort();
    }
    return 0;
}
