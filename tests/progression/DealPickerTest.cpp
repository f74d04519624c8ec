/*
 * Checks the way from a counted game number and a win target to a bucket, from the bucket to a
 * deal path, and from the path to a deck of 52 cards. Small indexes written as JSON pin exact
 * paths, while the resources folder of the source tree checks the real library. Random generators
 * have fixed seeds, so runs repeat. The failure tests expect a deck in every case: another
 * readable deal where there is one, otherwise a shuffled deck. They create the log capture before
 * the calls whose messages they look for.
 */
#include "progression/DealPicker.h"

#include "engine/core/FileIO.h"
#include "engine/core/Random.h"
#include "rules/GamePlayTool.h"

#include "ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

using progression_test::LogCapture;
using progression_test::TempFolder;

namespace {

std::filesystem::path SourceResources() { return std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources"; }

// Builds a full deck in which each card from 0 to 51 appears once, turned left by rotate places: 5
// gives 5, 6, ... 51, 0, ... 4. Different values make files that can be told apart. rotate must
// not be negative.
std::string DeckText(int rotate) {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    std::rotate(code.begin(), code.begin() + rotate % 52, code.end());
    return GamePlayTool::DeckCodeText(code);
}

// A small library: draw-one buckets hold "b<k>_000000<k>" except the empty ones given.
ResourcesDeskPath SmallIndex(const std::set<int>& emptyBuckets) {
    ResourcesDeskPath index;
    std::string json = R"({"List1":[)";
    // A bucket's number is its position in the list, so an empty bucket still writes its empty
    // list; leaving it out would shift all later buckets.
    for (int b = 0; b < 10; ++b) {
        if (b) json += ",";
        json += R"({"list":[)";
        if (!emptyBuckets.count(b)) json += "\"b" + std::to_string(b) + "_000000" + std::to_string(b) + "\"";
        json += "]}";
    }
    // Draw-three gets a single name, in bucket 0, which no draw-one bucket holds.
    json += R"(],"List3":[{"list":["t0_0012345"]}]})";
    index.FromJson(json);
    return index;
}

} // namespace

TEST(DealPickerTest, SpecialDealsFollowTheirPeriod) {
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int n = from; n <= to; ++n) v.push_back(n);
        return v;
    };
    struct Case {
        int O, B;
        std::vector<int> due;  // counted games 0-22 that get a special deal
    };
    // A game is due when it lies a whole number of periods after O, the period being B without its
    // sign: 5 and 4 give 9, 13, 17; 5 and -3 give 8, 11, 14. Game O itself is not due, and a
    // period of 0 gives none.
    const Case cases[] = {
        {5, 4, {9, 13, 17, 21}},  // the defaults
        {5, 0, {}},               // never
        {5, -1, range(6, 22)},    // every game after the first O
        {0, 1, range(1, 22)},
        {2, 3, {5, 8, 11, 14, 17, 20}},
        {5, -3, {8, 11, 14, 17, 20}},
    };
    for (const auto& c : cases) {
        std::vector<int> due;
        for (int n = 0; n <= 22; ++n)
            if (DealPicker::IsSpecialDeal(n, c.O, c.B)) due.push_back(n);
        EXPECT_EQ(due, c.due) << "O=" << c.O << " B=" << c.B;
    }
}

TEST(DealPickerTest, BucketComesFromTheTargetAndSpecialDealsShiftIt) {
    ResourcesDeskPath index = SmallIndex({});
    eng::Random random(7);
    DealPicker picker(index, SourceResources(), random);
    MapPickingConfig config;
    struct Case {
        int target, n;
        int bucket, specialMap;
    };
    // An ordinary game uses target / 10, held within 0 to 9, so -20 gives 0 and 140 gives 9. Game
    // 9 is special under the default config: a high target moves down by 40, (75 - 40) / 10 = 3,
    // and a low one up, (15 + 40) / 10 = 5. Game 10 is ordinary again, so 75 gives 7.
    const Case cases[] = {
        {60, 1, 6, 0},  {60, 8, 6, 0},  {0, 3, 0, 0},   {99, 3, 9, 0},  {-20, 3, 0, 0}, {140, 3, 9, 0},
        {75, 9, 3, -1}, {15, 9, 5, 1},  {75, 13, 3, -1}, {75, 10, 7, 0}, {45, 2, 4, 0},
    };
    for (const auto& c : cases) {
        const DealChoice choice = picker.ChooseRandom(true, c.target, c.n, config);
        EXPECT_EQ(choice.bucket, c.bucket) << c.target << " game " << c.n;
        EXPECT_EQ(choice.specialMap, c.specialMap) << c.target << " game " << c.n;
        EXPECT_EQ(choice.path, "1/" + std::to_string(c.bucket) + "/b" + std::to_string(c.bucket) + "_000000" +
                                   std::to_string(c.bucket));
    }
    // Between H and G a coin decides: bucket 9 (60 + 40, clamped) or bucket 2 (60 - 40).
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) {
        const DealChoice choice = picker.ChooseRandom(true, 60, 9, config);
        ++seen[choice.bucket];
        // The sign must agree with the direction of the shift: 1 for the raised bucket, -1 for the
        // lowered one.
        EXPECT_EQ(choice.specialMap, choice.bucket == 9 ? 1 : -1);
    }
    EXPECT_EQ(seen.size(), 2u);
    // About 100 of the 200 draws are expected on each side, so a bound of 50 rules out a lopsided
    // coin without demanding an exact split.
    EXPECT_GT(seen[9], 50);
    EXPECT_GT(seen[2], 50);
}

