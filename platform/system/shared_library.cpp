/*
 * Wraps a dynamically loaded library in an object that owns its handle. Pointers obtained from
 * symbol must not be used once that object is destroyed.
 */
#include "platform/system/shared_library.hpp"

#include <dlfcn.h>

namespace rh {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const char* soname, std::string* error) {
    // RTLD_NOW makes unresolved functions fail here rather than at their first call, and
    // RTLD_LOCAL keeps the library's symbols from satisfying libraries loaded later.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        *error = std::string("cannot open ") + soname + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, soname));
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name, std::string* error) const {
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p) *error = soname_ + " has no " + name;
    return p;
}

}  // namespace rh
