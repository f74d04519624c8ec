#pragma once
// The game in progress, saved as "currentGameState.data": counters, mode, the desk and the
// undo history. Every field starts at its type's zero value.
#include "rules/DeskData.h"
#include "rules/DeskDatahistory.h"
#include "rules/RecordJson.h"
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

    bool operator==(const CurrentGameState&) const = default;
};

RecordJson::Json ToJson(const CurrentGameState& game);
// Lays the keys of `j` over `game`. An unknown mode or a `specialMap` outside -1..1 keeps the
// current value; a `PlayTime` that is negative or not finite too. Whether the desks are sound is
// the caller's question (see DeskCheck): this only reads.
void FromJson(const RecordJson::Json& j, CurrentGameState& game, RecordJson::JsonReadLog* log = nullptr);
