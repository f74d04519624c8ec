// The batch driver: the same seed keeps the same deals whatever the thread count, a stopped
// batch continues where it was, failures are errors, and only one batch runs at a time.
#include "solver/SolveLogic.h"
#include "solver/tool/BatchRunner.h"
#include "solver/tool/FileSyncer.h"
#include "solver/tool/ResultFiles.h"

#include "engine/core/FileIO.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace solver;

class BatchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("solver_batch_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    BatchSettings Settings(const std::string& name, int threads) const {
        BatchSettings s;
        s.draw = 3;
        s.maxTestRun = 12;
        s.maxStep = 300;
        s.filters.desiredPerBucket = 2;
        s.seed = 77;
        s.threads = threads;
        s.root = m_dir / name;
        s.progress = false;
        return s;
    }

    // Every file of a tree below `sub`, by relative name, with its contents.
    static std::map<std::string, std::string> Files(const fs::path& root) {
        std::map<std::string, std::string> files;
        for (const char* sub : {"DeskData", "DeskData_DeskCode"}) {
            if (!fs::exists(root / sub)) continue;
            for (const auto& e : fs::recursive_directory_iterator(root / sub)) {
                if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = *eng::FileIO::ReadText(e.path());
            }
        }
        return files;
    }

    fs::path m_dir;
};

// A commit counts kept deals only once their files are written whole and flushed: the wait must
// see every file given before it, fail for one that cannot be written (logged), and start clean.
TEST_F(BatchRunnerTest, FileSyncerWritesEveryFileBeforeTheWaitEndsAndReportsAFailedOne) {
    FileSyncer syncer(3);
    EXPECT_TRUE(syncer.Wait());  // nothing given: no threads, nothing to wait for
    for (int i = 0; i < 4; ++i) fs::create_directories(m_dir / fmt::format("sub{}", i));
    for (int i = 0; i < 40; ++i) syncer.Write(m_dir / fmt::format("sub{}", i % 4) / fmt::format("f{}.json", i), std::to_string(i));
    bool flushed = false;
    EXPECT_TRUE(syncer.Wait(&flushed));
    EXPECT_TRUE(flushed);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(eng::FileIO::ReadText(m_dir / fmt::format("sub{}", i % 4) / fmt::format("f{}.json", i)), std::to_string(i));
    }
    EXPECT_FALSE(fs::exists(m_dir / "sub0" / "f0.json.tmp"));
    syncer.Write(m_dir / "no-such-folder" / "f.json", "{}");
    EXPECT_FALSE(syncer.Wait());
    syncer.Write(m_dir / "sub0" / "again.json", "{}");
    EXPECT_TRUE(syncer.Wait());
}

TEST_F(BatchRunnerTest, SameSeedKeepsSameDealsWhateverTheThreadCount) {
    std::atomic<bool> stop{false};
    const BatchOutcome one = Solve(Settings("one", 1), stop);
    const BatchOutcome four = Solve(Settings("four", 4), stop);
    ASSERT_EQ(one.status, BatchOutcome::Status::Done) << one.error;
    ASSERT_EQ(four.status, BatchOutcome::Status::Done) << four.error;
    EXPECT_EQ(one.tried, four.tried);
    EXPECT_EQ(one.deskCount, 20);
    for (int b = 0; b < 10; ++b) EXPECT_EQ(one.kept[b], 2);
    const auto a = Files(m_dir / "one");
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a, Files(m_dir / "four"));
    // Every kept deal lies in the bucket of its win rate, and its two files agree.
    for (const auto& [name, text] : a) {
        if (name.rfind("DeskData_DeskCode", 0) == 0) continue;
        std::string error;
        auto record = SavedDeskDataFromText(text, &error);
        ASSERT_TRUE(record) << name << ": " << error;
        EXPECT_TRUE(IsPermutation52(record->DeskCode));
        const std::string folder = fmt::format("/{}/desk3_", winrateSubPath(record->WinRate));
        EXPECT_NE(name.find(folder), std::string::npos) << name;
        EXPECT_EQ(a.at("DeskData_DeskCode" + name.substr(std::string("DeskData").size())), DeckCodeText(record->DeskCode));
    }
}

TEST_F(BatchRunnerTest, StoppedBatchContinuesToTheSameLibrary) {
    std::atomic<bool> stop{false};
    const BatchOutcome whole = Solve(Settings("whole", 2), stop);
    ASSERT_EQ(whole.status, BatchOutcome::Status::Done);

    // Cut the batch off after a few deals (as a crash or Ctrl-C would), then start it again.
    BatchSettings part = Settings("parts", 3);
    part.maxDeals = 15;
    const BatchOutcome first = Solve(part, stop);
    ASSERT_NE(first.status, BatchOutcome::Status::Failed) << first.error;
    bool done = true;
    auto saved = ReadBatchState(part.root, 3, &done);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(done);
    EXPECT_EQ(saved->tried, 15);

    part.maxDeals = -1;
    part.seed.reset();  // a restart without a seed continues the saved one
    const BatchOutcome rest = Solve(part, stop);
    ASSERT_EQ(rest.status, BatchOutcome::Status::Done) << rest.error;
    EXPECT_EQ(rest.tried, whole.tried);
    EXPECT_EQ(rest.deskCount, whole.deskCount);
    EXPECT_EQ(Files(m_dir / "whole"), Files(m_dir / "parts"));

    // A finished batch started again does nothing more.
    const BatchOutcome again = Solve(part, stop);
    EXPECT_EQ(again.status, BatchOutcome::Status::Done);
    EXPECT_EQ(again.tried, whole.tried);
}

