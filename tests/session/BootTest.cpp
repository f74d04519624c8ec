// Start-up of the whole game from the boot scene on a data folder: first run, a saved game, bad or
// old files, and a minimum version from the remote configuration.
#include "SampleGames.h"
#include "SessionHost.h"

#include "assets/GameArt.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "rules/DeskCheck.h"
#include "session/FileTime.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace session_test;
using namespace std::chrono;

namespace {

class LogLines {
public:
    LogLines() {
        m_previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            m_lines.emplace_back(level, std::string(line));
        });
    }
    ~LogLines() { eng::Log::SetSink(m_previous); }
    bool Has(eng::LogLevel level, std::string_view part) const {
        for (const auto& [l, text] : m_lines)
            if (l == level && text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::pair<eng::LogLevel, std::string>> m_lines;
    eng::Log::Sink m_previous;
};

GameManager* Table(SessionRun& run) { return run.host->App().Scenes().FindObjectOfType<GameManager>(); }

} // namespace

class BootTest : public ::testing::Test {
protected:
    TempDataFolder m_data;
    FixedToday m_today{2026y / June / 15};
    SavedFiles Files() const { return SavedFiles(m_data.Path()); }
};

// A first run: the profile is on disk as soon as it is made, a deal is on the table and saved,
// and the boot screen goes away with DoneLoading.
TEST_F(BootTest, AFirstRunWritesTheProfileAtOnceAndDeals) {
    SessionRun run(m_data.Path());
    ASSERT_TRUE(run.host->App().Scenes().LoadScene(MainScene::kBootScene));
    int doneLoading = 0;
    bool profileOnDiskAtLoad = false;
    ASSERT_TRUE(run.host->WaitUntil([&] {
        GameStates* s = run.States();
        if (s && s->isLoadPlayerStat && !profileOnDiskAtLoad) {
            profileOnDiskAtLoad = fs::exists(Files().PlayerPath());
            HEventSystem::Instance()->DoneLoading.Subscribe([&] { ++doneLoading; }, &doneLoading);
        }
        return s && s->isLoadPlayerStat;
    }));
    EXPECT_TRUE(profileOnDiskAtLoad);
    ASSERT_TRUE(run.host->WaitUntil([&] { return run.States()->DoneInit && !run.host->Find("BootCanvas"); }, 1200));
    EXPECT_EQ(doneLoading, 1);
    HEventSystem::Instance()->UnsubscribeAll(&doneLoading);

    GameStates* s = run.States();
    EXPECT_TRUE(s->isLoadGameState);
    EXPECT_TRUE(s->Pause) << "the clock waits for the first move";
    EXPECT_FALSE(s->currentGameState.currentDeskPath.empty());
    EXPECT_EQ(Table(run)->CurrentDeskData(), s->currentGameState.deskData);
    EXPECT_EQ(DeskCheck::Check(s->currentGameState.deskData), "");
    EXPECT_EQ(s->playerStat.GamePlayed, 0) << "the first deal brings the count to 0";
    EXPECT_EQ(s->playerStat.dailyDatas.CurrentYear, 2026);

    run.host->Step(2);
    PlayerStat profile;
    CurrentGameState game;
    ASSERT_EQ(Files().LoadPlayerStat(profile), SavedFileLoad::Loaded);
    ASSERT_EQ(Files().LoadCurrentGameState(game), SavedFileLoad::Loaded);
    EXPECT_EQ(game.deskData, s->currentGameState.deskData);
    EXPECT_EQ(profile.Draw1RandomWinRate, s->playerStat.Draw1RandomWinRate);
    EXPECT_EQ(profile.dailyDatas.Draw1Statuses.size(), DailyDatas::DaySlots);
}

