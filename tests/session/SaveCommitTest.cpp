// The two saved files as one commit: a kill at every system call of a save, a power loss at
// every system call (a file layer that drops what was not flushed), and random kills of a saving
// process. After each, the next start must find both files from the same commit: the last one or
// the one before it, never a mix, and never lose a save that had returned.
//
// Random kills: SAVES_KILL_ROUNDS (default 30) rounds; tools/save-kill-loop runs 1000 and more and
// prints the figures.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include "engine/core/FileIO.h"
#include "engine/core/FileOps.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One generation of both records: the profile's Exp and the game's Step carry the number, so a
// mix of two commits shows at once.
struct Generation {
    PlayerStat stat;
    CurrentGameState game;
};

Generation MakeGeneration(int n) {
    Generation g{SampleGames::Profile(), SampleGames::Game(500 + static_cast<std::uint32_t>(n % 7), 40 + n % 13)};
    g.stat.Exp = n;
    g.stat.Draw1.GamesPlayed = 100 + n;  // a new deal changes the statistics...
    g.game.Step = n;                     // ...and the game in the same frame
    return g;
}

// The generation found on disk by a fresh start, or -1 for a mix (or nothing usable).
int LoadedGeneration(const fs::path& folder, std::string* why = nullptr) {
    SavedFiles files(folder);
    PlayerStat stat;
    CurrentGameState game;
    const SavedFileLoad p = files.LoadPlayerStat(stat);
    const SavedFileLoad g = files.LoadCurrentGameState(game);
    if (p != SavedFileLoad::Loaded || g != SavedFileLoad::Loaded) {
        if (why) *why = "profile " + std::to_string(static_cast<int>(p)) + ", game " + std::to_string(static_cast<int>(g));
        return -1;
    }
    if (stat.Exp != game.Step || stat.Draw1.GamesPlayed != 100 + stat.Exp) {
        if (why) *why = "profile of " + std::to_string(stat.Exp) + " beside game of " + std::to_string(game.Step);
        return -1;
    }
    const Generation expected = MakeGeneration(stat.Exp);
    PlayerStat expectedStat = expected.stat;
    expectedStat.dailyDatas.FillDaySlots();
    if (stat != expectedStat || game != expected.game) {
        if (why) *why = "generation " + std::to_string(stat.Exp) + " read back changed";
        return -1;
    }
    return stat.Exp;
}

class SaveCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() / (std::string("commit-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_sink = eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    }
    void TearDown() override {
        eng::Log::SetSink(m_sink);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    // The folder holding generation `n`, committed normally.
    void StartFrom(int n) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const Generation g = MakeGeneration(n);
        ASSERT_TRUE(SavedFiles(m_folder).SaveAll(&g.stat, &g.game));
    }

    fs::path m_folder;
    eng::Log::Sink m_sink;
};

// Counts the calls and stops the process at call `m_killAt`, before or after doing it.
class KillingOps : public eng::FileOps {
public:
    KillingOps(int killAt, bool after) : m_killAt(killAt), m_after(after) {}

    template <class F>
    auto Call(F&& f) -> decltype(f()) {
        const bool dies = m_calls++ == m_killAt;
        if (dies && !m_after) ::_exit(9);
        auto result = f();
        if (dies) ::_exit(9);
        return result;
    }

    int Open(const fs::path& p) override { return Call([&] { return eng::FileOps::Open(p); }); }
    bool Write(int h, const char* d, std::size_t n) override { return Call([&] { return eng::FileOps::Write(h, d, n); }); }
    bool Sync(int h) override { return Call([&] { return eng::FileOps::Sync(h); }); }
    bool Close(int h) override { return Call([&] { return eng::FileOps::Close(h); }); }
    bool Rename(const fs::path& a, const fs::path& b) override { return Call([&] { return eng::FileOps::Rename(a, b); }); }
    bool Remove(const fs::path& p) override { return Call([&] { return eng::FileOps::Remove(p); }); }
    bool SyncFolder(const fs::path& f) override { return Call([&] { return eng::FileOps::SyncFolder(f); }); }

private:
    int m_calls = 0;
    int m_killAt;
    bool m_after;
};

TEST_F(SaveCommitTest, AKillAtEverySystemCallLeavesOneCommit) {
    int calls = 0;
    int sawOld = 0;
    int sawNew = 0;
    for (const bool after : {false, true}) {
        for (int k = 0;; ++k) {
            StartFrom(1);
            std::fflush(nullptr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                KillingOps ops(k, after);
                const Generation g = MakeGeneration(2);
                SavedFiles(m_folder, &ops).SaveAll(&g.stat, &g.game);
                ::_exit(0);  // the save ran to its end: no call left to kill
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            std::string why;
            const int found = LoadedGeneration(m_folder, &why);
            ASSERT_TRUE(found == 1 || found == 2) << "killed " << (after ? "after" : "before") << " call " << k << ": "
                                                  << why;
            if (WEXITSTATUS(status) == 0) {
                EXPECT_EQ(found, 2) << "a finished save is the one found";
                calls = k;
                break;
            }
            (found == 1 ? sawOld : sawNew)++;
            EXPECT_FALSE(fs::exists(m_folder / "player.data.next")) << "the start tidies up (call " << k << ")";
            EXPECT_FALSE(fs::exists(m_folder / "currentGameState.data.next")) << "call " << k;
        }
    }
    // open, write, fsync, close for each staged file and the journal, the journal's rename and
    // folder sync, two renames per file, the last folder sync.
    EXPECT_GE(calls, 16);
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0) << "kills after the commit point are rolled forward";
    std::printf("kill at every call: %d system calls per save, killed before and after each; old commit found %d "
                "times, new one %d times; never a mix\n", calls, sawOld, sawNew);
}

// A page cache over the real folder: file contents survive a power loss only once flushed, and
// folder entries (creations, renames, removals) only once the folder is synced. After `cutAt`
// calls the power is gone: nothing more reaches the disk.
class PowerLossOps : public eng::FileOps {
public:
    PowerLossOps(fs::path folder, int cutAt) : m_folder(std::move(folder)), m_cutAt(cutAt) {
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const int inode = m_nextInode++;
            m_content[inode] = m_synced[inode] = *eng::FileIO::ReadText(entry.path());
            m_entries[entry.path().filename().string()] = inode;
        }
        m_durable = m_entries;
    }

    int Open(const fs::path& p) override {
        if (Cut()) return -1;
        const int fd = eng::FileOps::Open(p);
        if (fd < 0) return fd;
        auto [it, added] = m_entries.try_emplace(p.filename().string(), m_nextInode);
        if (added) ++m_nextInode;
        m_content[it->second].clear();  // created or truncated
        m_handles[fd] = it->second;
        return fd;
    }
    bool Write(int h, const char* d, std::size_t n) override {
        if (Cut()) return false;
        m_content[m_handles.at(h)].append(d, n);
        return eng::FileOps::Write(h, d, n);
    }
    bool Sync(int h) override {
        if (Cut()) return false;
        m_synced[m_handles.at(h)] = m_content[m_handles.at(h)];
        return eng::FileOps::Sync(h);
    }
    bool Close(int h) override {
        m_handles.erase(h);
        if (Cut()) {
            eng::FileOps::Close(h);  // the descriptor is this process's, not the disk's
            return false;
        }
        return eng::FileOps::Close(h);
    }
    bool Rename(const fs::path& a, const fs::path& b) override {
        if (Cut()) return false;
        auto it = m_entries.find(a.filename().string());
        if (it == m_entries.end() || !eng::FileOps::Rename(a, b)) return false;
        m_entries[b.filename().string()] = it->second;
        m_entries.erase(a.filename().string());
        return true;
    }
    bool Remove(const fs::path& p) override {
        if (Cut()) return false;
        m_entries.erase(p.filename().string());
        return eng::FileOps::Remove(p);
    }
    bool SyncFolder(const fs::path& f) override {
        if (Cut()) return false;
        m_durable = m_entries;
        return eng::FileOps::SyncFolder(f);
    }

    bool WasCut() const { return m_calls > m_cutAt; }

    // The folder as the disk holds it after the power came back.
    void PowerLoss() const {
        for (const auto& entry : fs::directory_iterator(m_folder)) fs::remove_all(entry.path());
        for (const auto& [name, inode] : m_durable) {
            const auto synced = m_synced.find(inode);
            std::ofstream(m_folder / name, std::ios::binary) << (synced == m_synced.end() ? "" : synced->second);
        }
    }

private:
    bool Cut() { return m_calls++ >= m_cutAt; }

    fs::path m_folder;
    int m_cutAt;
    int m_calls = 0;
    int m_nextInode = 1;
    std::map<std::string, int> m_entries;  // the folder as the page cache sees it
    std::map<std::string, int> m_durable;  // the folder as the disk holds it
    std::map<int, std::string> m_content;
    std::map<int, std::string> m_synced;
    std::map<int, int> m_handles;
};

