// Feeds arbitrary bytes to the template reader as a template file: it may refuse them with an
// error naming the file, never crash, hang or recurse without bound; what it accepts is built
// and played for two frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonFile.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/testing/HeadlessRunner.h"

namespace {
std::unique_ptr<lw::HeadlessRunner> g_runner;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::Log::setEcho(false);
    // An empty resource root: instances of other templates are simply not found.
    lw::Resources::setRoot("/nonexistent-fuzz-root");
    g_runner = std::make_unique<lw::HeadlessRunner>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    std::string error;
    if (!lw::JsonFile::parse(text, "fuzz.json", j, error)) {
        if (error.rfind("fuzz.json", 0) != 0) __builtin_trap();
        return 0;
    }
    auto t = lw::Template::parse(j, "fuzz.json", error);
    if (!t) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (t->height() > lw::Template::kMaxNodeDepth) __builtin_trap();
    // What loads is played: its objects built, two frames run with them, then destroyed.
    if (lw::GameObject* o = t->instantiate()) {
        g_runner->runFrames(2);
        lw::GameObject::destroy(o);
        g_runner->step();
    }
    return 0;
}
