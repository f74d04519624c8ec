// Values read from the saved files are checked against what the game can produce: each
// impossible value and each flag that the desk contradicts is put back (and logged), the rest
// of the file is kept. And a file that does not parse at all costs no more than one save: the
// previous commit's copy takes its place.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = RecordJson::Json;

// Every case damages one field of a sound profile, sends the text through the real parser and
// expects three things: the read succeeds, the field holds its replacement value, and the result's
// dropped text names the field. A new check in the reader needs a row here with the value it falls
// back to.
TEST(SavedValues, ImpossibleProfileValuesAreReset) {
    const PlayerStat real = SampleGames::Profile();
    // Parsing the writer's own output gives a tree with the key names the reader expects, so a
    // damage lambda changes a field that is really in the file.
    const Json good = Json::parse(SavedFiles::PlayerStatText(real));
    // damage edits the tree before it is read, expect checks the repaired record, and logged is a
    // piece of text to look for in the dropped report. name serves the failure trace.
    struct Case {
        const char* name;
        std::function<void(Json&)> damage;
        std::function<void(const PlayerStat&)> expect;
        const char* logged;
    };
    // Replacement values are not uniformly zero. Win counts are cut to the games played:
    // Draw3.GamesWon of 2147483647 comes back as real.Draw3.GamesPlayed. GamePlayed has a floor of
    // -1, so -2 becomes -1, and a win rate of 101 returns to InitialWinRate. Some lambdas hold
    // real by reference, so it must outlive this table.
    const Case cases[] = {
        {"negative games played", [](Json& j) { j["Draw1"]["GamesPlayed"] = -1; },
         [](const PlayerStat& s) { EXPECT_EQ(s.Draw1.GamesPlayed, 0); }, "Draw1.GamesPlayed"},
        {"more games won than played", [](Json& j) { j["Draw3"]["GamesWon"] = 2147483647; },
         [&](const PlayerStat& s) { EXPECT_EQ(s.Draw3.GamesWon, real.Draw3.GamesPlayed); }, "Draw3.GamesWon"},
        {"Vegas wins above games", [](Json& j) { j["Vegas"]["GamesWon"] = 99; },
         [&](const PlayerStat& s) { EXPECT_EQ(s.Vegas.GamesWon, real.Vegas.GamesPlayed); }, "Vegas.GamesWon"},
        {"stakes paid that are positive", [](Json& j) { j["Vegas"]["MoneyCost"] = 52; },
         [](const PlayerStat& s) { EXPECT_EQ(s.Vegas.MoneyCost, 0); }, "Vegas.MoneyCost"},
        {"negative time", [](Json& j) { j["Draw1"]["TotalTime"] = -5; },
         [](const PlayerStat& s) { EXPECT_EQ(s.Draw1.TotalTime, 0); }, "TotalTime"},
        {"negative high score", [](Json& j) { j["Draw1"]["HighScore"] = -5; },
         [](const PlayerStat& s) { EXPECT_EQ(s.Draw1.HighScore, 0); }, "HighScore"},
        {"negative experience", [](Json& j) { j["Exp"] = -100; }, [](const PlayerStat& s) { EXPECT_EQ(s.Exp, 0); },
         "Exp"},
        {"negative trophies", [](Json& j) { j["Trophy"] = -1; }, [](const PlayerStat& s) { EXPECT_EQ(s.Trophy, 0); },
         "Trophy"},
        {"deals below the first", [](Json& j) { j["GamePlayed"] = -2; },
         [](const PlayerStat& s) { EXPECT_EQ(s.GamePlayed, -1); }, "GamePlayed"},
        {"a win rate past 100", [](Json& j) { j["Draw1RandomWinRate"] = 101; },
         [](const PlayerStat& s) { EXPECT_EQ(s.Draw1RandomWinRate, PlayerStat::InitialWinRate); }, "Draw1RandomWinRate"},
        {"a year out of the calendar", [](Json& j) { j["dailyDatas"]["CurrentYear"] = 123456; },
         [](const PlayerStat& s) { EXPECT_EQ(s.dailyDatas.CurrentYear, 0); }, "CurrentYear"},
        {"a daily status that is not 0 or 1", [](Json& j) { j["dailyDatas"]["Draw1Statuses"][75] = 7; },
         [](const PlayerStat& s) { EXPECT_EQ(s.dailyDatas.Draw1Statuses[75], DayStatus::undone); }, "Draw1Statuses"},
        {"an unknown orientation", [](Json& j) { j["setting"]["OrientationPick"] = 2; },
         [](const PlayerStat& s) { EXPECT_EQ(s.setting.OrientationPick, Setting::OrientationPortrait); },
         "OrientationPick"},
        {"an unknown language", [](Json& j) { j["setting"]["LanguagePick"] = 2; },
         [](const PlayerStat& s) { EXPECT_EQ(s.setting.LanguagePick, Language::English); }, "LanguagePick"},
        {"a negative theme", [](Json& j) { j["setting"]["ThemesPick"] = -3; },
         [](const PlayerStat& s) { EXPECT_EQ(s.setting.ThemesPick, 0); }, "ThemesPick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one damage from leaking into the next, which would put extra
        // names into the dropped text and blur which check acted.
        Json j = good;
        c.damage(j);
        PlayerStat stat;
        const auto result = SavedFiles::ParsePlayerStat(j.dump(), stat);
        ASSERT_TRUE(result.ok) << result.error;
        c.expect(stat);
        // This is a substring search, so further entries in the dropped text do not fail the case;
        // "Exp" would also match inside a longer name.
        EXPECT_NE(result.dropped.find(c.logged), std::string::npos) << result.dropped;
        // Everything else is the player's.
        EXPECT_EQ(stat.playerID, real.playerID);
        EXPECT_EQ(stat.Lv1, real.Lv1);
        EXPECT_EQ(stat.ThemesSeen, real.ThemesSeen);
    }
}

// Same scheme as the profile test, with two additions: a case picks its starting game, and a case
// may state that nothing at all is to be dropped.
TEST(SavedValues, ImpossibleGameValuesAndFlagsAreReset) {
    // The sample must carry at least one undo record, because the last two cases damage and then
    // read element 0 of the history.
    CurrentGameState real = SampleGames::Game(11, 6);
    // The mode is pinned because the score rule depends on it: the case that resets -40 to 0 needs
    // a game outside Vegas.
    real.ModeStates = gamesModeState::Random;
    const Json good = Json::parse(SavedFiles::CurrentGameStateText(real));
    // A second starting point, where isDone is true and the desk agrees. The history is emptied
    // because its records describe the desks of the game that was replaced.
    CurrentGameState won = real;
    won.deskData = SampleGames::FinishedDesk();
    won.deskDatahistory.clear();
    won.isDone = true;
    const Json finished = Json::parse(SavedFiles::CurrentGameStateText(won));
    struct Case {
        const char* name;
        // Points at good or finished, both locals that live until the loop is over.
        const Json* base;
        std::function<void(Json&)> damage;
        std::function<void(const CurrentGameState&)> expect;
        // An empty string means the opposite check: the dropped text must be empty too.
        const char* logged;
    };
    // The flags are judged against the desk, not by themselves: isDone set on good is cleared,
    // while the same flag on finished survives with no damage applied. That second row guards
    // against a reader that simply clears the flag.
    const Case cases[] = {
        {"finished while cards are still out", &good, [](Json& j) { j["isDone"] = true; },
         [](const CurrentGameState& g) { EXPECT_FALSE(g.isDone); }, "isDone"},
        {"finished with every card home", &finished, [](Json&) {},
         [](const CurrentGameState& g) { EXPECT_TRUE(g.isDone); }, ""},
        {"certainly won with face-down cards", &good, [](Json& j) { j["isWin"] = true; },
         [](const CurrentGameState& g) { EXPECT_FALSE(g.isWin); }, "isWin"},
        {"a negative score outside Vegas", &good, [](Json& j) { j["Score"] = -40; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.Score, 0); }, "Score"},
        {"a negative score in Vegas stays", &good, [](Json& j) {
             // Mode 2 is what makes the difference: the same -40 that becomes 0 in the row above
             // is kept here, and nothing is reported.
             j["Score"] = -40;
             j["ModeStates"] = 2;
         },
         [](const CurrentGameState& g) { EXPECT_EQ(g.Score, -40); }, ""},
        {"negative moves", &good, [](Json& j) { j["Step"] = -3; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.Step, 0); }, "Step"},
        {"negative undos and hints", &good, [](Json& j) {
             // Both counters are damaged together and checked by their sum: 0 if both were reset,
             // -1 if one was missed, -2 if neither was touched.
             j["UndoCount"] = -1;
             j["HintCount"] = -1;
         },
         [](const CurrentGameState& g) { EXPECT_EQ(g.UndoCount + g.HintCount, 0); }, "UndoCount"},
        {"negative recycles", &good, [](Json& j) { j["RerollCount"] = -1; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.RerollCount, 0); }, "RerollCount"},
        {"a play time past any game", &good, [](Json& j) { j["PlayTime"] = 1e12; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.PlayTime, 0.0f); }, "PlayTime"},
        {"a negative play time", &good, [](Json& j) { j["PlayTime"] = -1; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.PlayTime, 0.0f); }, "PlayTime"},
        {"an unknown mode", &good, [](Json& j) { j["ModeStates"] = 4; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.ModeStates, gamesModeState::Random); }, "ModeStates"},
        {"a difficulty step of two", &good, [](Json& j) { j["specialMap"] = 2; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.specialMap, 0); }, "specialMap"},
        {"a day before 1601", &good, [](Json& j) { j["DayPlaying"] = -1; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.DayPlaying, 0); }, "DayPlaying"},
        {"an undo record naming card 60", &good, [](Json& j) { j["deskDatahistory"][0]["CardID"] = 60; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.deskDatahistory[0].CardID, -1); }, "CardID"},
        {"an undo record with a negative recycle count", &good,
         [](Json& j) { j["deskDatahistory"][0]["rerollCount"] = -2; },
         [](const CurrentGameState& g) { EXPECT_EQ(g.deskDatahistory[0].rerollCount, 0); }, "rerollCount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = *c.base;
        c.damage(j);
        CurrentGameState game;
        const auto result = SavedFiles::ParseCurrentGameState(j.dump(), game);
        ASSERT_TRUE(result.ok) << result.error;
        c.expect(game);
        // The first character decides: an empty string starts with its terminator, which is zero,
        // so the case goes to the else branch.
        if (*c.logged) EXPECT_NE(result.dropped.find(c.logged), std::string::npos) << result.dropped;
        else EXPECT_EQ(result.dropped, "");
    }
}

