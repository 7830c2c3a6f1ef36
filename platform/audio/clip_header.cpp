#include "platform/audio/clip_header.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace rh {
namespace {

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

std::string wavProblem(const unsigned char* b, std::size_t size, std::uintmax_t fileSize) {
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t length = le32(b + at + 4);
        const unsigned char* body = b + at + 8;
        const std::size_t room = size - at - 8;
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (length < 16 || room < 16) return "its format chunk is too short";
            const unsigned tag = le16(body), channels = le16(body + 2), align = le16(body + 12),
                           bits = le16(body + 14);
            const std::uint32_t rate = le32(body + 4);
            if (std::string p = rangeProblem(channels, rate); !p.empty()) return p;
            const bool pcm =
                tag == 1 || (tag == 0xfffe && length >= 40 && room >= 40 && le16(body + 24) == 1);
            const bool real =
                tag == 3 || (tag == 0xfffe && length >= 40 && room >= 40 && le16(body + 24) == 3);
            if (!pcm && !real)
                return "its samples are not PCM or floating point (format " + std::to_string(tag) +
                       ")";
            const bool bitsOk = pcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                    : (bits == 32 || bits == 64);
            if (!bitsOk) return "it says " + std::to_string(bits) + " bits a sample";
            if (align != channels * (bits / 8)) return "its block size does not match its samples";
            haveFormat = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            if (!haveFormat) return "its samples come before their format";
            // The decoders allocate what the chunk says: a short file claiming gigabytes.
            const std::uintmax_t there = fileSize - std::min<std::uintmax_t>(fileSize, at + 8);
            if (length > there)
                return "it says " + std::to_string(length) + " bytes of samples but holds " +
                       std::to_string(there);
            return {};
        }
        at += 8 + static_cast<std::size_t>(length) + (length & 1);
    }
    return haveFormat ? "it has no samples" : "it has no format chunk";
}

// The identification header of the first Vorbis stream: the first packet of the first page.
std::string oggProblem(const unsigned char* b, std::size_t size) {
    if (size < 27 || b[4] != 0) return "its first page is damaged";
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (segments == 0 || size < packet + 30) return "its first page is too short";
    const unsigned char* id = b + packet;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return "it is not Ogg Vorbis";
    if (le32(id + 7) != 0) return "it has an unknown Vorbis version";
    if (std::string p = rangeProblem(id[11], le32(id + 12)); !p.empty()) return p;
    const unsigned small = id[28] & 15, large = id[28] >> 4;
    if (small < 6 || large > 13 || small > large || (id[29] & 1) == 0)
        return "its Vorbis header is damaged";
    return {};
}

}  // namespace

std::string clipHeaderProblem(const unsigned char* bytes, std::size_t size,
                              std::uintmax_t fileSize) {
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
        std::memcmp(bytes + 8, "WAVE", 4) == 0) {
        if (le32(bytes + 4) < 4 || fileSize < 44) return "the file is too short";
        return wavProblem(bytes, size, fileSize);
    }
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return oggProblem(bytes, size);
    return "it is not a WAV or Ogg Vorbis file";
}

std::string clipFileProblem(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return "it cannot be read";
    std::vector<unsigned char> head(
        static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, kClipHeaderBytes)));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return clipHeaderProblem(head.data(), head.size(), fileSize);
}

}  // namespace rh
