// The two saved files on disk: missing files, first run, corrupt and hostile files kept aside,
// interrupted and failed writes that leave the old file whole, the save order.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = RecordJson::Json;

class SavedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() /
                   (std::string("saves-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            m_log.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        eng::Log::SetSink(m_previousSink);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    static std::string Read(const fs::path& path) { return eng::FileIO::ReadText(path).value_or("<missing>"); }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    bool Logged(eng::LogLevel atLeast, const std::string& part) const {
        for (const auto& [level, line] : m_log)
            if (level >= atLeast && line.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path m_folder;
    std::vector<std::pair<eng::LogLevel, std::string>> m_log;
    eng::Log::Sink m_previousSink;
};

TEST_F(SavedFilesTest, FirstRunWritesTheInitialProfileAtOnce) {
    SavedFiles files(m_folder);
    EXPECT_EQ(files.PlayerPath(), m_folder / "player.data");
    EXPECT_EQ(files.GamePath(), m_folder / "currentGameState.data");

    PlayerStat stat;
    EXPECT_EQ(files.LoadPlayerStat(stat), SavedFileLoad::Missing);
    // The file holds the initial profile, daily lists still empty; the lists in memory are padded.
    EXPECT_EQ(Read(files.PlayerPath()), SavedFiles::PlayerStatText(PlayerStat{}));
    EXPECT_EQ(stat.dailyDatas.Draw1Statuses.size(), DailyDatas::DaySlots);
    EXPECT_EQ(stat.dailyDatas.Draw3Statuses.size(), DailyDatas::DaySlots);

    // After the next save the file has the padded lists; reading it again gives the same profile.
    ASSERT_TRUE(files.SavePlayerStat(stat));
    PlayerStat again;
    EXPECT_EQ(files.LoadPlayerStat(again), SavedFileLoad::Loaded);
    EXPECT_EQ(again, stat);

    CurrentGameState game = SampleGames::Game(1, 0);
    const CurrentGameState before = game;
    EXPECT_EQ(files.LoadCurrentGameState(game), SavedFileLoad::Missing);
    EXPECT_EQ(game, before) << "no saved game: the record keeps its values";
    EXPECT_FALSE(fs::exists(files.GamePath()));
}

TEST_F(SavedFilesTest, SavedGameAndProfileComeBack) {
    SavedFiles files(m_folder);
    const PlayerStat stat = SampleGames::Profile();
    const CurrentGameState game = SampleGames::Game(21, 300);
    ASSERT_TRUE(files.SaveAll(&stat, &game));
    EXPECT_FALSE(fs::exists(m_folder / "player.data.tmp"));
    EXPECT_FALSE(fs::exists(m_folder / "currentGameState.data.tmp"));

    PlayerStat statBack;
    CurrentGameState gameBack;
    EXPECT_EQ(files.LoadPlayerStat(statBack), SavedFileLoad::Loaded);
    EXPECT_EQ(files.LoadCurrentGameState(gameBack), SavedFileLoad::Loaded);
    EXPECT_EQ(statBack, stat);
    EXPECT_EQ(gameBack, game);
    EXPECT_FALSE(Logged(eng::LogLevel::Warning, "")) << m_log.front().second;
}

// Files that exist but cannot be used are kept aside with their bytes, logged, and replaced by
// the initial values; their desks are never played.
TEST_F(SavedFilesTest, UnusableFilesAreKeptAsideAndLogged) {
    const std::string goodGame = SavedFiles::CurrentGameStateText(SampleGames::Game(4, 5));
    Json duplicate = Json::parse(goodGame);
    duplicate["deskData"]["Stock"][0]["ID"] = duplicate["deskData"]["Stock"][1]["ID"];
    Json wrongTypes = Json::parse(goodGame);
    wrongTypes["deskData"]["Piles"] = Json::array({1, 2, 3, 4, 5, 6, 7});

    const std::vector<std::pair<const char*, std::string>> contents = {
        {"empty", ""},
        {"not JSON", "<xml/>"},
        {"truncated", goodGame.substr(0, goodGame.size() * 2 / 3)},
        {"an array", "[{\"Step\":1}]"},
        {"duplicate card IDs", duplicate.dump()},
        {"piles of the wrong type", wrongTypes.dump()},
        {"binary", std::string("\0\x01\x02\xFF", 4)},
    };
    for (const auto& [name, text] : contents) {
        SCOPED_TRACE(name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_log.clear();
        SavedFiles files(m_folder);
        Write(files.GamePath(), text);

        CurrentGameState game = SampleGames::Game(99, 2);
        EXPECT_EQ(files.LoadCurrentGameState(game), SavedFileLoad::Unreadable);
        EXPECT_EQ(game, CurrentGameState{}) << "initial values, so a new game is dealt";
        EXPECT_FALSE(fs::exists(files.GamePath()));
        ASSERT_EQ(eng::FileIO::CorruptCopies(files.GamePath()).size(), 1u);
        EXPECT_EQ(Read(eng::FileIO::CorruptCopies(files.GamePath())[0]), text);
        EXPECT_TRUE(Logged(eng::LogLevel::Error, "currentGameState.data"));

        if (std::string(name) == "duplicate card IDs" || std::string(name) == "piles of the wrong type") continue;
        Write(files.PlayerPath(), text);
        PlayerStat stat;
        EXPECT_EQ(files.LoadPlayerStat(stat), SavedFileLoad::Unreadable);
        ASSERT_EQ(eng::FileIO::CorruptCopies(files.PlayerPath()).size(), 1u);
        EXPECT_EQ(Read(eng::FileIO::CorruptCopies(files.PlayerPath())[0]), text);
        EXPECT_EQ(Read(files.PlayerPath()), SavedFiles::PlayerStatText(PlayerStat{})) << "a fresh profile";
        EXPECT_EQ(stat.dailyDatas.Draw1Statuses.size(), DailyDatas::DaySlots);
        EXPECT_TRUE(Logged(eng::LogLevel::Warning, "player.data"));
    }
}

TEST_F(SavedFilesTest, OversizedAndOddFilesAreRefused) {
    SavedFiles files(m_folder);
    fs::create_directories(files.GamePath());  // a folder where the file should be
    CurrentGameState game;
    EXPECT_EQ(files.LoadCurrentGameState(game), SavedFileLoad::Unreadable);
    ASSERT_EQ(eng::FileIO::CorruptCopies(files.GamePath()).size(), 1u);
    EXPECT_TRUE(fs::is_directory(eng::FileIO::CorruptCopies(files.GamePath())[0]));

    {
        std::ofstream out(files.PlayerPath(), std::ios::binary);
        out << "{\"Exp\":1}\n";
        out.seekp(static_cast<std::streamoff>(SavedFiles::MaxFileSize));  // sparse, cheap
        out << ' ';
    }
    PlayerStat stat;
    EXPECT_EQ(files.LoadPlayerStat(stat), SavedFileLoad::Unreadable);
    EXPECT_EQ(stat.Exp, 0);
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "too large"));
}

// A kill before the commit leaves "<name>.next" behind; the saved game is still the old one,
// whole, the next start drops the staged file and the next save goes through.
TEST_F(SavedFilesTest, AnInterruptedSaveKeepsTheOldFileWhole) {
    SavedFiles files(m_folder);
    const CurrentGameState oldGame = SampleGames::Game(8, 12);
    ASSERT_TRUE(files.SaveCurrentGameState(oldGame));
    const std::string oldText = Read(files.GamePath());

    const CurrentGameState newGame = SampleGames::Game(8, 13);
    const std::string newText = SavedFiles::CurrentGameStateText(newGame);
    Write(m_folder / "currentGameState.data.next", newText.substr(0, newText.size() / 2));

    CurrentGameState read;
    EXPECT_EQ(files.LoadCurrentGameState(read), SavedFileLoad::Loaded);
    EXPECT_EQ(read, oldGame);
    EXPECT_EQ(Read(files.GamePath()), oldText);

    ASSERT_TRUE(files.SaveCurrentGameState(newGame));
    EXPECT_EQ(Read(files.GamePath()), newText);
    EXPECT_FALSE(fs::exists(m_folder / "currentGameState.data.next"));
}

// The same with real kills: a child process saves two full games in turn and is killed at
// moments spread over its saves; the file on disk is always one of the two games, whole.
TEST_F(SavedFilesTest, KilledSavesNeverLeaveHalfAFile) {
    SavedFiles files(m_folder);
    const CurrentGameState gameA = SampleGames::Game(31, 300);
    const CurrentGameState gameB = SampleGames::Game(32, 300);
    const std::string textA = SavedFiles::CurrentGameStateText(gameA);
    const std::string textB = SavedFiles::CurrentGameStateText(gameB);
    ASSERT_TRUE(files.SaveCurrentGameState(gameA));

    std::mt19937 rng(12);
    int sawB = 0;
    int midSave = 0;  // kills that left a temporary file behind
    for (int round = 0; round < 12; ++round) {
        int ticks[2];
        ASSERT_EQ(::pipe(ticks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ticks[0]);
            for (int i = 0;; ++i) {
                const char tick = 't';
                if (::write(ticks[1], &tick, 1) != 1) ::_exit(1);
                files.SaveCurrentGameState(i % 2 == 0 ? gameB : gameA);
            }
        }
        ::close(ticks[1]);
        // Let the child start a random number of saves, then kill it wherever it is.
        const int saves = 1 + static_cast<int>(rng() % 4);
        char tick = 0;
        for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(ticks[0], &tick, 1), 1);
        // Spread the kill over the save (text, write, flush, rename): a few milliseconds in all.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 8000);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ticks[0]);

        midSave += fs::exists(m_folder / "currentGameState.data.next");
        files.Recover();  // what the next start does first
        const std::string onDisk = Read(files.GamePath());
        ASSERT_TRUE(onDisk == textA || onDisk == textB) << "round " << round << ": " << onDisk.size() << " bytes";
        sawB += onDisk == textB;
        CurrentGameState read;
        ASSERT_EQ(files.LoadCurrentGameState(read), SavedFileLoad::Loaded);
    }
    ASSERT_TRUE(files.SaveCurrentGameState(gameA)) << "a leftover temporary file does not block the next save";
    EXPECT_EQ(Read(files.GamePath()), textA);
    RecordProperty("rounds_ending_on_B", sawB);
    RecordProperty("rounds_killed_mid_save", midSave);
}

