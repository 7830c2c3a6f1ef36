// A sound file's header checked before the mixer sees the file: the mixer's decoders trust
// what a header says (a WAV that claims 0 channels divides by zero in its loader). Only the
// formats the game ships are let through: PCM or float WAV and Ogg Vorbis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace rh {

// What is wrong with the clip, or empty when it may be handed to the mixer. `bytes` is the
// start of the file (the header check reads at most kClipHeaderBytes); fileSize the whole size.
std::string clipHeaderProblem(const unsigned char* bytes, std::size_t size,
                              std::uintmax_t fileSize);
// The same for a file on disk (a file that cannot be read is a problem too).
std::string clipFileProblem(const std::filesystem::path& file);

inline constexpr std::size_t kClipHeaderBytes = 64 * 1024;

}  // namespace rh
