/*
 * Reads and opens files by path, refusing whatever is not a regular file. read() and
 * openForWriting() both check twice: stat on the name before opening, then fstat on the open
 * descriptor, because the name may come to mean something else in between. read() applies its byte
 * cap to the reported size and again to the bytes that arrive. Problems are worded as phrases to
 * follow the file's name.
 */
#include "engine/platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lw {

namespace {
constexpr size_t kKiB = size_t{1} << 10;
constexpr size_t kReadChunk = 64 * kKiB;

std::string kindProblem(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

std::string unreadable(int err) {
    return std::string("cannot be read (") + std::strerror(err) + ")";
}
}  // namespace

std::string RegularFile::sizeText(size_t bytes) {
    // A larger unit is used only when it divides evenly: 1048576 gives "1 MiB" and 524288 gives
    // "512 KiB", but 1500 stays "1500 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::FILE* RegularFile::openForWriting(const std::filesystem::path& file, std::string* why) {
    auto refuse = [why](std::string text) -> std::FILE* {
        if (why) *why = std::move(text);
        return nullptr;
    };
    // A FIFO or a device would block the start or swallow what is written: only regular files.
    if (std::string problem = notRegularProblem(file); !problem.empty())
        return refuse("it " + problem);
    // O_NONBLOCK matters if a FIFO takes the name after the check above: with no reader, the open
    // fails at once instead of waiting for one.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("it is not a regular file");
    }
    // On success the stream owns the descriptor, and the caller releases both with fclose(). On
    // failure the descriptor still belongs to this function.
    std::FILE* f = ::fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        return refuse(std::strerror(errno));
    }
    return f;
}

std::string RegularFile::notRegularProblem(const std::filesystem::path& file) {
    struct stat st {};
    // A missing file is no problem here, which is what lets openForWriting() create one. Other
    // errors, such as a folder that may not be searched, are reported.
    if (::stat(file.c_str(), &st) != 0) return errno == ENOENT ? "" : unreadable(errno);
    return S_ISREG(st.st_mode) ? "" : kindProblem(st.st_mode);
}

RegularFile::Contents RegularFile::read(const std::filesystem::path& file, size_t maxBytes) {
    Contents c;
    // Drops the bytes gathered so far, so a failed read never hands out part of a file.
    auto fail = [&c](Status s, std::string problem) {
        c.status = s;
        c.problem = std::move(problem);
        c.bytes.clear();
        return c;
    };
    // Looked at before opening: opening a device or a FIFO may itself block or act.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return fail(Status::Missing, "does not exist");
        return fail(Status::Unreadable, unreadable(errno));
    }
    if (!S_ISREG(st.st_mode)) return fail(Status::NotRegular, kindProblem(st.st_mode));
    // A file exactly at the cap passes: with 1 MiB, 1048576 bytes are accepted and 1048577
    // refused.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(Status::TooLarge, "is larger than " + sizeText(maxBytes));
    // Non-blocking and checked again: the name may have been swapped for a FIFO meanwhile.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // The file can vanish between stat and open; that is reported as missing, just as if it
        // had never been there.
        if (errno == ENOENT) return fail(Status::Missing, "does not exist");
        return fail(Status::Unreadable, unreadable(errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Kept before close(), which may itself change errno.
        int err = errno;
        ::close(fd);
        return S_ISREG(st.st_mode) ? fail(Status::Unreadable, unreadable(err))
                                   : fail(Status::NotRegular, kindProblem(st.st_mode));
    }
    // The size only saves reallocations. The loop reads until end of file, so a file that has
    // shrunk or grown since is still handled.
    c.bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[kReadChunk];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal arrived before any data did; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(Status::Unreadable, unreadable(err));
        }
        if (n == 0) break;
        // A file that grows while read is held to the same cap.
        if (c.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(Status::TooLarge, "is larger than " + sizeText(maxBytes));
        }
        c.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    c.status = Status::Read;
    return c;
}

}  // namespace lw
