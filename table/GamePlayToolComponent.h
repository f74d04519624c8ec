#pragma once
// The table's automatic players: auto-complete (the remaining cards of a certainly won game go
// home one short slide after another) and the playback of a recorded winning line.
//
// The class is named GamePlayToolComponent, not GamePlayTool, because rules/GamePlayTool.h already
// holds the rule side under that name (move finder, sure-win and done tests, the replay's own desk
// model); this component drives those rules on the table and keeps the replay's state.
// One instance: GamePlayToolComponent::Instance() (the HUD's auto-complete button calls AutoComplete).
#include "engine/routine/Routine.h"
#include "rules/DeskData.h"
#include "rules/GamePlayTool.h"
#include "rules/MoveData.h"
#include "util/MonoSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

// A recorded deal with its winning line, as the generator's tool lists them (deck code and the
// moves; a move whose target is the waste, 11, is one stock press).
struct GamePlayLvData {
    std::string ID;
    std::vector<std::int32_t> DeskCode;
    int WinRate = 0;
    std::vector<MoveData> WinMove;
};

class GamePlayToolComponent : public MonoSingleton<GamePlayToolComponent> {
public:
    bool isPaused = false;     // replay is paused (it goes on at the next entry when cleared)
    float Replayspeed = 0.5f;  // seconds per replayed card slide, and the pause after a replayed draw
    GamePlayTool replayModel;  // the replay's own desk (runtimeDeskdata) with its Move and Roll steps
    std::string TempFilePath;  // the data folder's "tmp.data": the replayed deal's desk
    std::vector<MoveData> ReplayMoveData;
    eng::RoutineHandle ReplayCoroutine;
    eng::RoutineHandle MoveCardCoroutine;
    eng::RoutineHandle AutoCompleteCoroutine;

    // Seconds per auto-complete slide, and the wait after an auto-complete stock press.
    static constexpr float AutoMoveSeconds = 0.15f;
    static constexpr float AutoStockWaitSeconds = 0.1f;

    // Thin forwards to the rules, for callers on the table side.
    static bool IsSureWin(const DeskData& deskData, bool isDraw1, bool isVegas);
    static bool CheckisDone(const DeskData& deskData) { return GamePlayTool::CheckisDone(deskData); }

    // Plays the rest of the game on the table's current desk until every card is home, with the
    // input blocked throughout; then it reports the game over, which the session ends. A desk on
    // which it cannot get on (no move and a dead stock, or the same desk coming round again
    // without a card going home) is logged and released instead of looping. Ignored (logged)
    // while it already runs.
    void AutoComplete();
    bool IsAutoCompleting() const { return AutoCompleteCoroutine.IsRunning(); }

    // Stops auto-complete, the replay and the replay's slide, and brings every running tween to
    // its end at once. The input blocked by auto-complete is released, so nothing stays locked.
    void EndAutoPlay();

    // Lays the deal of `data` out and plays `data.WinMove` back on the table (one at a time: a
    // new replay stops the running one). The deal's desk goes through TempFilePath first; when
    // that file cannot be written, false is returned (logged) and no replay starts.
    bool Replay(const GamePlayLvData& data);
    bool IsReplaying() const { return ReplayCoroutine.IsRunning(); }

    // One step of the replay's own desk.
    bool Move(const CardData& from, const CardData& to) { return replayModel.Move(from, to); }
    void Roll();
    const DeskData& runtimeDeskdata() const { return replayModel.runtimeDeskdata; }

protected:
    void Awake() override;

private:
    eng::Routine AutoCompleteRoutine();
    eng::Routine ReplayRoutine();
    // Waits for the table's slide to arrive (GameManager::doneMove); gives up, logged, when the
    // slide routine ended without arriving or takes far longer than `seconds`.
    eng::Routine WaitForSlide(float seconds);
    void ReleaseInput();
    bool m_blockedInput = false;
};
