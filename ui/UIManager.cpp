/*
 * Keeps two lists over the same dialogs: one sorted by layer, for look-up and drawing order, and a
 * stack of the open ones, whose last entry answers the back key. Awake fills the first from the
 * child objects; ShowDialog and HideDialog then edit the stack, which the pause check also reads.
 * Update polls the back key and the screen size, and LateUpdate carries out a requested pause
 * check. Message boxes are ordinary dialogs shown with a MessageBoxData as parameter. Touch
 * blocking is separate: a set of named holds switches the blocker object on and off.
 */
#include "ui/UIManager.h"

#include "ui/GUIBaseDialogHandler.h"
#include "ui/GUIDialogBase.h"
#include "ui/HEventSystem.h"
#include "ui/MessageBoxData.h"
#include "ui/UIMessageBox.h"
#include "util/Existing.h"
#include "util/GameObjectUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "util/GameSession.h"
#include "util/LayoutOrientation.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
enum ReportKind { kNoDialog = 0, kCannotShow = 1 };

constexpr eng::Vector2 kPortraitReference{1080.0f, 1920.0f};
constexpr eng::Vector2 kLandscapeReference{1080.0f, 1300.0f};
} // namespace

void UIManager::Awake() {
    HEventSystem* hub = HEventSystem::Instance();
    // Both handlers capture this. The second argument is the owner OnDestroy unsubscribes by;
    // without that the hub would call into a destroyed manager.
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    hub->OnResolutionChange.Subscribe([this] { OnResolutionChange(); }, this);
    const eng::Screen& screen = eng::Application::Get().GetScreen();
    // Recorded here so that the first Update does not take the starting size for a change.
    resolution = {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    m_blocker = DisableInput;
    if (!UICanvasScaler) UICanvasScaler = GetGameObject()->GetComponent<eng::Canvas>();
    CollectDialogs();
    SortDialog();
    OnOrientationHaveChanged();
    // A manager without dialogs skips the takeover; otherwise two empty ones could destroy each
    // other.
    if (!listDialogs.empty()) TakeOverFromStrays();
}

void UIManager::TakeOverFromStrays() {
    // Someone asked for the manager before the interface was built and got an empty one: it knows
    // no dialog and no blocker. The real one takes over, so nobody keeps talking to the stray.
    bool replaced = false;
    for (UIManager* other : eng::Application::Get().Scenes().FindObjectsOfType<UIManager>(true)) {
        if (other == this || !other->listDialogs.empty()) continue;
        eng::Log::Warning("UIManager: an empty manager on '{}' made before the interface is replaced",
                          other->GetGameObject()->Name());
        // Holds taken on the stray still stand: whoever took them releases them here.
        m_inputHolds.insert(other->m_inputHolds.begin(), other->m_inputHolds.end());
        eng::GameObject* go = other->GetGameObject();
        // The whole object goes only if it has no children and at most one component besides the
        // manager; otherwise just the manager is removed and the rest of the object stays.
        if (go->Components().size() <= 2 && go->ChildCount() == 0)
            eng::Object::Destroy(go);
        else
            eng::Object::Destroy(other);
        replaced = true;
    }
    if (replaced) ResetInstance();
    // Runs even when no stray was found, so a blocker the scene left active is switched off while
    // there are no holds.
    ApplyInputHolds();
}

void UIManager::OnDestroy() {
    // The hub may already be gone when the whole application is torn down.
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void UIManager::CollectDialogs() {
    listDialogs.clear();
    for (GUIDialogBase* dialog : GetGameObject()->GetComponentsInChildren<GUIDialogBase>(false))
        listDialogs.emplace_back(dialog);
}

void UIManager::SortDialog() {
    // Destroyed dialogs go first, because the comparison and the loop below dereference every
    // entry.
    listDialogs.erase(std::remove_if(listDialogs.begin(), listDialogs.end(),
                                     [](const eng::Ref<GUIDialogBase>& d) { return !d.IsUsable(); }),
                      listDialogs.end());
    // Stable, so dialogs on the same layer keep their relative order: layers 2, 1, 2 become 1,
    // then the first 2, then the second.
    std::stable_sort(listDialogs.begin(), listDialogs.end(),
                     [](const eng::Ref<GUIDialogBase>& a, const eng::Ref<GUIDialogBase>& b) {
                         return a->layer < b->layer;
                     });
    // Sibling order is drawing order: a higher layer is in front whatever the opening order.
    int index = 0;
    for (const auto& dialog : listDialogs) {
        eng::GameObject* go = dialog->GetGameObject();
        // The index advances only for direct children; a dialog nested deeper keeps its place
        // under its own parent.
        if (go->Parent() == GetGameObject()) go->SetSiblingIndex(index++);
    }
    // The loading overlay stays in front of every dialog.
    if (eng::GameObject* overlay = loading.Get(); overlay && overlay->Parent() == GetGameObject())
        overlay->SetAsLastSibling();
}

GUIDialogBase* UIManager::GetDialog(GameScreen name) const {
    for (const auto& dialog : listDialogs)
        if (dialog.IsUsable() && dialog->dialogName == name) return dialog.Get();
    return nullptr;
}

// Remembers the pair of screen and kind, so a screen with no dialog and a screen that cannot be
// shown are reported separately, each once in this manager's life.
void UIManager::ReportOnce(GameScreen name, int kind, const std::string& message) {
    // A screen still to come may be asked for again and again; one line says it all.
    if (m_reported.insert({static_cast<int>(name), kind}).second) eng::Log::Error("{}", message);
}

// Also sweeps out destroyed entries, and does nothing to the others if the dialog is not on the
// stack.
void UIManager::RemoveFromStack(const GUIDialogBase* dialog) {
    activeDialog.erase(std::remove_if(activeDialog.begin(), activeDialog.end(),
                                      [dialog](const eng::Ref<GUIDialogBase>& d) {
                                          return !d.IsUsable() || d.Get() == dialog;
                                      }),
                       activeDialog.end());
}

void UIManager::ShowDialog(GameScreen name, std::any parameter) {
    GUIDialogBase* dialog = GetDialog(name);
    if (!dialog) {
        ReportOnce(name, kNoDialog, "Ko tim thay dialog:" + GameScreenName(name));
        return;
    }
    // The stack is touched only after a successful show, so a dialog that could not appear does
    // not pause the game or catch the back key.
    if (!dialog->TryShow(std::move(parameter))) {
        ReportOnce(name, kCannotShow,
                   fmt::format("Ko the show dialog:{} (no template at \"{}\")", GameScreenName(name),
                               dialog->TemplatePath()));
        return;
    }
    // Showing a dialog that is already open moves it to the top instead of listing it twice: with
    // A, B open, showing A gives B, A.
    RemoveFromStack(dialog);
    activeDialog.emplace_back(dialog);
}

void UIManager::HideDialog(GameScreen name, std::any parameter) {
    GUIDialogBase* dialog = GetDialog(name);
    if (!dialog) {
        ReportOnce(name, kNoDialog, "Ko tim thay dialog:" + GameScreenName(name));
        return;
    }
    // The stack changes at once; the hide animation follows.
    RemoveFromStack(dialog);
    dialog->Hide(std::move(parameter));
}

// Answers from the stack, so it turns false as soon as HideDialog is called, while the hide
// animation may still be running.
bool UIManager::IsActiveDialog(GameScreen name) const {
    return std::any_of(activeDialog.begin(), activeDialog.end(), [name](const eng::Ref<GUIDialogBase>& d) {
        return d.IsUsable() && d->dialogName == name;
    });
}

bool UIManager::IsAnyDialogShowed() const {
    return std::any_of(activeDialog.begin(), activeDialog.end(),
                       [](const eng::Ref<GUIDialogBase>& d) { return d.IsUsable(); });
}

void UIManager::HideDialogAfterTime(GameScreen name, float delayTime) {
    // An inactive or disabled manager hides the dialog at once, ignoring the delay, instead of
    // starting a routine.
    if (!IsActiveAndEnabled()) {
        HideDialog(name);
        return;
    }
    StartRoutine(HideAfter(eng::Ref<UIManager>(this), name, delayTime));
}

// Static with the reference passed by value: the routine's frame holds its own copy and no bare
// this, so it can tell after the wait whether the manager still exists.
eng::Routine UIManager::HideAfter(eng::Ref<UIManager> self, GameScreen name, float delayTime) {
    co_await eng::WaitSeconds(delayTime);
    if (self) self->HideDialog(name);
}

void UIManager::HideAllDialog() {
    // Hide is called on every usable dialog, open or not, so it has to tolerate a closed one. The
    // stack is emptied first, so code that asks during those calls sees nothing open.
    activeDialog.clear();
    for (const auto& dialog : listDialogs)
        if (dialog.IsUsable()) dialog->Hide({});
}

void UIManager::ShowPopUp(const std::string& text, const std::string& title, std::function<void()> actionYes,
                          std::function<void()> actionNo, const std::string& yesText, const std::string& noText,
                          bool isLockBackKey) {
    // MessageBoxData takes the title first, ShowPopUp the text first. Both are strings, so
    // swapping them would still compile.
    ShowDialog(GameScreen::PopUp, MessageBoxData(title, text, true, yesText, std::move(actionYes), noText,
                                                 std::move(actionNo), isLockBackKey));
}

void UIManager::ShowPopUp(const std::string& text, const std::string& title, std::function<void()> actionYes,
                          const std::string& yesText, bool isLockBackKey) {
    ShowDialog(GameScreen::PopUp,
               MessageBoxData(title, text, false, yesText, std::move(actionYes), "Close", nullptr, isLockBackKey));
}

void UIManager::DoNoThing() { HideDialog(GameScreen::PopUp); }

void UIManager::QuitGame() {
    eng::Log::Info("quit");
    if (GameSession* states = GameSession::Find())
        states->OnQuitGame();
    else
        eng::Log::Warning("quit: no game session in the scene, nothing to save");
    // The engine ends the loop and runs every quit hook; the process then exits with status 0.
    if (eng::Application* app = eng::Application::Current()) app->Quit();
}

eng::Routine UIManager::PreLoad() { return PreLoadRoutine(eng::Ref<UIManager>(this)); }

eng::Routine UIManager::PreLoadRoutine(eng::Ref<UIManager> self) {
    // The work is done by a plain function: no locals live in the routine's frame.
    if (self) self->LoadEveryDialog();
    // The flag rises a frame after the loading, and self is tested again because the manager may
    // be destroyed in between.
    co_await eng::NextFrame();
    if (self) self->isPreLoadDone = true;
}

void UIManager::LoadEveryDialog() {
    std::string missing;
    for (const auto& dialog : listDialogs) {
        if (!dialog.IsUsable()) continue;
        if (!dialog->Init()) continue; // logged by Init
        // An Init that succeeds can still leave a dialog unloaded; those screens are gathered into
        // a single log line.
        if (dialog->status == GUIDialogBase::Unloaded)
            missing += (missing.empty() ? "" : ", ") + GameScreenName(dialog->dialogName);
    }
    if (!missing.empty()) eng::Log::Info("Dialogs without a template yet: {}", missing);

    eng::GameObject* root = GetGameObject();
    // These look-ups must follow the loop above, since the screen classes sit in the templates
    // that Init loads.
    uiMessageBoxScript = root->GetComponentInChildren<UIMessageBox>(true);
    for (GUIBaseDialogHandler* handler : root->GetComponentsInChildren<GUIBaseDialogHandler>(true)) {
        switch (handler->gameScreen) {
        case GameScreen::DailyChallenge: dailyUIScript = handler; break;
        case GameScreen::Themes: themesUIScript = handler; break;
        case GameScreen::Leaderboard: leaderBoardUIScript = handler; break;
        case GameScreen::Result: winUIScript = handler; break;
        default: break;
        }
    }
}

void UIManager::ShowLoading() {
    if (eng::GameObject* overlay = loading.Get()) overlay->SetActive(true);
}

void UIManager::HideLoading() {
    if (eng::GameObject* overlay = loading.Get()) overlay->SetActive(false);
}

// Only notes the request. Closing one dialog and opening another in the same frame therefore sets
// the pause flag once, from the final stack.
void UIManager::CheckPauseGame() { m_pauseCheckPending = true; }

void UIManager::LateUpdate() {
    if (!m_pauseCheckPending) return;
    // Cleared before SetPaused, so a request made during that call is kept for the next frame.
    m_pauseCheckPending = false;
    if (GameSession* states = GameSession::Find()) states->SetPaused(IsAnyDialogShowed());
}

void UIManager::OnOrientationHaveChanged() {
    const LayoutOrientation* orientation = LayoutOrientation::Find();
    const eng::Screen& screen = eng::Application::Get().GetScreen();
    // The layout's own orientation decides when there is one; the screen's is only the fallback.
    const bool portrait = orientation ? orientation->IsPortraitLayout() : screen.Orientation() == eng::ScreenOrientation::Portrait;
    isBannerWanted = portrait;
    if (eng::Canvas* canvas = UICanvasScaler.Get()) {
        // Portrait fits the width of a phone; landscape fits the height, so a dialog designed for
        // the shorter reference still fits on a wide screen.
        canvas->SetReferenceResolution(portrait ? kPortraitReference : kLandscapeReference);
        // 0 scales by width and 1 by height: a 1440 x 2560 portrait screen gives 1440 / 1080 =
        // 1.33, a 1920 x 1080 landscape one 1080 / 1300 = 0.83.
        canvas->SetMatchWidthOrHeight(portrait ? 0.0f : 1.0f);
    }
}

void UIManager::OnResolutionChange() { OnOrientationHaveChanged(); }

void UIManager::OnBackKey() {
    // Swept first, so that back() below is a live dialog and a stack of destroyed ones counts as
    // empty.
    activeDialog.erase(std::remove_if(activeDialog.begin(), activeDialog.end(),
                                      [](const eng::Ref<GUIDialogBase>& d) { return !d.IsUsable(); }),
                       activeDialog.end());
    // The quit question goes on the stack itself, so a second press of the back key finds it on
    // top and closes it, which keeps the game running.
    if (activeDialog.empty()) {
        // The OK button keeps the player in the game; the close button quits.
        ShowPopUp(
            "Popup_QuitGame_key", "Popup_QuitGame_title",
            [] {
                // The message box stays up after an OK action that succeeds, so the action must
                // close it. After the close action it hides by itself.
                if (UIManager* ui = Existing<UIManager>()) ui->DoNoThing();
            },
            [] {
                if (UIManager* ui = Existing<UIManager>()) ui->QuitGame();
            },
            "Popup_QuitGame_no_text", "Popup_QuitGame_yes_text", false);
        return;
    }
    GUIDialogBase* top = activeDialog.back().Get();
    if (top->dialogName == GameScreen::PopUp) {
        UIMessageBox* box = uiMessageBoxScript.Get();
        // Before PreLoad has filled the cached reference, the box is taken from the dialog's own
        // handler.
        if (!box) box = dynamic_cast<UIMessageBox*>(top->GetDialogHandler());
        // A locked box swallows the key: nothing closes, neither the box nor a dialog beneath it.
        if (box && box->isLockBackKey) return;
    }
    // For a message box this runs neither button's action; the box is simply hidden.
    HideDialog(top->dialogName);
}

void UIManager::Update() {
    eng::Application& app = eng::Application::Get();
    eng::Input& input = app.GetInput();
    if (input.BackPressed()) {
        input.ConsumeBack();
        OnBackKey();
    }
    const eng::Screen& screen = app.GetScreen();
    const eng::Vector2 now{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    if (!(now == resolution)) {
        // Stored before the event is raised, so one change raises it once. This manager is a
        // listener too and refits its canvas from it.
        resolution = now;
        GameObjectUtils::ResetCameraAspect();
        HEventSystem::Instance()->OnResolutionChange.Raise();
    }
}

// Reads the blocker object, not the holds: without a blocker the answer is false even while holds
// are taken.
bool UIManager::IsInputBlocked() const {
    const eng::GameObject* blocker = m_blocker.Get();
    return blocker && blocker->ActiveSelf();
}

void UIManager::HoldInput(std::string_view owner) {
    // The set compares string views directly, so a std::string is built only for a new owner.
    // Holds are not counted: one release ends a hold taken twice.
    if (m_inputHolds.find(owner) == m_inputHolds.end()) m_inputHolds.emplace(owner);
    ApplyInputHolds();
}

void UIManager::ReleaseInput(std::string_view owner) {
    if (auto it = m_inputHolds.find(owner); it != m_inputHolds.end()) m_inputHolds.erase(it);
    ApplyInputHolds();
}

bool UIManager::HoldsInput(std::string_view owner) const { return m_inputHolds.find(owner) != m_inputHolds.end(); }

std::vector<std::string> UIManager::InputHolders() const { return {m_inputHolds.begin(), m_inputHolds.end()}; }

void UIManager::ApplyInputHolds() {
    // The field may have been set after Awake (a scene of a test).
    if (!m_blocker && DisableInput) m_blocker = DisableInput;
    // With "deal" and "undo" held, releasing "deal" leaves one entry and the blocker stays on;
    // releasing "undo" empties the set and turns it off.
    if (eng::GameObject* blocker = m_blocker.Get()) blocker->SetActive(!m_inputHolds.empty());
}

// Without a game session the answer is theme 0, so dialogs can ask before a session exists.
int UIManager::CurrentTheme() {
    GameSession* states = GameSession::Find();
    return states ? states->Profile().setting.ThemesPick : 0;
}
