#pragma once
// What the app asks of the device: its package identifier, the system language and the
// screen size. Choices made by the program (--package, --lang) override what the system says.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/DesignSize.h"

namespace lw {

/// System languages, named in logs by languageWord() ("korean", "english", ...).
enum class SystemLanguage {
    Korean,
    English,
    Japanese,
    Chinese,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Vietnamese,
    Thai,
    Indonesian,
    Arabic,
    Unknown,
};

class SystemInfo {
public:
    struct ScreenSize {
        int width = 0;
        int height = 0;
    };
    /// The screen size reported until the window (or the headless runner) sets one.
    static constexpr ScreenSize kDefaultScreenSize{kDesignWidth, kDesignHeight};

    /// The package identifier: the one set, else the build setting LW_PACKAGE_ID.
    static std::string packageId();
    /// Sets the package identifier; false (and a warning) unless it is a dotted identifier
    /// of letters, digits and underscores, such as "com.example.app".
    static bool setPackageId(std::string_view id);
    /// True for a dotted identifier of letters, digits and underscores ("com.example.app").
    static bool isValidPackageId(std::string_view id);
    /// The build setting LW_PACKAGE_ID.
    static std::string_view builtPackageId();

    /// The system language: the one chosen, else the one the locale names.
    static SystemLanguage language();
    static bool isKorean() { return language() == SystemLanguage::Korean; }
    /// Chooses the language by code: "ko" or "en"; false (and a warning) for anything else.
    static bool setLanguage(std::string_view code);
    /// The language of a locale such as "ko_KR.UTF-8"; English for "C", "POSIX" or none.
    static SystemLanguage languageOfLocale(std::string_view locale);
    /// The locale of the environment (LC_ALL, then LC_MESSAGES, then LANG).
    static std::string environmentLocale();
    /// The language's name in lower case, as logs write it: "korean", "english", ...
    static std::string_view languageWord(SystemLanguage language);
    /// languageWord() of the system language.
    static std::string_view countryWord() { return languageWord(language()); }

    /// The screen size in pixels.
    static ScreenSize screenSize();
    /// Set by whatever owns the screen: the window, or the headless runner.
    static void setScreenSize(int width, int height);

    /// Forgets every choice made: package, language and screen size (tests).
    static void reset();
};

}  // namespace lw