TEST_F(SaveCommitTest, APowerLossAtEverySystemCallLeavesOneCommit) {
    int sawOld = 0;
    int sawNew = 0;
    for (int k = 0;; ++k) {
        StartFrom(1);
        PowerLossOps ops(m_folder, k);
        const Generation g = MakeGeneration(2);
        const bool saved = SavedFiles(m_folder, &ops).SaveAll(&g.stat, &g.game);
        const bool finished = !ops.WasCut();
        ops.PowerLoss();
        std::string why;
        const int found = LoadedGeneration(m_folder, &why);
        ASSERT_TRUE(found == 1 || found == 2) << "power lost at call " << k << ": " << why;
        if (finished) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(found, 2) << "a save that returned survives a power loss right after it";
            break;
        }
        (found == 1 ? sawOld : sawNew)++;
        ASSERT_LT(k, 100) << "the save never finished";
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    std::printf("power loss at every call: old commit found %d times, new one %d times; never a mix\n", sawOld, sawNew);

    // The start's own roll-forward is cut by a power loss too: the next start completes it.
    StartFrom(1);
    {
        const Generation g = MakeGeneration(2);
        PowerLossOps cut(m_folder, 16);  // past the journal's folder sync, before the installs end
        SavedFiles(m_folder, &cut).SaveAll(&g.stat, &g.game);
        cut.PowerLoss();
    }
    for (int k = 0; k < 6; ++k) {
        PowerLossOps ops(m_folder, k);
        SavedFiles(m_folder, &ops).Recover();
        ops.PowerLoss();
    }
    std::string why;
    const int found = LoadedGeneration(m_folder, &why);
    EXPECT_TRUE(found == 1 || found == 2) << why;
}

// A process that saves a new generation of both files again and again, killed at random moments;
// it reports each save that returned. The next start must find that generation or the next one.
TEST_F(SaveCommitTest, RandomKillsOfASavingProcess) {
    const char* env = std::getenv("SAVES_KILL_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 30;
    std::mt19937 rng(4242);
    int last = 0;
    int inFlight = 0;
    int rolledForward = 0;
    int dropped = 0;
    int generation = 1;
    StartFrom(generation);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            SavedFiles files(m_folder);
            for (int n = generation + 1;; ++n) {
                const Generation g = MakeGeneration(n);
                if (!files.SaveAll(&g.stat, &g.game)) ::_exit(3);
                if (::write(acks[1], &n, sizeof n) != sizeof n) ::_exit(4);
            }
        }
        ::close(acks[1]);
        // Let it finish a few saves, then kill it wherever it is in the next one.
        int acked = generation;
        const int saves = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(acks[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 6000);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int n = 0; ::read(acks[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) acked = n;  // acks in the pipe
        ::close(acks[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed by itself: " << WEXITSTATUS(status);

        const bool staged = fs::exists(m_folder / "player.data.next") || fs::exists(m_folder / "currentGameState.data.next");
        std::string why;
        const int found = LoadedGeneration(m_folder, &why);
        ASSERT_TRUE(found == acked || found == acked + 1)
            << "round " << round << ": acknowledged " << acked << ", found " << found << " (" << why << ")";
        if (found == acked) ++last;
        else ++inFlight;
        if (staged) (found == acked + 1 ? rolledForward : dropped)++;
        generation = found;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("random kills: %d rounds in %.1f s; found the last save %d times, the one in flight %d times; "
                "staged files rolled forward %d times, dropped %d times; never a mix\n",
                rounds, seconds, last, inFlight, rolledForward, dropped);
    RecordProperty("kills", rounds);
    RecordProperty("found_in_flight", inFlight);
}

} // namespace
