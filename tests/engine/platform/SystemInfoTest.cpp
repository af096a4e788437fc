/*
 * Checks the values SystemInfo reports about the game and its device: package id, language and
 * screen size. Each has a default, taken from the build, the environment or a constant, which a
 * setter can override. The overrides belong to the class and not to an object, so the fixture
 * resets them around each test.
 */
#include "engine/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace lw {
namespace {

class SystemInfoTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps a test independent of whatever ran earlier in the
    // same process.
    void SetUp() override {
        Log::setEchoLevel(LogLevel::Error);
        SystemInfo::reset();
    }
    void TearDown() override {
        SystemInfo::reset();
        Log::setEchoLevel(LogLevel::Debug);
    }
};

TEST_F(SystemInfoTest, PackageIdComesFromTheBuildUnlessSet) {
    EXPECT_FALSE(SystemInfo::builtPackageId().empty());
    EXPECT_EQ(SystemInfo::packageId(), SystemInfo::builtPackageId());
    EXPECT_TRUE(SystemInfo::setPackageId("com.example.game_2"));
    EXPECT_EQ(SystemInfo::packageId(), "com.example.game_2");
    // These have empty parts between dots or characters such as a space, a slash or a semicolon. A
    // refused id changes nothing, so the one set above is still there after the loop.
    for (const char* bad : {"", ".com", "com.", "a..b", "com example", "a/b", "a;b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SystemInfo::setPackageId(bad));
    }
    EXPECT_EQ(SystemInfo::packageId(), "com.example.game_2");
}

TEST_F(SystemInfoTest, LanguageOfALocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* word;
    };
    // Case, country, encoding and the part after @ do not matter. The language code has to match
    // whole: kok_IN begins with "ko" but is not Korean. C, POSIX and an empty locale count as
    // English, while an unlisted code is Unknown.
    for (const Case& c : {Case{"ko_KR.UTF-8", SystemLanguage::Korean, "korean"},
                          Case{"ko", SystemLanguage::Korean, "korean"},
                          Case{"KO-kr", SystemLanguage::Korean, "korean"},
                          Case{"en_US.UTF-8", SystemLanguage::English, "english"},
                          Case{"ja_JP", SystemLanguage::Japanese, "japanese"},
                          Case{"fr_FR@euro", SystemLanguage::French, "french"},
                          Case{"C", SystemLanguage::English, "english"},
                          Case{"C.UTF-8", SystemLanguage::English, "english"},
                          Case{"POSIX", SystemLanguage::English, "english"},
                          Case{"", SystemLanguage::English, "english"},
                          Case{"kok_IN", SystemLanguage::Unknown, "unknown"},
                          Case{"xx_YY", SystemLanguage::Unknown, "unknown"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(SystemInfo::languageOfLocale(c.locale), c.language);
        EXPECT_EQ(SystemInfo::languageWord(SystemInfo::languageOfLocale(c.locale)), c.word);
    }
}

TEST_F(SystemInfoTest, LanguageFollowsTheEnvironmentUnlessChosen) {
    // The value is copied into a string because the pointer from getenv may not survive the setenv
    // call below.
    std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(SystemInfo::language(), SystemLanguage::Korean);
    EXPECT_TRUE(SystemInfo::isKorean());
    EXPECT_EQ(SystemInfo::countryWord(), "korean");
    // A chosen language wins over the environment, which still says Korean here.
    EXPECT_TRUE(SystemInfo::setLanguage("en"));
    EXPECT_EQ(SystemInfo::countryWord(), "english");
    // "fr" is refused as a choice, although a French locale is recognised above, and the earlier
    // choice of English stays.
    EXPECT_FALSE(SystemInfo::setLanguage("fr"));
    EXPECT_EQ(SystemInfo::language(), SystemLanguage::English);
    if (saved.empty()) {
        // Writing back an empty string would leave the variable defined, so it is removed instead.
        unsetenv("LC_ALL");
    } else {
        setenv("LC_ALL", saved.c_str(), 1);
    }
}

TEST_F(SystemInfoTest, ScreenSizeIsTheDefaultUntilSet) {
    EXPECT_EQ(SystemInfo::screenSize().width, SystemInfo::kDefaultScreenSize.width);
    SystemInfo::setScreenSize(2400, 1080);
    EXPECT_EQ(SystemInfo::screenSize().width, 2400);
    EXPECT_EQ(SystemInfo::screenSize().height, 1080);
}

}  // namespace
}  // namespace lw
