// The menus in the real game, driven by their buttons: every deal of the new-game chooser, the
// replay, the question before abandoning a game, every setting across a restart, the language
// switched under an open dialog, the tutorial's pages, home and the back key. Pictures of every
// screen in both orientations and languages go to "menu-screens" in the test's working folder.
#include "tests/session/SessionHost.h"

#include "engine/core/FileIO.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/OrientationManager.h"
#include "services/TrackingHelper.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/GUIBaseDialogHandler.h"
#include "ui/GUIDialogBase.h"
#include "ui/GameplayUI.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenWidgets.h"
#include "util/Existing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a check that expects some content
// fails instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every button press and screen change the screens report, in order.
class AnalyticsRecorder {
public:
    // The hook is shared by all screens, so it is swapped for the recorder's lifetime and handed
    // back in the destructor. The callback holds `this`, which is why it must not stay installed
    // after the recorder is gone. While it is in place the previous hook is not called, and only
    // the third argument is kept.
    AnalyticsRecorder() {
        m_previous = GUIBaseDialogHandler::Analytics().send;
        GUIBaseDialogHandler::Analytics().send = [this](const std::string&, const std::string&, const std::string& v) {
            values.push_back(v);
        };
    }
    ~AnalyticsRecorder() { GUIBaseDialogHandler::Analytics().send = m_previous; }
    bool Has(const std::string& value) const { return std::find(values.begin(), values.end(), value) != values.end(); }
    std::vector<std::string> values;

private:
    decltype(GUIBaseDialogHandler::ScreenFlow::send) m_previous;
};

// The folder is declared before the run, so it is destroyed after it: the game is gone before its
// files are. Each test starts from its own folder, and a restart within a test keeps using the
// same one.
class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // Boots a game on the fixture's folder and fetches the two shortcuts afresh, since they belong
    // to the session just booted. A failed boot leaves only this function, with the failure
    // recorded.
    void Start(bool render = false) {
        run = std::make_unique<session_test::SessionRun>(data.Path(), render);
        ASSERT_TRUE(run->Boot());
        gs = run->States();
        ui = UIManager::Instance();
        Settle();
    }
    // The old session is torn down before the new one is built; assigning over it would construct
    // the second game while the first was still alive. References taken from `gs` or `ui` before
    // this call must not be used after it.
    void Restart() {
        run.reset();
        Start();
    }
    eng::TestHost& Host() { return *run->host; }
    void Settle() { Host().WaitUntilSettled(1200); }
    // Presses a button that must be there and waits for the animations it starts, so the next line
    // sees the finished state. The assertion returns from this helper only; the calling test
    // carries on.
    void Tap(const std::string& path) {
        ASSERT_TRUE(Host().Tap(path)) << path;
        Settle();
    }
    // A game under way with counted moves (what abandoning would count as lost).
    void MovesMade() {
        // The record is marked directly instead of playing cards, so the desk stays exactly as it
        // was dealt.
        gs->currentGameState.isPlaying = true;
        gs->currentGameState.Step = 4;
    }
    // A missing object or one without a text gives a marker with its path, which no expected
    // wording equals, so the failure message tells what was not found.
    std::string Label(const std::string& path) {
        eng::GameObject* go = Host().Find(path);
        eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
        return text ? text->GetText() : "<none: " + path + ">";
    }

    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    GameStates* gs = nullptr;
    UIManager* ui = nullptr;
};

