// Little Wheels: the program's entry point.
#include <cstdio>
#include <cstring>

#include "app/core/AppInfo.h"
#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", lw::app::kAppName, lw::app::appVersion());
            return 0;
        }
    }
    lw::Engine engine;
    engine.frame(1.0f / 60.0f);
    std::printf("%s %s\n", lw::app::kAppName, lw::app::appVersion());
    return 0;
}
