// The gameplay HUD in the booted game: clock, labels, the hint and undo buttons, the landscape
// bars and the banner offsets.
#include "tests/session/SessionHost.h"
#include "tests/table/TableHost.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "presentation/AnimationManager.h"
#include "presentation/AudioManager.h"
#include "presentation/OrientationManager.h"
#include "rules/GameRules.h"
#include "session/ExactAdvisor.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "util/Existing.h"
#include "util/GameObjectUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;

// Card ID of a rank 1 (Ace) to 13 (King) and a suit 0-3.
constexpr int CardId(int rank, int suit) { return (rank - 1) * 4 + suit; }

// Hours appear only from 3600 seconds on, and they may grow past two digits: 360000 / 3600 is 100
// hours. 3723 is one hour, two minutes and three seconds. A negative time reads as zero.
TEST(HudTime, FormatsMinutesThenHours) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},   {59, "00:59"},       {61, "01:01"},          {3599, "59:59"},
        {3600, "01:00:00"}, {3723, "01:02:03"}, {360000, "100:00:00"}, {-5, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameplayUI::FormatTime(c.seconds), c.text) << c.seconds;
}

// Nothing can be played: every pile ends in a card that has nowhere to go, stock and waste empty.
DeskData DeadDesk() {
    // Kings need an empty pile and all seven are taken; the Fives need a Six and the Nine a Ten,
    // and no top card is either. No Ace is face up, so no foundation can start.
    return tabletest::MakeDesk(tabletest::TopsOverFaceDown(
        {CardId(13, 0), CardId(13, 1), CardId(13, 2), CardId(13, 3), CardId(5, 0), CardId(5, 1), CardId(9, 0)}));
}

// Each test gets its own session and data folder. The raw pointers are fetched after the boot and
// must not be used once TearDown has reset the run.
class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<session_test::SessionRun>(data.Path(), Render());
        ASSERT_TRUE(run->Boot());
        gs = run->States();
        ui = GameplayUI::Instance();
        gm = GameManager::Instance();
        ASSERT_NE(ui->PortraitCanvas, nullptr);
        // The first deal flies in with input blocked.
        Host().Step(5);
        ASSERT_TRUE(Host().WaitUntil([] { return !UIManager::Instance()->IsInputBlocked(); }, 1200));
        Host().WaitUntilSettled(1200);
    }
    void TearDown() override { run.reset(); }
    virtual bool Render() const { return false; }
    eng::TestHost& Host() { return *run->host; }

    // Sets the flag and raises the event by hand without resizing the screen, so the host keeps
    // its portrait size even in the landscape checks.
    void SetOrientation(bool portrait) {
        OrientationManager::Instance()->IsPortrait = portrait;
        HEventSystem::Instance()->OnOrientationHaveChanged.Raise();
        Host().Step(3);
    }
    void Lay(const DeskData& desk) {
        gm->LoadLvFormDeskData(desk, false, false);
        Host().Step(2);
    }

    // Declared before the run, so the folder is destroyed after it.
    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    GameStates* gs = nullptr;
    GameplayUI* ui = nullptr;
    GameManager* gm = nullptr;
};

// The stored play time is written directly and the labels are read after enough steps for a tick.
// With the game not playing, 125 seconds must leave 00:00 in place; once it plays, the same value
// shows as 2 x 60 + 5, or 02:05.
TEST_F(Hud, ClockShowsPlayTimeInBothLayoutsAndHoldsStillWhileNotPlaying) {
    auto& game = gs->currentGameState;
    game.isPlaying = false;
    ui->CaculateTime(0);
    game.PlayTime = 125.0f;
    Host().Step(130); // two ticks of the clock
    EXPECT_EQ(ui->TimeText[0]->GetText(), "00:00");
    EXPECT_EQ(ui->TimeText[1]->GetText(), "00:00");

    game.isPlaying = true;
    gs->firstMove = false; // the session does not count on: the shown time is the stored one
    Host().Step(62);
    EXPECT_EQ(ui->TimeText[0]->GetText(), "02:05");
    EXPECT_EQ(ui->TimeText[1]->GetText(), "02:05");
}