// A saved game in progress is continued as it was: same desk on the table, counters and history.
TEST_F(BootTest, ASavedGameIsContinued) {
    PlayerStat stat = SampleGames::Profile();
    stat.dailyDatas.CurrentYear = 2026;
    CurrentGameState saved = SampleGames::Game(9, 6);
    saved.ModeStates = gamesModeState::Random;
    saved.Score = 45;
    ASSERT_TRUE(Files().SaveAll(&stat, &saved));

    {
        SessionRun run(m_data.Path());
        ASSERT_TRUE(run.Boot());
        GameStates* s = run.States();
        EXPECT_EQ(s->currentGameState.deskData, saved.deskData);
        EXPECT_EQ(Table(run)->CurrentDeskData(), saved.deskData);
        EXPECT_EQ(s->currentGameState.Step, saved.Step);
        EXPECT_EQ(s->currentGameState.Score, 45);
        EXPECT_EQ(s->currentGameState.deskDatahistory, saved.deskDatahistory);
        EXPECT_EQ(s->currentGameState.currentDeskPath, saved.currentDeskPath);
        EXPECT_TRUE(s->isResume);
        EXPECT_EQ(s->playerStat.GamePlayed, stat.GamePlayed) << "no new deal";
        EXPECT_EQ(s->playerStat.Draw1, stat.Draw1);
        // The profile's theme and hand are on the table.
        ASSERT_EQ(Table(run)->cardsList.size(), 52u);
        EXPECT_EQ(Table(run)->cardsList[0]->backTexture, GameArt::CardSprite(stat.setting.ThemesPick, 52));
        EXPECT_NE(GameArt::CardSprite(stat.setting.ThemesPick, 52), GameArt::CardSprite(0, 52));
    }

    // A won game is not continued: a new deal takes its place.
    saved.isDone = true;
    saved.deskData = SampleGames::FinishedDesk();
    ASSERT_TRUE(Files().SaveAll(&stat, &saved));
    SessionRun again(m_data.Path());
    ASSERT_TRUE(again.Boot());
    EXPECT_NE(again.States()->currentGameState.deskData, saved.deskData);
    EXPECT_FALSE(again.States()->currentGameState.isDone);
    EXPECT_EQ(DeskCheck::Check(again.States()->currentGameState.deskData), "");
}

// A game file that cannot be used is kept aside, a new deal is dealt, and the profile is kept.
TEST_F(BootTest, ABadGameFileIsKeptAsideAndANewGameDealt) {
    CurrentGameState hostile = SampleGames::Game(4, 2);
    hostile.deskData.Piles[0]._list.push_back(hostile.deskData.Piles[1]._list.front());  // a card twice
    const std::string hostileText = SavedFiles::CurrentGameStateText(hostile);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"Step\": 12, \"deskData\": [tru"},
        {"empty", ""},
        {"not an object", "[1, 2, 3]\n"},
        {"a desk with a card twice", hostileText},
    };
    for (const auto& [name, text] : cases) {
        fs::remove_all(m_data.Path());
        PlayerStat stat = SampleGames::Profile();
        stat.dailyDatas.CurrentYear = 2026;
        stat.dailyDatas.Draw3Statuses[DailyDatas::DaySlot(12, 31)] = DayStatus::undone;  // last year's
        stat.dailyDatas.Draw3Statuses[DailyDatas::DaySlot(5, 30)] = DayStatus::done;
        ASSERT_TRUE(Files().SavePlayerStat(stat));
        WriteFile(Files().GamePath(), text);

        SessionRun run(m_data.Path());
        ASSERT_TRUE(run.Boot()) << name;
        GameStates* s = run.States();
        const auto aside = eng::FileIO::CorruptCopies(Files().GamePath());
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(ReadFile(aside[0]), text) << name;
        EXPECT_EQ(DeskCheck::Check(s->currentGameState.deskData), "") << name;
        EXPECT_FALSE(s->currentGameState.currentDeskPath.empty()) << name;
        EXPECT_EQ(Table(run)->CurrentDeskData(), s->currentGameState.deskData) << name;
        run.host->Step(2);
        PlayerStat onDisk;
        ASSERT_EQ(Files().LoadPlayerStat(onDisk), SavedFileLoad::Loaded) << name;
        EXPECT_EQ(onDisk.Draw1, stat.Draw1) << name;
        EXPECT_EQ(onDisk.Exp, stat.Exp) << name;
        EXPECT_EQ(onDisk.dailyDatas, stat.dailyDatas) << name;
        EXPECT_EQ(onDisk.setting, stat.setting) << name;
        CurrentGameState game;
        EXPECT_EQ(Files().LoadCurrentGameState(game), SavedFileLoad::Loaded) << name;
    }
}

