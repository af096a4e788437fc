/*
 * Checks which addresses InfoServer accepts as its base and that a refused one leaves the current
 * value in place, both through setBaseUrl and through the program option that runApp reads. A
 * trailing slash is dropped when the address is stored, so url can join it with a path. The base
 * address is static and outlives a test, so both tests put the default back at the end.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "app/App.h"
#include "app/info/InfoServer.h"

namespace lw::app {
namespace {

TEST(InfoServerAddress, DefaultsToTheBuildSettingAndTakesOnlyWebAddresses) {
    InfoServer::resetBaseUrl();
    EXPECT_EQ(InfoServer::baseUrl(), LW_INFO_SERVER_DEFAULT);
    EXPECT_TRUE(InfoServer::setBaseUrl("http://10.0.0.2:2021/"));
    EXPECT_EQ(InfoServer::url(InfoServer::kInitPath),
              "http://10.0.0.2:2021/rpc/mobile/other/main/init/v2/");
    for (const char* bad : {"", "localhost:2021", "ftp://h/", "file:///tmp/x", "http://"}) {
        std::string why;
        EXPECT_FALSE(InfoServer::setBaseUrl(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    EXPECT_EQ(InfoServer::baseUrl(), "http://10.0.0.2:2021") << "a refused address changes nothing";
    InfoServer::resetBaseUrl();
}

TEST(InfoServerAddress, TheProgramRefusesABadInfoServerOption) {
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
    assets.add("Scenes/SplashScene.json", R"({"children": []})");
    Options o;
    o.assetsDir = assets.path().string();
    o.dataDir = data.path().string();
    o.headless = true;
    o.maxSeconds = 0.1f;
    o.infoServer = "javascript:alert(1)";
    EXPECT_EQ(runApp(o, "littlewheels"), kExitUsage);
    InfoServer::resetBaseUrl();
}

}  // namespace
}  // namespace lw::app
