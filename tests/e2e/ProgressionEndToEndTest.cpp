// The progression a player sees, in the real game on the test host: the result dialog after a
// win (count-up, level bar across a level-up, continue, replay, profile), the daily screen with
// its calendars, the statistics with their reset, and the profile's titles and avatars. Pictures
// of every screen go to SOLITAIRE_E2E_SHOTS=<folder> when it is set.
#include "tests/e2e/LibraryPlayer.h"
#include "tests/session/SessionHost.h"

#include "progression/ConfigManager.h"
#include "ui/GameplayUI.h"
#include "ui/HToggle.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/screens/DailyStatus.h"
#include "ui/screens/DailyUI.h"
#include "ui/screens/DatePicker.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/Draw1Stats.h"
#include "ui/screens/RecentGamesChart.h"
#include "ui/screens/ProfilesUI.h"
#include "ui/screens/StattisticUI.h"
#include "ui/screens/VegasStats.h"
#include "ui/screens/WinUI.h"
#include "ui/Xlabel.h"

#include "rules/GamePlayTool.h"
#include "ui/GUIDialogBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace session_test;
using namespace e2e_library;

namespace {

struct Look {
    const char* name;
    std::int32_t orientation;
    int width, language;
};
constexpr Look kLooks[] = {
    {"portrait-en", Setting::OrientationPortrait, 1080, 0},
    {"portrait-vn", Setting::OrientationPortrait, 1080, 1},
    {"landscape-en", Setting::OrientationLandscape, 1920, 0},
    {"landscape-vn", Setting::OrientationLandscape, 1920, 1},
};

class Progression : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<SessionRun>(data.Path(), true);
        ASSERT_TRUE(run->Boot());
        host().WaitUntilSettled(1200);
        ui = UIManager::Instance();
        gs = run->States();
    }
    void TearDown() override { run.reset(); }

    eng::TestHost& host() { return *run->host; }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("SOLITAIRE_E2E_SHOTS")) host().SaveScreenshot(fs::path(dir) / (name + ".png"));
    }
    void Apply(const Look& look) {
        gs->playerStat.setting.OrientationPick = look.orientation;
        HEventSystem::Instance()->OnOrientationChanges.Raise();
        LocalizationManager::Instance()->LoadLocalizedText(look.language);
        host().WaitUntilSettled(600);
        ASSERT_EQ(host().App().GetScreen().Width(), look.width);
    }
    template <typename T>
    T* Find() {
        return host().App().Scenes().FindObjectOfType<T>(true);
    }
    bool Shown(GameScreen id) {
        GUIDialogBase* dialog = ui->GetDialog(id);
        return dialog && dialog->status == GUIDialogBase::Shown;
    }
    // Plays the library deal with the shortest stored line to its win by touch.
    void WinALibraryDeal() {
        const auto& deal = ShortestWin();
        ASSERT_FALSE(deal.Path.empty());
        ASSERT_TRUE(DealLibraryDeal(*run, deal.Path));
        WinByLine(deal);
    }
    // Plays the deal on the table along its stored line, the last card without settling.
    void WinByLine(const solver::PackedResult& deal) {
        Player player(*run);
        const auto& line = deal.record.WinMove->_list;
        std::size_t i = 0;
        for (; i + 1 < line.size() && !gs->currentGameState.isDone; ++i) ASSERT_EQ(player.Play(line[i], i), "");
        // The last card is tapped home without waiting for the animations to settle: the result
        // dialog's own are watched by the test.
        if (!gs->currentGameState.isDone) {
            const auto& last = line[i];
            const CardData* card = FindCard(player.Desk(), last.from.ID);
            ASSERT_NE(card, nullptr);
            ASSERT_EQ(GamePlayTool::findMoveClick(*card, player.Desk()).to.LocationCode, last.to.LocationCode);
            const auto grab = player.GrabPoint("Card" + std::to_string(last.from.ID));
            ASSERT_TRUE(grab);
            host().TapAt(*grab);
            ASSERT_TRUE(host().WaitUntil([&] { return gs->currentGameState.isDone; }, 120));
        }
    }
    std::string TextAt(const std::string& path) {
        eng::GameObject* go = host().Find(path);
        if (!go) return "<no " + path + ">";
        auto* text = go->GetComponent<eng::Text>();
        return text ? text->GetText() : "<no text>";
    }

    TempDataFolder data;
    FixedToday today{std::chrono::year{2026} / std::chrono::June / 15};
    std::unique_ptr<SessionRun> run;
    UIManager* ui = nullptr;
    GameStates* gs = nullptr;
};

} // namespace

