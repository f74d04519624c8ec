/*
 * Plays the table without the player in two ways: finishing a game with steps chosen from the
 * current desk, or replaying a recorded list of moves from a starting desk. Both run as routines,
 * slide cards through GameManager and wait for its doneMove flag, which has to be cleared before a
 * slide starts. Auto-complete changes the game's own desk and holds input meanwhile. A replay
 * keeps a separate desk in replayModel and lays it on the table after each entry, so the table
 * follows it. EndAutoPlay stops either one and gives input back.
 */
#include "table/GamePlayToolComponent.h"

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/UIManager.h"
#include "util/GameSession.h"

#include <set>

namespace {

// Slack over a slide's own duration before the wait for its arrival gives up: a slide that never
// reports would otherwise hold the blocked input for good.
constexpr float kSlideGraceSeconds = 2.0f;

bool IsVegas(GameSession& gs) { return gs.Game().ModeStates == gamesModeState::Vegas; }

} // namespace

void GamePlayToolComponent::Awake() {
    TempFilePath = (eng::Folders::Data() / "tmp.data").string();
    isPaused = false;
    // This is a time in seconds, used as the length of a slide and as the pause after a deal, so a
    // larger value makes the replay slower.
    Replayspeed = 0.5f;
}

// Unlike the rule check it calls, this also records the result: a sure win sets isWin on the
// session. A negative answer leaves isWin as it was.
bool GamePlayToolComponent::IsSureWin(const DeskData& deskData, bool isDraw1, bool isVegas) {
    if (!GamePlayTool::IsSureWin(deskData, isDraw1, isVegas)) return false;
    if (GameSession* gs = GameSession::Current()) gs->Game().isWin = true;
    return true;
}

void GamePlayToolComponent::Roll() {
    GameSession* gs = GameSession::Current();
    // Without a session the replay desk is rolled as in a one-card game.
    replayModel.Roll(gs ? gs->Profile().setting.Draw1 : true);
}

// --- auto-complete ---

void GamePlayToolComponent::AutoComplete() {
    if (IsAutoCompleting()) {
        eng::Log::Warning("GamePlayTool: auto-complete is already running");
        return;
    }
    GameManager* gm = GameManager::Instance();
    GameSession* gs = GameSession::Current();
    if (!gm || !gs) return;
    // The routine clears this flag when the game is done or the desk is handed back, and
    // EndAutoPlay clears it when it stops a run.
    gm->isAutoComplete = true;
    gs->Game().isAutoPlay = false;
    gs->Game().isPlaying = true;
    gs->SetPaused(false);
    AutoCompleteCoroutine = StartRoutine(AutoCompleteRoutine());
}

// Returns when the card has arrived, when the slide has stopped without arriving, or when its time
// plus the grace is over: a 0.5 s slide is given up after 2.5 s. The caller is not told which, and
// goes on from the desk data in each case.
eng::Routine GamePlayToolComponent::WaitForSlide(float seconds) {
    const eng::Ref<GameManager> gm = GameManager::Instance();
    const eng::RoutineHandle slide = MoveCardCoroutine;
    const double limit = seconds + kSlideGraceSeconds;
    double waited = 0;
    while (gm && !gm->doneMove) {
        // The test on waited lets at least one frame pass before a slide that is not running
        // counts as ended.
        if (!slide.IsRunning() && waited > 0) {
            // One more frame: a slide may report on the frame it ends.
            co_await eng::NextFrame();
            if (gm && !gm->doneMove)
                eng::Log::Warning("GamePlayTool: a card slide ended without arriving; going on from the desk");
            co_return;
        }
        if (waited > limit) {
            eng::Log::Warning("GamePlayTool: a card slide has not arrived after {:.1f} s; going on from the desk", waited);
            co_return;
        }
        co_await eng::NextFrame();
        eng::Application* app = eng::Application::Current();
        waited += app ? app->GetTime().DeltaTime() : 1.0 / 60.0;
    }
}

