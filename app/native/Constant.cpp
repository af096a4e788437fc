/*
 * Puts each policy address together from the host in LW_MAKER_SITE_HOST and a fixed path per
 * language, so a changed host reaches both pages.
 */
#include "app/native/Constant.h"

namespace lw::app {

namespace {
// These paths start with a slash because siteUrl() ends at the host.
constexpr const char* kServiceKo = "/policy/kr/service/";
constexpr const char* kServiceEn = "/policy/en/service/";
constexpr const char* kPrivacyKo = "/policy/kr/privacy/";
constexpr const char* kPrivacyEn = "/policy/en/privacy/";
}  // namespace

std::string Constant::siteUrl() {
    return std::string("https://") + LW_MAKER_SITE_HOST;
}

std::string Constant::GetServiceURL(bool isKorean) {
    return siteUrl() + (isKorean ? kServiceKo : kServiceEn);
}

std::string Constant::GetPrivacyURL(bool isKorean) {
    return siteUrl() + (isKorean ? kPrivacyKo : kPrivacyEn);
}

}  // namespace lw::app
