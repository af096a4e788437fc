/*
 * Answers for the package identifier, the language and the screen size from one process-wide set
 * of optional overrides. A value that was set wins; otherwise the build setting, the environment's
 * locale or the default screen size is used. The package and language setters check their input
 * before storing it, so a refused value leaves the earlier choice in place.
 */
#include "engine/platform/SystemInfo.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"

#ifndef LW_PACKAGE_ID
#error "LW_PACKAGE_ID must be defined by the build"
#endif

namespace lw {

namespace {
constexpr size_t kMaxPackageIdLength = 255;

// An empty optional means "not chosen", which is distinct from any real value; reset() therefore
// only has to assign a fresh InfoState.
struct InfoState {
    std::optional<std::string> packageId;
    std::optional<SystemLanguage> language;
    std::optional<SystemInfo::ScreenSize> screen;
};

// Built on first use, so code that runs during static initialisation can already call it.
InfoState& state() {
    static InfoState s;
    return s;
}

struct LanguageName {
    std::string_view code;
    SystemLanguage language;
    std::string_view word;
};

// One table serves both directions: languageOfLocale() searches by code, languageWord() by
// language. The last row has no code and is there for its word only. A new language needs its enum
// value, a row and a larger array size.
constexpr std::array<LanguageName, 15> kLanguages{{
    {"ko", SystemLanguage::Korean, "korean"},
    {"en", SystemLanguage::English, "english"},
    {"ja", SystemLanguage::Japanese, "japanese"},
    {"zh", SystemLanguage::Chinese, "chinese"},
    {"fr", SystemLanguage::French, "french"},
    {"de", SystemLanguage::German, "german"},
    {"es", SystemLanguage::Spanish, "spanish"},
    {"it", SystemLanguage::Italian, "italian"},
    {"pt", SystemLanguage::Portuguese, "portuguese"},
    {"ru", SystemLanguage::Russian, "russian"},
    {"vi", SystemLanguage::Vietnamese, "vietnamese"},
    {"th", SystemLanguage::Thai, "thai"},
    {"id", SystemLanguage::Indonesian, "indonesian"},
    {"ar", SystemLanguage::Arabic, "arabic"},
    {"", SystemLanguage::Unknown, "unknown"},
}};

// The ASCII ranges are spelled out so that the answer does not vary with the C locale, as
// isalnum() can.
bool identifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// segmentEmpty is true at the start and after each dot, which catches an empty part anywhere: ".a"
// and "a..b" fail at a dot, "a." at the final return. A single part such as "app" passes, and a
// part may begin with a digit.
bool validPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageIdLength) return false;
    bool segmentEmpty = true;
    for (char c : id) {
        if (c == '.') {
            if (segmentEmpty) return false;
            segmentEmpty = true;
        } else if (identifierChar(c)) {
            segmentEmpty = false;
        } else {
            return false;
        }
    }
    return !segmentEmpty;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string_view SystemInfo::builtPackageId() {
    return LW_PACKAGE_ID;
}

std::string SystemInfo::packageId() {
    const auto& s = state();
    return s.packageId ? *s.packageId : std::string(builtPackageId());
}

bool SystemInfo::isValidPackageId(std::string_view id) {
    return validPackageId(id);
}

bool SystemInfo::setPackageId(std::string_view id) {
    if (!validPackageId(id)) {
        Log::warning("refused the package identifier \"" + std::string(id) +
                     "\": expected letters, digits and underscores in dotted parts");
        return false;
    }
    state().packageId = std::string(id);
    return true;
}

SystemLanguage SystemInfo::language() {
    const auto& s = state();
    // Without a choice the environment is read again on each call; nothing is cached.
    return s.language ? *s.language : languageOfLocale(environmentLocale());
}

bool SystemInfo::setLanguage(std::string_view code) {
    // Only these two can be chosen; the other languages of the table are reached through the
    // locale alone.
    if (code == "ko") {
        state().language = SystemLanguage::Korean;
    } else if (code == "en") {
        state().language = SystemLanguage::English;
    } else {
        Log::warning("refused the language \"" + std::string(code) + "\": expected ko or en");
        return false;
    }
    return true;
}

SystemLanguage SystemInfo::languageOfLocale(std::string_view locale) {
    // These locales name no language. The "C." prefix covers forms such as "C.UTF-8".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
        return SystemLanguage::English;
    }
    // Collects the language part in lower case, up to the territory, encoding or modifier:
    // "KO_kr.UTF-8" stops at the underscore and gives "ko".
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += lower(c);
    }
    for (const auto& l : kLanguages) {
        // The whole code must match, so a three-letter "kor" ends as Unknown and not as Korean.
        if (!l.code.empty() && l.code == code) return l.language;
    }
    return SystemLanguage::Unknown;
}

std::string SystemInfo::environmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string counts as unset, so the search moves on: with
        // LC_ALL="" and LANG=ko_KR.UTF-8, and LC_MESSAGES unset, the result is "ko_KR.UTF-8".
        if (const char* v = std::getenv(name); v && *v) return v;
    }
    return {};
}

std::string_view SystemInfo::languageWord(SystemLanguage language) {
    for (const auto& l : kLanguages) {
        if (l.language == language) return l.word;
    }
    return "unknown";
}

SystemInfo::ScreenSize SystemInfo::screenSize() {
    const auto& s = state();
    return s.screen ? *s.screen : kDefaultScreenSize;
}

void SystemInfo::setScreenSize(int width, int height) {
    state().screen = ScreenSize{width, height};
}

void SystemInfo::reset() {
    state() = InfoState{};
}

}  // namespace lw
