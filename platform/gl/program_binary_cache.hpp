// Linked GL programs kept on disk in the driver's own binary form, so a later start links them
// without compiling: on a shader-compiling software driver the first compile of a run costs about
// as much as opening the window's context does.
//
// One file per program name holds a key (driver strings and both sources hashed) and the binary.
// A file whose key differs (new sources, another driver) or that the driver refuses is ignored
// and replaced once the program has been compiled again; a cache that cannot be written only
// costs the compile next time.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace rh {

class ProgramBinaryCache {
  public:
    // An empty folder, or a driver without program binaries, turns the cache off.
    explicit ProgramBinaryCache(std::filesystem::path folder);

    bool enabled() const { return !folder_.empty(); }
    // A program linked from the cached binary of these sources, or 0.
    GLuint load(const char* name, const char* vertexSource, const char* fragmentSource) const;
    // Saves a linked program built with GL_PROGRAM_BINARY_RETRIEVABLE_HINT.
    void store(const char* name, const char* vertexSource, const char* fragmentSource,
               GLuint program) const;

  private:
    std::filesystem::path fileFor(const char* name) const;
    std::uint64_t keyFor(const char* vertexSource, const char* fragmentSource) const;

    std::filesystem::path folder_;
    std::string driver_;  // vendor, renderer and version: a binary is only good for its driver
};

}  // namespace rh