// Three modes in two draws give six deals within one boot, each started over the one before. No
// move is made in between, so the question about losing a game must not come up.
TEST_F(MenuScreens, TheChooserDealsEveryModeInBothDraws) {
    struct Case {
        const char* button;
        bool draw1;
        gamesModeState mode;
        const char* modeLabel;
    };
    const Case cases[] = {
        {"btnRandom", true, gamesModeState::Random, "Random"},   {"btnRandom", false, gamesModeState::Random, "Random"},
        {"btnWinning", true, gamesModeState::Winning, "Winning"}, {"btnWinning", false, gamesModeState::Winning, "Winning"},
        {"btnVegas", true, gamesModeState::Vegas, "Vegas"},     {"btnVegas", false, gamesModeState::Vegas, "Vegas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.draw1 ? " draw 1" : " draw 3"));
        Tap("GameModeButton");
        ASSERT_TRUE(ui->IsActiveDialog(GameScreen::GameMode));
        // The draw is toggled on every round, even when it already matches, and the label confirms
        // it before the deal button is pressed.
        Tap(c.draw1 ? "GameMode/UIContent/toggleDraw1" : "GameMode/UIContent/toggleDraw3");
        EXPECT_EQ(Label("GameMode/UIContent/txtDraw"), c.draw1 ? "Draw 1 card" : "Draw 3 cards");
        TrackingHelper* journey = Existing<TrackingHelper>();
        ASSERT_NE(journey, nullptr);
        const std::string counter = std::string("gameplay_level_id_") +
                                    (c.mode == gamesModeState::Random ? "random" : c.mode == gamesModeState::Winning ? "winning" : "vegas");
        // The count is copied before the press, so the later comparison is against the old value.
        // The counter's name holds the mode but not the draw: the draw 3 round of a mode raises
        // the counter its draw 1 round has already raised, hence "one more" and not a fixed
        // number.
        const std::int32_t counted = *journey->userJourneySum.Counter(counter);
        Tap(std::string("GameMode/UIContent/") + c.button);
        EXPECT_EQ(*journey->userJourneySum.Counter(counter), counted + 1) << counter;
        EXPECT_FALSE(ui->IsActiveDialog(GameScreen::GameMode));
        EXPECT_FALSE(ui->IsActiveDialog(GameScreen::PopUp)) << "a fresh deal has nothing to lose";
        const CurrentGameState& game = gs->currentGameState;
        EXPECT_EQ(game.ModeStates, c.mode);
        EXPECT_EQ(gs->playerStat.setting.Draw1, c.draw1);
        // The path of a deal begins with its draw, "1/" or "3/", so two characters are enough to
        // see that the deal came from the right group.
        EXPECT_EQ(game.currentDeskPath.substr(0, 2), c.draw1 ? "1/" : "3/");
        std::size_t pileCards = 0;
        for (const auto& pile : game.deskData.Piles) pileCards += pile._list.size();
        // Piles of 1 to 7 cards make 1+2+3+4+5+6+7 = 28, and 52 - 28 = 24 remain. Stock and waste
        // are added together, so the check does not depend on how many cards are turned.
        EXPECT_EQ(pileCards, 28u);
        EXPECT_EQ(game.deskData.Stock.size() + game.deskData.Waste.size(), 24u);
        GameplayUI* hud = GameplayUI::Instance();
        EXPECT_EQ(hud->GamemodeText[0]->GetText(), c.modeLabel);
        EXPECT_EQ(hud->DrawmodeText[0]->GetText(), c.draw1 ? "Draw 1" : "Draw 3");
        // Vegas shows the bank, which a new deal has paid its stake from.
        EXPECT_EQ(hud->ScoreText[0]->GetText(), gs->ScoreText());
        if (c.mode == gamesModeState::Vegas) {
            EXPECT_NE(hud->ScoreText[0]->GetText(), "0");
        }
        Host().Step(2); // the end-of-frame save
        const std::string saved = ReadFile(data.Path() / "currentGameState.data");
        // These are plain text matches, so they rely on the files being written without spaces
        // around the colon and on the mode being stored as its number.
        EXPECT_NE(saved.find("\"ModeStates\":" + std::to_string(static_cast<int>(c.mode))), std::string::npos);
        EXPECT_NE(saved.find("\"currentDeskPath\":\"" + game.currentDeskPath + "\""), std::string::npos);
        EXPECT_NE(ReadFile(data.Path() / "player.data").find(c.draw1 ? "\"Draw1\":true" : "\"Draw1\":false"),
                  std::string::npos);
    }
}

// Toggling the draw in the chooser is only a proposal. The profile takes it over when a deal is
// started, so closing with the X must leave draw 1 stored.
TEST_F(MenuScreens, ChoosingDrawThreeAndClosingKeepsTheSetting) {
    ASSERT_TRUE(gs->playerStat.setting.Draw1);
    Tap("GameModeButton");
    Tap("GameMode/UIContent/toggleDraw3");
    Tap("GameMode/UIContent/btnCloseX");
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::GameMode));
    EXPECT_TRUE(gs->playerStat.setting.Draw1);
    // Shown again, the chooser offers the stored draw.
    Tap("GameModeButton");
    EXPECT_EQ(Label("GameMode/UIContent/txtDraw"), "Draw 1 card");
}