TEST_F(Progression, ResultDialogPictures) {
    WinUiData result;
    result.PlayTime = 125;
    result.Step = 96;
    result.Score = 2350;
    result.TotalScore = 2350;
    result.lastLevel = {5, 40, 100};
    result.nextLevel = {6, 20, 120};
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        Apply(look);
        ui->ShowDialog(GameScreen::Result, result);
        host().Step(60);
        Shot(std::string("result-mid-") + look.name);
        host().WaitUntilSettled(600);
        Shot(std::string("result-") + look.name);
        ui->HideDialog(GameScreen::Result);
        host().WaitUntilSettled(600);
    }
}

// A win by touch opens the result dialog, which counts up and fills the level bar across a
// level-up at the pace of the win; continue deals the next game, and a tap right after it finds
// the table held until the new deal has landed.
TEST_F(Progression, AWinCountsUpAndFillsTheLevelBarAcrossALevelUp) {
    // Level 1 at 60/100; a win of 50 ends at level 2 with 10/110.
    gs->playerStat.Exp = 60;
    WinALibraryDeal();
    // The win show plays first (several seconds).
    ASSERT_TRUE(host().WaitUntil([&] { return Shown(GameScreen::Result); }, 900));
    auto* win = Find<WinUI>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->data.lastLevel, (LevelInfo{1, 60, 100}));
    EXPECT_EQ(win->data.nextLevel, (LevelInfo{2, 10, 110}));
    EXPECT_FALSE(ui->IsInputBlocked()) << "the won table is left through the dialog";
    LevelSliderView* bar = win->levelSliderView;
    ASSERT_NE(bar, nullptr);
    const int steps = win->data.Step;
    ASSERT_GT(steps, 10);

    // The first part fills (100 - 60) / 50 x 2.75 = 2.2 s; the count-up takes 1.5 s.
    host().Step(45);
    Shot("result-win-counting");
    const int shownSteps = std::stoi(win->WinStep->GetText());
    EXPECT_GT(shownSteps, 0);
    EXPECT_LT(shownSteps, steps);
    EXPECT_GT(bar->fillImage->FillAmount(), 0.6f);
    EXPECT_LT(bar->fillImage->FillAmount(), 1.0f);
    EXPECT_EQ(bar->lvText->GetText(), "Lv.1");
    host().Step(60);  // 1.75 s: the count-up is over, the level not yet
    EXPECT_EQ(win->WinStep->GetText(), std::to_string(steps));
    EXPECT_EQ(win->WinScore->GetText(), std::to_string(win->data.TotalScore));
    EXPECT_EQ(win->WinTime->GetText(), WinUI::calculateTime(win->data.PlayTime));
    EXPECT_EQ(bar->lvText->GetText(), "Lv.1");
    host().Step(30);  // 2.25 s: past the level-up
    EXPECT_EQ(bar->lvText->GetText(), "Lv.2");
    EXPECT_LT(bar->fillImage->FillAmount(), 0.2f);
    host().Step(40);  // past 2.75 s
    EXPECT_EQ(bar->expText->GetText(), "10/110");
    EXPECT_NEAR(bar->fillImage->FillAmount(), 10.0f / 110.0f, 1e-3f);
    Shot("result-win-done");

    // Continue: the next deal flies in, and a tap at once reaches no card.
    ASSERT_TRUE(host().Tap("Result/UIContent/Buttons/btnContinue"));
    host().Step(12);  // the dialog has gone; the cards are still flying
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Result));
    EXPECT_FALSE(gs->currentGameState.isDone);
    EXPECT_TRUE(ui->IsInputBlocked());
    const DeskData dealt = GameManager::Instance()->CurrentDeskData();
    for (const auto& pile : dealt.Piles)
        if (!pile._list.empty()) host().Tap("Card" + std::to_string(pile._list.back().ID));
    host().Step();
    EXPECT_EQ(GameManager::Instance()->CurrentDeskData(), dealt) << "a tap during the deal moved a card";
    EXPECT_EQ(gs->currentGameState.Step, 0);
    Player player(*run);
    ASSERT_TRUE(player.Settle());
    EXPECT_FALSE(ui->IsInputBlocked());
    EXPECT_EQ(gs->playerStat.Exp, 110);
}

