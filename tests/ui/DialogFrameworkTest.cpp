// The dialog framework: state machine and animations of GUIDialogBase, UIManager's stack, back key,
// pause rule, message boxes, screen watch and input blocker, in a small scene of dialogs.
#include "ui/DialogScene.h"
#include "ui/GUIBaseDialogHandler.h"
#include "ui/GUIDialogBase.h"
#include "ui/MessageBoxData.h"
#include "ui/UIManager.h"
#include "ui/screens/PopUpTemplate.h"
#include "ui/UIMessageBox.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenWidgets.h"
#include "ui/HEventSystem.h"
#include "session/GameStates.h"

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the screen classes of the test templates were told, in order.
std::vector<std::string>& Journal() {
    // One list for the whole process, created on first use. SetUp empties it, so entries of an
    // earlier case do not leak into the next.
    static std::vector<std::string> journal;
    return journal;
}

// Writes every callback into the journal as the screen name plus the event, so that a test can
// compare the whole order of calls at once. Show, hide and end-hide are passed on to the base
// class first, which keeps its own work, such as the screen-flow reports, running.
class RecordingHandler : public GUIBaseDialogHandler {
public:
    void OnBeginShow(const std::any& parameter) override {
        GUIBaseDialogHandler::OnBeginShow(parameter);
        // The pointer form of any_cast gives null for an empty parameter or one of another type
        // instead of throwing. A show with 7 is recorded as BeginShow7, a show without a number as
        // plain BeginShow.
        const int* value = std::any_cast<int>(&parameter);
        Journal().push_back(GameScreenName(gameScreen) + ".BeginShow" + (value ? std::to_string(*value) : ""));
    }
    void OnEndShow() override { Journal().push_back(GameScreenName(gameScreen) + ".EndShow"); }
    void OnBeginHide(const std::any& parameter) override {
        GUIBaseDialogHandler::OnBeginHide(parameter);
        Journal().push_back(GameScreenName(gameScreen) + ".BeginHide");
    }
    void OnEndHide(bool isDestroy) override {
        GUIBaseDialogHandler::OnEndHide(isDestroy);
        Journal().push_back(GameScreenName(gameScreen) + ".EndHide" + (isDestroy ? "(destroy)" : ""));
    }
};

class ThrowingHandler : public GUIBaseDialogHandler {
public:
    void OnBeginShow(const std::any&) override { throw std::runtime_error("screen class broke"); }
};

// A screen template: a content panel with a button, and a recording screen class.
template <typename Handler>
void RegisterScreen(GameScreen id) {
    // The template is registered under the name by which the dialog looks it up, and it replaces
    // one already registered there. The panel rests at (0, 100) rather than at the origin, so a
    // slide that ends at zero instead of the resting place would be noticed.
    eng::Templates::Register("Dialogs/" + GameScreenName(id), [id](eng::GameObject& root) {
        root.Transform()->StretchToParent();
        eng::GameObject* content = eng::GameObject::Create("UIContent", &root);
        content->Transform()->SetSizeDelta({600, 400});
        content->Transform()->SetAnchoredPosition({0, 100});
        content->AddComponent<eng::Image>();
        // The id is set while the template is being built, before any callback arrives, since the
        // journal entries take their names from it.
        root.AddComponent<Handler>()->gameScreen = id;
    });
}

// Wakes after the session owner on its object (so that one is the instance) and switches it off
// before its start-up would run.
class SwitchOffSession : public eng::Component {
protected:
    void Awake() override { GetGameObject()->GetComponent<GameStates>()->SetEnabled(false); }
};

constexpr const char* kTestScene = "DialogFrameworkTestScene";

// A table canvas with a button to tap, the dialogs, and the session owner switched off (its boot
// stays out of these cases; its pause flag and its saving on quit are what the dialogs drive).
void RegisterTestScene() {
    eng::SceneManager::Register(kTestScene, [](eng::Scene& scene) {
        eng::GameObject* table = eng::GameObject::Create("TableCanvas");
        // The table sorts at 10, well below the input blocker at 1000, so the blocker can cover
        // it.
        table->SetSortingOrder(10);
        table->AddComponent<eng::Canvas>();
        eng::GameObject* button = eng::GameObject::Create("TableButton", table);
        button->Transform()->SetSizeDelta({300, 300});
        button->AddComponent<eng::Image>();
        button->AddComponent<eng::Button>();
        BuildDialogs(scene);
        eng::GameObject* session = eng::GameObject::Create("GameStates");
        session->AddComponent<GameStates>();
        session->AddComponent<SwitchOffSession>();
    });
}

