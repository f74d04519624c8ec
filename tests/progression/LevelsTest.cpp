// The level arithmetic, the tables' readers and the checks of the profile's level fields.
#include "progression/ConfigManager.h"
#include "progression/Experience.h"
#include "tests/progression/ProgressionTestSupport.h"
#include "rules/PlayerStat.h"

#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Four entries: levels 1-3 in the first stage (100, 120, 150), 200 for each second-stage level.
UserLevelConfig SmallTable(std::int32_t expPerWin = 80) {
    UserLevelConfig config;
    // The sum of all entries but the last, 100 + 120 + 150; the 200 belongs to the second stage.
    // Change the table and this total together, or the first stage ends where the table does not.
    config.maxExp = 370;
    config.maxLevel = 200;
    config.expPerWin = expPerWin;
    config.expRequire = {100, 120, 150, 200};
    return config;
}

// TitlePick refers to a title's index in this list, not to its level, so the order of the levels
// matters.
UserTitlesConfig Titles(std::vector<std::int32_t> levels) {
    UserTitlesConfig titles;
    for (auto level : levels) titles.data.push_back({level, std::to_string(level), "Locked"});
    return titles;
}

// exp is the first-stage total; exp1 is the experience inside the current second-stage level, and
// lv1 the levels gained above 100.
PlayerStat Player(std::int32_t exp, std::int32_t exp1 = 0, std::int32_t lv1 = 0) {
    PlayerStat stat;
    stat.Exp = exp;
    stat.Exp1 = exp1;
    stat.Lv1 = lv1;
    return stat;
}

} // namespace

// A LevelInfo holds the level, the experience inside it and the experience it needs: 219 is 219 -
// 100 = 119 of 120 in level 2. From 370 on the result is level 100 whatever the surplus, though
// this table has only three levels below it.
TEST(LevelsTest, FirstStageLevelOfAnExperienceTotal) {
    const UserLevelConfig table = SmallTable();
    const struct {
        std::int64_t exp;
        LevelInfo level;
    } cases[] = {
        {0, {1, 0, 100}},   {99, {1, 99, 100}},   {100, {2, 0, 120}},  {219, {2, 119, 120}},
        {220, {3, 0, 150}}, {369, {3, 149, 150}}, {370, {100, 0, 0}},  {5000, {100, 0, 0}},
        {-5, {1, 0, 100}},  // a negative total must not read before the table
    };
    for (const auto& c : cases) EXPECT_EQ(table.CaculateOldLevel(c.exp), c.level) << "exp " << c.exp;
}

// The second stage has begun once Exp1 or Lv1 is above 0. The last row has Exp1 at 0, as right
// after a level-up, and must still give 100 + 2, so looking at Exp1 alone would not do.
TEST(LevelsTest, CurrentLevelUsesTheSecondStageOnceItHasBegun) {
    const UserLevelConfig table = SmallTable();
    EXPECT_EQ(Experience::GetLevelInfo(PlayerStat{}, table), (LevelInfo{1, 0, 100}));
    EXPECT_EQ(Experience::GetLevelInfo(Player(500, 30, 0), table), (LevelInfo{100, 30, 200}));
    EXPECT_EQ(Experience::GetLevelInfo(Player(500, 0, 2), table), (LevelInfo{102, 0, 200}));
}