// In Vegas the score counts up from the bank before the win to the bank after it, and the replay
// button does nothing.
TEST_F(Progression, AVegasWinShowsTheBankAndCannotBeReplayed) {
    gs->currentGameState.ModeStates = gamesModeState::Vegas;
    gs->playerStat.Vegas.MoneyCost = -104;
    gs->playerStat.Vegas.MoneyWon = 404;  // a bank of 300 after a win of 120
    WinUiData result;
    result.PlayTime = 200;
    result.Step = 80;
    result.Score = 120;
    result.TotalScore = 120;
    result.lastLevel = result.nextLevel = {3, 10, 120};
    ui->ShowDialog(GameScreen::Result, result);
    ASSERT_TRUE(host().WaitUntil([&] { return Shown(GameScreen::Result); }, 120));
    auto* win = Find<WinUI>();
    EXPECT_EQ(win->data.Score, 180) << "the count starts from the bank before the win";
    EXPECT_EQ(win->data.TotalScore, 300);
    host().Step(120);
    EXPECT_EQ(win->WinScore->GetText(), "300");
    EXPECT_EQ(win->ScoreLabel->Text(), "Bank");
    const std::string deal = gs->currentGameState.currentDeskPath;
    host().Tap("Result/UIContent/Buttons/btnReplay");
    host().Step(30);
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Result)) << "replay is inert in Vegas";
}

// The daily screen in every look: this month's page with today chosen, the days to come closed,
// and last month's page one swipe away.
TEST_F(Progression, DailyScreenPictures) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        Apply(look);
        ui->ShowDialog(GameScreen::DailyChallenge, true);
        host().WaitUntilSettled(600);
        Shot(std::string("daily-") + look.name);
        auto* daily = Find<DailyUI>();
        ASSERT_NE(daily, nullptr);
        daily->OnMonthToggle(0, true);
        host().Step(8);
        Shot(std::string("daily-swipe-") + look.name);
        host().WaitUntilSettled(600);
        Shot(std::string("daily-lastmonth-") + look.name);
        ui->HideDialog(GameScreen::DailyChallenge);
        host().WaitUntilSettled(600);
    }
}