// Starts the small dialog scene on a fresh host for every case, with its own data folder, a log
// sink that collects errors, and a counter on the table's button that shows whether taps reach the
// table.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the name of the case together form the folder name, so that cases
        // running side by side do not share saved data.
        dataDir = std::filesystem::temp_directory_path() /
                  ("dialogs-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataDir);
        eng::Folders::SetData(dataDir);
        Journal().clear();
        // From here on error lines go into errors, and other levels are dropped. The sink captures
        // this fixture, so the old one is kept and has to be put back in TearDown.
        previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
        });
        RegisterTestScene();
        host.App().Scenes().LoadScene(kTestScene);
        host.Step();
        // After the scene: building it registered the game's own screens, which these replace.
        RegisterScreen<RecordingHandler>(GameScreen::Settings); // grows and fades
        RegisterScreen<RecordingHandler>(GameScreen::Menu);     // slides only
        RegisterScreen<RecordingHandler>(GameScreen::Result);   // grows and fades, layer 4
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        // The search includes inactive components, because the session owner was switched off
        // while the scene was waking up.
        states = host.App().Scenes().FindObjectOfType<GameStates>(true);
        ASSERT_NE(states, nullptr);
        host.Find("TableButton")->GetComponent<eng::Button>()->OnClick().Subscribe([this] { ++tableTaps; });
    }
    void TearDown() override {
        // Has to happen before the fixture's members are destroyed: errors goes before host does,
        // and a line logged while the host shuts down would otherwise be written into a vector
        // that no longer exists.
        eng::Log::SetSink(previousSink);
        eng::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Expects a screen that has a dialog in the scene. GetDialog gives nothing for one without, as
    // HowtoWin shows, and the result is dereferenced here.
    GUIDialogBase& Dialog(GameScreen id) { return *ui->GetDialog(id); }
    int Status(GameScreen id) { return Dialog(id).status; }
    // The content panel exists only while the template is loaded; before that, and after it was
    // destroyed, the result is null.
    eng::GameObject* Content(GameScreen id) {
        eng::RectTransform* rt = Dialog(id).guiControlLocation.Get();
        return rt ? rt->GetGameObject() : nullptr;
    }
    // Turns seconds into whole steps at 60 per second, rounded to the nearest: 0.2 s gives 12
    // steps and 0.3 s gives 18.
    void Seconds(float s) { host.Step(static_cast<int>(s * 60.0f + 0.5f)); }
    GameScreen Top() { return ui->activeDialog.empty() ? GameScreen::none : ui->activeDialog.back()->dialogName; }
    // Counts the lines that contain the text, so a test can tell an error reported once from one
    // repeated every frame.
    int ErrorsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& line : errors) n += line.find(part) != std::string::npos;
        return n;
    }
    // Taps the table's button for real and reports whether exactly one click arrived; a double
    // click counts as a failure too. The result of Tap is ignored because a blocked tap is an
    // expected outcome.
    bool TableTapWorks() {
        const int before = tableTaps;
        host.Tap("TableButton");
        return tableTaps == before + 1;
    }

    // Declared first and therefore destroyed last, after the other members and after TearDown.
    eng::TestHost host{eng::TestHost::Options{1080, 1920, false}};
    // Both pointers belong to the loaded scene. A case that loads the scene again has to fetch
    // them anew.
    UIManager* ui = nullptr;
    GameStates* states = nullptr;
    std::filesystem::path dataDir;
    eng::Log::Sink previousSink;
    std::vector<std::string> errors;
    int tableTaps = 0;
};

TEST_F(Dialogs, ShowAndHideRunThroughEveryStateAndTellTheScreenClass) {
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Unloaded);
    ui->ShowDialog(GameScreen::Settings, 7);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Showing);
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Settings));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Settings.BeginShow7"}));
    // 0.1 s is less than the 0.22 s of the grow, so the dialog must still be on its way. The next
    // 0.2 s bring the total to 0.3 s, past the end.
    Seconds(0.1f);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Showing); // the grow takes 0.22 s
    Seconds(0.2f);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Shown);

    ui->HideDialog(GameScreen::Settings);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Hiding);
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Settings)); // the stack changes at once
    EXPECT_TRUE(Dialog(GameScreen::Settings).guiControlDlg->ActiveSelf());
    Seconds(0.3f);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Hidden);
    EXPECT_FALSE(Dialog(GameScreen::Settings).guiControlDlg->ActiveSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Settings.BeginShow7", "Settings.EndShow", "Settings.BeginHide",
                                                   "Settings.EndHide"}));

    // Hiding what is not open changes nothing and says nothing.
    const auto errorsBefore = errors.size();
    ui->HideDialog(GameScreen::Settings);
    ui->HideDialog(GameScreen::Menu);
    // The two untouched states differ: Settings was loaded and closed, so it stays Hidden, while
    // Menu has no template yet and must not load one just to be hidden.
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Hidden);
    EXPECT_EQ(Status(GameScreen::Menu), GUIDialogBase::Unloaded);
    EXPECT_EQ(errors.size(), errorsBefore);
}

