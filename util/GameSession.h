#pragma once
// What the table, the presentation and the interface need of the owner of the game in progress.
// The session (GameStates) implements it and provides it, so those layers never include the
// session: they sit below it, and the include graph stays free of circles.
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"
#include "rules/gamesModeState.h"

#include <chrono>
#include <string>

struct LoadedDeal;

class GameSession {
public:
    virtual ~GameSession() = default;

    // The session of the running game; made when there is none yet, as the session's own
    // Instance() does. nullptr when no session was provided (a program without one).
    static GameSession* Current();
    // The session in the loaded scenes, or nullptr: never makes one.
    static GameSession* Find();
    // The session registers how it is reached (once, when its code is linked in).
    using Lookup = GameSession* (*)();
    static void Provide(Lookup current, Lookup find);

    // The records the session owns and saves.
    virtual CurrentGameState& Game() = 0;
    virtual PlayerStat& Profile() = 0;
    virtual bool IsProfileRead() const = 0;

    // The game in progress.
    virtual void NewGame() = 0;
    virtual void StartPlay() = 0;
    virtual void Move() = 0;
    virtual void ChangeScore(int amount) = 0;
    virtual void EndPlay() = 0;
    virtual void SaveSoon() = 0;
    virtual void OnQuitGame() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void ResetIdleClock() = 0;
    virtual bool AutoCompleteSound() const = 0;
    virtual void SetDayPlaying(std::chrono::year_month_day day) = 0;

    // Deal requests: each closes the game in progress and returns the path of the deal to lay.
    virtual std::string RandomDealPath(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup) = 0;
    virtual std::string DailyDealPath(std::chrono::year_month_day day, bool isDraw1) = 0;
    virtual std::string ReplayDealPath() = 0;
    virtual LoadedDeal ReadDeal(const std::string& path) = 0;
};
