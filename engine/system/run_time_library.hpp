// Libraries opened at run time rather than linked (see shared_library.hpp): SDL2's companions
// (mixer, ttf, image), libpng and libcurl. Each is a table of the functions the game calls: a
// struct with the library's kSoname and a bindAll(library, error) that fills it.
#pragma once

#include <memory>
#include <string>

#include "engine/system/shared_library.hpp"

// Inside a table's struct: a pointer for each function LIST names (LIST(X, P) calls X(P, name)
// for the function P##name) and the bindAll() that fills them all.
#define RH_RUN_TIME_FUNCTIONS(LIST, PREFIX)                            \
    LIST(RH_RUN_TIME_MEMBER, PREFIX)                                   \
    bool bindAll(const ::rh::SharedLibrary& lib, std::string* error) { \
        return LIST(RH_RUN_TIME_BIND, PREFIX) true;                    \
    }
#define RH_RUN_TIME_MEMBER(prefix, name) decltype(&::prefix##name) name;
#define RH_RUN_TIME_BIND(prefix, name) lib.bind(name, #prefix #name, error)&&

namespace rh {

// The table, filled on first use and kept for the life of the process; null with *error set
// (when error is not null) if the library or one of its functions is missing. The library is
// never closed: code of its own may still run at exit (threads, atexit handlers), and the leak
// checker can only name what an allocation came from while the library stays mapped.
template <class Api>
const Api* runTimeLibrary(std::string* error) {
    struct Loaded {
        Api api{};
        std::unique_ptr<SharedLibrary> library;
        std::string error;
        Loaded() {
            library = SharedLibrary::open(Api::kSoname, &error);
            if (library && !api.bindAll(*library, &error)) library.reset();
        }
    };
    static const Loaded& loaded = *new Loaded;
    if (loaded.library) return &loaded.api;
    if (error) *error = loaded.error;
    return nullptr;
}

}  // namespace rh
