#include "platform/audio/clip_header.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

namespace rh {
namespace {

// Reads n bytes at an offset of the clip; false when they are not all there.
using ReadAt = std::function<bool(std::uintmax_t offset, unsigned char* out, std::size_t n)>;

std::uint32_t le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr unsigned kMaxChannels = 8;
constexpr std::uint32_t kMaxRate = 384000;

std::string rangeProblem(unsigned channels, std::uint32_t rate) {
    if (channels < 1 || channels > kMaxChannels)
        return "it says " + std::to_string(channels) + " channels, not 1 to 8";
    if (rate < 1 || rate > kMaxRate)
        return "it says " + std::to_string(rate) + " samples a second, not 1 to 384000";
    return {};
}

// The "fmt " chunk's body (16 bytes, or 40 for the extensible form).
std::string formatProblem(const unsigned char* body, std::uint32_t length) {
    if (length < 16) return "its format chunk is too short";
    const unsigned tag = le16(body), channels = le16(body + 2), align = le16(body + 12),
                   bits = le16(body + 14);
    if (std::string p = rangeProblem(channels, le32(body + 4)); !p.empty()) return p;
    const bool extensible = tag == 0xfffe && length >= 40;
    const bool pcm = tag == 1 || (extensible && le16(body + 24) == 1);
    const bool real = tag == 3 || (extensible && le16(body + 24) == 3);
    if (!pcm && !real)
        return "its samples are not PCM or floating point (format " + std::to_string(tag) + ")";
    const bool bitsOk =
        pcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
    if (!bitsOk) return "it says " + std::to_string(bits) + " bits a sample";
    if (align != channels * (bits / 8)) return "its block size does not match its samples";
    return {};
}

// The RIFF chunk must be the whole file and every chunk must lie inside it, with one format
// chunk and then one data chunk: the decoders walk the chunks their own way (a later format
// chunk wins), and allocate what a chunk says it holds.
std::string wavProblem(const ReadAt& read, std::uintmax_t fileSize) {
    unsigned char head[12];
    read(0, head, 12);
    const std::uintmax_t end = 8 + std::uintmax_t{le32(head + 4)};
    if (end < 12 + 8) return "the file is too short";
    // The music decoder reads chunks up to the end of the file, past what the RIFF size says:
    // bytes after the RIFF chunk would go unchecked.
    if (end != fileSize && end + 1 != fileSize)
        return "it says it holds " + std::to_string(end) + " bytes but the file has " +
               std::to_string(fileSize);
    int formats = 0, datas = 0;
    for (std::uintmax_t at = 12; at + 8 <= end;) {
        unsigned char chunk[8];
        if (!read(at, chunk, 8)) return "the file is cut short";
        const std::uint32_t length = le32(chunk + 4);
        const std::uintmax_t bodyEnd = at + 8 + length;
        if (bodyEnd > end)
            return "a chunk says " + std::to_string(length) + " bytes but the file ends before";
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (++formats > 1) return "it has more than one format chunk";
            if (datas > 0) return "its samples come before their format";
            unsigned char body[40] = {};
            const std::size_t n = length < sizeof body ? length : sizeof body;
            if (!read(at + 8, body, n)) return "the file is cut short";
            if (std::string p = formatProblem(body, length); !p.empty()) return p;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (formats == 0) return "its samples come before their format";
            if (++datas > 1) return "it has more than one data chunk";
        }
        at = bodyEnd + (length & 1);  // chunks are padded to an even length
    }
    if (formats == 0) return "it has no format chunk";
    if (datas == 0) return "it has no samples";
    return {};
}

// The identification header of the first Vorbis stream: the first packet of the first page.
std::string oggProblem(const ReadAt& read) {
    unsigned char page[27];
    if (!read(0, page, 27) || page[4] != 0) return "its first page is damaged";
    const std::size_t segments = page[26];
    unsigned char id[30];
    if (segments == 0 || !read(27 + segments, id, 30)) return "its first page is too short";
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return "it is not Ogg Vorbis";
    if (le32(id + 7) != 0) return "it has an unknown Vorbis version";
    if (std::string p = rangeProblem(id[11], le32(id + 12)); !p.empty()) return p;
    const unsigned small = id[28] & 15, large = id[28] >> 4;
    if (small < 6 || large > 13 || small > large || (id[29] & 1) == 0)
        return "its Vorbis header is damaged";
    return {};
}

std::string clipProblem(const ReadAt& read, std::uintmax_t fileSize) {
    unsigned char magic[12] = {};
    if (fileSize >= 12 && read(0, magic, 12) && std::memcmp(magic, "RIFF", 4) == 0 &&
        std::memcmp(magic + 8, "WAVE", 4) == 0)
        return wavProblem(read, fileSize);
    if (fileSize >= 4 && read(0, magic, 4) && std::memcmp(magic, "OggS", 4) == 0)
        return oggProblem(read);
    return "it is not a WAV or Ogg Vorbis file";
}

}  // namespace

std::string clipBytesProblem(const unsigned char* bytes, std::size_t size) {
    return clipProblem(
        [&](std::uintmax_t offset, unsigned char* out, std::size_t n) {
            if (offset > size || n > size - offset) return false;
            std::memcpy(out, bytes + offset, n);
            return true;
        },
        size);
}

std::string clipFileProblem(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return "it cannot be read";
    return clipProblem(
        [&](std::uintmax_t offset, unsigned char* out, std::size_t n) {
            in.clear();
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
            return static_cast<std::size_t>(in.gcount()) == n;
        },
        fileSize);
}

}  // namespace rh
