#pragma once
// The start of every new deal: closes the game in progress (EndOfGame), sets the mode, the draw
// setting and an empty undo history, and chooses the deal path: by the win-rate target for
// random, winning and Vegas deals, by the calendar for the daily challenge, or the deal just
// played for a replay. The table controller's RandomDeal/DailyDeal/ReplayDeal call these and hand
// the path to LoadNewLV, which reads the deck code through ReadDeal().
#include "progression/DealPicker.h"
#include "progression/EndOfGame.h"
#include "rules/gamesModeState.h"

#include <chrono>
#include <string>

class PlayerStat;
class CurrentGameState;

class DealSelection {
public:
    struct Context {
        PlayerStat& stat;
        CurrentGameState& game;
        const MapPickingConfig& config;
        GameSessionFlags& session;
        EndPlayHooks& hooks;
        DealPicker& picker;
        std::chrono::year_month_day today;
    };

    explicit DealSelection(Context context) : m_context(context) {}

    // The calendar day moves on while the game runs; the session owner keeps it current.
    void SetToday(std::chrono::year_month_day today) { m_context.today = today; }

    // When it holds text, the first library deal whose name contains it is played instead
    // (a testing aid of the table screen); "" when none matches.
    std::string PickMapTest;

    // A new random, winning or Vegas deal; returns its path.
    std::string RandomDeal(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup);
    // The daily challenge of `date`; returns its path.
    std::string DailyDeal(std::chrono::year_month_day date, bool isDraw1);
    // The deal of `currentDeskPath` again, same mode and draw setting; it does not move the target.
    std::string ReplayDeal();

    // Reads the deck code of `path` (another deal when that one cannot be read) and records the
    // deal actually dealt as `currentDeskPath`.
    LoadedDeal ReadDeal(const std::string& path);

private:
    void EndPlay();
    void StartNewDeal();

    Context m_context;
};