TEST_F(Dialogs, ShowingAgainMovesToTheTopAndReplaysWithTheNewParameter) {
    ui->ShowDialog(GameScreen::Settings, 1);
    ui->ShowDialog(GameScreen::Menu, 2);
    EXPECT_EQ(Top(), GameScreen::Menu);
    host.WaitUntilSettled();
    ui->ShowDialog(GameScreen::Settings, 3);
    EXPECT_EQ(Top(), GameScreen::Settings);
    // Showing an open dialog again moves its entry in the stack. A size of 3 would mean it had
    // been added twice and would need two closes.
    ASSERT_EQ(ui->activeDialog.size(), 2u);
    EXPECT_EQ(Journal().back(), "Settings.BeginShow3");
    // The grow replays from its start value.
    EXPECT_FLOAT_EQ(Content(GameScreen::Settings)->Transform()->LocalScale().x, 0.85f);
    host.WaitUntilSettled();
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Shown);
    EXPECT_FLOAT_EQ(Content(GameScreen::Settings)->Transform()->LocalScale().x, 1.0f);
}

TEST_F(Dialogs, HigherLayersDrawInFrontWhateverTheOpeningOrder) {
    // The dialog on the higher layer is opened first, so plain opening order would put Menu in
    // front. The smaller sibling index draws further back, and the manager's list has to stay
    // sorted by layer for that to hold.
    ui->ShowDialog(GameScreen::Result);
    ui->ShowDialog(GameScreen::Menu);
    eng::GameObject* menu = Dialog(GameScreen::Menu).GetGameObject();
    eng::GameObject* result = Dialog(GameScreen::Result).GetGameObject();
    EXPECT_LT(menu->GetSiblingIndex(), result->GetSiblingIndex());
    for (std::size_t i = 1; i < ui->listDialogs.size(); ++i)
        EXPECT_LE(ui->listDialogs[i - 1]->layer, ui->listDialogs[i]->layer);
}

TEST_F(Dialogs, ShowingDuringTheHideFinishesTheHideFirstAndTheOldHideEndsNothing) {
    ui->ShowDialog(GameScreen::Settings);
    host.WaitUntilSettled();
    ui->HideDialog(GameScreen::Settings);
    Seconds(0.05f);
    // Clears the entries up to BeginHide, so what remains shows only what the second show
    // triggers: the unfinished hide is closed with its EndHide before the new BeginShow.
    Journal().clear();
    ui->ShowDialog(GameScreen::Settings, 5);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Settings.EndHide", "Settings.BeginShow5"}));
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Showing);
    host.WaitUntilSettled();
    // Gives any animation left over from the abandoned hide time to reach its end. If its
    // completion were still connected, it would switch the new dialog off within this half second.
    Seconds(0.5f);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Shown);
    EXPECT_TRUE(Dialog(GameScreen::Settings).guiControlDlg->ActiveSelf());
    EXPECT_TRUE(Content(GameScreen::Settings)->ActiveInHierarchy());
    EXPECT_EQ(Journal().back(), "Settings.EndShow");
}

TEST_F(Dialogs, HidingDuringTheShowEndsTheShowFirst) {
    ui->ShowDialog(GameScreen::Settings);
    Seconds(0.05f);
    ui->HideDialog(GameScreen::Settings);
    // The show is cut short after 0.05 s, yet EndShow still arrives before BeginHide, so a screen
    // class sees every begin followed by its end.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Settings.BeginShow", "Settings.EndShow", "Settings.BeginHide"}));
    host.WaitUntilSettled();
    Seconds(0.5f);
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Hidden);
    EXPECT_EQ(Journal().back(), "Settings.EndHide");
}