// Today's daily deal picked on the screen and won by touch: the day is marked solved with a
// trophy, the star bar counts it, and the screen shows it so when it opens again.
TEST_F(Progression, TodaysDailyDealPickedAndWonIsMarkedWithATrophy) {
    using namespace std::chrono;
    gs->playerStat.setting.Draw1 = true;
    ui->ShowDialog(GameScreen::DailyChallenge, true);
    host().WaitUntilSettled(600);
    auto* daily = Find<DailyUI>();
    ASSERT_NE(daily, nullptr);
    const auto today = 2026y / June / 15;
    EXPECT_EQ(daily->PickedDay(), today);
    EXPECT_EQ(daily->horizontalScrollSnap->CurrentPage(), 1);
    EXPECT_EQ(daily->StatusText->Text(), "Unsolved");
    EXPECT_EQ(daily->PlayButtonText->Text(), "Play");
    EXPECT_EQ(daily->monthText->Text(), "June");
    // June 2026 has 30 days; the 16th on are closed, and the grid's other days hidden.
    const auto& june = daily->CurrentMonthDailyGO();
    ASSERT_EQ(june.size(), 30u);
    EXPECT_EQ(june[14]->Look(), DayCellLook::UndoneCheckMark);
    EXPECT_EQ(june[15]->Look(), DayCellLook::Disable);
    EXPECT_EQ(daily->LastMonthDailyGO().size(), 31u) << "May";
    // A closed day cannot be picked.
    host().Tap(june[20]->GetGameObject()->Path());
    host().Step(2);
    EXPECT_EQ(daily->PickedDay(), today);
    // Another open day can.
    ASSERT_TRUE(host().Tap(june[2]->GetGameObject()->Path()));
    host().Step(2);
    EXPECT_EQ(daily->PickedDay(), 2026y / June / 3);
    ASSERT_TRUE(host().Tap(june[14]->GetGameObject()->Path()));
    host().Step(2);
    EXPECT_EQ(daily->PickedDay(), today);

    ASSERT_TRUE(host().Tap("DailyChallenge/UIContent/Footer/btnPlay"));
    Player player(*run);
    ASSERT_TRUE(player.Settle());
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::DailyChallenge));
    ASSERT_EQ(gs->currentGameState.ModeStates, gamesModeState::Daily);
    EXPECT_EQ(gs->DayPlaying, today);
    const auto deal = StoredWin(gs->currentGameState.currentDeskPath);
    ASSERT_TRUE(deal) << "today's daily deal " << gs->currentGameState.currentDeskPath << " has a stored line";
    const int trophies = gs->playerStat.Trophy;
    WinByLine(*deal);
    EXPECT_EQ(gs->playerStat.Trophy, trophies + 1);
    EXPECT_EQ(gs->playerStat.dailyDatas.Draw1Statuses[static_cast<std::size_t>(DateTimeHelpers::DayIndex(today))],
              DayStatus::done);
    EXPECT_EQ(june[14]->Look(), DayCellLook::DoneCheckMark) << "the cell is marked at once";

    ASSERT_TRUE(host().WaitUntil([&] { return Shown(GameScreen::Result); }, 900));
    // The next game of a won daily is the day before, the latest still open.
    EXPECT_EQ(Find<GameplayUI>()->dayPick, 2026y / June / 14);
    ui->HideDialog(GameScreen::Result);
    host().WaitUntilSettled(600);
    ui->ShowDialog(GameScreen::DailyChallenge, true);
    host().WaitUntilSettled(600);
    // It opens on the latest open day; the won one shows solved when chosen.
    EXPECT_EQ(daily->PickedDay(), 2026y / June / 14);
    ASSERT_TRUE(host().Tap(june[14]->GetGameObject()->Path()));
    host().WaitUntilSettled(120);
    EXPECT_EQ(daily->StatusText->Text(), "Solved");
    EXPECT_EQ(daily->PlayButtonText->Text(), "Replay");
    EXPECT_TRUE(daily->CrowOn->ActiveSelf());
    EXPECT_EQ(daily->StarText->GetText(), "1/30");
    EXPECT_NEAR(daily->StarFiller->FillAmount(), 1.0f / 30.0f, 1e-4f);
    Shot("daily-solved");
    // The marks and the trophy survive a restart.
    run.reset();
    run = std::make_unique<SessionRun>(data.Path(), false);
    ASSERT_TRUE(run->Boot());
    gs = run->States();
    EXPECT_EQ(gs->playerStat.Trophy, trophies + 1);
    EXPECT_EQ(gs->playerStat.dailyDatas.Draw1Statuses[static_cast<std::size_t>(DateTimeHelpers::DayIndex(today))],
              DayStatus::done);
}