TEST_F(BatchRunnerTest, StopFlagEndsTheBatchWithWholeFiles) {
    std::atomic<bool> stop{false};
    BatchSettings s = Settings("stopped", 3);
    s.filters.desiredPerBucket = 1000;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const BatchOutcome outcome = Solve(s, stop);
    stopper.join();
    EXPECT_EQ(outcome.status, BatchOutcome::Status::Stopped);
    auto saved = ReadBatchState(s.root, 3);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->tried, outcome.tried);
    int kept = 0;
    for (int b = 0; b < 10; ++b) kept += saved->kept[b];
    EXPECT_EQ(static_cast<int>(Files(s.root).size()), 2 * kept);
    for (const auto& [name, text] : Files(s.root)) EXPECT_FALSE(text.empty()) << name;
}

TEST_F(BatchRunnerTest, RefusesWhatWouldMixOrLoseDeals) {
    std::atomic<bool> stop{false};
    // A failed write is an error, not success: the output tree is a plain file here.
    BatchSettings blocked = Settings("blocked", 2);
    fs::create_directories(blocked.root);
    ASSERT_TRUE(eng::FileIO::WriteAtomic(blocked.root / "DeskData", "not a folder"));
    const BatchOutcome failed = Solve(blocked, stop);
    EXPECT_EQ(failed.status, BatchOutcome::Status::Failed);
    EXPECT_NE(failed.error.find("DeskData"), std::string::npos) << failed.error;

    // A saved batch continues only with its own settings and seed.
    BatchSettings s = Settings("saved", 2);
    s.maxDeals = 5;
    ASSERT_NE(Solve(s, stop).status, BatchOutcome::Status::Failed);
    s.maxDeals = -1;
    s.maxTestRun = 13;
    EXPECT_EQ(Solve(s, stop).status, BatchOutcome::Status::Failed);
    s.maxTestRun = 12;
    s.seed = 78;
    EXPECT_EQ(Solve(s, stop).status, BatchOutcome::Status::Failed);
    s.fresh = true;
    s.maxDeals = 3;
    EXPECT_NE(Solve(s, stop).status, BatchOutcome::Status::Failed);

    // One batch at a time: a second one while the first runs is refused.
    std::atomic<bool> stopLong{false};
    BatchSettings longRun = Settings("long", 2);
    longRun.filters.desiredPerBucket = 1000;
    BatchOutcome second;
    std::thread first([&] { Solve(longRun, stopLong); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    second = Solve(Settings("other", 1), stop);
    stopLong = true;
    first.join();
    EXPECT_EQ(second.status, BatchOutcome::Status::Failed);
    EXPECT_NE(second.error.find("one batch at a time"), std::string::npos);
}

TEST_F(BatchRunnerTest, OnlyReachableBucketsMustFillAndContradictionsAreRefused) {
    // Ten playouts give win rates 10, 20, ... 100: bucket 0 is out of reach, and the batch still ends.
    std::atomic<bool> stop{false};
    BatchSettings s = Settings("ten", 2);
    s.maxTestRun = 10;
    s.filters.desiredPerBucket = 1;
    const BatchOutcome outcome = Solve(s, stop);
    ASSERT_EQ(outcome.status, BatchOutcome::Status::Done) << outcome.error;
    EXPECT_EQ(outcome.kept[0], 0);
    EXPECT_EQ(outcome.deskCount, 9);

    struct Case {
        const char* what;
        void (*change)(BatchSettings&);
        const char* error;
    };
    const Case cases[] = {
        {"win rates", [](BatchSettings& b) { b.filters.minWinRate = 80; b.filters.maxWinRate = 20; }, "lies above the highest"},
        {"win steps", [](BatchSettings& b) { b.filters.minStep = 90; b.filters.maxStep = 10; }, "lies above its highest"},
        {"from foundation", [](BatchSettings& b) { b.filters.minMoveFromFoudation = 5; b.filters.maxMoveFromFoudation = 4; }, "foundation"},
        {"challenge", [](BatchSettings& b) { b.filters.minSeeChallenge = {0, 9}; b.filters.maxSeeChallenge = {5, 3}; }, "challenge 1"},
        {"nothing reachable", [](BatchSettings& b) { b.maxTestRun = 1; b.filters.maxWinRate = 99; }, "no deal could ever be kept"},
        {"draw", [](BatchSettings& b) { b.draw = 2; }, "draw mode"},
        {"per bucket", [](BatchSettings& b) { b.filters.desiredPerBucket = 0; }, "per bucket"},
    };
    for (const Case& c : cases) {
        BatchSettings bad = Settings(std::string("bad_") + c.what, 1);
        c.change(bad);
        const BatchOutcome refused = Solve(bad, stop);
        EXPECT_EQ(refused.status, BatchOutcome::Status::Failed) << c.what;
        EXPECT_NE(refused.error.find(c.error), std::string::npos) << c.what << ": " << refused.error;
        EXPECT_FALSE(fs::exists(bad.root / "DeskData")) << c.what;
    }
}

} // namespace