eng::Routine GamePlayToolComponent::AutoCompleteRoutine() {
    const eng::Ref<GameManager> gm = GameManager::Instance();
    // The session is looked up again after every wait: it may be gone by then.
    GameSession* gs = GameSession::Current();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HoldInput("autocomplete");
        // Remembers that this component took the hold, so ReleaseInput gives it back once however
        // many exits call it.
        m_blockedInput = true;
    }
    // Desks seen since a card last went home: the choice of step is a function of the desk, so
    // meeting one again means the run would go round for ever.
    std::set<std::string> seen;
    std::size_t homeCards = 0;
    for (;;) {
        gs = GameSession::Find();
        if (!gm || !gs) co_return;
        CurrentGameState& game = gs->Game();
        if (game.isDone) {
            gm->isAutoComplete = false;
            ReleaseInput();
            DeskChange over;
            over.gameOver = true;
            over.saveDue = true;
            gm->Report(over);
            co_return;
        }
        const bool draw1 = gs->Profile().setting.Draw1;
        const AutoCompleteChoice choice = GameRules::AutoCompleteStep(gm->CurrentDeskData(), draw1, IsVegas(*gs), game.RerollCount);

        // A changed number of cards on the foundations counts as progress and empties the set, so
        // only desks met since then can end the run as a repeat.
        std::size_t home = 0;
        for (const auto& f : gm->CurrentDeskData().Foundations) home += f._list.size();
        if (home != homeCards) {
            homeCards = home;
            seen.clear();
        }
        // The key is the desk as text plus the kind of step, so a stock press and a card move on
        // the same desk are kept apart. insert reports false in second when the key was already
        // there.
        const bool repeated = !seen.insert(RulesJson::ToText(gm->CurrentDeskData()) + (choice.stock ? "s" : "m")).second;
        if ((!choice.move && !choice.stock) || repeated) {
            eng::Log::Warning("GamePlayTool: auto-complete cannot finish this desk ({}); handing it back to the player",
                              repeated ? "it comes round again" : "no move and the stock is spent");
            gm->isAutoComplete = false;
            ReleaseInput();
            co_return;
        }

        // StockButtonClick counts the step and lays and commits the desk itself, so only a pause
        // is needed before the next choice.
        if (choice.stock) {
            gm->StockButtonClick();
            co_await eng::WaitSeconds(AutoStockWaitSeconds);
            continue;
        }

        const MoveData move = *choice.move;
        gs->Move();
        // Cleared before the slide starts: a true left over from the previous move would make
        // WaitForSlide return at once.
        gm->doneMove = false;
        MoveCardCoroutine = StartRoutine(gm->MoveCardNoAnimation(move, AutoMoveSeconds, true));
        co_await WaitForSlide(AutoMoveSeconds);
        gs = GameSession::Find();
        if (!gm || !gs) co_return;

        TableCue laid;
        laid.kind = TableCue::Kind::AutoLanded;
        laid.to = move.to.LocationCode;
        if (move.from.ID >= 0 && move.from.ID < static_cast<int>(gm->cardsList.size()) && gm->cardsList[move.from.ID]) {
            laid.card = move.from.ID;
            const eng::Vector3 at = gm->cardsList[move.from.ID]->GetTransform()->Position();
            laid.at = ::Vector3{at.x, at.y, at.z};
        }
        gm->Report(laid);

        // The desk data changes only after the slide is over, and the table is then laid from it,
        // so the cards stand right even when the slide never reported.
        gm->MoveDeskData(move.from, move.to);
        const DeskData desk = gm->CurrentDeskData(); // laid out from a copy: the call replaces CurrentDeskData()
        gm->LoadLvFormDeskData(desk, true, false);
        gm->UpdateStockImage();
        // Only marks the game as done; the next turn of the loop sees the flag, reports the end
        // and releases input.
        if (GamePlayTool::CheckisDone(gm->CurrentDeskData())) gs->Game().isDone = true;
    }
}

void GamePlayToolComponent::ReleaseInput() {
    if (!m_blockedInput) return;
    m_blockedInput = false;
    if (UIManager* ui = UIManager::Instance()) ui->ReleaseInput("autocomplete");
}

void GamePlayToolComponent::EndAutoPlay() {
    // Read before the handles are reset below, since afterwards nothing would count as running.
    const bool wasRunning = IsAutoCompleting() || IsReplaying();
    StopRoutine(AutoCompleteCoroutine);
    StopRoutine(ReplayCoroutine);
    StopRoutine(MoveCardCoroutine);
    AutoCompleteCoroutine = {};
    ReplayCoroutine = {};
    MoveCardCoroutine = {};
    // Finishes the tweens still under way, so cards stopped in mid-slide jump to their end
    // positions.
    eng::Tweens::CompleteAll();
    if (wasRunning)
        if (GameManager* gm = GameManager::Instance()) gm->isAutoComplete = false;
    ReleaseInput();
}

