/*
 * Saves linked GL programs to files and links them again from there. The constructor leaves
 * folder_ empty when the cache is off, and load and store then return at once. store writes a
 * header and the driver's binary; load takes them back only if the header matches and the driver
 * links the result. A 0 from load means the caller has to compile.
 */
#include "platform/gl/program_binary_cache.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"

namespace rh {
namespace {

constexpr char kMagic[4] = {'R', 'H', 'P', 'B'};

// Written and read as raw bytes in the machine's own byte order. The fields fill 24 bytes without
// padding; a changed layout needs a new magic, or old files would be misread.
struct Header {
    char magic[4];
    std::uint32_t format;
    std::uint64_t key;
    std::uint64_t length;
};

// Takes the running hash, so calls chain over several strings. The unsigned cast gives the same
// result whether char is signed or not.
std::uint64_t fnv1a(std::uint64_t h, const char* s) {
    for (; *s; ++s) {
        h ^= static_cast<unsigned char>(*s);
        h *= 1099511628211ull;
    }
    return h * 1099511628211ull;  // a separator, so ("ab", "c") and ("a", "bc") differ
}

std::string glText(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on error, and a std::string cannot be built from null.
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool driverHasBinaries() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return false;
    // A driver may support the calls and still offer no format, which makes them useless.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder) {
    if (folder.empty() || !driverHasBinaries()) return;
    folder_ = std::move(folder);
    driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
}

std::filesystem::path ProgramBinaryCache::fileFor(const char* name) const {
    return folder_ / (std::string(name) + ".glbin");
}

std::uint64_t ProgramBinaryCache::keyFor(const char* vertexSource,
                                         const char* fragmentSource) const {
    std::uint64_t h = 14695981039346656037ull;
    h = fnv1a(h, driver_.c_str());
    h = fnv1a(h, vertexSource);
    return fnv1a(h, fragmentSource);
}

GLuint ProgramBinaryCache::load(const char* name, const char* vertexSource,
                                const char* fragmentSource) const {
    if (!enabled()) return 0;
    std::ifstream in(fileFor(name), std::ios::binary);
    Header h{};
    // A missing file fails here just as a truncated one does.
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return 0;
    // The length is bounded to 64 MiB before the allocation, so a damaged header cannot ask for a
    // huge buffer.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.key != keyFor(vertexSource, fragmentSource) || h.length == 0 || h.length > (64u << 20))
        return 0;
    std::vector<char> binary(static_cast<std::size_t>(h.length));
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return 0;

    GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // Emptied so that a later error check does not pick up this failure.
    while (glGetError() != GL_NO_ERROR) {
    }  // a refused format raises an error; the link status already says it
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void ProgramBinaryCache::store(const char* name, const char* vertexSource,
                               const char* fragmentSource, GLuint program) const {
    if (!enabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    // Only the bytes reported in written are saved, not the whole buffer.
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;

    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = format;
    h.key = keyFor(vertexSource, fragmentSource);
    h.length = static_cast<std::uint64_t>(written);
    // The error_code overloads do not throw. A folder that cannot be made shows up when the stream
    // fails to open.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path file = fileFor(name);
    std::filesystem::path part = file;
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(binary.data(), written);
    // Closing flushes, so a full disk shows in the stream state before the rename is decided.
    out.close();
    // Renamed into place, so a reader never sees half a file.
    if (out) std::filesystem::rename(part, file, ec);
    // A successful rename clears ec, so an earlier folder error does not count here.
    if (!out || ec) {
        std::filesystem::remove(part, ec);
        Log::warning("cannot keep the compiled '" + std::string(name) + "' program in " +
                     folder_.string());
    }
}

}  // namespace rh
