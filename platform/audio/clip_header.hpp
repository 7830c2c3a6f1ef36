// A sound file's layout checked before the mixer sees the file: the mixer's decoders trust what
// a header says (a WAV that claims 0 channels divides by zero in its loader, one whose chunks run
// past the end of the file makes its loader allocate a negative size). Only the formats the game
// ships are let through: PCM or float WAV, and Ogg Vorbis.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace rh {

// What is wrong with the clip in `bytes`, or empty when it may be handed to the mixer.
std::string clipBytesProblem(const unsigned char* bytes, std::size_t size);
// The same for a file on disk (a file that cannot be read is a problem too). Only the headers
// are read.
std::string clipFileProblem(const std::filesystem::path& file);

}  // namespace rh