TEST_F(Hud, DailyLabelNamesTheDayInEachLanguagesOrder) {
    auto* loc = LocalizationManager::Instance();
    gs->currentGameState.ModeStates = gamesModeState::Daily;
    ui->dayPick = year{2026} / March / 5;
    for (Language language : {Language::English, Language::Vietnamese}) {
        gs->playerStat.setting.LanguagePick = language;
        // The mode and day are set before this load, because the language change it raises is what
        // rewrites the labels checked below.
        loc->LoadLocalizedText(static_cast<int>(language)); // raises the language change
        const std::string daily = loc->GetLocalizedValue("Gameplay_Daily");
        const std::string month = loc->GetLocalizedValue("Home_month_3");
        const std::string expected =
            language == Language::English ? daily + " " + month + " 5" : daily + " 5 " + month;
        EXPECT_EQ(ui->GamemodeText[0]->GetText(), expected);
        EXPECT_EQ(ui->GamemodeText[1]->GetText(), expected);
        // A missing key would put the same fallback text on both sides of the comparisons above,
        // so they would still pass; this catches it.
        EXPECT_EQ(month.find("Localized text not found"), std::string::npos);
    }
    gs->playerStat.setting.Draw1 = false;
    ui->SetGamemodeText();
    EXPECT_EQ(ui->DrawmodeText[0]->GetText(), loc->GetLocalizedValue("Gameplay_Draw3"));
}

TEST_F(Hud, HintWithNothingLeftAnnouncesAndCountsButStartsNoAnimation) {
    // The move finder's hint alone: no exact hint, and no "no more moves" offer over the table.
    gs->playerStat.setting.ExactHint = false;
    if (auto* exact = Existing<ExactAdvisor>()) exact->GetGameObject()->SetActive(false);
    Lay(DeadDesk());
    // Guards the set-up: with a playable card left, the tap would show a normal hint and the
    // checks below would mean nothing.
    ASSERT_TRUE(GameRules::IsNoMoveMarker(gm->GetHint()));
    const int before = gs->currentGameState.HintCount;
    // Which sound is asked for shows when that clip is missing: the player names it in a warning.
    auto& clips = AudioManager::Instance()->sounds;
    std::erase_if(clips, [](const eng::AudioClipPtr& c) { return c && c->Name() == "Error feedback"; });
    std::vector<std::string> warnings;
    auto previous = eng::Log::SetSink([&](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
    });
    ASSERT_TRUE(Host().Tap("HintButton"));
    // The sink writes to a local list, so the former one must be back before the test ends;
    // restoring it here also keeps later warnings out of the count.
    eng::Log::SetSink(previous);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("Error feedback") != std::string::npos; }),
              1);
    auto* am = AnimationManager::Instance();
    EXPECT_FALSE(am->isHint);
    EXPECT_TRUE(am->CardHintList.empty());
    // A request counts even when it finds nothing, and again on the second tap below.
    EXPECT_EQ(gs->currentGameState.HintCount, before + 1);
    ASSERT_TRUE(ui->AnnouncementTextCanvas[0]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ui->AnnouncementText[0]->GetText(),
              LocalizationManager::Instance()->GetLocalizedValue("Gameplay_Hint_NoMove"));
    Host().Step(30);
    EXPECT_GT(ui->AnnouncementTextCanvas[0]->GetAlpha(), 0.99f); // stays until the next hint
    ASSERT_TRUE(Host().Tap("HintButton"));
    EXPECT_EQ(gs->currentGameState.HintCount, before + 2);
}

TEST_F(Hud, UndoDoesNothingWhileNoGameIsPlayingEvenWhenHeld) {
    // One stored action in the history, but the game is not running.
    const DeskData desk = gm->CurrentDeskData();
    gs->currentGameState.deskDatahistory.emplace_back(desk, 10, 0, -1, -1, ::Vector3{}, cardStatus::inStock);
    gs->currentGameState.isPlaying = false;
    const auto pos = Host().ScreenPositionOf("UndoButton");
    ASSERT_TRUE(pos);
    Host().PointerDown(*pos);
    Host().Step(60);
    // Shows that the long press reached the button. The unchanged history and count below are then
    // due to the game not playing, not to a missed press.
    EXPECT_TRUE(ui->isHoldUndo);
    Host().PointerUp(*pos);
    Host().Step(2);
    EXPECT_FALSE(ui->isHoldUndo);
    EXPECT_EQ(gs->currentGameState.deskDatahistory.size(), 1u);
    EXPECT_EQ(gs->currentGameState.UndoCount, 0);
    EXPECT_FALSE(UIManager::Instance()->IsInputBlocked());
}