TEST_F(SavedFilesTest, AFailedWriteKeepsTheOldFilesAndSkipsTheGame) {
    SavedFiles files(m_folder);
    const PlayerStat oldStat = SampleGames::Profile();
    const CurrentGameState oldGame = SampleGames::Game(6, 4);
    ASSERT_TRUE(files.SaveAll(&oldStat, &oldGame));
    const std::string oldProfileText = Read(files.PlayerPath());
    const std::string oldGameText = Read(files.GamePath());

    // The staged profile cannot be created: the commit fails, so neither file is written.
    fs::create_directories(m_folder / "player.data.next");
    PlayerStat newStat = oldStat;
    newStat.Exp += 100;
    const CurrentGameState newGame = SampleGames::Game(6, 5);
    EXPECT_FALSE(files.SaveAll(&newStat, &newGame));
    EXPECT_EQ(Read(files.PlayerPath()), oldProfileText);
    EXPECT_EQ(Read(files.GamePath()), oldGameText);
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "player.data.next"));

    // Skipping a record (not loaded yet) writes only the other one.
    fs::remove_all(m_folder / "player.data.next");
    EXPECT_TRUE(files.SaveAll(nullptr, &newGame));
    EXPECT_EQ(Read(files.PlayerPath()), oldProfileText);
    EXPECT_EQ(Read(files.GamePath()), SavedFiles::CurrentGameStateText(newGame));
}

