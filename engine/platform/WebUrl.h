#pragma once
// The one check for URLs that leave the app: absolute http or https with a host.
#include <string>
#include <string_view>

namespace lw {

class WebUrl {
public:
    /// True when `url` parses cleanly as an absolute http or https URL with a host. Otherwise
    /// false, with the reason in `why` when given.
    static bool isWeb(std::string_view url, std::string* why = nullptr);
};

}  // namespace lw
