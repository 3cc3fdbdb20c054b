/*
 * Writes a file so that its target name receives either the whole content or nothing. Open picks
 * the route: a missing or regular target gets a temporary file in the same folder, a device or
 * pipe is opened directly. Write keeps the first failure, and Commit reports it or renames the
 * temporary file over the target. Discard, also run by Open and the destructor, removes a
 * temporary file that was not committed.
 */
#include "platform/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hh {

namespace {

// "/tmp/a" gives "/tmp", "/a" gives "/", and a bare "a" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile file;
    if (!file.Open(path, error))
        return false;
    // The result can be ignored because a failure is remembered and makes Commit fail.
    file.Write(bytes);
    return file.Commit(error);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    Discard();
    _failed = false;
    _errno = 0;
    _path = path;
    if (path.empty()) {
        error = "an empty file name cannot be written";
        return false;
    }
    struct stat info {};
    // A missing target makes stat fail and so takes the temporary-file route; a folder counts as
    // in place only to be refused below.
    _inPlace = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    if (_inPlace) {
        if (S_ISDIR(info.st_mode)) {
            error = "'" + path + "' is a folder";
            return false;
        }
        _fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        // The same folder, so the final rename cannot cross file systems.
        _tempPath = FolderOf(path) + "/." + BaseName(path) + ".tmp-XXXXXX";
        // mkstemp replaces the XXXXXX inside _tempPath, so the member then holds the real name for
        // the rename or unlink.
        _fd = ::mkstemp(_tempPath.data());
        // mkstemp creates the file readable by its owner only, and the rename would keep that
        // mode.
        if (_fd >= 0)
            ::fchmod(_fd, 0644);
    }
    if (_fd < 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        _tempPath.clear();
        return false;
    }
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (_fd < 0 || _failed)
        return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A partial write is no failure: if 4 of 10 bytes are taken, the loop goes on with the
        // other 6. A return of 0 sets no errno, so a full disk is reported for it.
        if (n <= 0) {
            _failed = true;
            _errno = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (_fd < 0) {
        error = "cannot write '" + _path + "': it was not opened";
        return false;
    }
    // A full disk may only show when the data is forced out.
    if (!_failed && !_inPlace && ::fsync(_fd) != 0) {
        _failed = true;
        _errno = errno;
    }
    // The descriptor is closed even after a failure, but the first error is the one kept for the
    // message.
    if (::close(_fd) != 0 && !_failed) {
        _failed = true;
        _errno = errno;
    }
    // Cleared before Discard can run, which would otherwise close the same descriptor twice.
    _fd = -1;
    if (!_failed && !_inPlace && ::rename(_tempPath.c_str(), _path.c_str()) != 0) {
        _failed = true;
        _errno = errno;
    }
    if (_failed) {
        error = "cannot write '" + _path + "' whole: " + std::strerror(_errno);
        Discard();
        return false;
    }
    _tempPath.clear();
    return true;
}

void OutputFile::Discard() {
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
    if (!_tempPath.empty())
        ::unlink(_tempPath.c_str());
    _tempPath.clear();
}

}  // namespace hh