// The statistics dialog in every look, each page with its figures and chart; the reset asks
// first and clears the statistics only.
TEST_F(Progression, StatisticsShowEveryFigureAndResetAsksFirst) {
    auto& stat = gs->playerStat;
    stat.Draw1 = DrawStat(42, 25, 6610, 79, 65, 3725);
    stat.Draw3 = DrawStat(10, 3, 1800, 120, 300, 4000);
    stat.Vegas = VegasStat(8, 5, 420, -416, 700);
    stat.Exp = 700;
    stat.Trophy = 6;
    for (int i = 0; i < 34; ++i) stat.History.Draw1.Add({i % 4 != 3, 300 + (i * 137) % 900, 60 + (i * 53) % 400});
    for (int i = 0; i < 5; ++i) stat.History.Vegas.Add({i % 2 == 0, 30 + i * 40, 100 + i * 20});
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        Apply(look);
        ui->ShowDialog(GameScreen::Statistic);
        host().WaitUntilSettled(600);
        auto* stats = Find<StattisticUI>();
        ASSERT_NE(stats, nullptr);
        host().WaitUntil([&] { return !stats->StatScroll->IsMoving(); }, 120);
        Shot(std::string("statistics-draw1-") + look.name);
        for (int page : {1, 2}) {
            stats->MovePage(1);
            host().WaitUntil([&] { return !stats->StatScroll->IsMoving(); }, 120);
            host().WaitUntilSettled(600);
            EXPECT_EQ(stats->StatScroll->CurrentPage(), page);
            Shot(std::string("statistics-") + (page == 1 ? "draw3-" : "vegas-") + look.name);
        }
        EXPECT_FALSE(stats->righthToggle->GetGameObject()->ActiveSelf()) << "no page after the last";
        stats->MovePage(-2);
        stats->MovePage(-1);
        host().WaitUntilSettled(600);
        ui->HideDialog(GameScreen::Statistic);
        host().WaitUntilSettled(600);
    }
    LocalizationManager::Instance()->LoadLocalizedText(0);
    ui->ShowDialog(GameScreen::Statistic);
    host().WaitUntilSettled(600);
    auto* stats = Find<StattisticUI>();
    EXPECT_EQ(stats->scrollText->Text(), "Draw 1");
    EXPECT_EQ(stats->draw1StatsScript->TotalTime->GetText(), "01:02:05");
    EXPECT_EQ(stats->draw1StatsScript->FastestWin->GetText(), "01:05");
    EXPECT_EQ(stats->vegasStatScript->MoneyLose->GetText(), "-416");
    EXPECT_EQ(stats->draw1StatsScript->chart->bestStreakText->GetText(), "3");

    // No keeps everything; yes clears the statistics and the chart, not the level or trophies.
    ASSERT_TRUE(host().Tap("Statistic/UIContent/Reset/btnReset"));
    host().WaitUntilSettled(600);
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    Shot("statistics-reset-question");
    ASSERT_TRUE(host().Tap("PopUp/UIContent/btnClose"));
    host().WaitUntilSettled(600);
    EXPECT_EQ(stat.Draw1.GamesPlayed, 42);
    ASSERT_TRUE(host().Tap("Statistic/UIContent/Reset/btnReset"));
    host().WaitUntilSettled(600);
    ASSERT_TRUE(host().Tap("PopUp/UIContent/btnOK"));
    host().WaitUntilSettled(600);
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::PopUp));
    EXPECT_EQ(stat.Draw1, DrawStat());
    EXPECT_EQ(stat.Vegas, VegasStat());
    EXPECT_EQ(stat.Draw1RandomWinRate, PlayerStat::InitialWinRate);
    EXPECT_EQ(stat.History, GameHistory());
    EXPECT_EQ(stat.Exp, 700);
    EXPECT_EQ(stat.Trophy, 6);
    EXPECT_EQ(stats->draw1StatsScript->GamePlayed->GetText(), "0");
}