// A replay repeats path and piles and is flagged as such. In Vegas the button is shown but does
// nothing.
TEST_F(MenuScreens, ReplayDealsTheSameDealAndIsInertInVegas) {
    Tap("GameModeButton");
    Tap("GameMode/UIContent/btnWinning");
    // Path and piles are copied, because the replay writes into the same record and a reference
    // would be compared with itself.
    const std::string path = gs->currentGameState.currentDeskPath;
    const std::vector<CardDataList> piles = gs->currentGameState.deskData.Piles;
    Tap("GameModeButton");
    Tap("GameMode/UIContent/btnReplay");
    EXPECT_EQ(gs->currentGameState.currentDeskPath, path);
    EXPECT_EQ(gs->currentGameState.deskData.Piles, piles);
    EXPECT_TRUE(gs->currentGameState.isReplay);
    EXPECT_EQ(gs->currentGameState.ModeStates, gamesModeState::Winning);

    Tap("GameModeButton");
    Tap("GameMode/UIContent/btnVegas");
    const std::string vegasPath = gs->currentGameState.currentDeskPath;
    Tap("GameModeButton");
    auto* replay = Host().Find("GameMode/UIContent/btnReplay")->GetComponent<eng::Button>();
    EXPECT_FALSE(replay->Interactable());
    // The host's tap is called directly and its result ignored, since the fixture's Tap would fail
    // the test if the press on a disabled button were refused.
    Host().Tap("GameMode/UIContent/btnReplay");
    Settle();
    // An open chooser, the same path and a clear replay flag together show that the press started
    // no deal.
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::GameMode));
    EXPECT_EQ(gs->currentGameState.currentDeskPath, vegasPath);
    EXPECT_FALSE(gs->currentGameState.isReplay);
}

// The question is expected only when all three hold: moves were counted, the game is not finished,
// and the setting asks for it. Three rows reach it by different buttons, and each of the other
// three rows takes one condition away.
TEST_F(MenuScreens, ANewDealAsksFirstWhenTheGameInProgressWouldCountAsLost) {
    struct Case {
        const char* name;
        bool moves;
        bool done;
        bool ask;
        std::vector<std::string> taps; // what starts the deal
        bool expectQuestion;
    };
    const Case cases[] = {
        {"HUD new game with moves", true, false, true, {"NewGameButton"}, true},
        {"chooser's random deal", true, false, true, {"GameModeButton", "GameMode/UIContent/btnRandom"}, true},
        {"chooser's replay", true, false, true, {"GameModeButton", "GameMode/UIContent/btnReplay"}, true},
        {"no counted move yet", false, false, true, {"NewGameButton"}, false},
        {"a finished game", true, true, true, {"NewGameButton"}, false},
        {"the question switched off", true, false, false, {"NewGameButton"}, false},
    };
    // The question, not some other message.
    auto asked = [this] {
        // The message box is shared by several messages, so the title's key is compared as well.
        // The key, unlike the wording, does not depend on the language. The box is tested for null
        // before its title is read.
        UIMessageBox* box = ui->uiMessageBoxScript.Get();
        return ui->IsActiveDialog(GameScreen::PopUp) && box && box->txtTitle->Key() == "Popup_NewDeal_title";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs->playerStat.setting.AskNewDeal = c.ask;
        // The order matters for the finished game: MovesMade turns isPlaying on, and the lines
        // after it turn it off again. A row without moves relies on the row before having ended in
        // a fresh deal with Step 0.
        if (c.moves) MovesMade();
        if (c.done) {
            gs->currentGameState.isDone = true;
            gs->currentGameState.isPlaying = false;
        }
        // Both are copies taken before the taps, the path to show that the same deal is still on
        // the table and the count to show whether a new one was started.
        const std::string before = gs->currentGameState.currentDeskPath;
        const int played = gs->playerStat.GamePlayed;
        for (const std::string& tap : c.taps) Tap(tap);
        EXPECT_EQ(asked(), c.expectQuestion);
        if (c.expectQuestion) {
            // Keep playing: nothing is dealt, the chooser (if any) stays.
            EXPECT_EQ(gs->playerStat.GamePlayed, played);
            Tap("PopUp/UIContent/btnClose");
            EXPECT_EQ(gs->currentGameState.currentDeskPath, before);
            EXPECT_EQ(gs->playerStat.GamePlayed, played);
            EXPECT_TRUE(gs->currentGameState.isPlaying);
            // Asked again and confirmed: the deal comes, and the chooser goes.
            Tap(c.taps.back());
            // Only the last tap was repeated. Where the chooser started the deal it is still open
            // behind the question, so it need not be opened a second time.
            ASSERT_TRUE(asked());
            Tap("PopUp/UIContent/btnOK");
        }
        EXPECT_FALSE(ui->IsActiveDialog(GameScreen::GameMode));
        EXPECT_FALSE(asked());
        // Exactly one more game is counted on both routes: a deal that was asked about and
        // declined adds nothing, and the confirmed one adds one.
        EXPECT_EQ(gs->playerStat.GamePlayed, played + 1);
        EXPECT_EQ(gs->currentGameState.Step, 0);
    }
}