TEST(DealPickerTest, EmptyBucketTakesTheNearestOne) {
    ResourcesDeskPath index = SmallIndex({3, 4, 5, 9});
    eng::Random random(1);
    DealPicker picker(index, SourceResources(), random);
    LogCapture log;
    // The target only settles which side wins at equal distance. Buckets 2 and 6 are both two
    // steps from 4; 44 lies in the lower half of its ten and takes 2, 47 takes 6.
    EXPECT_EQ(picker.PickFromBucket(true, 4, 44), "1/2/b2_0000002");  // 3 and 5 empty, lower half looks down
    EXPECT_EQ(picker.PickFromBucket(true, 4, 47), "1/6/b6_0000006");  // upper half looks up
    // 95 is in the upper half, but there is no bucket above 9, so the search goes down.
    EXPECT_EQ(picker.PickFromBucket(true, 9, 95), "1/8/b8_0000008");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "empty"));
    // A draw mode without any deal gives an empty path, logged.
    ResourcesDeskPath empty;
    empty.FromJson("{}");
    DealPicker none(empty, SourceResources(), random);
    EXPECT_EQ(none.PickFromBucket(false, 5, 50), "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no draw-3 deals"));
}

TEST(DealPickerTest, TheRealLibraryIndexesDailyDealsByDayAndFindsNames) {
    ResourcesDeskPath index;
    ASSERT_TRUE(index.Load(SourceResources()));
    for (int b = 0; b < 10; ++b) {
        EXPECT_FALSE(index.Bucket(true, b).empty()) << b;
        EXPECT_FALSE(index.Bucket(false, b).empty()) << b;
    }
    // Each month has 31 slots whatever its real length: 2 * 31 + 13 = 75 for 14 March. The last
    // slot is 371, so the table holds 372 entries.
    EXPECT_EQ(ResourcesDeskPath::DayIndex(3, 14), 75u);
    EXPECT_EQ(ResourcesDeskPath::DayIndex(1, 1), 0u);
    EXPECT_EQ(ResourcesDeskPath::DayIndex(12, 31), 371u);
    eng::Random random(3);
    DealPicker picker(index, SourceResources(), random);
    for (bool draw1 : {true, false}) {
        const std::string path = picker.DailyPath(draw1, 3, 14);
        EXPECT_EQ(path, index.DailyData[draw1 ? 0 : 1].list[75]);
        // Both outputs start with wrong values, so the checks below pass only if ParsePath really
        // writes them.
        bool d1 = !draw1;
        int bucket = -1;
        ASSERT_TRUE(ResourcesDeskPath::ParsePath(path, &d1, &bucket, nullptr)) << path;
        EXPECT_EQ(d1, draw1);
        EXPECT_GE(bucket, 4);  // days 11-20 are medium deals
        EXPECT_LE(bucket, 6);
        const auto deal = picker.LoadDeal(path, draw1);
        EXPECT_FALSE(deal.fallback);
        EXPECT_EQ(deal.deckCode.size(), 52u);
    }
    // A name search pads with zeros and looks in draw-one first.
    const std::string someName = index.Bucket(true, 4).front();
    const auto digits = someName.substr(6, 7);  // "desk1_0001234_56"
    // Converting to a number drops the leading zeros, so the search has to pad the text back to
    // seven digits to find the name.
    const std::string found = picker.FindByName(std::to_string(std::stoi(digits)));
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.find(digits), std::string::npos);
    EXPECT_EQ(found[0], '1');
    EXPECT_EQ(picker.FindByName("no such deal"), "");
    // The text form of the daily table reads the same.
    ResourcesDeskPath fromText;
    ASSERT_TRUE(fromText.ReadDailyText(*eng::FileIO::ReadText(SourceResources() / "DailyData.data")));
    EXPECT_EQ(fromText.DailyData, index.DailyData);
}

