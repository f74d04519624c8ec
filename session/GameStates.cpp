#include "session/GameStates.h"

#include "assets/GameArt.h"
#include "presentation/ThemesManager.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "presentation/AudioManager.h"
#include "presentation/CinematicTool.h"
#include "progression/RemoteConfig.h"
#include "rules/GameRules.h"
#include "services/PlatformServices.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "session/BootGame.h"
#include "session/FileTime.h"
#include "session/SavedFiles.h"
#include "session/SessionLinks.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "presentation/SceneLookup.h"
#include "util/Existing.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

// The table, the presentation and the interface reach the session through GameSession; this links
// them to the one in the scenes.
[[maybe_unused]] const bool g_sessionProvided = [] {
    GameSession::Provide([]() -> GameSession* { return GameStates::Instance(); },
                         []() -> GameSession* {
                             static eng::Ref<GameStates> cache;
                             return SceneLookup::FindExisting(cache);
                         });
    return true;
}();

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void ClearSlots(DailyDatas& data, std::size_t first, std::size_t last) {
    for (auto* list : {&data.Draw1Statuses, &data.Draw3Statuses})
        for (std::size_t i = first; i <= last && i < list->size(); ++i) (*list)[i] = DayStatus::undone;
}

} // namespace

// What the end of a game reaches outside the records: the parts that exist are called, the rest
// (experience, the daily screen) only leave a trace in the log.
class GameStates::Hooks : public EndPlayHooks {
public:
    explicit Hooks(GameStates& owner) : m_owner(owner) {}
    void AddExp(PlayerStat&, const CurrentGameState&, LevelInfo& lastLevel, LevelInfo& nextLevel) override {
        m_owner.AddExp(lastLevel, nextLevel);
    }
    void SendEvent(const std::string& name, const EventPairs& pairs) override {
        if (auto* tracking = Existing<TrackingLog>()) {
            tracking->Send(name, pairs);
            return;
        }
        std::string text;
        for (const auto& [key, value] : pairs) text += " " + key + "=" + value;
        eng::Log::Info("Event {}:{}", name, text);
    }
    void TrackWinLevel(const CurrentGameState&) override {
        if (auto* tracking = Existing<TrackingLog>()) tracking->TrackWinLevel();
    }
    void CountUserJourney(const std::string& name) override {
        if (auto* tracking = Existing<TrackingLog>(); tracking && tracking->trackingHelper)
            tracking->trackingHelper->Count(name);
    }
    void ShowHudTime(int seconds) override {
        if (auto* hud = Existing<GameplayUI>(false)) hud->CaculateTime(seconds);
    }
    void HideAutoCompleteButton() override {
        if (auto* hud = Existing<GameplayUI>(false)) hud->SetActiveAutoCompleteBt(false);
    }
    void PlayWinSound() override {
        if (auto* audio = Existing<AudioManager>(false)) audio->PlayWin();
    }
    void PlayWinCinematic(const WinUiData& data) override {
        auto* ui = Existing<UIManager>(false);
        if (!ui) return;
        // What the win show ends on: the result dialog, or until it exists a message box whose
        // button ends the show and deals the next game.
        auto showResult = [data] {
            auto* manager = Existing<UIManager>(false);
            if (!manager) return;
            if (eng::Templates::Exists("Dialogs/" + GameScreenName(GameScreen::Result))) {
                manager->ShowDialog(GameScreen::Result, data);
                return;
            }
            manager->ShowPopUp("Popup_Win_text", "Popup_Win_title", [] {
                // The box's action closes it.
                if (auto* box = Existing<UIManager>(false)) box->HideDialog(GameScreen::PopUp);
                if (auto* tool = Existing<CinematicTool>(false)) tool->NotifyEndCinematic.Raise();
                if (auto* hud = Existing<GameplayUI>(false)) hud->NewGameClick();
            }, "Popup_Win_yes_text", false);
        };
        if (auto* tool = Existing<CinematicTool>(false)) {
            tool->ShowWinPopup = std::move(showResult);
            tool->Play(); // holds the input until the result shows
        } else {
            showResult();
        }
        // The table's own hold, taken when the last card went home.
        ui->ReleaseInput("win");
    }
    void MarkDailyCellDone(int day, bool currentMonthPage) override {
        HEventSystem::Instance()->OnDailyCellDone.Raise(day, currentMonthPage);
    }
    void RefreshModeCaption() override {
        if (auto* hud = Existing<GameplayUI>(false)) hud->SetGamemodeText();
    }

private:
    GameStates& m_owner;
};