// Whatever mix of slide, grow and fade a dialog uses to come and go, a shown dialog ends in place,
// at full size and fully opaque; a second show after a hide included.
TEST_F(Dialogs, EveryMixOfAnimationsEndsWithTheContentVisibleInPlace) {
    struct Mix {
        const char* name;
        GUIAnimationMove moveShow, moveHide;
        GUIAnimationScale scaleShow, scaleHide;
        GUIAnimationFade fadeShow, fadeHide;
    };
    const GUIAnimationMove noMove{};
    const GUIAnimationMove fromLeft{EAnimationMove::InLeft, eng::Ease::OutQuad, 0.2f};
    const GUIAnimationMove toBottom{EAnimationMove::OutBot, eng::Ease::InQuad, 0.2f};
    const GUIAnimationScale noScale{};
    const GUIAnimationScale grow{true, 0.5f, 1.0f, 0.2f, eng::Ease::OutBack};
    const GUIAnimationScale shrink{true, 0.0f, 0.3f, 0.2f, eng::Ease::Linear};
    const GUIAnimationFade noFade{};
    const GUIAnimationFade fade{true, eng::Ease::Linear, 0.2f};
    const Mix mixes[] = {
        {"slide only", fromLeft, toBottom, noScale, noScale, noFade, noFade},
        {"nothing at all", noMove, noMove, noScale, noScale, noFade, noFade},
        {"fade out, plain in", noMove, noMove, noScale, noScale, noFade, fade},
        {"shrink out, plain in", noMove, noMove, noScale, shrink, noFade, noFade},
        {"slide out, plain in", noMove, toBottom, noScale, noScale, noFade, noFade},
        {"everything", fromLeft, toBottom, grow, shrink, fade, fade},
        {"grow in, nothing out", noMove, noMove, grow, noScale, fade, noFade},
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        GUIDialogBase& d = Dialog(GameScreen::Menu);
        // All six settings are assigned for every mix, because the dialog is the same object
        // throughout and would otherwise keep parts of the previous one.
        d.moveShow = mix.moveShow;
        d.moveHide = mix.moveHide;
        d.scaleShow = mix.scaleShow;
        d.scaleHide = mix.scaleHide;
        d.fadeShow = mix.fadeShow;
        d.fadeHide = mix.fadeHide;
        // The second round starts from whatever the hide left behind, such as an alpha of 0, a
        // small scale or an offset position. A plain show has no animation of its own to undo
        // that, so it must reset the panel itself.
        for (int round = 0; round < 2; ++round) {
            ui->ShowDialog(GameScreen::Menu);
            host.WaitUntilSettled();
            eng::GameObject* content = Content(GameScreen::Menu);
            ASSERT_NE(content, nullptr);
            EXPECT_EQ(d.status, GUIDialogBase::Shown);
            EXPECT_TRUE(content->ActiveInHierarchy());
            EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(content), 1.0f);
            EXPECT_FLOAT_EQ(content->Transform()->LocalScale().x, 1.0f);
            EXPECT_NEAR(content->Transform()->AnchoredPosition().x, 0.0f, 0.01f);
            // 100 is the resting height given by the test template; a slide has to return there
            // and not to 0.
            EXPECT_NEAR(content->Transform()->AnchoredPosition().y, 100.0f, 0.01f);
            ui->HideDialog(GameScreen::Menu);
            host.WaitUntilSettled();
            EXPECT_EQ(d.status, GUIDialogBase::Hidden);
        }
    }
}

TEST_F(Dialogs, PlainDialogShowsAtOnceEndsNextFrameAndHidesAtOnce) {
    GUIDialogBase& d = Dialog(GameScreen::Menu);
    // Menu slides by default, so both moves are removed to get a dialog without any animation.
    d.moveShow = {};
    d.moveHide = {};
    ui->ShowDialog(GameScreen::Menu);
    EXPECT_TRUE(Content(GameScreen::Menu)->ActiveInHierarchy());
    EXPECT_EQ(d.status, GUIDialogBase::Showing);
    // Even without an animation the show needs one frame to become Shown, while the hide below is
    // complete as soon as the call returns.
    host.Step();
    EXPECT_EQ(d.status, GUIDialogBase::Shown);
    ui->HideDialog(GameScreen::Menu);
    EXPECT_EQ(d.status, GUIDialogBase::Hidden);
}

TEST_F(Dialogs, WhatAScreenSwitchedInsideItsTemplateStaysSoAcrossHideAndShow) {
    ui->ShowDialog(GameScreen::Settings);
    host.WaitUntilSettled();
    eng::GameObject* panel = Content(GameScreen::Settings);
    // Three children with different histories: Extra was active before the hide, Off was switched
    // off before it, and Late is added while the dialog is hidden. Coming back restores the first
    // two as they were and switches the last one on.
    eng::GameObject* extra = eng::GameObject::Create("Extra", panel);
    eng::GameObject* off = eng::GameObject::Create("Off", panel);
    off->SetActive(false);
    ui->HideDialog(GameScreen::Settings);
    host.WaitUntilSettled();
    eng::GameObject* late = eng::GameObject::Create("Late", panel); // made while hidden: comes back active
    late->SetActive(false);
    ui->ShowDialog(GameScreen::Settings);
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_TRUE(late->ActiveSelf());
    EXPECT_TRUE(Dialog(GameScreen::Settings).guiControlDlg->ActiveSelf());
}

TEST_F(Dialogs, BackKeyClosesTheTopDialogOnly) {
    ui->ShowDialog(GameScreen::Settings);
    ui->ShowDialog(GameScreen::Menu);
    host.WaitUntilSettled();
    host.PressBack();
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Menu));
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Settings));
    host.PressBack();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    // Closing the last dialog uses up the key press. The question about quitting only comes with a
    // further press on the empty stack.
    EXPECT_FALSE(host.App().IsQuitRequested());
}

TEST_F(Dialogs, BackKeyOnAnEmptyStackAsksToQuitAndASecondBackStays) {
    host.PressBack();
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    // The search includes inactive children, so the box is found whatever stage its opening
    // animation has reached.
    UIMessageBox* box = ui->GetDialog(GameScreen::PopUp)->GetGameObject()->GetComponentInChildren<UIMessageBox>(true);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->btnClose->ActiveSelf());
    EXPECT_FALSE(box->isLockBackKey);
    host.WaitUntilSettled();
    host.PressBack();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    host.WaitUntilSettled();
    EXPECT_FALSE(host.App().IsQuitRequested());

    // Its OK button keeps the game running; its close button quits.
    host.PressBack();
    host.WaitUntilSettled();
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnOK"));
    host.WaitUntilSettled();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_FALSE(host.App().IsQuitRequested());
    host.PressBack();
    host.WaitUntilSettled();
    // Gives the save on quitting something to work with: player data marked as loaded and a file
    // path inside the temporary folder, whose existence is checked after the tap.
    states->isLoadPlayerStat = true;
    states->playerdataFilePath = (dataDir / "player.data").string();
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnClose"));
    EXPECT_TRUE(host.App().IsQuitRequested());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "player.data")); // saved before quitting
}

