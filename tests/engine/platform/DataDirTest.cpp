/*
 * Checks the data folder against a real one in a temporary directory: which names it takes, what a
 * write leaves on disk, and what happens when the folder cannot be used. DataDir is reached
 * through static calls, so its folder is state shared by the whole process, and the fixture points
 * it at the test's own directory before each test. Prefs and FolderLock are tried on the same
 * paths, and LogCapture counts the messages a bad folder or name causes.
 */
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempAssets.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Prefs.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoLevel(LogLevel::Error);
        dir = tmp.path() / "data";
        DataDir::set(dir);
    }
    void TearDown() override { Log::setEchoLevel(LogLevel::Debug); }
    // Copies the characters without a closing zero, so bytes("png") has three elements.
    static std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

    testing::TempDir tmp;
    fs::path dir;
};

TEST_F(DataDirTest, SetCreatesTheFolder) {
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(DataDir::writable());
}

// The folder is replaced twice by one that cannot exist, and the settings and file calls that
// follow must fail without adding messages of their own.
TEST_F(DataDirTest, AFolderThatCannotBeWrittenIsOneWarningAndSettingsStayInMemory) {
    struct Case {
        const char* what;
        fs::path folder;
        std::string says;
    };
    // Holds one byte, which the size check at the end of each case relies on, and serves as the
    // obstacle in both cases.
    const fs::path file = tmp.write("a-file", "x");
    const Case cases[] = {
        {"a file in the folder's place", file, "is a file, not a folder"},
        {"a folder under a file", file / "data", "cannot be made: " + file.string() + " is a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, before the folder is set, so the count starts from zero and
        // includes what DataDir::set logs.
        LogCapture log;
        DataDir::set(c.folder);
        EXPECT_FALSE(DataDir::writable());
        Prefs prefs;
        prefs.open(DataDir::path() / Prefs::kFileName);
        prefs.setInt("is_korean", 1);
        EXPECT_FALSE(prefs.save());
        // The second try fails like the first: a failed save must not be taken for done.
        EXPECT_FALSE(prefs.save());
        EXPECT_EQ(prefs.getInt("is_korean"), 1) << "the run plays on with the value in memory";
        EXPECT_FALSE(DataDir::writeAll("icon.png", bytes("png")));
        // One message covers the set, both failed saves and the failed write.
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.folder.string() + " " + c.says));
        EXPECT_EQ(fs::file_size(file), 1u) << "the file is left as it was";
    }
}

TEST_F(DataDirTest, OneLockPerFolderUntilItsHolderLetsGo) {
    FolderLock first, second;
    EXPECT_EQ(first.acquire(dir), FolderLock::State::Held);
    std::string why;
    EXPECT_EQ(second.acquire(dir, &why), FolderLock::State::InUse);
    EXPECT_NE(why.find("in use"), std::string::npos) << why;
    first.release();
    // The lock that was refused can be taken by the same object once the holder has released it.
    EXPECT_EQ(second.acquire(dir), FolderLock::State::Held);
    {
        FolderLock other;
        // This is the parent of `dir`, which `second` still holds: a lock covers the one folder,
        // not those above it.
        EXPECT_EQ(other.acquire(tmp.path()), FolderLock::State::Held) << "another folder is free";
    }
    const fs::path file = tmp.write("a-file", "x");
    // A path that cannot be locked at all gives NotHeld, which sets it apart from InUse, where
    // another holder is the reason.
    EXPECT_EQ(first.acquire(file), FolderLock::State::NotHeld);
}

TEST_F(DataDirTest, WriteThenReadGivesTheSameBytesAndReplaces) {
    // Zero bytes in the middle and at 0xff's side show that content is handled by length, not as
    // text that ends at the first zero.
    std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 0, 0xff, 0, 1};
    EXPECT_FALSE(DataDir::exists("icon.png"));
    EXPECT_FALSE(DataDir::readAll("icon.png").has_value());
    ASSERT_TRUE(DataDir::writeAll("icon.png", picture));
    EXPECT_TRUE(DataDir::exists("icon.png"));
    // The optional equals the vector only if it holds a value, so a failed read cannot pass here.
    EXPECT_EQ(DataDir::readAll("icon.png"), picture);

    ASSERT_TRUE(DataDir::writeAll("icon.png", bytes("new")));
    EXPECT_EQ(DataDir::readAll("icon.png"), bytes("new"));
    ASSERT_TRUE(DataDir::writeAll("empty", {}));
    // An empty file reads as an empty vector, whereas the missing file above gave no value.
    EXPECT_EQ(DataDir::readAll("empty"), std::vector<uint8_t>{});
    // Only the two files: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(DataDirTest, InterruptedWriteLeavesTheOldFile) {
    ASSERT_TRUE(DataDir::writeAll("a.txt", bytes("old")));
    // The callback returns false to break off the write. The old bytes must still be there, so the
    // new ones cannot have gone straight into the target.
    bool wrote = DataDir::writeFileAtomic(dir / "a.txt", bytes("new"), [] { return false; });
    EXPECT_FALSE(wrote);
    EXPECT_EQ(DataDir::readAll("a.txt"), bytes("old"));
}

// "a.tmp" is a legal name of its own, and the one a temporary file for "a" would get from simply
// adding ".tmp".
TEST_F(DataDirTest, WriteDoesNotClobberAFileNamedLikeItsTemporary) {
    ASSERT_TRUE(DataDir::writeAll("a.tmp", bytes("keep")));
    ASSERT_TRUE(DataDir::writeAll("a", bytes("other")));
    EXPECT_EQ(DataDir::readAll("a.tmp"), bytes("keep"));
}

TEST_F(DataDirTest, EveryNameThatIsNotPlainIsRefusedWithAWarning) {
    // A file outside the folder that a bad name could otherwise reach.
    { std::ofstream(dir.parent_path() / "outside") << "secret"; }
    // One character over the limit; PlainNamesAreAccepted tries a name of exactly the limit.
    const std::string longName(DataDir::kMaxNameLength + 1, 'a');
    // The name with a zero inside is built with its length, 3. Without it the string would end at
    // the zero and become "a", which is a plain name.
    for (const std::string& name :
         {std::string(""), std::string("a/b"), std::string("/etc/passwd"), std::string("a\\b"),
          std::string(".."), std::string("../outside"), std::string("a..b"), std::string("."),
          std::string(".hidden"), std::string("a\nb"), std::string("a\tb"), std::string("a\x7f"),
          std::string("a\0b", 3), longName}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(DataDir::checkName(name));
        EXPECT_FALSE(DataDir::exists(name));
        EXPECT_FALSE(DataDir::readAll(name).has_value());
        EXPECT_FALSE(DataDir::writeAll(name, bytes("x")));
        // One warning from each of the four calls above, checkName included.
        EXPECT_EQ(log.count(LogLevel::Warning), 4u);
    }
    // No refused write made a file in the folder, and the text read next shows that "../outside"
    // did not reach the one beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
    std::ifstream outside(dir.parent_path() / "outside");
    std::string text;
    outside >> text;
    EXPECT_EQ(text, "secret");
}

TEST_F(DataDirTest, PlainNamesAreAccepted) {
    const std::string longest(DataDir::kMaxNameLength, 'b');
    // Single dots inside a name are fine where "a..b" is refused, and so are bytes beyond ASCII.
    for (const std::string& name : {std::string("a"), std::string("thumb_12.png"),
                                    std::string("사진.png"), std::string("a.b.c"), longest}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_TRUE(DataDir::writeAll(name, bytes("x")));
        EXPECT_TRUE(DataDir::exists(name));
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    }
}

}  // namespace
}  // namespace lw
