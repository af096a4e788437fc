/*
 * Drives UrlOpener in two modes. In headless mode an accepted URL is only recorded and announced
 * through opened(), which the fixture collects in events. In desktop mode a program named xdg-open
 * is looked up through PATH, so the tests put small scripts of their own there. Results from a
 * started program arrive later, so those tests wait in a loop with a time limit.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// UrlOpener keeps its mode, record and listeners for the whole process, so the fixture sets them
// up before each test and puts them back after it. Headless is set again at the end because two
// tests turn it off.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoLevel(LogLevel::Error);
        UrlOpener::setHeadless(true);
        UrlOpener::clearRecorded();
        _listener =
            UrlOpener::opened().add([this](const std::string& url) { events.push_back(url); });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        UrlOpener::opened().remove(_listener);
        UrlOpener::clearRecorded();
        UrlOpener::setHeadless(true);
        Log::setEchoLevel(LogLevel::Debug);
    }
    std::vector<std::string> events;

private:
    Event<const std::string&>::Id _listener = 0;
};

TEST_F(UrlOpenerTest, HeadlessRecordsWebUrlsAndRaisesTheEvent) {
    EXPECT_TRUE(UrlOpener::open("https://example.com/page?a=1&b=2"));
    EXPECT_TRUE(UrlOpener::open("HTTP://example.com"));
    // The scheme is matched without regard to case, and the URL is kept as it was given, not
    // lowercased.
    std::vector<std::string> expected = {"https://example.com/page?a=1&b=2", "HTTP://example.com"};
    EXPECT_EQ(UrlOpener::recorded(), expected);
    EXPECT_EQ(events, expected);
}

TEST_F(UrlOpenerTest, OtherUrlsAreRefusedWithALogLine) {
    // Besides other schemes, this covers a web URL with no host, a space or line break inside one,
    // and a leading dash, which a command could take for an option.
    for (const char* url :
         {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "intent://x",
          "example.com", "http://", "https://exa mple.com", "https://a.com/\nb", "-http://a.com"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(UrlOpener::open(url));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "refused"));
    }
    EXPECT_TRUE(UrlOpener::recorded().empty());
    EXPECT_TRUE(events.empty());
}

// The handler gets the URL as one argument, untouched: no shell reads it.
TEST_F(UrlOpenerTest, DesktopHandsTheUrlToTheHandlerAsOneArgument) {
    fs::path bin = fs::path(LW_BINARY_DIR) / "fake-url-handler";
    fs::create_directories(bin);
    fs::path out = bin / "argv.txt";
    fs::path marker = bin / "injected";
    // A result left from an earlier run would end the wait at once and be compared in place of the
    // new one.
    fs::remove(out);
    fs::remove(marker);
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // The script writes its argument count and first argument to a .part file and then renames
        // it. The test waits for the final name, so it cannot read a half-written result.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '"
               << out.string() << ".part' '" << out.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    UrlOpener::setHeadless(false);
    // A shell would run the touch command and create the marker; ${IFS} stands in for a space,
    // since a URL with a real space is refused. The backticks, semicolon and bar would each change
    // a command line too.
    const std::string url = "https://example.com/$(touch${IFS}" + marker.string() + ")`id`;x|y";
    bool opened = UrlOpener::open(url);
    // PATH is put back before the ASSERT, which leaves the test at once if it fails.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(out);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "1|" is the argument count, so the URL was not split, and the rest must equal it character
    // for character.
    EXPECT_EQ(seen, "1|" + url);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(UrlOpener::recorded().empty());
    EXPECT_EQ(events, std::vector<std::string>{url});
}

// No handler, or one that cannot take the page: failed() names the page, on the main thread.
TEST_F(UrlOpenerTest, APageTheHandlerCannotOpenRaisesFailed) {
    std::vector<std::string> failed;
    auto id = UrlOpener::failed().add([&](const std::string& url) { failed.push_back(url); });
    const std::string url = "https://example.com/policy";

    UrlOpener::setHeadlessHandlerMissing(true);
    EXPECT_FALSE(UrlOpener::open(url));
    UrlOpener::setHeadlessHandlerMissing(false);
    EXPECT_EQ(failed, std::vector<std::string>{url}) << "headless, as a system without one";
    EXPECT_TRUE(UrlOpener::recorded().empty());

    fs::path bin = fs::path(LW_BINARY_DIR) / "failing-url-handler";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    UrlOpener::setHeadless(false);
    // The first directory does not exist, so no handler is found. The second holds the script that
    // exits with 3, so a handler starts and then fails. PATH holds nothing else, which keeps a
    // real xdg-open out of the test.
    for (const std::string& path : {(bin / "none").string(), bin.string()}) {
        SCOPED_TRACE(path);
        failed.clear();
        setenv("PATH", path.c_str(), 1);
        UrlOpener::open(url);
        setenv("PATH", oldPath.c_str(), 1);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (failed.empty() && std::chrono::steady_clock::now() < end) {
            // A handler's exit is known only after open() has returned, so poll() is called until
            // the failure is reported or ten seconds pass.
            UrlOpener::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(failed, std::vector<std::string>{url});
    }
    // The listener refers to the local vector and must be removed before that goes out of scope.
    UrlOpener::failed().remove(id);
}

}  // namespace
}  // namespace lw