TEST_F(Dialogs, LockedMessageBoxIgnoresTheBackKey) {
    int oks = 0;
    ui->ShowPopUp("Popup_Update_text", "Popup_Update_title", [&] { ++oks; }, "Popup_Update_yes_text", true);
    host.WaitUntilSettled();
    host.PressBack();
    host.PressBack();
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    // A dialog opened above it takes the back key as usual.
    ui->ShowDialog(GameScreen::Settings);
    host.PressBack();
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Settings));
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    // The back key must not count as pressing OK either, so the action has not run once.
    EXPECT_EQ(oks, 0);
}

TEST_F(Dialogs, GameIsPausedFromTheFirstShowUntilTheLastHideHasFinished) {
    states->Pause = false;
    ui->ShowDialog(GameScreen::Settings);
    // The pause flag follows the dialogs from frame to frame, so a step is needed before it is
    // read.
    host.Step();
    EXPECT_TRUE(states->Pause);
    ui->ShowDialog(GameScreen::Menu);
    host.WaitUntilSettled();
    ui->HideDialog(GameScreen::Menu);
    host.WaitUntilSettled();
    EXPECT_TRUE(states->Pause); // one is still open
    ui->HideDialog(GameScreen::Settings);
    host.Step();
    EXPECT_TRUE(states->Pause); // still hiding
    host.WaitUntilSettled();
    EXPECT_FALSE(states->Pause);
}

TEST_F(Dialogs, ScreensWithoutATemplateOrWithoutADialogAreReportedOnceAndLeaveTheGameUsable) {
    // Every screen has its template now: the profile's is taken away, the message box kept.
    eng::Templates::Clear();
    eng::Templates::Register("Dialogs/PopUp", BuildPopUpTemplate);
    // Three rounds of the same failing calls must leave one error line for each problem, not
    // three, so a screen that keeps being asked for does not flood the log.
    for (int i = 0; i < 3; ++i) {
        ui->ShowDialog(GameScreen::Profiles); // a screen without its template
        ui->ShowDialog(GameScreen::HowtoWin);  // no dialog at all
        ui->HideDialog(GameScreen::HowtoWin);
        host.Step();
    }
    EXPECT_EQ(ErrorsContaining("Ko the show dialog:Profiles"), 1);
    EXPECT_EQ(ErrorsContaining("Ko tim thay dialog:HowtoWin"), 1);
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_FALSE(ui->IsInputBlocked());
    // A failed show must leave nothing half done: no entry in the stack, no input block and no
    // pause, any of which would lock the player out of the table.
    EXPECT_FALSE(states->Pause);
    EXPECT_TRUE(TableTapWorks());
    // The back key still answers.
    host.PressBack();
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
}