TEST(LevelsTest, AWinAddsExperienceInTheRightStage) {
    const UserTitlesConfig none;
    const struct {
        const char* what;
        PlayerStat before;
        std::int32_t expPerWin;
        LevelInfo last, next;
        bool changed;
        std::int32_t exp, exp1, lv1;
    } cases[] = {
        {"within a level", Player(0), 80, {1, 0, 100}, {1, 80, 100}, false, 80, 0, 0},
        {"level-up", Player(40), 80, {1, 40, 100}, {2, 20, 120}, true, 120, 0, 0},
        {"passes maxExp unclamped", Player(369), 80, {3, 149, 150}, {100, 0, 0}, true, 449, 0, 0},
        {"first second-stage win", Player(370), 80, {100, 0, 0}, {100, 80, 200}, false, 370, 80, 0},
        {"second-stage level-up", Player(400, 150), 80, {100, 150, 200}, {101, 30, 200}, true, 400, 30, 1},
        {"at most one level a win", Player(400, 0, 0), 500, {100, 0, 0}, {101, 300, 200}, true, 400, 300, 1},
    };
    // 369 + 80 = 449 stays whole in Exp and nothing spills into the second stage, which starts
    // with the next win. There, 150 + 80 = 230 passes 200 and leaves 30. A win of 500 leaves 300,
    // more than the level needs, because only one level is taken off.
    for (const auto& c : cases) {
        PlayerStat stat = c.before;
        const ExpChange change = Experience::AddExp(stat, SmallTable(c.expPerWin), none);
        EXPECT_EQ(change.lastLevel, c.last) << c.what;
        EXPECT_EQ(change.nextLevel, c.next) << c.what;
        EXPECT_EQ(change.levelChanged, c.changed) << c.what;
        EXPECT_EQ(std::tuple(stat.Exp, stat.Exp1, stat.Lv1), std::tuple(c.exp, c.exp1, c.lv1)) << c.what;
    }
}

// The new level must equal a title's level. 200 + 80 = 280 reaches level 3, and 190 + 80 = 270
// passes 200 and reaches 101; both have titles.
TEST(LevelsTest, TheProfileDotRisesOnlyWhenATitlesLevelIsReachedExactly) {
    const UserTitlesConfig titles = Titles({1, 3, 101});
    const struct {
        const char* what;
        PlayerStat before;
        std::int32_t expPerWin;
        bool dot;
    } cases[] = {
        {"level 2 has no title", Player(40), 80, false},
        {"level 3 has one", Player(200), 80, true},
        {"no level change", Player(0), 10, false},
        {"second-stage title", Player(400, 190), 80, true},
    };
    for (const auto& c : cases) {
        PlayerStat stat = c.before;
        const ExpChange change = Experience::AddExp(stat, SmallTable(c.expPerWin), titles);
        EXPECT_EQ(stat.isNotiProfile, c.dot) << c.what;
        EXPECT_EQ(change.titleUnlocked, c.dot) << c.what;
    }
    // Skipping past a title's level leaves its dot down: titles at 2, a win from level 1 to 3.
    PlayerStat stat = Player(90);
    // 90 + 140 = 230 is past 100 + 120 = 220, so level 2 is jumped over. The limit of one level a
    // win holds only in the second stage.
    const ExpChange change = Experience::AddExp(stat, SmallTable(140), Titles({2}));
    EXPECT_EQ(change.nextLevel[0], 3);
    EXPECT_FALSE(stat.isNotiProfile);
}

// Unlike a win, this addition stops Exp at maxExp and drops the rest. In the second stage it takes
// off all whole levels at once: 50 + 450 = 500 is two levels of 200 with 100 left.
TEST(LevelsTest, TheDeveloperAdditionClampsAndCountsWholeLevels) {
    const UserLevelConfig table = SmallTable();
    const struct {
        const char* what;
        PlayerStat before;
        std::int64_t value;
        std::int32_t exp, exp1, lv1;
    } cases[] = {
        {"clamped to maxExp", Player(0), 1000, 370, 0, 0},
        {"within the first stage", Player(0), 150, 150, 0, 0},
        {"every whole level counts", Player(370, 50), 450, 370, 100, 2},
        {"a negative value adds nothing", Player(120), -500, 120, 0, 0},
        {"a huge value saturates", Player(370), 1LL << 40, 370, 47, 10737418},
    };
    for (const auto& c : cases) {
        PlayerStat stat = c.before;
        // The huge row is cut to the largest 32-bit value first: 2147483647 / 200 = 10737418,
        // remainder 47.
        Experience::AddExpCheat(stat, table, c.value);
        EXPECT_EQ(std::tuple(stat.Exp, stat.Exp1, stat.Lv1), std::tuple(c.exp, c.exp1, c.lv1)) << c.what;
    }
    // A table whose last entry is 0 (it cannot be read so, but a hand-made one can) ends at once.
    UserLevelConfig broken = table;
    broken.expRequire.back() = 0;
    PlayerStat stat = Player(370);
    Experience::AddExpCheat(stat, broken, 1000);
    EXPECT_EQ(stat.Lv1, 0);
}

