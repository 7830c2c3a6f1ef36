/*
 * Keeps linked GL programs as files, each a small header followed by the driver's binary. The
 * constructor decides once whether the cache works; when it does not, folder_ stays empty and load
 * and store do nothing. Both build the key in the same way from the driver strings and sources, so
 * a file from another driver or older sources fails the comparison in load. Any such failure gives
 * 0, and the file is replaced when store is called with a freshly linked program.
 */
#include "platform/gl/program_binary_cache.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/system/safe_open.hpp"

namespace rh {
namespace {

constexpr char kMagic[4] = {'R', 'H', 'P', 'B'};
// 64 MiB; the limit bounds what load reads into memory and keeps the length within a GLsizei.
constexpr std::uint64_t kMaxBinary = 64u << 20;

// Copied to and from the file as raw memory, so the field order and sizes are the file format: 4 +
// 4 + 8 + 8 = 24 bytes, in the machine's own byte order.
struct Header {
    char magic[4];
    std::uint32_t format;
    std::uint64_t key;
    std::uint64_t length;
};

// The 64-bit FNV-1a hash, continued from h so that several strings can be chained into one key.
std::uint64_t fnv1a(std::uint64_t h, const char* s) {
    for (; *s; ++s) {
        h ^= static_cast<unsigned char>(*s);
        h *= 1099511628211ull;
    }
    return h * 1099511628211ull;  // a separator, so ("ab", "c") and ("a", "bc") differ
}

std::string glText(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool driverHasBinaries() {
    // Program binaries are core from OpenGL 4.1, which epoxy reports as 41; a 3.3 context needs
    // the extension.
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may offer the calls and still list no formats, in which case nothing could be
    // saved.
    return formats > 0;
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder) {
    // The GL queries need a current context; with an empty folder none are made.
    if (folder.empty() || !driverHasBinaries()) return;
    folder_ = std::move(folder);
    driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
}

// The sources are not part of the file name, so two programs sharing a name would keep replacing
// each other's file.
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
    // Nothing in the folder is followed or waited on: a link or a FIFO there reads as no file.
    std::string why;
    FileDescriptor dir = openFolder(folder_, false, &why);
    auto bytes = dir ? readRegularFile(fileFor(name).filename(), sizeof(Header) + kMaxBinary, &why,
                                       dir.get())
                     : std::nullopt;
    Header h{};
    if (!bytes || bytes->size() < sizeof h) return 0;
    std::memcpy(&h, bytes->data(), sizeof h);
    // All of this is checked before the driver sees the bytes. The length must match exactly: a
    // 1000-byte file has to say 976, so a cut or extended file is ignored.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.key != keyFor(vertexSource, fragmentSource) || h.length == 0 || h.length > kMaxBinary ||
        h.length != bytes->size() - sizeof h)
        return 0;
    const char* binary = reinterpret_cast<const char*>(bytes->data()) + sizeof h;

    GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, binary, static_cast<GLsizei>(h.length));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // Errors left in the queue would turn up at some later, unrelated glGetError.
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
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;

    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = format;
    h.key = keyFor(vertexSource, fragmentSource);
    // The count actually written, not the size asked for, because load requires it to match the
    // file exactly.
    h.length = static_cast<std::uint64_t>(written);
    std::error_code ec;
    // The error code is not looked at here: if the folder is still missing, opening it below fails
    // and leads to the warning.
    std::filesystem::create_directories(folder_, ec);
    // Written beside its place and renamed over it, so a reader never sees half a file; the
    // folder and the file are only ever real ones (a link in the data folder sends nothing
    // elsewhere).
    std::string why;
    FileDescriptor dir = openFolder(folder_, false, &why);
    const std::string file = fileFor(name).filename().string();
    const std::string part = file + ".part";
    FileDescriptor out =
        dir ? openRegularFile(part, O_WRONLY | O_CREAT | O_TRUNC, &why, 0644, dir.get())
            : FileDescriptor();
    bool kept = out && writeAll(out.get(), &h, sizeof h) &&
                writeAll(out.get(), binary.data(), static_cast<std::size_t>(written));
    if (out) {
        // close comes first in the expression so that it runs even after a failed write; its own
        // failure also counts, as it can report a late write error.
        kept = ::close(out.release()) == 0 && kept;
        // Both names are relative to the same open folder, so the rename replaces an older file in
        // one step.
        kept = kept && ::renameat(dir.get(), part.c_str(), dir.get(), file.c_str()) == 0;
        if (!kept) ::unlinkat(dir.get(), part.c_str(), 0);
    }
    // Only a warning: the program itself is untouched and remains usable for this run.
    if (!kept)
        Log::warning("cannot keep the compiled '" + std::string(name) + "' program in " +
                     folder_.string() + (why.empty() ? "" : ": " + why));
}

}  // namespace rh
