#include "app/native/Constant.h"

#include "app/core/Util.h"

namespace lw::app {

namespace {
constexpr const char* kServiceKo = "/policy/kr/service/";
constexpr const char* kServiceEn = "/policy/en/service/";
constexpr const char* kPrivacyKo = "/policy/kr/privacy/";
constexpr const char* kPrivacyEn = "/policy/en/privacy/";

bool korean() {
    Util* u = Util::findInstance();
    return u && u->is_korean == 1;
}
}  // namespace

std::string Constant::siteUrl() {
    return std::string("https://") + LW_MAKER_SITE_HOST;
}

std::string Constant::GetServiceURL() {
    return siteUrl() + (korean() ? kServiceKo : kServiceEn);
}

std::string Constant::GetPrivacyURL() {
    return siteUrl() + (korean() ? kPrivacyKo : kPrivacyEn);
}

}  // namespace lw::app