TEST_F(Dialogs, TemplateThatThrowsWhileBuildingIsLoggedAndTheGameGoesOn) {
    // The template fails at its very end, with a child and a screen class already attached, so
    // there is a half-built object to clean up.
    eng::Templates::Register("Dialogs/Tutorial", [](eng::GameObject& root) {
        eng::GameObject* content = eng::GameObject::Create("UIContent", &root);
        content->AddComponent<eng::Image>();
        root.AddComponent<RecordingHandler>();
        throw std::runtime_error("broken tutorial art");
    });
    ui->ShowDialog(GameScreen::Tutorial);
    EXPECT_EQ(ErrorsContaining("broken tutorial art"), 1);
    EXPECT_EQ(ErrorsContaining("Ko the show dialog:Tutorial"), 1);
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    // One step lets the removal of the half-built object take effect before the children are
    // counted.
    host.Step();
    EXPECT_EQ(Dialog(GameScreen::Tutorial).GetGameObject()->ChildCount(), 0); // the half-made object is gone
    // The screen class existed for a moment but must not have received any callback.
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(TableTapWorks());
    // The next template builds and wakes up normally.
    ui->ShowDialog(GameScreen::Settings, 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Settings.BeginShow1"}));
    host.WaitUntilSettled();
    EXPECT_EQ(Status(GameScreen::Settings), GUIDialogBase::Shown);
}

TEST_F(Dialogs, ScreenClassThatThrowsStillLetsItsDialogOpenAndClose) {
    // The class throws in OnBeginShow, its very first callback. The error is logged once and the
    // dialog still runs through its whole life, closing on the back key included.
    RegisterScreen<ThrowingHandler>(GameScreen::Languages);
    ui->ShowDialog(GameScreen::Languages);
    host.WaitUntilSettled();
    EXPECT_EQ(Status(GameScreen::Languages), GUIDialogBase::Shown);
    EXPECT_EQ(ErrorsContaining("screen class broke"), 1);
    host.PressBack();
    host.WaitUntilSettled();
    EXPECT_EQ(Status(GameScreen::Languages), GUIDialogBase::Hidden);
    EXPECT_TRUE(TableTapWorks());
}

TEST_F(Dialogs, InputBlockerSwallowsEveryTapWhileOn) {
    eng::GameObject* blocker = ui->DisableInput;
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->SortingOrder(), 1000);
    EXPECT_FALSE(ui->IsInputBlocked());
    ui->HoldInput("test");
    EXPECT_TRUE(ui->IsInputBlocked());
    EXPECT_FALSE(TableTapWorks());
    ui->ReleaseInput("test");
    EXPECT_TRUE(TableTapWorks());
    // Holds of several owners: one owner's release (a dialog or a cinematic ending) never frees the
    // table under another's animation (a deal still landing); a release of nothing changes nothing.
    ui->HoldInput("deal");
    ui->HoldInput("win");
    // Holds go by name and are not counted: win is held twice and released once, and only deal
    // remains in the list afterwards.
    ui->HoldInput("win");
    ui->ReleaseInput("win");
    ui->ReleaseInput("cinematic");
    EXPECT_TRUE(ui->IsInputBlocked());
    EXPECT_EQ(ui->InputHolders(), std::vector<std::string>{"deal"});
    EXPECT_FALSE(TableTapWorks());
    ui->ReleaseInput("deal");
    EXPECT_FALSE(ui->IsInputBlocked());
    EXPECT_TRUE(TableTapWorks());
    // An open dialog keeps the table from taps too, and gives them back when it has gone.
    ui->ShowPopUp("Popup_Login_text", "Popup_Login_title", nullptr, "Popup_Login_yes_text", false);
    host.WaitUntilSettled();
    EXPECT_FALSE(TableTapWorks());
    // Closes the message box without running an action, which is what gives the taps back to the
    // table.
    ui->DoNoThing();
    host.WaitUntilSettled();
    EXPECT_TRUE(TableTapWorks());
}

TEST_F(Dialogs, MessageBoxesShowTheirKeysButtonsAndActions) {
    UIMessageBox* box = nullptr;
    int yes = 0, no = 0;
    ui->ShowPopUp("Popup_ResetStatistics_text", "Popup_ResetStatistics_title", [&] { ++yes; }, [&] { ++no; },
                  "Popup_ResetStatistics_yes_text", "Popup_ResetStatistics_no_text", false);
    host.WaitUntilSettled();
    box = ui->GetDialog(GameScreen::PopUp)->GetGameObject()->GetComponentInChildren<UIMessageBox>(true);
    ASSERT_NE(box, nullptr);
    // The texts are searched for their keys and not compared whole, so any decoration around a key
    // does not matter here.
    EXPECT_NE(box->txtTitle->Text().find("Popup_ResetStatistics_title"), std::string::npos);
    EXPECT_NE(box->txtContent->Text().find("Popup_ResetStatistics_text"), std::string::npos);
    EXPECT_NE(box->btnOkText->Text().find("Popup_ResetStatistics_yes_text"), std::string::npos);
    EXPECT_NE(box->btnCloseText->Text().find("Popup_ResetStatistics_no_text"), std::string::npos);
    EXPECT_TRUE(box->btnClose->ActiveSelf());

    // OK runs its action and leaves the box to it.
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnOK"));
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    // Close runs its action and closes; a second tap while it closes does nothing.
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnClose"));
    // Calls the handler directly, since a tap might not reach a box that is already closing. The
    // count of no must stay at 1, so the guard has to be in the handler itself.
    box->CloseButtonClicked();
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::PopUp));
    host.WaitUntilSettled();

    // One button: the close button is hidden; an OK without an action closes the box.
    ui->ShowPopUp("Popup_LeaderBoard_NoInternet_Text", "Popup_LeaderBoard_NoInternet_Title", nullptr,
                  "Popup_LeaderBoard_NoInternet_Yes", true);
    host.WaitUntilSettled();
    // The pointer found earlier is still good: the message box is hidden between uses, not
    // destroyed, and the next record is filled into the same object. Its button layout therefore
    // has to be set anew on every show.
    EXPECT_FALSE(box->btnClose->ActiveSelf());
    EXPECT_TRUE(box->isLockBackKey);
    // With the close button gone, OK moves to the middle of the panel.
    EXPECT_NEAR(box->btnOK->GetTransform()->AnchoredPosition().x, 0.0f, 0.01f);
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnOK"));
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    host.WaitUntilSettled();

    // An OK action that throws closes the box rather than leave the player stuck before it.
    ui->ShowPopUp("Popup_Login_fail_text", "Popup_Login_fail_title", [] { throw std::runtime_error("no network"); },
                  "Popup_Login_fail_yes_text", true);
    host.WaitUntilSettled();
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnOK"));
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    EXPECT_EQ(ErrorsContaining("no network"), 1);
}