// --- replay ---

bool GamePlayToolComponent::Replay(const GamePlayLvData& data) {
    const DeskData desk = GamePlayTool::MakeDeskData(data.DeskCode);
    if (TempFilePath.empty()) TempFilePath = (eng::Folders::Data() / "tmp.data").string();
    // The starting desk reaches the routine through this file. If writing fails, nothing has been
    // stopped or changed yet, and a replay already running goes on.
    if (!eng::FileIO::WriteAtomic(TempFilePath, RulesJson::ToText(desk))) {
        eng::Log::Error("GamePlayTool: the replay file \"{}\" could not be written; no replay started", TempFilePath);
        return false;
    }
    ReplayMoveData = data.WinMove;
    StopRoutine(ReplayCoroutine);
    StopRoutine(MoveCardCoroutine);
    if (GameManager* gm = GameManager::Instance()) gm->isAutoComplete = true;
    ReplayCoroutine = StartRoutine(ReplayRoutine());
    return true;
}

eng::Routine GamePlayToolComponent::ReplayRoutine() {
    const eng::Ref<GameManager> gm = GameManager::Instance();
    if (!gm) co_return;
    const std::optional<std::string> text = eng::FileIO::ReadText(TempFilePath);
    std::string error;
    DeskData desk;
    // Only the first line is parsed. Without a line break find_first_of gives npos, and substr
    // then takes the whole text.
    const std::string firstLine = text ? text->substr(0, text->find_first_of("\r\n")) : std::string();
    if (!text || !RulesJson::FromText(firstLine, desk, &error)) {
        eng::Log::Error("GamePlayTool: the replay file \"{}\" could not be read back ({}); replay stopped", TempFilePath,
                        text ? error : "missing");
        gm->isAutoComplete = false;
        co_return;
    }
    replayModel.runtimeDeskdata = desk;
    gm->LoadLvFormDeskData(replayModel.runtimeDeskdata, false, false);
    gm->UpdateStockImage();
    co_await eng::NextFrame();

    // Works on its own copy, so assigning ReplayMoveData again cannot change the list during the
    // loop.
    const std::vector<MoveData> moves = ReplayMoveData;
    // A pause takes hold between entries: the current step is played and laid first, then the loop
    // waits until isPaused is false.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!gm) co_return;
        const MoveData& step = moves[i];
        // A target of Waste stands for a press on the stock. The table's own click provides the
        // animation, Roll advances the replay's desk, and laying that desk afterwards brings the
        // two together.
        if (step.to.LocationCode == Location::Waste) {
            gm->StockButtonClick();
            co_await eng::WaitSeconds(0.2f);
            if (!gm) co_return;
            Roll();
            gm->LoadLvFormDeskData(replayModel.runtimeDeskdata, false, false);
            co_await eng::WaitSeconds(Replayspeed);
            if (!gm) co_return;
            gm->UpdateStockImage();
            co_await eng::NextFrame();
        } else {
            // An entry that does not fit is not fatal: its slide is still shown, and the desk laid
            // afterwards puts the cards where the replay has them.
            if (!Move(step.from, step.to))
                eng::Log::Warning("GamePlayTool: replay entry {} does not fit the desk; the table follows the replay's desk", i);
            // A slide left from an earlier entry is stopped first, so it cannot set doneMove on
            // behalf of the new one.
            StopRoutine(MoveCardCoroutine);
            gm->doneMove = false;
            MoveCardCoroutine = StartRoutine(gm->MoveCardNoAnimation(step, Replayspeed, false));
            co_await WaitForSlide(Replayspeed);
            if (!gm) co_return;
            gm->LoadLvFormDeskData(replayModel.runtimeDeskdata, false, false);
            gm->UpdateStockImage();
            co_await eng::NextFrame();
        }
        while (isPaused) co_await eng::NextFrame();
    }
    if (gm) gm->isAutoComplete = false;
}