TEST(DealPickerTest, SmallIndexSearchFallsBackToDrawThree) {
    ResourcesDeskPath index = SmallIndex({});
    eng::Random random(3);
    DealPicker picker(index, SourceResources(), random);
    // Padded to 0012345, this number exists only in draw-three, so the search must go on after
    // draw-one finds nothing.
    EXPECT_EQ(picker.FindByName("12345"), "3/0/t0_0012345");
    EXPECT_EQ(picker.FindByName("3"), "1/3/b3_0000003");
}

TEST(DealPickerTest, BadDealFilesAndHostilePathsFallBackToAnotherDeal) {
    TempFolder folder;
    ResourcesDeskPath index;
    // The two lists treat bad entries differently. A bucket drops them, since any of its names
    // will do, while the daily table blanks them, since the position is the day. The short daily
    // list is also filled up to 372 entries.
    index.FromJson(R"({"List1":[{"list":["good","missing","broken","short","../../evil","a/b",""]}],
        "DailyData":[{"list":["1/0/good","../x","1/0/../../y",7]},{"list":[]}]})");
    EXPECT_EQ(index.Bucket(true, 0), (std::vector<std::string>{"good", "missing", "broken", "short"}));
    EXPECT_EQ(index.DailyData[0].list.size(), 372u);
    EXPECT_EQ(index.DailyData[0].list[1], "");  // unsafe entries keep their place, empty
    EXPECT_EQ(index.DailyData[0].list[3], "");
    // This is the only indexed deal that can be read: missing has no file, broken is cut off in
    // the middle, and short holds three cards.
    folder.Write("DeskData_DeskCode/1/0/good.json", DeckText(5));
    folder.Write("DeskData_DeskCode/1/0/broken.json", "{\"list\":[1,2,");
    folder.Write("DeskData_DeskCode/1/0/short.json", "{\"list\":[1,2,3]}");
    // A valid deck outside the deal folder. If "../outside" were followed, the deck would read as
    // DeckText(9) and not as the expected DeckText(5).
    folder.Write("outside.json", DeckText(9));
    eng::Random random(11);
    DealPicker picker(index, folder.Path(), random);
    LogCapture log;
    for (const std::string bad : {"1/0/missing", "1/0/broken", "1/0/short", "1/0/../../outside", "../outside",
                                  "/etc/passwd", ""}) {
        const auto deal = picker.LoadDeal(bad, true);
        EXPECT_TRUE(deal.fallback) << bad;
        EXPECT_EQ(deal.path, "1/0/good") << bad;
        EXPECT_EQ(GamePlayTool::DeckCodeText(deal.deckCode), DeckText(5)) << bad;
    }
    // Seven bad paths were tried, so this expects at least as many warnings as paths.
    EXPECT_GE(log.Count(eng::LogLevel::Warning), 7u);
    // The day with a bad entry still gets a deal, the same one every time.
    EXPECT_EQ(picker.DailyPath(true, 1, 1), "1/0/good");
    EXPECT_EQ(picker.DailyPath(true, 1, 2), picker.DailyPath(true, 1, 2));
    EXPECT_FALSE(picker.DailyPath(true, 1, 2).empty());
    // Month 13, day 40 would be slot 12 * 31 + 39 = 411, past the end of the table, and must still
    // give a path.
    EXPECT_FALSE(picker.DailyPath(true, 13, 40).empty());
}

TEST(DealPickerTest, NoReadableDealGivesAShuffledDeck) {
    TempFolder folder;
    ResourcesDeskPath index;
    LogCapture log;
    EXPECT_FALSE(index.Load(folder.Path()));  // no index at all
    eng::Random random(5);
    DealPicker picker(index, folder.Path(), random);
    const DealChoice choice = picker.ChooseRandom(true, 60, 1, MapPickingConfig());
    EXPECT_EQ(choice.path, "");
    const auto deal = picker.LoadDeal(choice.path, true);
    EXPECT_TRUE(deal.fallback);
    // The path stays empty because the shuffled deck comes from no file; fallback is what marks
    // it.
    EXPECT_EQ(deal.path, "");
    EXPECT_EQ(GamePlayTool::CheckDeckCode(deal.deckCode), "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "shuffled"));
}