TEST_F(Dialogs, MessageBoxWithoutItsRecordStillShowsABoxThatCloses) {
    // The parameter is a plain string where the message box expects its record. The box must still
    // open with a working OK button, or the player would face a dialog that cannot be closed.
    ui->ShowDialog(GameScreen::PopUp, std::string("not a record"));
    host.WaitUntilSettled();
    ASSERT_TRUE(ui->IsActiveDialog(GameScreen::PopUp));
    ASSERT_TRUE(host.Tap("PopUp/UIContent/btnOK"));
    EXPECT_FALSE(ui->IsAnyDialogShowed());
}

TEST_F(Dialogs, ScreenBuiltOnTheCommonFrameClosesWithItsCloseButton) {
    eng::Templates::Register("Dialogs/Profiles", [](eng::GameObject& root) {
        eng::GameObject* content = BuildDialogFrame(root, GameScreen::Profiles, {900, 1200}, "Profiles_Title");
        eng::GameObject::Create("Avatar", content);
        root.AddComponent<RecordingHandler>()->gameScreen = GameScreen::Profiles;
    });
    ui->ShowDialog(GameScreen::Profiles);
    host.WaitUntilSettled();
    EXPECT_EQ(Status(GameScreen::Profiles), GUIDialogBase::Shown);
    ASSERT_NE(host.Find("Profiles/UIContent/Avatar"), nullptr);
    // The title holds the localisation key it was given, so the check does not depend on the
    // language in use.
    EXPECT_EQ(host.Find("Profiles/UIContent/txtTitle")->GetComponent<Xlabel>()->Key(), "Profiles_Title");
    EXPECT_FALSE(TableTapWorks()); // the backdrop takes taps around the panel
    ASSERT_TRUE(host.Tap("Profiles/UIContent/btnCloseX"));
    host.WaitUntilSettled();
    EXPECT_EQ(Status(GameScreen::Profiles), GUIDialogBase::Hidden);
    EXPECT_EQ(Journal().back(), "Profiles.EndHide");
    EXPECT_TRUE(TableTapWorks());
}

TEST_F(Dialogs, HideAfterTimeAndHideAll) {
    ui->ShowDialog(GameScreen::Settings);
    ui->ShowDialog(GameScreen::Menu);
    ui->HideDialogAfterTime(GameScreen::Menu, 0.5f);
    // 0.4 s is still inside the delay of 0.5 s; another 0.2 s bring the total to 0.6 s and past
    // it.
    Seconds(0.4f);
    EXPECT_TRUE(ui->IsActiveDialog(GameScreen::Menu));
    Seconds(0.2f);
    EXPECT_FALSE(ui->IsActiveDialog(GameScreen::Menu));
    ui->ShowDialog(GameScreen::Result);
    // Settings and Result are open at this point and Menu may still be on its way out. All three
    // have to end as Hidden.
    ui->HideAllDialog();
    EXPECT_FALSE(ui->IsAnyDialogShowed());
    host.WaitUntilSettled();
    for (GameScreen id : {GameScreen::Settings, GameScreen::Menu, GameScreen::Result})
        EXPECT_EQ(Status(id), GUIDialogBase::Hidden);
}

TEST_F(Dialogs, DestroyedOnHideTemplateIsLoadedAgainAfterItsTimeout) {
    GUIDialogBase& d = Dialog(GameScreen::Settings);
    d.hideAction = GUIPanelHideAction::Destroy;
    // Destroying comes in two stages: the dialog is Hidden as soon as its animation ends, and only
    // after this further second is the template removed and the state set back to Unloaded. The
    // wait of 1.2 s below covers it.
    d.destroyTimeout = 1.0f;
    ui->ShowDialog(GameScreen::Settings);
    host.WaitUntilSettled();
    ui->HideDialog(GameScreen::Settings);
    host.WaitUntilSettled();
    EXPECT_EQ(Journal().back(), "Settings.EndHide(destroy)");
    EXPECT_EQ(d.status, GUIDialogBase::Hidden);
    Seconds(1.2f);
    EXPECT_EQ(d.status, GUIDialogBase::Unloaded);
    // The reference to the template object reads as empty once that object is destroyed, so the
    // next show knows it has to build the template again.
    EXPECT_FALSE(d.guiControlDlg);
    ui->ShowDialog(GameScreen::Settings);
    host.WaitUntilSettled();
    EXPECT_EQ(d.status, GUIDialogBase::Shown);
    EXPECT_TRUE(Content(GameScreen::Settings)->ActiveInHierarchy());
}