// Each toggle is tapped once, then checked in four places: the report, the live setting, the part
// of the game it steers and the saved profile. After that the game is started again from the same
// folder.
TEST_F(MenuScreens, EverySettingIsSavedAtOnceAndSurvivesARestart) {
    AnalyticsRecorder analytics;
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnSettings");
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::Settings));
    // Opening reports the show alone, no button.
    for (const std::string& v : analytics.values) EXPECT_EQ(v.find("scr_ap_Settings"), std::string::npos) << v;

    struct Case {
        const char* toggle;
        const char* reported;
    };
    // The reports name the state after the tap, so the table also fixes the starting values: sound
    // and the new-deal question are on, notifications and left hand off.
    const Case cases[] = {
        {"toggleSound", "scr_ap_Settings_sound_off"},
        {"toggleNotification", "scr_ap_Settings_notification_on"},
        {"toggleLeftHand", "scr_ap_Settings_lefthanded_on"},
        {"toggleAskNewDeal", "scr_ap_Settings_asknewdeal_off"},
        {"toggleLandscape", "scr_ap_Settings_orientation_landscape"},
    };
    for (const Case& c : cases) {
        Tap(std::string("Settings/UIContent/") + c.toggle);
        EXPECT_TRUE(analytics.Has(c.reported)) << c.reported;
    }
    // This refers into the running session's profile and sees each tap without being read again.
    // It ends with the session, so the checks after the restart take a new reference.
    const Setting& s = gs->playerStat.setting;
    EXPECT_FALSE(s.Sound);
    EXPECT_TRUE(s.Noticification);
    EXPECT_TRUE(s.LeftHand);
    EXPECT_FALSE(s.AskNewDeal);
    EXPECT_EQ(s.OrientationPick, Setting::OrientationLandscape);
    // Each took effect at once: no sound, the table mirrored, the screen turned.
    EXPECT_FALSE(AudioManager::Instance()->isSoundOn);
    EXPECT_TRUE(GameManager::Instance()->isLeftHandLayout);
    EXPECT_FALSE(OrientationManager::Instance()->IsPortrait);
    // No extra step is needed before reading the file, because every Tap has already let the game
    // run until it settled.
    const std::string profile = ReadFile(data.Path() / "player.data");
    EXPECT_NE(profile.find("\"Sound\":false"), std::string::npos);
    EXPECT_NE(profile.find("\"AskNewDeal\":false"), std::string::npos);

    Restart();
    const Setting& again = gs->playerStat.setting;
    EXPECT_FALSE(again.Sound);
    EXPECT_TRUE(again.Noticification);
    EXPECT_TRUE(again.LeftHand);
    EXPECT_FALSE(again.AskNewDeal);
    EXPECT_EQ(again.OrientationPick, Setting::OrientationLandscape);
    EXPECT_FALSE(OrientationManager::Instance()->IsPortrait);
    EXPECT_TRUE(GameManager::Instance()->isLeftHandLayout);

    // Back to portrait, then following the device.
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnSettings");
    Tap("Settings/UIContent/togglePortrait");
    EXPECT_EQ(gs->playerStat.setting.OrientationPick, Setting::OrientationPortrait);
    EXPECT_TRUE(OrientationManager::Instance()->IsPortrait);
    Tap("Settings/UIContent/toggleAuto");
    EXPECT_EQ(gs->playerStat.setting.OrientationPick, Setting::OrientationAuto);
}

