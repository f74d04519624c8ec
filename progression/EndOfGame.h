#pragma once
// The bookkeeping when a game ends, won or given up: the per-mode statistics, the Vegas bank, the
// final score with its time bonus, the win-rate target that steers the next deal, the daily check
// mark and trophy; then the per-game counters are cleared. The session owner's EndPlay calls
// EndPlay() here; everything it writes lives in the profile and the game record, and nothing is
// saved here.
#include "progression/EndPlayHooks.h"
#include "progression/MapPickingConfig.h"

#include <chrono>
#include <cstdint>
#include <string>

class PlayerStat;
class CurrentGameState;
class DrawStat;
class VegasStat;
struct DeskData;

// The session's own flags that the end of a game reads and clears.
struct GameSessionFlags {
    bool isResume = false;   // the game was resumed from the saved state
    bool firstMove = false;  // a move was made since
    float idleTime = 0.0f;
};

class EndOfGame {
public:
    static constexpr std::int32_t VegasStake = 52;

    struct Context {
        PlayerStat& stat;
        CurrentGameState& game;
        const MapPickingConfig& config;
        GameSessionFlags& session;
        EndPlayHooks& hooks;
        // Today, for the daily calendar page of a won daily challenge.
        std::chrono::year_month_day today;
    };

    // Closes the game in progress. A game counts only while `isPlaying`; otherwise only the
    // counters are cleared (so a second call for the same game is harmless).
    static void EndPlay(Context& context);

    // Moves the win-rate target of the current draw mode after a random or winning deal: down
    // after a win, up after a loss; a replay changes nothing.
    static void caculateWinrate(PlayerStat& stat, const CurrentGameState& game, const MapPickingConfig& config);

    // Merges a one-game record into the draw mode's statistics.
    static void add(DrawStat& stat, const DrawStat& game, bool isDone);
    // Sums another Vegas record into this one; the high score takes the larger.
    static void add(VegasStat& stat, const VegasStat& other);
    // The statistics reset of the statistics screen: experience, levels, trophies and daily marks stay.
    static void ResetStats(PlayerStat& stat);

    // A won game's score: never below 0, and 10 points for every second the score exceeds the
    // time: score * 11 - seconds * 10 when seconds < score.
    static std::int32_t FinalScore(std::int32_t score, std::int32_t seconds);
    // Whole seconds of play (the fraction dropped; never negative).
    static std::int32_t WholeSeconds(float playTime);
    // Share of the 21 face-down tableau cards of the deal that are turned, whole percent, as text.
    static std::string gameplay_progression(const DeskData& desk);
    // The six gameplay pairs appended to every gameplay event, after the caller's own.
    static EventPairs GameplayTrackingPairs(const CurrentGameState& game, bool isDraw1, EventPairs pairs = {});
    static std::string ModeName(const CurrentGameState& game);

private:
    static void DailyDone(Context& context);
};