// A profile of an older data version loses its daily marks and nothing else.
TEST_F(BootTest, AnOlderProfileVersionClearsTheDailyMarks) {
    PlayerStat stat = SampleGames::Profile();
    stat.version = PlayerStat::DataVersion - 1;
    stat.dailyDatas.CurrentYear = 2026;
    stat.dailyDatas.Draw1Statuses[DailyDatas::DaySlot(6, 2)] = DayStatus::done;
    ASSERT_TRUE(Files().SavePlayerStat(stat));

    SessionRun run(m_data.Path());
    ASSERT_TRUE(run.Boot());
    const PlayerStat& now = run.States()->playerStat;
    EXPECT_EQ(now.version, PlayerStat::DataVersion);
    for (auto* list : {&now.dailyDatas.Draw1Statuses, &now.dailyDatas.Draw3Statuses}) {
        ASSERT_EQ(list->size(), DailyDatas::DaySlots);
        EXPECT_EQ(std::count(list->begin(), list->end(), DayStatus::done), 0);
    }
    EXPECT_EQ(now.Draw3, stat.Draw3);
    EXPECT_EQ(now.Trophy, stat.Trophy);
}

// Only a minimum version delivered by the remote configuration asks for an update; the game
// stays playable behind the pop-up.
TEST_F(BootTest, ARemoteMinimumVersionAsksForAnUpdate) {
    struct Case {
        const char* name;
        const char* remote;  // contents of the remote document, or nullptr for none
        bool asks;
    };
    const Case cases[] = {
        {"built-in default", nullptr, false},
        {"newer minimum", R"({"minimum_app_version": "999.0.0"})", true},
        {"older minimum", R"({"minimum_app_version": "0.0.1"})", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_data.Path());
        if (c.remote) {
            WriteFile(m_data.Path() / "services.json", R"({"remote_config": {"file": "remote_config.json"}})");
            WriteFile(m_data.Path() / "remote_config.json", c.remote);
        }
        LogLines log;
        SessionRun run(m_data.Path());
        ASSERT_TRUE(run.Boot()) << c.name;
        EXPECT_EQ(log.Has(eng::LogLevel::Error, "force update"), c.asks) << c.name;
        auto* ui = run.host->App().Scenes().FindObjectOfType<UIManager>();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->IsActiveDialog(GameScreen::PopUp), c.asks) << c.name;
        EXPECT_TRUE(run.States()->DoneInit) << c.name;
    }
}

// The day of a daily challenge is the one saved and the one found again after a restart (the
// session's own day and the record's file time never drift apart).
TEST_F(BootTest, ADailyChallengeKeepsItsDayAcrossARestart) {
    const year_month_day day = 2026y / June / 3;
    {
        SessionRun run(m_data.Path());
        ASSERT_TRUE(run.Boot());
        // An earlier daily game left its day in the session.
        run.States()->DayPlaying = 2026y / May / 20;
        Table(run)->DailyDeal(day, true);
        ASSERT_TRUE(run.host->WaitUntilSettled());
        EXPECT_EQ(run.States()->currentGameState.ModeStates, gamesModeState::Daily);
        EXPECT_EQ(run.States()->DayPlaying, day);
        run.host->Step(2);
        CurrentGameState onDisk;
        ASSERT_EQ(Files().LoadCurrentGameState(onDisk), SavedFileLoad::Loaded);
        EXPECT_EQ(FileTime::ToDay(onDisk.DayPlaying), day);
        EXPECT_EQ(onDisk.deskData, Table(run)->CurrentDeskData());
    }
    SessionRun again(m_data.Path());
    ASSERT_TRUE(again.Boot());
    EXPECT_EQ(again.States()->currentGameState.ModeStates, gamesModeState::Daily);
    EXPECT_EQ(again.States()->DayPlaying, day);
}