// An entry must be a positive whole number that fits 32 bits, and a table needs at least two.
// Blank lines and white space, the \r of Windows line ends included, do not count as entries.
TEST(LevelsTest, TheRequirementReaderTrimsSkipsAndRefuses) {
    const struct {
        const char* text;
        bool ok;
        std::vector<std::int32_t> table;
    } cases[] = {
        {"100\n120\n200", true, {100, 120, 200}},
        {"100\n120\n200\n", true, {100, 120, 200}},  // a trailing newline is no entry of 0
        {"100\r\n120\r\n200\r\n", true, {100, 120, 200}},
        {"\n 100 \n\n\t120\n\n", true, {100, 120}},
        {"100\n0\n", false, {}},
        {"100\n-5\n", false, {}},
        {"100\nabc\n", false, {}},
        {"100\n12x\n", false, {}},
        {"100\n", false, {}},
        {"", false, {}},
        {"100\n99999999999\n", false, {}},
    };
    for (const auto& c : cases) {
        UserLevelConfig config;
        // Stands for a table already in place. Some refused texts begin with a good line, so
        // nothing may be written here before the whole text has passed.
        config.expRequire = {7, 7};
        config.data = c.text;
        std::string why;
        EXPECT_EQ(config.ApplyData(&why), c.ok) << c.text;
        const std::vector<std::int32_t> kept{7, 7};
        EXPECT_EQ(config.expRequire, c.ok ? c.table : kept) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
        }
    }
}

// Needed are at least one row after the header, three columns, and a level of 1 or more that is
// not lower than the one before.
TEST(LevelsTest, TheTitlesReaderRefusesTablesTheProfileScreenCannotShow) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"Level,Title,Title_before_unlock\n1,A,L\n3,B,L\r\n", true},
        {"Level,Title,Title_before_unlock\n", false},
        {"Level,Title,Title_before_unlock\nx,A,L\n", false},
        {"Level,Title,Title_before_unlock\n0,A,L\n", false},
        {"Level,Title,Title_before_unlock\n1,A\n", false},
        {"Level,Title,Title_before_unlock\n5,A,L\n3,B,L\n", false},
    };
    for (const auto& c : cases) {
        UserTitlesConfig titles = Titles({9});
        titles.dataAsset = c.text;
        EXPECT_EQ(titles.ApplyData(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(titles.data, Titles({9}).data) << c.text;
        }
    }
}

