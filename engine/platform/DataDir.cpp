#include "engine/platform/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace lw {

namespace fs = std::filesystem;

namespace {
constexpr const char* kAppFolder = "littlewheels";
constexpr unsigned char kDelete = 0x7f;

fs::path& current() {
    static fs::path p;
    return p;
}

void ensure(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::warning("cannot create the data folder " + dir.string() + ": " + ec.message());
}

// The reason `name` is refused, or nullptr when it is a plain file name.
const char* nameProblem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.size() > DataDir::kMaxNameLength) return "it is too long";
    if (name.front() == '.') return "it starts with a dot";
    if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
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
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::warning("data folder: cannot open " + file.string());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (auto size = fs::file_size(file, ec); !ec) bytes.reserve(size);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::warning("data folder: cannot read " + file.string());
        return std::nullopt;
    }
    return bytes;
}

bool DataDir::writeAll(std::string_view name, std::span<const uint8_t> bytes) {
    if (!checkName(name)) return false;
    const fs::path& dir = path();
    // A leading dot keeps the temporary file out of the names callers can use.
    fs::path tmp = dir / ("." + std::string(name) + ".tmp");
    return writeFileAtomic(dir / name, tmp, bytes);
}

bool DataDir::writeFileAtomic(const fs::path& file, const fs::path& tmp,
                              std::span<const uint8_t> bytes,
                              const std::function<bool()>& beforeReplace) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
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
    if (beforeReplace && !beforeReplace()) return false;
    fs::rename(tmp, file, ec);
    if (ec) {
        Log::error("cannot replace " + file.string() + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace lw
