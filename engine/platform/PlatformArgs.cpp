/*
 * Walks the arguments once and hands the value of each recognised option to SystemInfo or DataDir,
 * stopping at the first bad one; options applied before it stay in force.
 */
#include "engine/platform/PlatformArgs.h"

#include <string_view>

#include "engine/platform/DataDir.h"
#include "engine/platform/SystemInfo.h"

namespace lw {

bool PlatformArgs::apply(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg != "--package" && arg != "--lang" && arg != "--data-dir") continue;
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        // Taking the value also steps past it, so in `--lang --data-dir` the second word is read
        // as the language and refused, not treated as an option.
        std::string_view value = argv[++i];
        if (arg == "--package" && !SystemInfo::setPackageId(value)) {
            error = "--package takes an identifier such as com.example.app";
            return false;
        }
        if (arg == "--lang" && !SystemInfo::setLanguage(value)) {
            error = "--lang takes ko or en";
            return false;
        }
        if (arg == "--data-dir") {
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            DataDir::set(std::string(value));
        }
    }
    return true;
}

}  // namespace lw
