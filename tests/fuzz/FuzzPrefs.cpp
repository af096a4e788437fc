// Feeds arbitrary bytes to the stored settings as prefs.json: a file that is not a settings
// object is moved aside, anything else reads; the store saves and reads back what it holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace {
std::filesystem::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::Log::setEcho(false);
    g_dir =
        std::filesystem::temp_directory_path() / ("lw_fuzz_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    std::filesystem::create_directories(g_dir);
    const std::filesystem::path file = g_dir / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    lw::Prefs p;
    p.open(file);
    const bool kept = std::filesystem::exists(file);
    if (kept == std::filesystem::exists(g_dir / "prefs.json.damaged")) __builtin_trap();
    for (auto& [key, value] : p.values().items()) {
        (void)p.getInt(key);
        (void)p.getFloat(key);
        (void)p.getString(key);
    }
    if (!p.save()) __builtin_trap();
    lw::Prefs again;
    again.open(file);
    if (again.values() != p.values()) __builtin_trap();
    return 0;
}
