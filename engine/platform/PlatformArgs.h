#pragma once
// The command-line options of the platform layer:
//   --package ID      the package identifier (SystemInfo)
//   --lang ko|en      the system language (SystemInfo)
//   --data-dir DIR    the per-user data folder (DataDir)
// Other arguments are left to the program.
#include <string>

namespace lw {

class PlatformArgs {
public:
    /// Applies the options found in `argv`; false, with the reason in `error`, when one of
    /// them lacks its value or has a bad one.
    static bool apply(int argc, const char* const* argv, std::string& error);
};

}  // namespace lw
