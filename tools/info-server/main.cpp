// The development information server:
//   lw_info_server [--port N] [--host H] [--reply FILE] [--pictures DIR] [--forms FILE]
//                  [--mode normal|fail|stall|broken]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <httplib.h>

#include "InfoServerHandler.h"

namespace {

// The port and host defaults are also spelled out in kUsage, so change them together.
constexpr int kDefaultPort = 2021;
constexpr const char* kDefaultHost = "127.0.0.1";
// Used for bad arguments and for an unusable reply file; failing to bind or listen exits with 1.
constexpr int kExitUsage = 2;

const char* kUsage =
    "usage: lw_info_server [options]\n"
    "  --port N        port to listen on (default 2021; 0 picks a free one)\n"
    "  --host H        address to listen on (default 127.0.0.1)\n"
    "  --reply FILE    the init reply (default: sample-reply.json beside the source)\n"
    "  --pictures DIR  folder served under /pictures/ (default: pictures/ beside the source)\n"
    "  --forms FILE    append each received form as a JSON line (default: standard output)\n"
    "  --mode M        normal, fail (HTTP 500), stall (hold requests) or broken (bad JSON)\n";

// Matches exact lower-case names and leaves `out` untouched when it returns false.
bool parseMode(const std::string& m, lw::tools::ServerMode& out) {
    using lw::tools::ServerMode;
    if (m == "normal")
        out = ServerMode::Normal;
    else if (m == "fail")
        out = ServerMode::Fail;
    else if (m == "stall")
        out = ServerMode::Stall;
    else if (m == "broken")
        out = ServerMode::Broken;
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = kDefaultPort;
    std::string host = kDefaultHost;
    std::string replyFile = std::string(LW_INFO_SERVER_DIR) + "/sample-reply.json";
    lw::tools::InfoServerConfig config;
    config.picturesDir = std::string(LW_INFO_SERVER_DIR) + "/pictures";
    // Forms go to standard output unless --forms names a file, which is why the program's own
    // messages go to stderr.
    config.formsFile = "-";
    lw::tools::ServerMode mode = lw::tools::ServerMode::Normal;

    // Options come in pairs of name and value, and a repeated one overrides the earlier. Arguments
    // are handled in order, so an error before --help is reported instead of the help.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "lw_info_server: %s needs a value\n%s", a.c_str(), kUsage);
            return kExitUsage;
        }
        // The value is taken whatever it looks like, so "--forms -" works.
        std::string v = argv[++i];
        if (a == "--port") {
            char* end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            // `end` stops at the first character that isn't part of the number, so "80x" is
            // refused. A number too large for long is clamped by strtol and fails the range check.
            if (*end != '\0' || p < 0 || p > 65535) {
                std::fprintf(stderr, "lw_info_server: bad port %s\n", v.c_str());
                return kExitUsage;
            }
            port = static_cast<int>(p);
        } else if (a == "--host") {
            host = v;
        } else if (a == "--reply") {
            replyFile = v;
        } else if (a == "--pictures") {
            config.picturesDir = v;
        } else if (a == "--forms") {
            config.formsFile = v;
        } else if (a == "--mode") {
            if (!parseMode(v, mode)) {
                std::fprintf(stderr, "lw_info_server: unknown mode %s\n", v.c_str());
                return kExitUsage;
            }
        } else {
            std::fprintf(stderr, "lw_info_server: unknown option %s\n%s", a.c_str(), kUsage);
            return kExitUsage;
        }
    }

    std::string error;
    // Loaded after the loop so that --reply may stand anywhere among the options, and before
    // binding so that a bad file stops the program early.
    if (!lw::tools::InfoServerHandler::readReply(replyFile, config.replyText, error)) {
        std::fprintf(stderr, "lw_info_server: %s\n", error.c_str());
        return kExitUsage;
    }

    httplib::Server server;
    lw::tools::InfoServerHandler handler(config);
    handler.setMode(mode);
    handler.install(server);
    // Binding is separate from serving because a free port is known only once bound, and the base
    // address needs it. bind_to_any_port reports failure as a negative port, and the other branch
    // sets -1 to share the check below.
    if (port == 0) {
        port = server.bind_to_any_port(host);
    } else if (!server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0) {
        std::fprintf(stderr, "lw_info_server: cannot listen on %s\n", host.c_str());
        return 1;
    }
    std::string base = "http://" + host + ":" + std::to_string(port);
    // Must come before serving starts, as init replies put this address in place of "{server}".
    handler.setBaseUrl(base);
    std::fprintf(stderr, "lw_info_server: listening on %s\n", base.c_str());
    std::fflush(stderr);
    // Blocks here while the server runs.
    return server.listen_after_bind() ? 0 : 1;
}