TEST_F(Dialogs, PreLoadLoadsEveryTemplateOutOfSightAndFindsTheMessageBox) {
    // Building the scene again registers the game's own templates over the test ones. It also
    // replaces the manager, the session owner and the table's button, so the pointers are fetched
    // and the click counter is subscribed once more.
    host.App().Scenes().LoadScene(kTestScene); // a fresh manager
    host.Step();
    ui = UIManager::Instance();
    states = host.App().Scenes().FindObjectOfType<GameStates>(true);
    host.Find("TableButton")->GetComponent<eng::Button>()->OnClick().Subscribe([this] { ++tableTaps; });
    EXPECT_FALSE(ui->isPreLoadDone);
    // PreLoad is a routine that is spread over frames, so it has to be started on the manager and
    // given steps before its result is checked.
    ui->StartRoutine(ui->PreLoad());
    host.Step(2);
    EXPECT_TRUE(ui->isPreLoadDone);
    EXPECT_NE(ui->uiMessageBoxScript.Get(), nullptr);
    EXPECT_EQ(Status(GameScreen::PopUp), GUIDialogBase::Loaded);
    EXPECT_EQ(Status(GameScreen::Profiles), GUIDialogBase::Loaded);
    EXPECT_EQ(host.Find("UIRoot/PopUpDialog/PopUp"), nullptr); // loaded, not seen
    EXPECT_TRUE(TableTapWorks());
    ui->ShowPopUp("Popup_Login_text", "Popup_Login_title", nullptr, "Popup_Login_yes_text", false);
    host.WaitUntilSettled();
    EXPECT_NE(host.Find("UIRoot/PopUpDialog/PopUp/UIContent/btnOK"), nullptr);
}

TEST_F(Dialogs, ScreenFlowIsReportedByLowerCaseScreenName) {
    std::vector<std::string> sent;
    // The callback is shared by all dialogs and captures the local list by reference. It is
    // cleared below, before sent goes out of scope.
    GUIBaseDialogHandler::Analytics().send = [&](const std::string& event, const std::string& name,
                                                 const std::string& value) {
        sent.push_back(event + " " + name + "=" + value);
    };
    ui->ShowPopUp("Popup_Login_text", "Popup_Login_title", nullptr, "Popup_Login_yes_text", false);
    ui->DoNoThing();
    GUIBaseDialogHandler::Analytics().send = nullptr;
    EXPECT_EQ(sent, (std::vector<std::string>{"ux_screenflow screen_action=scr_popup_show",
                                              "ux_screenflow screen_action=scr_popup_close"}));
    EXPECT_EQ(GUIBaseDialogHandler::ScreenAction(GameScreen::DailyChallenge, "show"), "scr_dailychallenge_show");
}

TEST_F(Dialogs, ScreenSizeChangeIsAnnouncedOnceAndLandscapeUsesTheShortReference) {
    int changes = 0;
    // The subscription is tied to this fixture as its owner. UnsubscribeAll at the end removes it,
    // because the event system could otherwise call into a counter that no longer exists.
    HEventSystem::Instance()->OnResolutionChange.Subscribe([&] { ++changes; }, this);
    host.App().GetScreen().SetSize(1920, 1080); // no orientation owner here: the screen's own shape counts
    // Three frames pass after a single change of size, and the event must still come only once.
    host.Step(3);
    EXPECT_EQ(changes, 1);
    eng::Canvas* canvas = ui->UICanvasScaler.Get();
    ASSERT_NE(canvas, nullptr);
    // In landscape the reference height drops from 1920 to 1300 while the width stays at 1080.
    EXPECT_EQ(canvas->ReferenceResolution(), (eng::Vector2{1080.0f, 1300.0f}));
    host.App().GetScreen().SetSize(1080, 1920);
    // Raising the event by hand makes the canvas update at once, so no step is needed before the
    // second check.
    HEventSystem::Instance()->OnOrientationHaveChanged.Raise();
    EXPECT_EQ(canvas->ReferenceResolution(), (eng::Vector2{1080.0f, 1920.0f}));
    HEventSystem::Instance()->UnsubscribeAll(this);
}

// Asking for the instance creates a manager when none exists. Once the scene brings its own, the
// early one has to disappear and hand over the holds it has collected; if a hold were lost, the
// table would be open to taps in the middle of an animation.
TEST(DialogManager, ManagerAskedForBeforeTheInterfaceExistsGivesWayToTheBuiltOne) {
    eng::TestHost host{eng::TestHost::Options{1080, 1920, false}};
    UIManager* stray = UIManager::Instance(); // e.g. an animation asking for the blocker too early
    ASSERT_NE(stray, nullptr);
    stray->HoldInput("early"); // nothing to switch yet
    RegisterTestScene();
    host.App().Scenes().LoadScene(kTestScene);
    host.Step();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(ui->GetDialog(GameScreen::PopUp), nullptr);
    // Inactive objects are searched as well, so the early manager may not linger in a switched-off
    // state either.
    EXPECT_EQ(host.App().Scenes().FindObjectsOfType<UIManager>(true).size(), 1u);
    EXPECT_TRUE(ui->IsInputBlocked()) << "the hold taken on the stray still stands";
    // The hold can be released by name on the new manager although it was taken on the old one.
    ui->ReleaseInput("early");
    EXPECT_FALSE(ui->IsInputBlocked());
}

} // namespace
