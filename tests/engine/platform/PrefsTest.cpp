/*
 * Opens, changes and saves Prefs files in temporary directories, then usually reads them back
 * through a second Prefs or straight from disk. The tests follow a save through its steps: it is
 * skipped when nothing differs from what is stored, and otherwise a temporary file is written,
 * beforeReplace runs and a rename puts the new file in place. The rest covers opening: damaged
 * files are moved aside, unreadable ones are left alone, and leftover temporary files are cleared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include "TempAssets.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace lw {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PrefsTest, ValuesRoundTripThroughTheFile) {
    testing::TempDir dir;
    auto file = dir.path() / "prefs.json";
    Prefs p;
    p.open(file);
    EXPECT_FALSE(p.has("is_korean"));
    // No file exists yet, so the getter gives the caller's default; opening a missing file is an
    // ordinary first run.
    EXPECT_EQ(p.getInt("is_korean", 7), 7);
    p.setInt("is_korean", 1);
    p.setFloat("volume", 0.5f);
    p.setString("name", "타보");
    p.setInt("gone", 3);
    p.remove("gone");
    ASSERT_TRUE(p.save());

    // A second object has nothing in memory from the first, so what it returns must have come from
    // the file.
    Prefs q;
    q.open(file);
    EXPECT_EQ(q.getInt("is_korean"), 1);
    EXPECT_FLOAT_EQ(q.getFloat("volume"), 0.5f);
    EXPECT_EQ(q.getString("name"), "타보");
    EXPECT_FALSE(q.has("gone"));
    EXPECT_EQ(q.getString("is_korean", "x"), "x") << "a value of another type reads as the default";
    auto j = nlohmann::json::parse(readFile(file));
    // The JSON types are checked in the file itself, because an integer stored as 1.0 could still
    // look right through a getter.
    EXPECT_TRUE(j["is_korean"].is_number_integer());
    EXPECT_TRUE(j["volume"].is_number_float());
}

TEST(PrefsTest, OnlyChangedValuesAreWritten) {
    testing::TempDir dir;
    auto file = dir.write("prefs.json", R"({"is_korean": 1, "name": "x"})");
    struct stat before {};
    // A save that writes puts a new file in place by renaming, which changes the inode number. The
    // same number afterwards shows that no write took place, which the contents alone could not
    // show.
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    Prefs p;
    p.open(file);
    int saves = 0;
    p.saved.add([&] { ++saves; });
    p.setInt("is_korean", 1);
    p.setString("name", "x");
    EXPECT_TRUE(p.save());
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same values were not written again";
    EXPECT_EQ(saves, 0);

    p.setInt("is_korean", 0);
    EXPECT_TRUE(p.save());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(p.save());
    EXPECT_EQ(saves, 1) << "nothing changed since the last save";
    // Going from 0 to 1 and back to 0 leaves what the file already holds. Changes are therefore
    // judged against the stored values, not by whether a setter was called.
    p.setInt("is_korean", 1);
    p.setInt("is_korean", 0);
    EXPECT_TRUE(p.save());
    EXPECT_EQ(saves, 1) << "a value set back to what is stored";
    Prefs q;
    q.open(file);
    EXPECT_EQ(q.getInt("is_korean", 7), 0);
}

TEST(PrefsTest, InterruptedSaveLeavesTheOldFile) {
    testing::TempDir dir;
    auto file = dir.path() / "prefs.json";
    Prefs p;
    p.open(file);
    p.setInt("level", 1);
    ASSERT_TRUE(p.save());
    std::string before = readFile(file);

    p.setInt("level", 2);
    // Returning false from the hook stops the save before the rename, so save() reports failure
    // and the old file stays whole.
    p.beforeReplace = [] { return false; };  // the process dies between writing and renaming
    EXPECT_FALSE(p.save());
    EXPECT_EQ(readFile(file), before);

    Prefs q;
    LogCapture log;
    q.open(file);
    EXPECT_EQ(q.getInt("level"), 1);
    // Whatever the broken-off save left behind must not make the next open warn.
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST(PrefsTest, DamagedFileIsMovedAsideAndDefaultsUsed) {
    // Not all of these are broken JSON. [1, 2] is valid but not an object, and {"level": {"deep":
    // 1}} holds a nested object where a plain value is expected. An empty file counts as damaged
    // too.
    const char* damaged[] = {"{\"level\": 3, \"na", "[1, 2]", "{\"level\": {\"deep\": 1}}", "",
                             "\x89PNG"};
    for (const char* text : damaged) {
        testing::TempDir dir;
        auto file = dir.write("prefs.json", text);
        Prefs p;
        LogCapture log;
        p.open(file);
        EXPECT_FALSE(p.has("level")) << text;
        EXPECT_TRUE(log.contains(LogLevel::Warning, file.string())) << "the warning names the file";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(readFile(dir.path() / "prefs.json.damaged"), text) << "kept aside for support";
        // With the damaged file moved away, the name is free and saving works again in the same
        // run.
        p.setInt("level", 1);
        EXPECT_TRUE(p.save());
    }
}

// Unlike a damaged file, one that cannot be read may still hold good settings. It is neither moved
// nor replaced, and save() fails for as long as that is the case.
TEST(PrefsTest, AFileThatCannotBeReadIsLeftAloneAndNotOverwritten) {
    struct Case {
        const char* what;
        const char* says;
        std::function<void(const std::filesystem::path&)> make;
    };
    namespace fs = std::filesystem;
    const Case cases[] = {
        {"a folder", "is a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a FIFO, which would block a plain read", "is a FIFO",
         [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to an endless device", "is a device",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a file the system refuses to read (even to root)", "cannot be read",
         [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }},
        {"a file over 1 MiB", "is larger than 1 MiB",
         [](const fs::path& f) {
             // The text is 1048576 letters plus 9 characters of JSON around them, just over 1 MiB.
             // It is valid JSON, so only its size can be the reason for refusing it.
             std::ofstream(f) << "{\"k\": \"" << std::string(1 << 20, 'x') << "\"}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        auto file = dir.path() / "prefs.json";
        c.make(file);
        // symlink_status looks at the link itself, so a link replaced by a plain file would show
        // up as a changed type.
        auto before = fs::symlink_status(file).type();
        Prefs p;
        LogCapture log;
        p.open(file);
        EXPECT_TRUE(p.unreadable());
        EXPECT_TRUE(log.contains(LogLevel::Warning, file.string() + " " + c.says)) << c.says;
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.damaged")) << "not called damaged";
        p.setInt("is_korean", 1);
        EXPECT_EQ(p.getInt("is_korean"), 1) << "the run goes on with values in memory";
        EXPECT_FALSE(p.save());
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "left as it was";
    }
}

TEST(PrefsTest, TwoWritersOfTheSameFileBothSave) {
    testing::TempDir dir;
    auto file = dir.path() / "prefs.json";
    Prefs first, second;
    first.open(file);
    second.open(file);
    first.setInt("who", 1);
    second.setInt("who", 2);
    // The second writer saves while the first is between writing and renaming.
    bool secondSaved = false;
    // The whole of second.save() runs inside first.save(), when the first temporary file is
    // already written. Both writers are in one process, so the process id alone would not keep
    // their temporary names apart.
    first.beforeReplace = [&] {
        secondSaved = second.save();
        return true;
    };
    EXPECT_TRUE(first.save());
    EXPECT_TRUE(secondSaved);
    Prefs q;
    q.open(file);
    // The second writer renames first and the first writer renames over it, so 1 is what remains.
    EXPECT_EQ(q.getInt("who"), 1) << "the last rename wins, whole";
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST(PrefsTest, TemporariesOfEndedWritersAreRemovedOnOpen) {
    testing::TempDir dir;
    auto file = dir.path() / "prefs.json";
    // No process has this id (above the kernel's pid_max limit).
    auto stale = dir.write(".prefs.json.99999999-0.tmp", "{");
    auto live = dir.write(".prefs.json.1-0.tmp", "{");  // pid 1 always runs
    Prefs p;
    // The number after "prefs.json." in a temporary's name is the writer's process id. open()
    // removes the file only if no such process runs, so that it cannot take a file from a writer
    // still at work.
    p.open(file);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live)) << "a running writer's file is kept";
}

}  // namespace
}  // namespace lw