// Gives each test an empty folder of its own and silences the log, since these tests provoke load
// failures on purpose.
class SavedFilesFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running at the same time out of each
        // other's folders.
        m_folder = fs::temp_directory_path() / ("fallback-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers under the same name would spoil the counts of corrupt copies, so the folder is
        // emptied before use.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // SetSink hands back the sink it replaces; it is kept so that TearDown can restore it for
        // the tests that follow.
        m_sink = eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    }
    void TearDown() override {
        eng::Log::SetSink(m_sink);
        fs::remove_all(m_folder);
    }
    fs::path m_folder;
    eng::Log::Sink m_sink;
};

// One damaged byte never costs the player the profile: the previous commit's copy is read.
TEST_F(SavedFilesFallbackTest, AFileThatDoesNotParseFallsBackToThePreviousCommit) {
    const SavedFiles files(m_folder);
    PlayerStat older = SampleGames::Profile();
    // One more game played is enough to tell the two commits apart when the restored profile is
    // compared.
    PlayerStat newer = older;
    newer.Draw1.GamesPlayed += 1;
    const CurrentGameState olderGame = SampleGames::Game(3, 4);
    const CurrentGameState newerGame = SampleGames::Game(3, 5);
    // The order matters: the second save turns the first into the previous copy, which is what the
    // loads below must return. With a single save there would be nothing older to fall back to.
    ASSERT_TRUE(files.SaveAll(&older, &olderGame));
    ASSERT_TRUE(files.SaveAll(&newer, &newerGame));

    for (const fs::path& path : {files.PlayerPath(), files.GamePath()}) {
        std::string text = *eng::FileIO::ReadText(path);
        // A raw control byte is not allowed anywhere in JSON, not even inside a string, so the
        // parse fails wherever the middle of the text happens to fall.
        text[text.size() / 2] = '\x01';
        // The temporary stream closes at the end of the statement, so the damage is on disk before
        // the load. Writing directly, not through SaveAll, leaves the previous copy as it was.
        std::ofstream(path, std::ios::binary) << text;
    }
    PlayerStat stat;
    CurrentGameState game;
    EXPECT_EQ(files.LoadPlayerStat(stat), SavedFileLoad::Restored);
    EXPECT_EQ(files.LoadCurrentGameState(game), SavedFileLoad::Restored);
    // A profile that has been read has its daily lists at full length, so the expected one is
    // filled the same way before the two are compared.
    older.dailyDatas.FillDaySlots();
    EXPECT_EQ(stat, older) << "every statistic of the save before";
    EXPECT_EQ(game, olderGame);
    EXPECT_EQ(eng::FileIO::CorruptCopies(files.PlayerPath()).size(), 1u) << "the damaged file is kept";

    // Both copies gone bad: only then a fresh profile (the damaged ones kept aside).
    std::ofstream(files.PlayerPath()) << "{\"Exp\":";
    // The suffix is appended to the whole file name, hence the detour through a string; it does
    // not replace the extension.
    std::ofstream(fs::path(files.PlayerPath().string() + ".prev")) << "garbage";
    PlayerStat fresh;
    EXPECT_EQ(files.LoadPlayerStat(fresh), SavedFileLoad::Unreadable);
    EXPECT_EQ(fresh.Draw1, DrawStat{});
    // The count goes from 1 to 2: the copy set aside by the earlier load is still there beside the
    // new one.
    EXPECT_EQ(eng::FileIO::CorruptCopies(files.PlayerPath()).size(), 2u);
}

