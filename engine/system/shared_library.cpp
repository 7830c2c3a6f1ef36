/*
 * Owns dlopen handles: open() returns an object whose destructor closes the handle, and bind()
 * goes through symbol() to find functions by name, so bound pointers must not outlive it. A
 * separate function pins libraries that are already mapped.
 */
#include "engine/system/shared_library.hpp"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace rh {

// error must not be null, since a failure writes to it unchecked.
std::unique_ptr<SharedLibrary> SharedLibrary::open(const char* soname, std::string* error) {
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call.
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

void keepLoadedLibrariesResident() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // The main program is listed with an empty name and is skipped.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Each handle raises the library's count for good; RTLD_NODELETE keeps it even so.
    for (const auto& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace rh
