#pragma once
// The single owner of the game in progress: the player's profile and the current game, the game
// clock and idle penalty, the first deal, and the saves.
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"
#include "util/MonoSingleton.h"

#include <chrono>
#include <string>

class GameManager;
class GameplayUI;

class GameStates : public MonoSingleton<GameStates> {
public:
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
    void NewGame();
    void StartPlay();
    void Move();
    void ChangeScore(int amount);
    void EndPlay();
    void OnQuitGame();
    // Both files are also written (atomically, once per frame at most) after every deal and every
    // counted move, so a killed process loses at most the last move. Callers: the table, after the
    // desk has changed.
    void SaveSoon();
};