// A memory bomb in place of the profile is set aside like any unreadable file, and the start goes on.
TEST_F(SavedFilesFallbackTest, AMemoryBombIsSetAsideAndTheStartGoesOn) {
    const SavedFiles files(m_folder);
    // 8u << 20 is 8,388,608 opening brackets, nesting that would exhaust a reader following it
    // level by level without a limit.
    std::ofstream(files.PlayerPath(), std::ios::binary) << std::string(8u << 20, '[');
    // 4,194,304 digits form one number in a closed array. The grammar is satisfied here, so the
    // refusal cannot rest on a missing bracket.
    std::ofstream(files.GamePath(), std::ios::binary) << "[" + std::string(4u << 20, '1') + "]";
    PlayerStat stat;
    CurrentGameState game;
    // Nothing was saved in this folder before, so there is no previous copy and the result is
    // Unreadable, not Restored.
    EXPECT_EQ(files.LoadPlayerStat(stat), SavedFileLoad::Unreadable);
    EXPECT_EQ(files.LoadCurrentGameState(game), SavedFileLoad::Unreadable);
    EXPECT_EQ(eng::FileIO::CorruptCopies(files.PlayerPath()).size(), 1u);
    EXPECT_EQ(eng::FileIO::CorruptCopies(files.GamePath()).size(), 1u);
    // A second load shows what the first left on disk: with the brackets still in place it would
    // be Unreadable again.
    PlayerStat again;
    EXPECT_EQ(files.LoadPlayerStat(again), SavedFileLoad::Loaded) << "a fresh profile was written";
}

} // namespace
