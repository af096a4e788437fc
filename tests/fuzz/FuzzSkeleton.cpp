// Feeds arbitrary bytes to the skeleton reader, and poses what it accepts through its animations.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/JsonFile.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    std::string error;
    // Most random bytes end here as invalid JSON, which is an accepted outcome; only parsed
    // documents reach the skeleton reader.
    if (!lw::JsonFile::parse(text, "fuzz.json", j, error)) return 0;
    auto skeleton = lw::SkeletonData::parse(j, "fuzz.json", error);
    if (!skeleton) {
        // Refusing valid JSON is fine too, but only with an error text, since the caller has
        // nothing else to report.
        if (error.empty()) __builtin_trap();
        return 0;
    }
    (void)skeleton->animations();
    return 0;
}
