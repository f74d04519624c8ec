// The library's index, daily table, collected lists and packed results.
#include "solver/tool/LibraryFiles.h"
#include "solver/tool/ResultFiles.h"

#include "engine/core/FileIO.h"
#include "solver/SolveLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace solver;

// Exercises the deal library's files in a scratch folder: indexing bucket folders, drawing daily
// tables, collecting results, packing them and parsing deck codes. The tests write small files
// through the library's own helpers, run one operation, then read the output back and compare. The
// fixture gives each test its own folder, and Record supplies valid results that differ only in
// their win rate and win count. Failures are reported as error text, so an empty string means
// success throughout.
class LibraryFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and test name keep tests running at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() /
                ("solver_library_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run that stopped before TearDown would add stray files to
        // the counts.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static SavedDeskData Record(int winRate) {
        SavedDeskData r;
        r.DeskCode.resize(52);
        std::iota(r.DeskCode.begin(), r.DeskCode.end(), 0);
        r.TestRun = 200;
        // Keeps the record consistent with its 200 runs: a rate of 57 gives 114 wins, and 114 /
        // 200 is 57%.
        r.WinCount = winRate * 2;
        r.WinRate = winRate;
        r.WinMove = SolverMoveList{{SolverMove::StockDraw()}, 3};
        return r;
    }

    fs::path m_dir;
};