// An unknown code must not be mapped to one of the three choices on the screen, nor be corrected
// in the profile by merely opening the dialog.
TEST_F(MenuScreens, AnOrientationCodeTheGameDoesNotKnowSelectsNoToggle) {
    gs->playerStat.setting.OrientationPick = 2;
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnSettings");
    // A toggle is taken as chosen when its "On" child can be found, so all three lookups have to
    // come back empty.
    for (const char* toggle : {"togglePortrait", "toggleLandscape", "toggleAuto"})
        EXPECT_FALSE(Host().Find(std::string("Settings/UIContent/") + toggle + "/On")) << toggle;
    EXPECT_EQ(gs->playerStat.setting.OrientationPick, 2) << "showing changes nothing";
}

TEST_F(MenuScreens, TheLanguageChangesAtOnceUnderAnOpenDialog) {
    AnalyticsRecorder analytics;
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnLanguages");
    // The English label is checked first, so the Vietnamese one further down proves a change under
    // the open dialog.
    EXPECT_EQ(Label("Menu/UIContent/BG/btnSettings/Text"), "Settings");
    Tap("Languages/UIContent/toggleVietnamese");
    EXPECT_EQ(gs->playerStat.setting.LanguagePick, Language::Vietnamese);
    // The report carries the language's number, the same 1 that the profile stores for Vietnamese.
    EXPECT_TRUE(analytics.Has("scr_ap_Languages_languages_1_pick"));
    // The menu behind, the languages dialog itself, a dialog not opened yet and the HUD.
    EXPECT_EQ(Label("Menu/UIContent/BG/btnSettings/Text"), "Cài đặt");
    EXPECT_EQ(Label("Languages/UIContent/txtTitle"), "Ngôn ngữ");
    EXPECT_EQ(GameplayUI::Instance()->GamemodeText[0]->GetText(), "Ngẫu nhiên");
    // The save is left to the end of the frame, so the file is read only after the host has
    // stepped on.
    Host().Step(2);
    EXPECT_NE(ReadFile(data.Path() / "player.data").find("\"LanguagePick\":1"), std::string::npos);

    // The language in use again: the sound only, no report, no reload.
    const std::size_t reports = analytics.values.size();
    int reloads = 0;
    // The subscription is registered under the fixture as its owner, so it can be removed by that
    // owner below. It has to go before the test returns, because the callback writes to the local
    // counter.
    LocalizationManager::Instance()->ChangeLanguageAction.Subscribe([&reloads] { ++reloads; }, this);
    Tap("Languages/UIContent/toggleVietnamese");
    LocalizationManager::Instance()->ChangeLanguageAction.UnsubscribeOwner(this);
    EXPECT_EQ(analytics.values.size(), reports);
    EXPECT_EQ(reloads, 0);
    Tap("Languages/UIContent/btnOK");
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Languages));
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Menu));
}

