/*
 * Exercises whole-file replacement, the setting aside of corrupt files and the joining of relative
 * paths to a base folder. The file cases work on real files in a temporary folder that the fixture
 * makes before each of them and removes afterwards, so they share nothing on disk. The path case
 * only compares computed paths and needs no fixture.
 */
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep runs in parallel out of each other's
        // folder.
        m_dir = fs::temp_directory_path() / ("fileio-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run with the same process id may have left behind if it died before
        // TearDown.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(FileIOTest, AtomicWriteReplacesWholeFileAndLeavesNoTemp) {
    const fs::path file = m_dir / "player.data";
    ASSERT_TRUE(eng::FileIO::WriteAtomic(file, "old"));
    ASSERT_TRUE(eng::FileIO::WriteAtomic(file, "new contents"));
    EXPECT_EQ(eng::FileIO::ReadText(file).value(), "new contents");
    EXPECT_FALSE(fs::exists(m_dir / "player.data.tmp"));
}

TEST_F(FileIOTest, StaleTempFromAKilledWriteDoesNotTouchTheOldFile) {
    // A process killed between writing the temp file and the rename leaves the temp behind.
    const fs::path file = m_dir / "currentGameState.data";
    ASSERT_TRUE(eng::FileIO::WriteAtomic(file, "{\"good\":1}"));
    { std::ofstream(m_dir / "currentGameState.data.tmp") << "{\"half"; }
    EXPECT_EQ(eng::FileIO::ReadText(file).value(), "{\"good\":1}");
    ASSERT_TRUE(eng::FileIO::WriteAtomic(file, "{\"good\":2}"));
    EXPECT_EQ(eng::FileIO::ReadText(file).value(), "{\"good\":2}");
}

TEST_F(FileIOTest, FailedWriteReportsFailureAndKeepsOldFile) {
    const fs::path file = m_dir / "sub" / "f.data";
    // SetUp makes only m_dir, so this first write also has to create the folder "sub".
    ASSERT_TRUE(eng::FileIO::WriteAtomic(file, "keep"));
    // A directory squatting on the temp name makes the write fail.
    fs::create_directories(m_dir / "sub" / "f.data.tmp");
    EXPECT_FALSE(eng::FileIO::WriteAtomic(file, "lost"));
    EXPECT_EQ(eng::FileIO::ReadText(file).value(), "keep");
}

// Copies are time-stamped, never overwritten, and only the newest three of a file stay.
TEST_F(FileIOTest, CorruptFilesAreKeptAsideTheNewestThree) {
    const fs::path file = m_dir / "player.data";
    for (int i = 0; i < 5; ++i) {
        { std::ofstream(file) << "garbage " << i; }
        ASSERT_TRUE(eng::FileIO::KeepAsideCorrupt(file, "not JSON"));
        EXPECT_FALSE(fs::exists(file));
    }
    { std::ofstream(m_dir / "other.data") << "x"; }
    ASSERT_TRUE(eng::FileIO::KeepAsideCorrupt(m_dir / "other.data", "not JSON"));
    const auto copies = eng::FileIO::CorruptCopies(file);
    ASSERT_EQ(copies.size(), 3u);
    // Copies come oldest first: of garbage 0 to 4 the newest three are 2, 3 and 4, hence i + 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(eng::FileIO::ReadText(copies[i]).value(), "garbage " + std::to_string(i + 2));
    // The limit of three counts per file name, so copies of one file do not push out those of
    // another.
    EXPECT_EQ(eng::FileIO::CorruptCopies(m_dir / "other.data").size(), 1u);
}

TEST(FoldersTest, SafeJoinRefusesPathsThatLeaveTheFolder) {
    const fs::path base = "/base";
    EXPECT_EQ(eng::Folders::SafeJoin(base, "a/b.txt"), fs::path("/base/a/b.txt"));
    EXPECT_TRUE(eng::Folders::SafeJoin(base, "../etc/passwd").empty());
    // The first ".." only undoes "a"; the second one climbs out of the base.
    EXPECT_TRUE(eng::Folders::SafeJoin(base, "a/../../x").empty());
    // Joining an absolute path with the / operator of std::filesystem would drop the base
    // altogether.
    EXPECT_TRUE(eng::Folders::SafeJoin(base, "/etc/passwd").empty());
    EXPECT_TRUE(eng::Folders::SafeJoin(base, "").empty());
}

} // namespace
