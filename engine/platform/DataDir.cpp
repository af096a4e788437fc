/*
 * Picks one data folder for the process and reads, writes and removes files in it by bare name.
 * The folder and whether it can be written sit in two statics shared by the methods; path() fills
 * them on first use and set() replaces them, both through ensure(). Calls that take a name pass it
 * through checkName before joining it to the folder. Saves go to a temporary file that is flushed,
 * then renamed over the target, and removeStaleTemporaries clears what ended writers left.
 */
#include "engine/platform/DataDir.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"

namespace lw {

namespace fs = std::filesystem;

namespace {
constexpr const char* kAppFolder = "littlewheels";
constexpr unsigned char kDelete = 0x7f;

fs::path& current() {
    static fs::path p;
    return p;
}

bool& currentWritable() {
    static bool w = true;
    return w;
}

void ensure(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string problem = DataDir::folderProblem(dir);
    // folderProblem names the actual obstacle, so its reason wins; ec is used only when it found
    // none.
    if (problem.empty() && ec) problem = "cannot be made (" + ec.message() + ")";
    currentWritable() = problem.empty();
    // One warning for the run: every later save would fail for the same reason.
    if (!problem.empty()) {
        Log::warning("the data folder " + dir.string() + " " + problem +
                     ": settings are kept in memory this run and nothing is saved");
    }
}

// The reason `name` is refused, or nullptr when it is a plain file name.
const char* nameProblem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.size() > DataDir::kMaxNameLength) return "it is too long";
    // This also refuses "." and the hidden names that temporaryName makes.
    if (name.front() == '.') return "it starts with a dot";
    if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
    // Unsigned matters: as signed char, UTF-8 bytes from 0x80 up would be negative and pass for
    // control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "it holds a path separator";
        if (c < ' ' || c == kDelete) return "it holds a control character";
    }
    return nullptr;
}

// Printable form of a refused name for the log: control bytes would garble the line.
std::string printable(std::string_view name) {
    std::string out;
    for (unsigned char c : name.substr(0, DataDir::kMaxNameLength)) {
        if (c < ' ' || c == kDelete) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > DataDir::kMaxNameLength) out += "...";
    return out;
}
}  // namespace

fs::path DataDir::platformDefault() {
    // An empty variable counts as unset; joined with the folder name it would give a path relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / kAppFolder;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    return fs::temp_directory_path() / kAppFolder;
}

const fs::path& DataDir::path() {
    if (current().empty()) {
        current() = platformDefault();
        ensure(current());
    }
    return current();
}

void DataDir::set(const fs::path& dir) {
    current() = dir;
    ensure(dir);
}

bool DataDir::writable() {
    // Called for its effect: on first use it runs ensure(), without which the flag would still
    // hold its starting value of true.
    path();
    return currentWritable();
}

std::string DataDir::folderProblem(const fs::path& dir) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (!fs::exists(st)) {
        // A file further up stops the folder from being made at all.
        for (fs::path up = dir.parent_path(); !up.empty() && up != up.root_path();
             up = up.parent_path()) {
            // With dir /a/b/c and a file at /a/b, the first step up finds it, and the reason names
            // /a/b instead of "is missing".
            if (fs::exists(up, ec) && !fs::is_directory(up, ec))
                return "cannot be made: " + up.string() + " is a file";
        }
        return "is missing";
    }
    if (!fs::is_directory(st)) return "is a file, not a folder";
    // Making an entry in a folder needs search permission as well as write permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return std::string("cannot be written (") + std::strerror(errno) + ")";
    return "";
}

bool DataDir::checkName(std::string_view name) {
    if (const char* problem = nameProblem(name)) {
        Log::warning("data folder: refused the file name \"" + printable(name) + "\": " + problem);
        return false;
    }
    return true;
}

bool DataDir::exists(std::string_view name) {
    if (!checkName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(path() / name, ec);
}

std::optional<std::vector<uint8_t>> DataDir::readAll(std::string_view name) {
    if (!checkName(name)) return std::nullopt;
    fs::path file = path() / name;
    RegularFile::Contents in = RegularFile::read(file, RegularFile::kMaxPictureBytes);
    if (in.status == RegularFile::Status::Missing) return std::nullopt;
    if (!in.ok()) {
        Log::warning("data folder: " + file.string() + " " + in.problem);
        return std::nullopt;
    }
    return std::vector<uint8_t>(in.bytes.begin(), in.bytes.end());
}

void DataDir::removeStaleTemporaries(const fs::path& file) {
    const std::string prefix = "." + file.filename().string() + ".";
    const std::string suffix = ".tmp";
    std::error_code ec;
    for (auto it = fs::directory_iterator(file.parent_path(), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string n = it->path().filename().string();
        // The length test leaves at least one character between prefix and suffix. For icon.png,
        // ".icon.png.123-4.tmp" yields "123-4", and strtol stops at the dash with 123.
        if (n.size() <= prefix.size() + suffix.size() || !n.starts_with(prefix) ||
            !n.ends_with(suffix))
            continue;
        std::string id = n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
        // Signal 0 below sends nothing and only asks whether the process exists. ESRCH alone says
        // it does not, so a refusal over permission keeps the file. Zero and negative ids are
        // skipped because kill takes them as process groups.
        long pid = std::strtol(id.c_str(), nullptr, 10);
        // Another process's save may still be under way: only a writer that is gone left it.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH)
            continue;
        // A separate code, so that a failed removal does not end the loop, which stops on ec.
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

bool DataDir::writeAll(std::string_view name, std::span<const uint8_t> bytes) {
    if (!checkName(name) || !writable()) return false;
    return writeFileAtomic(path() / name, bytes);
}

bool DataDir::remove(std::string_view name) {
    if (!checkName(name)) return false;
    std::error_code ec;
    return fs::remove(path() / name, ec);
}

fs::path DataDir::temporaryName(const fs::path& file) {
    // The process id keeps two processes apart and the counter two writes of one process; it is
    // atomic so that threads draw different numbers.
    static std::atomic<unsigned> counter{0};
    // A leading dot keeps the temporary file out of the names callers can use.
    std::string name = "." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + ".tmp";
    // Staying in the same folder keeps the rename within one file system, where it can replace the
    // target in one step.
    return file.parent_path() / name;
}

bool DataDir::writeFileAtomic(const fs::path& file, std::span<const uint8_t> bytes,
                              const std::function<bool()>& beforeReplace) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = temporaryName(file);
    // O_EXCL fails when the name already exists, so a leftover file is never written into.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // One call may take fewer bytes than offered: if it takes 6 of 10, done becomes 6 and the
        // next call offers 4. Empty input skips the loop and gives an empty file.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::error("cannot write " + tmp.string() + ": " + std::strerror(errno));
            ::close(fd);
            fs::remove(tmp, ec);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The bytes must be on disk before the rename makes them the file.
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        Log::error("cannot write " + tmp.string() + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
    }
    // A stopped save leaves its temporary file behind, as a crash would.
    if (beforeReplace && !beforeReplace()) return false;
    fs::rename(tmp, file, ec);
    if (ec) {
        Log::error("cannot replace " + file.string() + ": " + ec.message());
        // This reuses ec, so the message above has to be logged first.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace lw
