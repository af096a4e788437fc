/*
 * Holds an exclusive flock on a file inside a folder so that one holder at a time can claim it;
 * acquire() keeps the open descriptor in _fd, and closing it, in release() or the destructor,
 * gives the lock up.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lw {

FolderLock::~FolderLock() {
    release();
}

FolderLock::State FolderLock::acquire(const std::filesystem::path& dir, std::string* why) {
    // An earlier lock goes first; it would otherwise refuse a second acquire on the same folder.
    release();
    const std::filesystem::path file = dir / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (why) *why = "cannot make " + file.string() + " (" + std::strerror(errno) + ")";
        return State::NotHeld;
    }
    // flock belongs to the open file, so a second lock in this process is refused as well.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved because close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (why) *why = dir.string() + " is in use by another running copy";
            return State::InUse;
        }
        if (why) *why = "cannot lock " + file.string() + " (" + std::strerror(err) + ")";
        return State::NotHeld;
    }
    _fd = fd;
    return State::Held;
}

void FolderLock::release() {
    if (_fd < 0) return;
    ::close(_fd);
    _fd = -1;
}

}  // namespace lw
