// The libcurl functions the downloader calls (see engine/system/run_time_library.hpp). libcurl and
// the nearly thirty libraries it brings (TLS, Kerberos, LDAP, SSH...) are opened on the first
// transfer, not at start-up: the shipped settings fetch nothing.
#pragma once

#include <curl/curl.h>

#include "engine/system/run_time_library.hpp"

// clang-format off
#define RH_CURL_FUNCTIONS(X) \
    X(global_init) \
    X(multi_init) \
    X(multi_cleanup) \
    X(multi_add_handle) \
    X(multi_remove_handle) \
    X(multi_perform) \
    X(multi_info_read) \
    X(multi_poll) \
    X(easy_init) \
    X(easy_cleanup) \
    X(easy_setopt) \
    X(easy_getinfo) \
    X(easy_strerror)
// clang-format on

namespace rh {

struct CurlLibrary {
    static constexpr const char* kSoname = "libcurl.so.4";
#define RH_CURL_MEMBER(name) decltype(&::curl_##name) name;
    RH_CURL_FUNCTIONS(RH_CURL_MEMBER)
#undef RH_CURL_MEMBER
    bool bindAll(const SharedLibrary& lib, std::string* error) {
#define RH_CURL_BIND(name) lib.bind(name, "curl_" #name, error)&&
        return RH_CURL_FUNCTIONS(RH_CURL_BIND) true;
#undef RH_CURL_BIND
    }
};

}  // namespace rh
