// The daily calendar follows the clock while the game stays open: across the turn of the year
// (31 December to 1 January) within a second, and across the end of a month on the return from
// the background, with the daily screen on view all along.
#include "tests/e2e/E2EHost.h"

#include "progression/DateTimeHelpers.h"
#include "ui/Xlabel.h"
#include "ui/screens/DailyStatus.h"
#include "ui/screens/DailyUI.h"

#include "engine/core/Application.h"
#include "engine/ui/PagedScrollView.h"

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono;
using DateTimeHelpers::DayIndex;

class DailyUpkeep : public ::testing::Test {
protected:
    void SetUp() override {
        GameStates::TodayProvider = [clock = m_today] { return *clock; };
        run = std::make_unique<session_test::SessionRun>(data.Path());
        ASSERT_TRUE(run->Boot());
        run->host->WaitUntilSettled(1200);
        gs = run->States();
        ui = UIManager::Instance();
    }
    void TearDown() override {
        run.reset();
        GameStates::TodayProvider = nullptr;
    }
    eng::TestHost& Host() { return *run->host; }
    void SetToday(year_month_day day) { *m_today = day; }
    DailyUI* OpenDaily() {
        ui->ShowDialog(GameScreen::DailyChallenge, true);
        Host().WaitUntilSettled(600);
        return Host().App().Scenes().FindObjectOfType<DailyUI>(true);
    }
    DayStatus& Draw1(year_month_day day) {
        return gs->playerStat.dailyDatas.Draw1Statuses[static_cast<std::size_t>(DayIndex(day))];
    }

    std::shared_ptr<year_month_day> m_today = std::make_shared<year_month_day>(2026y / December / 31);
    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    GameStates* gs = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(DailyUpkeep, TheTurnOfTheYearIsSeenWithinASecondWhileTheDailyScreenIsOpen) {
    ASSERT_EQ(gs->playerStat.dailyDatas.CurrentYear, 2026);
    Draw1(2026y / December / 31) = DayStatus::done;
    Draw1(2026y / June / 15) = DayStatus::done;
    DailyUI* daily = OpenDaily();
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->monthText->Text(), "December");
    ASSERT_EQ(daily->CurrentMonthDailyGO().size(), 31u);

    e2e::LogCapture log;
    SetToday(2027y / January / 1);
    Host().Step(70);
    EXPECT_EQ(log.Count("the day has changed"), 1u);
    Host().WaitUntilSettled(120);
    // Last year's marks are gone but December's, which the previous-month page shows.
    EXPECT_EQ(gs->playerStat.dailyDatas.CurrentYear, 2027);
    EXPECT_EQ(Draw1(2026y / December / 31), DayStatus::done);
    EXPECT_EQ(Draw1(2026y / June / 15), DayStatus::undone);
    // The open screen shows the new calendar: January now, December as last month.
    EXPECT_EQ(daily->monthText->Text(), "January");
    const auto& january = daily->CurrentMonthDailyGO();
    ASSERT_EQ(january.size(), 31u);
    EXPECT_EQ(january[0]->Look(), DayCellLook::UndoneCheckMark);
    EXPECT_EQ(january[1]->Look(), DayCellLook::Disable) << "2 January is still to come";
    const auto& december = daily->LastMonthDailyGO();
    ASSERT_EQ(december.size(), 31u);
    EXPECT_EQ(december[30]->Look(), DayCellLook::DoneCheckMark);
    EXPECT_EQ(daily->PickedDay(), 2027y / January / 1);
    // The same day again changes nothing.
    Host().Step(70);
    EXPECT_EQ(log.Count("the day has changed"), 1u);
}

TEST_F(DailyUpkeep, TheEndOfAMonthIsSeenOnTheReturnFromTheBackground) {
    SetToday(2027y / January / 31);
    Host().Step(70);
    DailyUI* daily = OpenDaily();
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->monthText->Text(), "January");
    Draw1(2027y / January / 31) = DayStatus::done;

    e2e::LogCapture log;
    Host().App().SetPaused(true);
    SetToday(2027y / February / 1);
    Host().App().SetPaused(false);
    // At once on the return, not a second later.
    EXPECT_EQ(log.Count("the day has changed"), 1u);
    Host().WaitUntilSettled(120);
    EXPECT_EQ(daily->monthText->Text(), "February");
    EXPECT_EQ(daily->CurrentMonthDailyGO().size(), 28u);
    ASSERT_EQ(daily->LastMonthDailyGO().size(), 31u);
    EXPECT_EQ(daily->LastMonthDailyGO()[30]->Look(), DayCellLook::DoneCheckMark) << "a month's turn keeps the marks";
    EXPECT_EQ(Draw1(2027y / January / 31), DayStatus::done);
    EXPECT_EQ(daily->PickedDay(), 2027y / February / 1);
}

} // namespace
