#pragma once
// The maker's policy pages, in the app's language.
#include <string>

namespace lw::app {

class Constant {
public:
    /// The maker's web site, "https://" + the build setting LW_MAKER_SITE_HOST.
    static std::string siteUrl();
    /// The terms-of-service page: Korean when Util.is_korean is 1, else English.
    static std::string GetServiceURL();
    /// The privacy-policy page: Korean when Util.is_korean is 1, else English.
    static std::string GetPrivacyURL();
};

}  // namespace lw::app
