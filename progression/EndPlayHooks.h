#pragma once
// The calls the end of a game (and the start of the next deal) makes into the parts around the table: analytics, the HUD, sound,
// experience, the win cinematic with the result dialog, the daily calendar. Every one is a no-op
// here; the session owner passes an implementation that reaches the real parts as they arrive.
#include "progression/WinUiData.h"

#include <string>
#include <utility>
#include <vector>

class PlayerStat;
class CurrentGameState;

using EventPairs = std::vector<std::pair<std::string, std::string>>;

class EndPlayHooks {
public:
    virtual ~EndPlayHooks() = default;

    // An analytics event with its parameter pairs, in order.
    virtual void SendEvent(const std::string& /*name*/, const EventPairs& /*pairs*/) {}
    // The per-level win report of the analytics layer.
    virtual void TrackWinLevel(const CurrentGameState& /*game*/) {}
    // The user-journey counter of `name` grows by one.
    virtual void CountUserJourney(const std::string& /*name*/) {}
    virtual void ShowHudTime(int /*seconds*/) {}
    virtual void HideAutoCompleteButton() {}
    virtual void PlayWinSound() {}
    // Adds the experience of a won game and reports the levels before and after.
    virtual void AddExp(PlayerStat& /*stat*/, const CurrentGameState& /*game*/, LevelInfo& /*lastLevel*/,
                        LevelInfo& /*nextLevel*/) {}
    // Plays a win cinematic, then opens the result dialog with `data`.
    virtual void PlayWinCinematic(const WinUiData& /*data*/) {}
    // Turns the calendar cell of `day` (1-31) into a done mark, on the current month's page or
    // on the last month's.
    virtual void MarkDailyCellDone(int /*day*/, bool /*currentMonthPage*/) {}
    // A new deal changed the mode or draw setting: the HUD's mode caption follows.
    virtual void RefreshModeCaption() {}
};