// Pages forward to the end with the button, checking key, report and text at every stop, then goes
// one page back with a swipe.
TEST_F(MenuScreens, TheTutorialPagesThroughEveryRuleAndTheDesktopKeys) {
    AnalyticsRecorder analytics;
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnGuide");
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::Tutorial));
    auto* description = Host().Find("Tutorial/UIContent/txtDescription")->GetComponent<Xlabel>();
    EXPECT_EQ(description->Key(), "Tutorial_0");
    // The number of pages is taken from the texts: keys are tried from "Tutorial_0" upwards until
    // one is missing. With eight pages the last key is "Tutorial_7", and a gap in the numbering
    // would end the count there.
    int pages = 0;
    while (LocalizationManager::Instance()->ContainsKeyLocalized("Tutorial_" + std::to_string(pages))) ++pages;
    ASSERT_GE(pages, 8) << "the rules and the desktop keys";
    // Page 0 is already showing when the tutorial opens, so the presses start at 1 and stop at the
    // last page.
    for (int page = 1; page < pages; ++page) {
        Tap("Tutorial/UIContent/btnNext");
        EXPECT_EQ(description->Key(), "Tutorial_" + std::to_string(page));
        // Keys count from 0 but reports from 1, after a fixed "0": the press that shows
        // "Tutorial_1" reports "scr_ap_Tutorial_02".
        EXPECT_TRUE(analytics.Has("scr_ap_Tutorial_0" + std::to_string(page + 1))) << page;
        // Full opacity is asked for on every page, so a text left half faded after a page turn is
        // caught.
        EXPECT_EQ(Host().Find("Tutorial/UIContent/txtDescription")->GetComponent<eng::Text>()->GetColor().a, 1.0f);
    }
    // The loop has ended on the last page, which is the one that must explain the desktop keys.
    EXPECT_NE(description->Text().find("Ctrl+Z"), std::string::npos);
    // Swiping back by a drag.
    eng::GameObject* view = Host().Find("Tutorial/UIContent/PageView");
    const eng::Rect r = view->Transform()->WorldRect();
    // The finger goes from 30% to 90% of the view's width at mid-height, a drag of 0.6 widths to
    // the right, which pulls the previous page in. From index pages - 1 that leads to pages - 2,
    // so eight pages end on "Tutorial_6".
    Host().Press({r.x + r.width * 0.3f, r.y + r.height * 0.5f});
    Host().MoveTo({r.x + r.width * 0.9f, r.y + r.height * 0.5f});
    Host().Release();
    Settle();
    EXPECT_EQ(description->Key(), "Tutorial_" + std::to_string(pages - 2));
}

// The back key takes away one layer at a time: Settings uncovers the menu, Languages uncovers
// home, and home uncovers the table.
TEST_F(MenuScreens, HomeAndTheBackKeyWalkBackOutToTheQuitBox) {
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnSettings");
    Host().PressBack();
    Settle();
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Settings));
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Menu));
    // Home takes the menu's place instead of opening over it, so a later back press does not lead
    // to the menu again.
    Tap("Menu/UIContent/BG/btnHome");
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Home));
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Menu));
    Tap("Home/UIContent/btnLanguages");
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Languages));
    Host().PressBack();
    Settle();
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Home));
    Host().PressBack();
    Settle();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    // With no dialog left to close, the same key now asks whether to quit.
    Host().PressBack();
    Settle();
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::PopUp)) << "the quit box";
}

// Quick play has two outcomes: with an ordinary game in progress it closes everything and leaves
// that deal alone, while in daily mode it opens the chooser.
TEST_F(MenuScreens, QuickPlayFromHomeReturnsToTheTableOrTheChooserInDailyMode) {
    MovesMade();
    const std::string path = gs->currentGameState.currentDeskPath;
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnHome");
    Tap("Home/UIContent/btnQuickPlay");
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_EQ(gs->currentGameState.currentDeskPath, path) << "the game goes on";

    // Only the mode is changed, not the deal, so the second half differs from the first in nothing
    // but what quick play looks at.
    gs->currentGameState.ModeStates = gamesModeState::Daily;
    Tap("MenuButton");
    Tap("Menu/UIContent/BG/btnHome");
    Tap("Home/UIContent/btnQuickPlay");
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::GameMode));
    // The cards are switched off one by one while the chooser stands over the daily game. The same
    // list is walked again after closing, to see each of them switched back on.
    for (Card* card : GameManager::Instance()->cardsList) EXPECT_FALSE(card->GetGameObject()->ActiveSelf());
    // Closed without a deal, the game comes back.
    Tap("GameMode/UIContent/btnCloseX");
    for (Card* card : GameManager::Instance()->cardsList) EXPECT_TRUE(card->GetGameObject()->ActiveSelf());
}

