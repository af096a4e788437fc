// Little Wheels: the program's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/automation/CommandLine.h"
#include "app/core/AppInfo.h"

// Parses the arguments after the program name and either answers at once or hands over to runApp.
// A parse error goes first, then help, then version, so asking for both prints only the help, and
// neither starts the app.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    lw::app::ParsedOptions parsed = lw::app::parseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "littlewheels: %s\n", parsed.error.c_str());
        return lw::app::kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(lw::app::usageText().c_str(), stdout);
        return lw::app::kExitDone;
    }
    if (parsed.options.version) {
        std::printf("%s %s\n", lw::app::kAppName, lw::app::appVersion());
        return lw::app::kExitDone;
    }
    return lw::app::runApp(parsed.options, argv[0]);
}
