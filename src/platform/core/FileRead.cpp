/*
 * Loads a whole regular file into a string under a size cap. The file is opened first and then
 * judged through its descriptor, and the read loop runs to the end of the file or one byte past
 * the cap. Each failure sets `reason` and leaves `bytes` empty; success leaves `reason` as it was.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hh {

namespace {

// Only whole multiples are shortened: 16777216 gives "16 MiB", 1500000 gives "1500000 bytes".
std::string Size(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the file on every return path. A copy would close the same descriptor twice, so keep it
// in one place.
struct Descriptor {
    int _fd;
    ~Descriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
};

}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                     std::string& reason) {
    bytes.clear();
    // Opening a pipe for reading blocks until a writer comes; without waiting it does not.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file._fd < 0) {
        reason = errno == ENOENT ? "not found" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the file being read
    // even if the path is replaced meanwhile.
    if (::fstat(file._fd, &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = "a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    if (size_t(info.st_size) > maxBytes) {
        reason = "larger than " + Size(maxBytes);
        return false;
    }
    // The file may grow while it is read; one byte past the cap is enough to tell.
    bytes.resize(size_t(info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        // An unchanged 10-byte file has an 11-byte buffer: one read fills 10, the next returns 0,
        // and nothing grows. A growing file doubles the buffer up to maxBytes + 1.
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                break;
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(file._fd, bytes.data() + filled, bytes.size() - filled);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        filled += size_t(n);
    }
    if (filled > maxBytes) {
        reason = "larger than " + Size(maxBytes);
        bytes.clear();
        return false;
    }
    bytes.resize(filled);
    return true;
}

size_t FindNulByte(const std::string& bytes) {
    return bytes.find('\0');
}

}  // namespace hh
