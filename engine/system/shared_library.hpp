// A shared library opened at run time, with its symbols kept to itself (RTLD_LOCAL).
//
// Libraries the executable links are all opened before main() and join the process's global
// symbol scope, which every later symbol lookup walks: the GL driver alone resolves tens of
// thousands of symbols when it loads. Opening the media and web libraries at run time keeps that
// scope small, so start-up is shorter, and a library whose feature is not used (no sound device, no
// download) is never opened at all.
#pragma once

#include <memory>
#include <string>

namespace rh {

class SharedLibrary {
  public:
    // Null with *error (the loader's message) when the library cannot be opened.
    static std::unique_ptr<SharedLibrary> open(const char* soname, std::string* error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets fn to the named function; false with *error when the library has no such symbol.
    template <class Fn>
    bool bind(Fn*& fn, const char* name, std::string* error) const {
        fn = reinterpret_cast<Fn*>(symbol(name, error));
        return fn != nullptr;
    }

  private:
    explicit SharedLibrary(void* handle, std::string soname)
        : handle_(handle), soname_(std::move(soname)) {}
    void* symbol(const char* name, std::string* error) const;
    void* handle_;
    std::string soname_;
};

// Marks every library loaded so far to stay mapped until the process exits, whoever closes it
// later (the GL driver that SDL opens and closes with each window). Code of a library may run
// late (threads, exit handlers), and the leak checker can only name a library that is mapped.
void keepLoadedLibrariesResident();

}  // namespace rh