TEST_F(LibraryFilesTest, ReadDataCountsTheBucketFolders) {
    const fs::path library = m_dir / "DeskData_DeskCode";
    for (int b = 0; b < 10; ++b) {
        // Bucket b gets b + 1 deals, so each bucket has a different size and a mixed-up bucket
        // shows in the counts.
        for (int n = 0; n <= b; ++n) {
            fs::create_directories(library / "1" / std::to_string(b));
            ASSERT_TRUE(eng::FileIO::WriteAtomic(library / "1" / std::to_string(b) / ("desk1_000000" + std::to_string(n) + "_5.json"), "{}"));
        }
    }
    // Must not be indexed: bucket 3 is still expected to hold 4 deals, not 5.
    ASSERT_TRUE(eng::FileIO::WriteAtomic(library / "1" / "3" / "desk1_0000000_5.json.meta", "x"));
    fs::create_directories(library / "3" / "7");
    // The only draw-three deal, which leaves the other nine draw-three buckets empty.
    ASSERT_TRUE(eng::FileIO::WriteAtomic(library / "3" / "7" / "desk3_0000001_77.json", "{}"));
    ResourcesDeskPath index;
    index.readData(library);
    ASSERT_EQ(index.List1.size(), 10u);
    ASSERT_EQ(index.List3.size(), 10u);
    for (int b = 0; b < 10; ++b) EXPECT_EQ(index.List1[b].size(), static_cast<std::size_t>(b + 1));
    EXPECT_EQ(index.List1[0][0], "desk1_0000000_5");
    EXPECT_EQ(index.List3[7], std::vector<std::string>{"desk3_0000001_77"});

    SolverRng rng(3);
    std::string error;
    index.GenerateDailyData(rng, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(index.DailyData.size(), 2u);
    for (const auto& list : index.DailyData) ASSERT_EQ(list.size(), 372u);
    for (int i = 0; i < 372; ++i) {
        const std::string& path = index.DailyData[0][i];
        // Paths look like "1/7/desk1_...", so the character at position 2 is the bucket digit.
        const int bucket = path[2] - '0';
        // The 372 entries are 12 runs of 31. Within a run, entries 0-9 come from buckets 7-9,
        // 10-19 from buckets 4-6 and 20-30 from buckets 0-3.
        const int r = i % 31;
        if (r <= 9) EXPECT_GE(bucket, 7);
        else if (r >= 20) EXPECT_LE(bucket, 3);
        else EXPECT_TRUE(bucket >= 4 && bucket <= 6);
        EXPECT_TRUE(fs::exists(library / (path + ".json"))) << path;  // never past the end of a small bucket
        EXPECT_EQ(index.DailyData[1][i], "3/7/desk3_0000001_77");      // empty buckets borrow the nearest deals
    }
    const std::string text = index.DailyText();
    // Two lists of 372 entries give 372 lines, so the text has one line per index, not one per
    // deal.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 372);
    ResourcesDeskPath back;
    ASSERT_TRUE(ResourcesDeskPath::FromJson(nlohmann::json::parse(index.ToJson().dump()), back, &error)) << error;
    EXPECT_EQ(back.List1, index.List1);
    EXPECT_EQ(back.DailyData, index.DailyData);

    ResourcesDeskPath empty;
    // Reading a folder that does not exist leaves no deal to borrow from, so the daily draw has to
    // report an error.
    empty.readData(m_dir / "nothing");
    empty.GenerateDailyData(rng, &error);
    EXPECT_FALSE(error.empty());
}

TEST_F(LibraryFilesTest, MakeDataSortsAndDrawsDailyIndexesByQuarter) {
    std::vector<fs::path> files;
    // Out of order on purpose. Sorted by rate, the file numbers become 1, 5, 3, 7, 2, 6, 0, 4.
    const int rates[8] = {70, 10, 50, 30, 90, 20, 60, 40};
    for (int i = 0; i < 8; ++i) {
        files.push_back(m_dir / ("desk1_000000" + std::to_string(i) + ".json"));
        ASSERT_TRUE(eng::FileIO::WriteAtomic(files.back(), ToJsonLine(Record(rates[i]))));
    }
    SolverRng rng(11);
    GamePlayLvDatas collected;
    std::string error;
    MakeData(files, rng, collected, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(collected.data.size(), 8u);
    for (std::size_t i = 1; i < 8; ++i) EXPECT_LE(collected.data[i - 1].WinRate, collected.data[i].WinRate);
    // The ID is the file name without its extension; file 1 has the lowest rate, 10.
    EXPECT_EQ(collected.data[0].ID, "desk1_0000001");
    ASSERT_EQ(collected.DailyIndex.size(), 372u);
    for (int i = 0; i < 372; ++i) {
        // DailyIndex holds positions in the sorted list. Of the eight, 6 and 7 are the quarter
        // with the highest rates (70 and 90), then come 4 and 5, then 2 and 3. The lowest quarter,
        // 0 and 1, is not drawn.
        const int r = i % 31, v = collected.DailyIndex[i];
        if (r <= 11) EXPECT_TRUE(v == 6 || v == 7) << i;
        else if (r <= 21) EXPECT_TRUE(v == 4 || v == 5) << i;
        else EXPECT_TRUE(v == 2 || v == 3) << i;
    }
    GamePlayLvDatas back;
    ASSERT_TRUE(GamePlayLvDatas::FromJson(nlohmann::json::parse(collected.ToJson().dump()), back, &error)) << error;
    EXPECT_EQ(back.data.size(), 8u);
    EXPECT_EQ(back.DailyIndex, collected.DailyIndex);
    // The first line is exactly 16 characters: the index, a tab, the 13-character ID and the line
    // break.
    EXPECT_EQ(IndexListText(back).substr(0, 16), "0\tdesk1_0000001\n");

    // A broken file names itself and nothing is collected.
    ASSERT_TRUE(eng::FileIO::WriteAtomic(m_dir / "bad.json", "{\"DeskCode\":[1,1]}"));
    // The eight good files stay in the list, so an empty result shows that one bad file cancels
    // the whole collection instead of being skipped.
    files.push_back(m_dir / "bad.json");
    GamePlayLvDatas none;
    MakeData(files, rng, none, &error);
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    EXPECT_TRUE(none.data.empty());
}

TEST_F(LibraryFilesTest, PackWritesTheLibraryAndReadableResults) {
    const fs::path root = m_dir / "SolitaireTool";
    ASSERT_TRUE(SaveResult(root, Record(57), "desk1_0000000_57", 5, 1).empty());
    // A rate of 100 belongs in bucket 9, the last one, as there is no bucket 10.
    ASSERT_TRUE(SaveResult(root, Record(100), "desk3_0000001_100", 9, 3).empty());
    int packed = 0;
    ASSERT_EQ(PackLibrary(root, m_dir / "lib", &packed), "");
    EXPECT_EQ(packed, 2);
    // The deal file holds only the deck code; the full record goes into the packed results for its
    // draw mode.
    EXPECT_EQ(*eng::FileIO::ReadText(m_dir / "lib" / "1" / "5" / "desk1_0000000_57.json"), DeckCodeText(Record(57).DeskCode));
    std::string error;
    auto results = ReadPackedResults(m_dir / "lib" / "results_draw3.jsonl.xz", &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Path, "3/9/desk3_0000001_100");
    EXPECT_EQ(results[0].record, Record(100));

    // A record filed in the wrong bucket is refused rather than packed.
    ASSERT_TRUE(SaveResult(root, Record(12), "desk1_0000002_12", 4, 1).empty());
    // The two good records are still under root, so a single misfiled one is enough to make
    // packing fail.
    EXPECT_NE(PackLibrary(root, m_dir / "lib2", &packed).find("bucket 4"), std::string::npos);

    EXPECT_NE(XzDecompress("not xz", &error), "x");
    EXPECT_FALSE(error.empty());
}

TEST_F(LibraryFilesTest, DeckCodesAreCheckedByPosition) {
    std::string error;
    std::vector<int> code(52);
    std::iota(code.begin(), code.end(), 0);
    EXPECT_EQ(ParseDeckCode(DeckCodeText(code), &error), code);
    EXPECT_TRUE(error.empty());
    // A failed parse returns an empty list, and the reason is in the error text.
    EXPECT_EQ(ParseDeckCode("[0,1,2]", &error), std::vector<int>{});
    EXPECT_NE(error.find("52"), std::string::npos);
    // Card 3 already lies at position 3, so the error names position 9, where it turns up the
    // second time.
    code[9] = 3;
    ParseDeckCode(DeckCodeText(code), &error);
    EXPECT_NE(error.find("position 9 repeats card 3"), std::string::npos) << error;
    // IDs run from 0 to 51, so 60 is out of range instead of a repeat.
    code[9] = 60;
    ParseDeckCode(DeckCodeText(code), &error);
    EXPECT_NE(error.find("position 9"), std::string::npos) << error;
    ParseDeckCode("{\"list\": \"x\"}", &error);
    EXPECT_FALSE(error.empty());
    // The parts are the draw mode, the deal number padded to seven digits and the win rate.
    EXPECT_EQ(DeskName(1, 42, 57), "desk1_0000042_57");
}

} // namespace
