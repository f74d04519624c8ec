#pragma once
// The game in progress, saved as "currentGameState.data": counters, mode, the desk and the
// undo history. Every field starts at its type's zero value.
#include "rules/DeskData.h"
#include "rules/DeskDatahistory.h"
#include "rules/RecordFields.h"
#include "rules/gamesModeState.h"

#include <cstdint>
#include <string>
#include <vector>

class CurrentGameState {
public:
    static constexpr std::size_t MaxHistory = 300;  // undo records kept, oldest dropped first

    float PlayTime = 0.0f;  // seconds of play in this game
    std::int32_t Step = 0;
    std::int32_t Score = 0;  // in Vegas the money won in this game, may be negative
    std::int32_t RerollCount = 0;
    bool isWin = false;   // certainly won: auto-complete is offered
    bool isDone = false;  // finished (won)
    DeskData deskData;
    bool isPlaying = false;
    gamesModeState ModeStates = gamesModeState::Random;
    std::int64_t DayPlaying = 0;  // the daily challenge's day as a UTC file time (100 ns ticks since 1601)
    std::string currentDeskPath;
    bool isAutoPlay = false;
    bool isReplay = false;
    std::vector<DeskDatahistory> deskDatahistory;  // oldest first
    std::int32_t UndoCount = 0;
    std::int32_t HintCount = 0;
    std::int32_t specialMap = 0;  // deal-difficulty adjustment: -1, 0 or +1

    // The file form, in this order. An unknown mode or a `specialMap` outside -1..1 keeps the
    // current value; a `PlayTime` that is negative or not finite too. Whether the desks are sound
    // is the reader's question (SavedFiles, with DeskCheck).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        using RecordJson::Count;
        v("PlayTime", self.PlayTime, RecordJson::Seconds);
        v("Step", self.Step, Count);
        v("Score", self.Score);
        v("RerollCount", self.RerollCount, Count);
        v("isWin", self.isWin);
        v("isDone", self.isDone);
        v("deskData", self.deskData);
        v("isPlaying", self.isPlaying);
        v("ModeStates", self.ModeStates, RecordJson::Range{0, 3});
        v("DayPlaying", self.DayPlaying, RecordJson::Range{0, std::numeric_limits<std::int64_t>::max()});
        v("currentDeskPath", self.currentDeskPath);
        v("isAutoPlay", self.isAutoPlay);
        v("isReplay", self.isReplay);
        v("deskDatahistory", self.deskDatahistory, RecordJson::ListBounds{MaxHistory});
        v("UndoCount", self.UndoCount, Count);
        v("HintCount", self.HintCount, Count);
        v("specialMap", self.specialMap, RecordJson::Range{-1, 1});
    }

    bool operator==(const CurrentGameState&) const = default;
};