TEST_F(SavedFilesTest, ABrokenDeskInPlayNeverReplacesTheSavedGame) {
    SavedFiles files(m_folder);
    const CurrentGameState good = SampleGames::Game(13, 7);
    ASSERT_TRUE(files.SaveCurrentGameState(good));
    const std::string goodText = Read(files.GamePath());

    CurrentGameState broken = good;
    broken.deskData.Piles[6]._list.back().ID = broken.deskData.Piles[5]._list.back().ID;
    EXPECT_FALSE(files.SaveCurrentGameState(broken));
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "not written"));
    EXPECT_EQ(Read(files.GamePath()), goodText);

    // A game with no desk yet (before the first deal) is written as it is.
    EXPECT_TRUE(files.SaveCurrentGameState(CurrentGameState{}));
}

TEST_F(SavedFilesTest, DroppedValuesAreLogged) {
    SavedFiles files(m_folder);
    Write(files.PlayerPath(), R"({"Exp":"many","Trophy":2})");
    PlayerStat stat;
    EXPECT_EQ(files.LoadPlayerStat(stat), SavedFileLoad::Loaded);
    EXPECT_EQ(stat.Trophy, 2);
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "Exp: wrong type"));
    EXPECT_TRUE(eng::FileIO::CorruptCopies(files.PlayerPath()).empty());
}

} // namespace
