// The libcurl functions the downloader calls (see engine/system/run_time_library.hpp). libcurl and
// the nearly thirty libraries it brings (TLS, Kerberos, LDAP, SSH...) are opened on the first
// transfer, not at start-up: the shipped settings fetch nothing.
#pragma once

#include <curl/curl.h>

#include "engine/system/run_time_library.hpp"

// clang-format off
#define RH_CURL_FUNCTIONS(X, P) \
    X(P, global_init) \
    X(P, multi_init) \
    X(P, multi_cleanup) \
    X(P, multi_add_handle) \
    X(P, multi_remove_handle) \
    X(P, multi_perform) \
    X(P, multi_info_read) \
    X(P, multi_poll) \
    X(P, easy_init) \
    X(P, easy_cleanup) \
    X(P, easy_setopt) \
    X(P, easy_getinfo) \
    X(P, easy_strerror)
// clang-format on

namespace rh {

struct CurlLibrary {
    static constexpr const char* kSoname = "libcurl.so.4";
    RH_RUN_TIME_FUNCTIONS(RH_CURL_FUNCTIONS, curl_)
};

}  // namespace rh
