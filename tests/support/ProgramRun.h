#pragma once
// Runs the program itself, headless, in a test's folder, and reads back its event log.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempAssets.h"

namespace lw::testing {

struct ProgramRun {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const auto& e : events)
            n += e["kind"] == kind ? 1 : 0;
        return n;
    }
};

/// Runs build/<preset>/littlewheels --headless with its data folder and event log in `dir`.
inline ProgramRun runProgram(const TempDir& dir, const std::string& args) {
    const std::string events = (dir.path() / "events.jsonl").string();
    const std::string cmd = std::string(LW_BINARY_DIR) + "/littlewheels --headless --data-dir " +
                            (dir.path() / "data").string() + " --events " + events + " " + args +
                            " > " + (dir.path() / "out.txt").string() + " 2>&1";
    ProgramRun r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) r.events.push_back(nlohmann::json::parse(line));
    }
    return r;
}

}  // namespace lw::testing