TEST_F(Hud, LandscapeBarsSlideAwayAndBackAndRotationBringsThemIn) {
    ui->BgClick(); // portrait: nothing moves
    SetOrientation(false);
    ASSERT_TRUE(ui->LandcapesCanvas->ActiveSelf());
    ASSERT_FALSE(ui->PortraitCanvas->ActiveSelf());
    // Top bar first, then bottom bar. In view they stand at -130 and 0; away, the top has gone up
    // by 140 to 10 and the bottom down by 260 to -260. The pairs are compared exactly, so a slide
    // must end on its target, not near it.
    auto bars = [&] {
        return std::pair{ui->LandScapeTopBar->AnchoredPosition().y, ui->LandScapebottom->AnchoredPosition().y};
    };
    EXPECT_EQ(bars(), (std::pair{-130.0f, 0.0f}));
    // A tap on the bare table (the first point where nothing but the background is hit).
    auto& router = eng::PointerRouter::Of(Host().App());
    std::optional<eng::Vector2> bare;
    // Tries points 40 pixels apart and stops both loops at the first whose hit is the background,
    // so the tap depends on no fixed free spot.
    for (float y = 400.0f; y < 1600.0f && !bare; y += 40.0f)
        for (float x = 100.0f; x < 1000.0f && !bare; x += 40.0f)
            if (eng::GameObject* hit = router.Raycast({x, y}); hit && hit->Name() == "TableBackground") bare = {x, y};
    ASSERT_TRUE(bare);
    ASSERT_TRUE(Host().TapAt(*bare));
    EXPECT_FALSE(ui->isShowLandScapebottom);
    Host().Step(15);
    EXPECT_EQ(bars(), (std::pair{10.0f, -260.0f}));
    ui->BgClick();
    Host().Step(15);
    EXPECT_TRUE(ui->isShowLandScapebottom);
    EXPECT_EQ(bars(), (std::pair{-130.0f, 0.0f}));

    ui->BgClick();
    Host().Step(4); // half-way out, then turned: back in view at once
    ui->isHoldUndo = true;
    SetOrientation(true);
    EXPECT_FALSE(ui->isHoldUndo);
    SetOrientation(false);
    // The flag is right as soon as the turn is handled; the positions are read after 15 more
    // steps, the time a whole slide got above.
    EXPECT_TRUE(ui->isShowLandScapebottom);
    Host().Step(15);
    EXPECT_EQ(bars(), (std::pair{-130.0f, 0.0f}));
}

TEST_F(Hud, ThemesMarkerShowsUntilEveryThemeHasBeenSeen) {
    auto& seen = gs->playerStat.ThemesSeen;
    // Only theme 0 counts as seen, so both markers must show. The list is changed directly, so the
    // event has to be raised for the markers to be worked out again.
    seen = {0};
    HEventSystem::Instance()->OnThemesSeenChanges.Raise();
    EXPECT_TRUE(ui->themes_Noti->ActiveSelf());
    EXPECT_TRUE(ui->themes_Noti2->ActiveSelf());
    seen.clear();
    for (int t = 0; t < ui->themeCount; ++t) seen.push_back(t);
    HEventSystem::Instance()->OnThemesSeenChanges.Raise();
    EXPECT_FALSE(ui->themes_Noti->ActiveSelf());
    EXPECT_FALSE(ui->themes_Noti2->ActiveSelf());
}

TEST_F(Hud, BannerRaisesFooterAndTableEdgeAndItsRemovalLowersThem) {
    GameObjectUtils::ResetForTests(); // screen measured afresh: the host's 1080 x 1920
    HEventSystem::Instance()->BannerAdsButtonUp.Raise(150.0f);
    EXPECT_FLOAT_EQ(ui->footerButton->AnchoredPosition().y, 150.0f);
    EXPECT_FLOAT_EQ(ui->GamePlayButton->AnchoredPosition().y, 150.0f);
    if (ui->GamePlayMask) {
        const auto* rt = ui->GamePlayMask;
        // The lower edge of the mask: its anchored position less the part of the rectangle below
        // the pivot. With a height of 1000, a pivot of 0.5 and a position of 650, it is 650 - 500
        // = 150, level with the footer.
        EXPECT_NEAR(rt->AnchoredPosition().y - rt->SizeDelta().y * rt->Pivot().y, 150.0f, 0.01f);
    }
    HEventSystem::Instance()->BannerAdsButtonUp.Raise(-3.0f); // nonsense: ignored
    EXPECT_FLOAT_EQ(ui->footerButton->AnchoredPosition().y, 150.0f);
    // Carries no height: footer and table edge go back to 0 from the 150 they were raised to.
    HEventSystem::Instance()->BannerAdsButtonDown.Raise();
    EXPECT_FLOAT_EQ(ui->footerButton->AnchoredPosition().y, 0.0f);
    if (ui->GamePlayMask) {
        const auto* rt = ui->GamePlayMask;
        EXPECT_NEAR(rt->AnchoredPosition().y - rt->SizeDelta().y * rt->Pivot().y, 0.0f, 0.01f);
    }
}

} // namespace