TEST(LevelsTest, TheShippedTablesAreSoundAndRunWithoutAGap) {
    const UserLevelConfig levels = ConfigManager::BuiltInLevelConfig();
    ASSERT_TRUE(levels.IsSound());
    // Stops the test on a wrong size, because the sum below steps back from end(), which an empty
    // table does not allow.
    ASSERT_EQ(levels.expRequire.size(), 100u);
    // Levels 1-99 in the first stage, then 100 on in the second.
    EXPECT_EQ(levels.maxExp, std::accumulate(levels.expRequire.begin(), levels.expRequire.end() - 1, 0));
    EXPECT_GT(levels.maxLevel, UserLevelConfig::TopLevel);
    EXPECT_EQ(levels.CaculateOldLevel(levels.maxExp - 1)[0], 99);

    const UserTitlesConfig titles = ConfigManager::BuiltInTitlesConfig();
    ASSERT_GE(titles.data.size(), 12u);
    EXPECT_EQ(titles.data.front().Level, 1);  // a new player has a title to show

    // The files in the resources are the ones compiled in.
    eng::Folders::SetResources(std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources");
    const UserLevelConfig loaded = ConfigManager::LoadLevelConfig();
    EXPECT_EQ(loaded.expRequire, levels.expRequire);
    EXPECT_EQ(loaded.maxExp, levels.maxExp);
    EXPECT_EQ(ConfigManager::LoadTitlesConfig().data, titles.data);
}

// Settings and requirements are taken together or not at all: in the last two cases the list 10,
// 20 is readable, but the settings beside it are not usable, so the built-in list stays.
TEST(LevelsTest, BrokenTableFilesKeepTheBuiltInOnes) {
    progression_test::TempFolder folder;
    const struct {
        const char* settings;
        const char* require;
        const char* titles;
    } cases[] = {
        {"{\"maxExp\": 10, \"maxLevel\": 5, \"expPerWin\": 5}", "10\n0\n", "Level,Title\n"},
        {"not json", "10\n20\n", "Level,Title,Title_before_unlock\nx,A,B\n"},
        {"{\"maxExp\": -1, \"maxLevel\": 5, \"expPerWin\": 5}", "10\n20\n", ""},
    };
    const UserLevelConfig builtIn = ConfigManager::BuiltInLevelConfig();
    for (const auto& c : cases) {
        folder.Write("Progression/UserLevelConfig.json", c.settings);
        folder.Write("Progression/UserLevelRequire.txt", c.require);
        folder.Write("Progression/UserTitles.csv", c.titles);
        eng::Folders::SetResources(folder.Path());
        progression_test::LogCapture log;
        EXPECT_EQ(ConfigManager::LoadLevelConfig().expRequire, builtIn.expRequire) << c.settings;
        EXPECT_EQ(ConfigManager::LoadTitlesConfig().data, ConfigManager::BuiltInTitlesConfig().data);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "built-in")) << c.settings;
    }
    // The resource folder is a global setting; left as it is, later tests in the same run would
    // read from the temporary folder.
    eng::Folders::SetResources(std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources");
}

TEST(LevelsTest, ImpossibleLevelFieldsAreSetRightOneByOne) {
    const UserLevelConfig table = SmallTable();
    const UserTitlesConfig titles = Titles({1, 3, 101});
    PlayerStat stat;
    stat.Exp = -40;
    stat.Exp1 = 5000;
    stat.Lv1 = -2;
    stat.Trophy = -1;
    stat.setting.TitlePick = 7;
    stat.setting.AvatarPick = 40;
    stat.Draw1.GamesWon = 3;  // not a level field: kept
    const auto notes = Experience::CheckProfile(stat, table, titles, 12);
    // Six fields change but seven notes come back, so the notes do not count the changed fields.
    EXPECT_EQ(notes.size(), 7u);
    // Exp1 is cut to 199, one below the 200 that a level needs. As it stays above 0, the profile
    // counts as level 100 although Exp is 0.
    EXPECT_EQ(std::tuple(stat.Exp, stat.Exp1, stat.Lv1, stat.Trophy), std::tuple(0, 199, 0, 0));
    // Title 7 does not exist; the last one (level 101) is not reached at level 100 either.
    EXPECT_EQ(stat.setting.TitlePick, 0);
    // With 12 avatars the highest index is 11; a pick too high falls to that one, not to 0.
    EXPECT_EQ(stat.setting.AvatarPick, 11);
    EXPECT_EQ(stat.Draw1.GamesWon, 3);

    PlayerStat sound;
    sound.Exp = 120;
    sound.setting.TitlePick = 1;  // level 2 has not reached the title of level 3
    const auto fixes = Experience::CheckProfile(sound, table, titles, 12);
    EXPECT_EQ(fixes.size(), 1u);
    EXPECT_EQ(sound.setting.TitlePick, 0);
}