// The profile opened from the result dialog draws above it; a title and an avatar picked there
// show under the name at once, in the result dialog too, and are kept in the profile.
TEST_F(Progression, TitlesAndAvatarsArePickedOnTheProfile) {
    gs->playerStat.Exp = 700;  // level 6: the titles of levels 1, 3 and 5 are open
    gs->playerStat.isNotiProfile = true;
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        Apply(look);
        ui->ShowDialog(GameScreen::Profiles, GameScreen::Menu);
        host().WaitUntilSettled(600);
        Shot(std::string("profile-titles-") + look.name);
        Find<ProfilesUI>()->OnTabClick(1, true);
        host().WaitUntil([&] { return !Find<ProfilesUI>()->horizontalScrollSnap->IsMoving(); }, 120);
        host().WaitUntilSettled(600);
        Shot(std::string("profile-avatars-") + look.name);
        Find<ProfilesUI>()->OnTabClick(0, true);
        ui->HideDialog(GameScreen::Profiles);
        host().WaitUntilSettled(600);
    }
    LocalizationManager::Instance()->LoadLocalizedText(0);
    WinUiData result;
    result.lastLevel = result.nextLevel = gs->GetLevelInfo();
    result.lastIsShowNotiProfile = true;
    ui->ShowDialog(GameScreen::Result, result);
    host().WaitUntilSettled(600);
    ASSERT_TRUE(host().Tap("Result/UIContent/LevelSlider/AvatarButton"));
    host().WaitUntilSettled(600);
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::Profiles));
    EXPECT_FALSE(gs->playerStat.isNotiProfile) << "seen";
    auto* profile = Find<ProfilesUI>();
    const auto* resultDialog = ui->GetDialog(GameScreen::Result)->GetGameObject();
    const auto* profileDialog = ui->GetDialog(GameScreen::Profiles)->GetGameObject();
    EXPECT_GT(profileDialog->GetSiblingIndex(), resultDialog->GetSiblingIndex()) << "the profile draws above the result";
    // Level 6 shows the 3 open titles and 5 more, locked.
    EXPECT_EQ(profile->ShownTitleRows(), 8);
    EXPECT_EQ(profile->titleList[3].TitleText->Text(), "Locked title");
    EXPECT_TRUE(profile->titleList[3].hToggle->isDisable);
    EXPECT_EQ(profile->titleList[2].TitleText->Text(), "Patient Player");
    EXPECT_EQ(profile->titleList[2].ConditionText->GetText(), "Lv 5");

    ASSERT_TRUE(host().Tap(profile->titleList[2].hToggle->GetGameObject()->Path()));
    host().Tap(profile->titleList[4].hToggle->GetGameObject()->Path());  // locked: nothing
    host().Step(2);
    EXPECT_EQ(gs->playerStat.setting.TitlePick, 2);
    profile->OnTabClick(1, true);
    host().WaitUntil([&] { return !profile->horizontalScrollSnap->IsMoving(); }, 120);
    ASSERT_GE(profile->AvatarList.size(), 12u);
    ASSERT_TRUE(host().Tap(profile->AvatarList[7].hToggle->GetGameObject()->Path()));
    host().Step(2);
    EXPECT_EQ(gs->playerStat.setting.AvatarPick, 7);
    auto* bar = Find<WinUI>()->levelSliderView;
    EXPECT_EQ(bar->TitleText->GetText(), "Patient Player");
    EXPECT_EQ(bar->AvatarImage->GetSprite(), ConfigManager::Instance()->AvatarSprite(7));
    Shot("profile-picked");
    host().Step(2);
    PlayerStat saved;
    ASSERT_EQ(SavedFiles(data.Path()).LoadPlayerStat(saved), SavedFileLoad::Loaded);
    EXPECT_EQ(saved.setting.TitlePick, 2);
    EXPECT_EQ(saved.setting.AvatarPick, 7);
}
