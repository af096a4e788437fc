#pragma once
// The maker's policy pages, by language.
#include <string>

namespace lw::app {

class Constant {
public:
    /// The maker's web site, "https://" + the build setting LW_MAKER_SITE_HOST.
    static std::string siteUrl();
    /// The terms-of-service page, Korean or English.
    static std::string GetServiceURL(bool isKorean);
    /// The privacy-policy page, Korean or English.
    static std::string GetPrivacyURL(bool isKorean);
};

}  // namespace lw::app
