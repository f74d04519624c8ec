#pragma once
// The single owner of the game in progress: the player's profile and the current game, the game
// clock and idle penalty, the first deal, and the saves.
//
// Start-up (loadPlayerData, then waitforDoneBooting, then dealFirstDeal) runs as routines in the
// main scene beside the boot scene's BootGame; DoneInit is set once the first game is on the table.
// The files are written whole and atomically: at the end of every frame in which SaveSoon() was
// called (a deal, a counted move, a stock click, a finished undo), and when the application is
// paused or quits.
#include "engine/routine/Routine.h"
#include "progression/DealPicker.h"
#include "progression/DealSelection.h"
#include "progression/EndOfGame.h"
#include "progression/ResourcesDeskPath.h"
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"
#include "util/GameSession.h"
#include "util/MonoSingleton.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct DeskChange;
class GameManager;
class GameplayUI;
class RemoteConfig;

class GameStates : public MonoSingleton<GameStates>, public GameSession {
public:
    // Seconds without a counted move before the idle penalty, and the penalty.
    static constexpr float IdlePenaltySeconds = 15.0f;
    static constexpr std::int32_t IdlePenalty = -2;
    // Compared with "minimum_app_version" for the forced-update pop-up.
    static std::string AppVersion();

    GameStates();
    ~GameStates() override;

    bool DoneBooting = false;
    bool DoneInit = false;
    bool Pause = false;
    CurrentGameState currentGameState;
    float idleTime = 0.0f;
    bool isResume = false;
    bool firstMove = false;
    bool isLoadGameState = false;
    PlayerStat playerStat;
    bool isLoadPlayerStat = false;
    std::chrono::year_month_day DayPlaying{};
    GameManager* gameManagerScript = nullptr;
    GameplayUI* gameplayUI = nullptr;
    std::string playerdataFilePath;
    std::string currentGameStateFilePath;
    bool auto_complete_sound = true;

    bool isHaveDesk() const;
    void NewGame() override;
    void StartPlay() override;
    void Move() override;
    void ChangeScore(int amount) override;
    void EndPlay() override;
    void OnQuitGame() override;
    // Both files are also written (atomically, once per frame at most) after every deal and every
    // counted move, so a killed process loses at most the last move. Callers: the table, after the
    // desk has changed.
    void SaveSoon() override;
    bool IsSaveDue() const { return m_saveDue; }

    // ---- GameSession: what the layers below reach the session by ----
    CurrentGameState& Game() override { return currentGameState; }
    PlayerStat& Profile() override { return playerStat; }
    bool IsProfileRead() const override { return isLoadPlayerStat; }
    void SetPaused(bool paused) override { Pause = paused; }
    void ResetIdleClock() override { idleTime = 0.0f; }
    bool AutoCompleteSound() const override { return auto_complete_sound; }
    void SetDayPlaying(std::chrono::year_month_day day) override { DayPlaying = day; }
    void HomeQuickPlayClick();
    void AddThemesSeen(int theme);

    // ---- Deal requests (the table's RandomDeal/DailyDeal/ReplayDeal call these) ----
    // Each closes the game in progress and returns the path of the deal to lay out.
    std::string RandomDealPath(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup) override;
    std::string DailyDealPath(std::chrono::year_month_day day, bool isDraw1) override;
    std::string ReplayDealPath() override;
    // The deck code of `path`; a deal that cannot be read is replaced by another (or a shuffled
    // deck), so the result is always a sound deck code. Records the deal dealt as currentDeskPath.
    LoadedDeal ReadDeal(const std::string& path) override;

    // The daily calendar's turn of the year: when the statuses were kept in another year, every
    // day slot goes back to undone, except December's when it is January and they are last
    // year's (the previous-month page shows them). From February to November, December's slots
    // (last year's) are cleared too. Sets CurrentYear.
    static void RollDailyCalendar(DailyDatas& data, std::chrono::year_month_day today);

    // Settings given from outside the game (the command line of the desktop program) are laid over
    // the profile right after it is read, before anything shows; they are saved with it.
    static std::function<void(Setting&)> SettingsOverride;

    // The local calendar day; a test may replace the clock.
    static std::function<std::chrono::year_month_day()> TodayProvider;
    static std::chrono::year_month_day Today();

    // The score as the HUD shows it: in Vegas the bank (MoneyCost + MoneyWon) plus this game's score.
    std::string ScoreText() const;

    // ---- Experience, levels and the daily upkeep (GameStatesProgression.cpp) ----
    // The player's level triple (level, experience within it, its span).
    LevelInfo GetLevelInfo() const;
    LevelInfo CaculateOldLevel(int rawExp) const;
    // One won game's experience; a new level is posted, a title's level raises the profile dot.
    void AddExp(LevelInfo& lastLevel, LevelInfo& nextLevel);
    // The developer panel's addition (whole levels at once); fires OnCheatExp.
    void AddExpCheat(int value);
    // Where a new level goes (the game services' leaderboard); until one is set it is logged.
    static std::function<void(int level)> PostLeaderboard;
    // The daily calendar's turn of the month and year, run again when the local day has changed
    // since it last ran (a game left open across midnight, a return from the background).
    void CheckDailyUpkeep();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    eng::Routine loadPlayerData();
    eng::Routine waitforDoneBooting();
    void dealFirstDeal();
    void CheckForcedUpdate();
    // Impossible level, title, avatar and daily fields of the profile just read, set right.
    void CheckProgressionFields();
    void RunDailyUpkeep();
    void FlushSave();
    // What the table reports of a step: the score, the end of the game, a save due.
    void OnDeskChange(const DeskChange& change);
    bool WriteFiles();
    DealSelection& Deals();
    // GameStates' own flags and the end-of-game bookkeeping's copy of them, before and after a call.
    void PushFlags();
    void PullFlags();

    class Hooks;
    std::unique_ptr<Hooks> m_hooks;
    std::filesystem::path m_folder;
    ResourcesDeskPath m_library;
    bool m_libraryLoaded = false;
    std::unique_ptr<DealPicker> m_picker;
    std::unique_ptr<DealSelection> m_deals;
    GameSessionFlags m_flags;
    MapPickingConfig m_fallbackConfig;
    std::shared_ptr<bool> m_remoteFetched;
    bool m_saveDue = false;
    std::uint64_t m_saveSystem = 0;
    eng::Application* m_app = nullptr;
    std::chrono::year_month_day m_upkeepDay{};
    float m_dayCheckTimer = 0.0f;
};