// Every screen, both orientations and languages: saved for looking, every button on screen, none
// over another, none smaller than the touch minimum.
class MenuScreenPictures : public ::testing::TestWithParam<std::tuple<bool, Language>> {};

TEST_P(MenuScreenPictures, EveryScreenFitsWithBigEnoughButtons) {
    const auto [portrait, language] = GetParam();
    session_test::TempDataFolder data;
    // Rendering is turned on here, unlike in the fixture above, because this test saves pictures.
    session_test::SessionRun run(data.Path(), true);
    ASSERT_TRUE(run.Boot());
    eng::TestHost& host = *run.host;
    GameStates* gs = run.States();
    host.WaitUntilSettled(1200);
    // These are the screen limits the button edges are held against below. Only landscape is
    // turned to explicitly; portrait relies on the size the host boots with.
    const int w = portrait ? 1080 : 2048, h = portrait ? 1920 : 1536;
    if (!portrait) {
        session_test::TurnToLandscape(host, *gs, w, h);
        ASSERT_FALSE(OrientationManager::Instance()->IsPortrait);
    }
    // Writing the setting only records the choice; the call on the next line is what loads the
    // texts.
    gs->playerStat.setting.LanguagePick = language;
    LocalizationManager::Instance()->LoadLocalizedText(static_cast<int>(language));
    UIManager* ui = UIManager::Instance();
    // Read after any turn, so it belongs to the size under test. Button rectangles are in screen
    // pixels, and dividing by it gives canvas units: at a factor of 2, a side of 200 pixels counts
    // as 100.
    const float scale = ui->UICanvasScaler->ScaleFactor();
    const fs::path dir = fs::current_path() / "menu-screens";
    fs::create_directories(dir);
    const GameScreen screens[] = {GameScreen::Home,     GameScreen::Menu,      GameScreen::GameMode,
                                  GameScreen::Settings, GameScreen::Languages, GameScreen::Tutorial};
    for (GameScreen screen : screens) {
        SCOPED_TRACE(GameScreenName(screen));
        ui->ShowDialog(screen);
        host.WaitUntilSettled(600);
        eng::GameObject* root = ui->GetDialog(screen)->guiControlDlg.Get();
        ASSERT_NE(root, nullptr);
        std::vector<std::pair<std::string, eng::Rect>> rects;
        for (eng::Button* button : root->GetComponentsInChildren<eng::Button>()) {
            const std::string name = button->GetGameObject()->Name();
            const eng::Rect r = button->GetTransform()->WorldRect();
            // The shorter side decides, so a wide but flat button fails. The half unit here and
            // the half pixel at the edges absorb rounding.
            EXPECT_GE(std::min(r.width, r.height) / scale, ScreenWidgets::MinTouchSide - 0.5f) << name;
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_GE(r.y, -0.5f) << name;
            EXPECT_LE(r.x + r.width, float(w) + 0.5f) << name;
            EXPECT_LE(r.y + r.height, float(h) + 0.5f) << name;
            // A button is compared with those already kept and added only afterwards, so it never
            // meets itself and each pair is tested once: three buttons need 0 + 1 + 2 = 3
            // comparisons.
            for (const auto& [otherName, other] : rects) EXPECT_FALSE(r.Overlaps(other)) << name << " over " << otherName;
            rects.emplace_back(name, r);
        }
        // Screen, orientation and language are all part of the name, so the four parameter sets
        // can share one folder without overwriting each other's pictures.
        const std::string file = GameScreenName(screen) + "_" + (portrait ? "portrait" : "landscape") + "_" +
                                 (language == Language::English ? "en" : "vi") + ".png";
        EXPECT_TRUE(host.SaveScreenshot(dir / file));
        // Each screen is closed and left to settle before the next opens, which keeps it out of
        // the following picture.
        ui->HideDialog(screen);
        host.WaitUntilSettled(600);
    }
}

// Two orientations times two languages give four tests; with six screens in each, that makes 24
// pictures.
INSTANTIATE_TEST_SUITE_P(OrientationsAndLanguages, MenuScreenPictures,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Language::English, Language::Vietnamese)));

} // namespace