std::function<void(Setting&)> GameStates::SettingsOverride;
std::function<std::chrono::year_month_day()> GameStates::TodayProvider;

std::chrono::year_month_day GameStates::Today() {
    if (TodayProvider) return TodayProvider();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string GameStates::AppVersion() { return eng::Platform::Version(); }

void GameStates::RollDailyCalendar(DailyDatas& data, std::chrono::year_month_day today) {
    data.FillDaySlots();
    const int year = static_cast<int>(today.year());
    const unsigned month = static_cast<unsigned>(today.month());
    const std::size_t december = DailyDatas::DaySlot(12, 1);
    if (data.CurrentYear != year) {
        // Nothing has been played this year yet, so every mark is an older year's. Only last
        // December's stay in January: that is the page of the previous month.
        const bool keepDecember = month == 1 && data.CurrentYear == year - 1;
        ClearSlots(data, 0, keepDecember ? december - 1 : DailyDatas::DaySlots - 1);
    }
    // From February on, December's marks are last year's.
    if (month != 1 && month != 12) ClearSlots(data, december, DailyDatas::DaySlots - 1);
    data.CurrentYear = year;
}

// ---- Lifecycle ----

GameStates::GameStates() : m_hooks(std::make_unique<Hooks>(*this)) {}
GameStates::~GameStates() = default;

void GameStates::Awake() {
    m_app = eng::Application::Current();
    if (Instance() != this) {
        // One session per run: a second one would deal and save over the first.
        eng::Log::Warning("GameStates: a second session object '{}' removed", GetGameObject()->Name());
        m_app = nullptr;
        eng::Object::Destroy(GetGameObject());
        return;
    }
    gameManagerScript = Existing<GameManager>(false);
    gameplayUI = Existing<GameplayUI>(false);
    HEventSystem::Instance()->DeskChanged.Subscribe([this](const DeskChange& change) { OnDeskChange(change); }, this);
    if (m_app) {
        // The save of a frame happens once, after everything in it has run.
        m_saveSystem = m_app->Systems().Add(eng::FramePhase::EndOfFrame, "GameStates.SaveSoon",
                                            [this](eng::Application&) { FlushSave(); });
    }
}

void GameStates::Start() {
    if (m_app) StartRoutine(loadPlayerData());
}

void GameStates::OnDestroy() {
    if (m_app)
        if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
    if (m_app && m_saveSystem) m_app->Systems().Remove(m_saveSystem);
    m_saveSystem = 0;
}

void GameStates::OnApplicationPause(bool paused) {
    if (paused) OnQuitGame();
    else CheckDailyUpkeep();
}

void GameStates::OnApplicationQuit() { OnQuitGame(); }

eng::Routine GameStates::loadPlayerData() {
    co_await eng::NextFrame{};

    // Nothing below runs before the remote values are active (deal picking, first-install choices).
    // (Only `this` is captured in the waits: GCC 12 destroys captured objects of a co_await
    // temporary twice.)
    RemoteConfig* remote = m_app ? &m_app->Service<RemoteConfig>() : nullptr;
    if (remote) {
        m_remoteFetched = std::make_shared<bool>(false);
        remote->FetchDataAsync([flag = std::weak_ptr<bool>(m_remoteFetched)] {
            if (auto f = flag.lock()) *f = true;
        });
        co_await eng::WaitUntil([this] { return *m_remoteFetched; });
    }

    m_folder = eng::Folders::Data();
    const SavedFiles files(m_folder);
    playerdataFilePath = files.PlayerPath().string();
    currentGameStateFilePath = files.GamePath().string();
    const SavedFileLoad profile = files.LoadPlayerStat(playerStat);
    if (profile != SavedFileLoad::Loaded && profile != SavedFileLoad::Restored) {
        // A new player (or one whose profile could not be read): the first-install choices. They
        // reach the file with the next save.
        if (remote) remote->ApplyFirstInstall(playerStat);
        m_hooks->SendEvent("ux_screenflow", {{"screen_action", "scr_ap_Themes_" +
                                                                   std::to_string(playerStat.setting.ThemesPick) +
                                                                   "_default"}});
    }
    if (SettingsOverride) SettingsOverride(playerStat.setting);
    CheckProgressionFields();
    co_await eng::NextFrame{};

    isLoadPlayerStat = true;
    files.LoadCurrentGameState(currentGameState);
    co_await eng::NextFrame{};

    SessionLinks::LoadLanguage(static_cast<int>(playerStat.setting.LanguagePick));
    gameManagerScript = Existing<GameManager>(false);
    gameplayUI = Existing<GameplayUI>(false);
    if (gameManagerScript) gameManagerScript->generateCardInstance();
    else eng::Log::Error("GameStates: no table in the scene; the game cannot be shown");
    // The dialogs are made before the first deal, so none is built in the middle of play.
    if (auto* ui = Existing<UIManager>(false)) co_await ui->PreLoad();

    HEventSystem::Instance()->OnOrientationChanges.Raise();
    // The theme comes through the theme loader (a built-in one stands in for a theme that cannot
    // load this run); the boot screen waits for it.
    GameArt::Setup(GameArt::IsBuiltInTheme(playerStat.setting.ThemesPick) ? playerStat.setting.ThemesPick : 0);
    ThemesManager::Instance()->ChangeThemes(playerStat.setting.ThemesPick);
    if (gameManagerScript) gameManagerScript->ChangeHandMode(playerStat.setting.LeftHand);
    if (auto* audio = Existing<AudioManager>(false)) {
        audio->Music(playerStat.setting.Music);
        audio->SoundEffect(playerStat.setting.Sound);
    }
    StartRoutine(waitforDoneBooting());
}

eng::Routine GameStates::waitforDoneBooting() {
    // Without a boot scene (a test or --scene starting the main scene alone) nobody else says so.
    co_await eng::WaitUntil([this] { return DoneBooting || !Existing<BootGame>(false); });
    DoneBooting = true;
    co_await eng::NextFrame{};
    RunDailyUpkeep();
    HEventSystem::Instance()->OnThemesSeenChanges.Raise();
    dealFirstDeal();
}

void GameStates::dealFirstDeal() {
    gameManagerScript = Existing<GameManager>(false);
    gameplayUI = Existing<GameplayUI>(false);
    if (!currentGameState.isDone && isHaveDesk()) {
        if (gameplayUI) gameplayUI->UpdateStep();
        ChangeScore(0);
        isResume = currentGameState.isPlaying;
        if (gameManagerScript) gameManagerScript->LoadLvFormDeskData(currentGameState.deskData, false, false);
        if (const auto day = FileTime::ToDay(currentGameState.DayPlaying)) DayPlaying = *day;
        if (gameplayUI) {
            gameplayUI->dayPick = DayPlaying;
            gameplayUI->CaculateTime(EndOfGame::WholeSeconds(currentGameState.PlayTime));
            gameplayUI->SetGamemodeText();
            if (currentGameState.isWin) gameplayUI->SetActiveAutoCompleteBt(true);
        }
        if (gameManagerScript) gameManagerScript->UpdateStockImage();
        eng::Log::Info("GameStates: continuing the saved game ({} moves)", currentGameState.Step);
    } else {
        m_hooks->CountUserJourney("random_deal");
        if (gameManagerScript) gameManagerScript->RandomDeal(gamesModeState::Random, playerStat.setting.Draw1, false);
    }
    isLoadGameState = true;
    DoneInit = true;
    Pause = true;
    SaveSoon();
    CheckForcedUpdate();
    if (m_app) auto_complete_sound = m_app->Service<RemoteConfig>().auto_complete_sound();
}

void GameStates::CheckForcedUpdate() {
    if (!m_app) return;
    auto& remote = m_app->Service<RemoteConfig>();
    // Only a minimum that the remote configuration delivered can ask for an update: the built-in
    // default is not this build's own number, and a build never has to update to itself.
    if (remote.Source().GetSource("minimum_app_version") != RemoteConfigValueSource::Remote) return;
    // IsUpdateRequired logs "force update" itself.
    if (!remote.IsUpdateRequired(AppVersion())) return;
    SessionLinks::ShowUpdatePopup([] { PlatformServices::Get().OpenStorePage(); });
}

// ---- The game in progress ----

bool GameStates::isHaveDesk() const { return SavedFiles::HasCards(currentGameState.deskData); }

std::string GameStates::ScoreText() const {
    const auto& game = currentGameState;
    if (game.ModeStates != gamesModeState::Vegas) return std::to_string(game.Score);
    // Before the first move the bank is shown less the stake that move will take.
    const std::int64_t stake = game.isPlaying ? 0 : EndOfGame::VegasStake;
    return std::to_string(Clamp32(static_cast<std::int64_t>(game.Score) + playerStat.Vegas.MoneyCost +
                                  playerStat.Vegas.MoneyWon - stake));
}

void GameStates::NewGame() {
    if (isResume && !firstMove) {
        isResume = false;
        m_hooks->SendEvent("pause_returning_behaviour", {{"behaviour", "new_game"}});
    }
    currentGameState.isDone = false;
    gameManagerScript = Existing<GameManager>(false);
    gameplayUI = Existing<GameplayUI>(false);
    if (gameManagerScript) gameManagerScript->SetStockImage(0);
    if (gameplayUI) {
        gameplayUI->UpdateStep();
        gameplayUI->CaculateTime(0);
        gameplayUI->UpdateScore(ScoreText());
        gameplayUI->SetActiveAutoCompleteBt(false);
    }
    m_hooks->SendEvent("gameplay_stage_start",
                       EndOfGame::GameplayTrackingPairs(currentGameState, playerStat.setting.Draw1,
                                                        {{"gameplay_progression", "0"},
                                                         {"gameplay_theme", std::to_string(playerStat.setting.ThemesPick)}}));
}

void GameStates::StartPlay() {
    auto& game = currentGameState;
    if (game.isAutoPlay) return;
    if (!game.isPlaying && game.ModeStates == gamesModeState::Vegas) {
        playerStat.Vegas.MoneyCost = Clamp32(static_cast<std::int64_t>(playerStat.Vegas.MoneyCost) - EndOfGame::VegasStake);
        game.isPlaying = true;  // first, so the display no longer subtracts the stake
        ChangeScore(0);
    }
    game.isPlaying = true;
    SaveSoon();
}

void GameStates::Move() {
    if (currentGameState.isAutoPlay) return;
    Pause = false;
    firstMove = true;
    idleTime = 0.0f;
    currentGameState.Step = Clamp32(static_cast<std::int64_t>(currentGameState.Step) + 1);
    if (auto* hud = Existing<GameplayUI>(false)) hud->UpdateStep();
    SaveSoon();
}

void GameStates::ChangeScore(int amount) {
    auto& game = currentGameState;
    game.Score = GameRules::ChangeScore(game.Score, amount, game.ModeStates == gamesModeState::Vegas);
    if (auto* hud = Existing<GameplayUI>(false)) hud->UpdateScore(ScoreText());
}

void GameStates::Update() {
    if (DoneInit && m_app) {
        // The day is looked at once a second: midnight need not be seen to the frame.
        m_dayCheckTimer += m_app->GetTime().UnscaledDeltaTime();
        if (m_dayCheckTimer >= 1.0f) {
            m_dayCheckTimer = 0.0f;
            CheckDailyUpkeep();
        }
    }
    auto& game = currentGameState;
    if (!game.isPlaying || Pause || !firstMove || !m_app) return;
    const float dt = m_app->GetTime().DeltaTime();
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    game.PlayTime += dt;
    idleTime += dt;
    if (idleTime > IdlePenaltySeconds && game.ModeStates != gamesModeState::Vegas) {
        idleTime = 0.0f;
        ChangeScore(IdlePenalty);
    }
}

void GameStates::HomeQuickPlayClick() {
    if (currentGameState.ModeStates == gamesModeState::Daily || !isHaveDesk() || currentGameState.isDone)
        if (auto* ui = Existing<UIManager>(false)) ui->ShowDialog(GameScreen::GameMode);
}

void GameStates::AddThemesSeen(int theme) {
    auto& seen = playerStat.ThemesSeen;
    if (std::find(seen.begin(), seen.end(), theme) != seen.end()) return;
    seen.push_back(theme);
    HEventSystem::Instance()->OnThemesSeenChanges.Raise();
    SaveSoon();
}

// ---- End of a game and deal requests ----

void GameStates::PushFlags() { m_flags = GameSessionFlags{isResume, firstMove, idleTime}; }

void GameStates::PullFlags() {
    isResume = m_flags.isResume;
    firstMove = m_flags.firstMove;
    idleTime = m_flags.idleTime;
}

DealSelection& GameStates::Deals() {
    if (!m_deals) {
        if (!m_libraryLoaded) {
            m_library.Load(eng::Folders::Resources());
            m_libraryLoaded = true;
        }
        eng::Application* app = m_app ? m_app : eng::Application::Current();
        static eng::Random fallbackRandom;
        eng::Random& random = app ? app->GetRandom() : fallbackRandom;
        const MapPickingConfig& config = app ? app->Service<RemoteConfig>().mapPickingConfig : m_fallbackConfig;
        m_picker = std::make_unique<DealPicker>(m_library, eng::Folders::Resources(), random);
        m_deals = std::make_unique<DealSelection>(
            DealSelection::Context{playerStat, currentGameState, config, m_flags, *m_hooks, *m_picker, Today()});
    }
    m_deals->SetToday(Today());
    return *m_deals;
}

void GameStates::EndPlay() {
    eng::Application* app = m_app ? m_app : eng::Application::Current();
    const MapPickingConfig& config = app ? app->Service<RemoteConfig>().mapPickingConfig : m_fallbackConfig;
    PushFlags();
    EndOfGame::Context context{playerStat, currentGameState, config, m_flags, *m_hooks, Today()};
    EndOfGame::EndPlay(context);
    PullFlags();
    SaveSoon();
}

std::string GameStates::RandomDealPath(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup) {
    auto& deals = Deals();
    PushFlags();
    std::string path = deals.RandomDeal(newmode, isDraw1, isFromWinningPopup);
    PullFlags();
    SaveSoon();
    return path;
}

std::string GameStates::DailyDealPath(std::chrono::year_month_day day, bool isDraw1) {
    auto& deals = Deals();
    PushFlags();
    std::string path = deals.DailyDeal(day, isDraw1);
    PullFlags();
    // The saved day and ours stay one: the save converts DayPlaying back into the record.
    if (const auto stored = FileTime::ToDay(currentGameState.DayPlaying)) DayPlaying = *stored;
    if (auto* hud = Existing<GameplayUI>(false)) hud->dayPick = DayPlaying;
    SaveSoon();
    return path;
}

std::string GameStates::ReplayDealPath() {
    auto& deals = Deals();
    PushFlags();
    std::string path = deals.ReplayDeal();
    PullFlags();
    SaveSoon();
    return path;
}

LoadedDeal GameStates::ReadDeal(const std::string& path) { return Deals().ReadDeal(path); }

// ---- Saving ----

void GameStates::SaveSoon() { m_saveDue = true; }

void GameStates::OnDeskChange(const DeskChange& change) {
    if (change.points != 0 || change.scoreChanged) ChangeScore(change.points);
    if (change.gameOver) {
        currentGameState.isDone = true;
        EndPlay();
    }
    if (change.saveDue) SaveSoon();
}

void GameStates::FlushSave() {
    if (!m_saveDue) return;
    WriteFiles();
}

void GameStates::OnQuitGame() { WriteFiles(); }

bool GameStates::WriteFiles() {
    m_saveDue = false;
    const bool profile = isLoadPlayerStat && !playerdataFilePath.empty();
    const bool game = isLoadGameState && !currentGameStateFilePath.empty();
    if (!profile && !game) return false;
    if (game) {
        if (DayPlaying.ok())
            if (const auto fileTime = FileTime::FromDay(DayPlaying)) currentGameState.DayPlaying = *fileTime;
        // The table's desk is the one on screen; the record takes it as it is now.
        if (auto* table = Existing<GameManager>(false);
            table && &table->CurrentDeskData() != &currentGameState.deskData && SavedFiles::HasCards(table->CurrentDeskData()))
            currentGameState.deskData = table->CurrentDeskData();
    }
    const SavedFiles files(m_folder.empty() ? eng::Folders::Data() : m_folder);
    return files.SaveAll(profile ? &playerStat : nullptr, game ? &currentGameState : nullptr);
}
