#pragma once

#include <cstddef>
#include <string>

namespace hh {

// Caps on the files the game reads, by kind: far above any real content, low enough that a
// wrong file (a disk image, /dev/zero) is refused before it is read into memory.
namespace file_caps {
constexpr size_t kScene = 64u << 20;
constexpr size_t kPrefab = 16u << 20;
constexpr size_t kMesh = 16u << 20;
constexpr size_t kInputScript = 64u << 20;
constexpr size_t kLocalization = 16u << 20;
}  // namespace file_caps

// Reads a whole file the game's content comes from. Only a regular file of at most `maxBytes`
// is read: a pipe would hang the game and a device could be endless. False with `reason` set
// ("not found", "not a regular file", "larger than 16 MiB", ...) otherwise.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                     std::string& reason);

// The offset of the first NUL byte, or npos. JSON text never holds one raw, but a JSON reader
// may take it for the end of the text and accept what came before.
size_t FindNulByte(const std::string& bytes);

}  // namespace hh
