// Feeds arbitrary bytes to the scenario script reader: a script or an error naming its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/automation/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = lw::app::ScenarioScript::parse(text, "fuzz.txt", error);
    if (!script && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
}
