#pragma once
// The table controller: owns the 52 card objects on screen and keeps them in step with the desk.
// The rules themselves are plain functions in rules/ (GameRules, GamePlayTool); every method here
// calls them and then does the presentation (card objects, animations, sounds).
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "rules/CardData.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "rules/gamesModeState.h"
#include "util/MonoSingleton.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}
namespace Merolk::PrefabPool::Player {
class MrkPrefabPool;
}
class Card;
class AnimationManager;

class GameManager : public MonoSingleton<GameManager> {
public:
    // Scene parts, made by the table's scene builder.
    std::vector<eng::GameObject*> PilesLayout;       // 7 pile bases
    std::vector<eng::GameObject*> FoundationsLayout; // 4 foundation bases
    eng::GameObject* WasteLayout = nullptr;          // the waste fan's base
    eng::GameObject* WasteHolder = nullptr;          // waste cards older than the fan
    eng::GameObject* StocksHolder = nullptr;
    eng::GameObject* LoadHolder = nullptr;
    eng::GameObject* DragHolder = nullptr;           // layer above the table in which cards move
    eng::GameObject* fakecardHolder = nullptr;
    eng::GameObject* GhostCard = nullptr;
    eng::GameObject* AnimationHolder = nullptr;      // cards flying during a deal or turning during a flip
    eng::GameObject* HintHolder = nullptr;           // hint copies, score popups, move copies
    eng::GameObject* StockBtImage = nullptr;         // the stock button (its click is StockButtonClick)
    Merolk::PrefabPool::Player::MrkPrefabPool* GamePlayPrefabPool = nullptr; // "CardPrefab", "ScoreFx"
    AnimationManager* animationManagerScript = nullptr;

    // Card objects and the per-place lists.
    std::vector<Card*> cardsList; // entry k is card k
    std::vector<std::vector<Card*>> PileList;
    std::vector<std::vector<Card*>> FoundationsList;
    std::vector<Card*> Waste;
    std::vector<Card*> Stock;
    std::vector<eng::GameObject*> TempCard;
    std::vector<eng::GameObject*> CardMoving;
    std::array<eng::Vector2, 3> wastePos{};

    DeskData CurrentDeskData;

    // Layout (see the table layout).
    int UnshowPaddingtop = 15;
    int BaseShowPaddingtop = 70;
    std::vector<int> CurrentShowPaddingtop;
    eng::Vector2 gameplaySize{};

    bool isAutoComplete = false; // auto-complete or replay runs
    bool doneMove = false;       // set when MoveCardNoAnimation's slide arrives
    bool isRefillStock = false;

    void generateCardInstance();
    void LoadNewLV(const std::string& path);
    void LoadLvFormDeskData(const DeskData& deskData, bool isAutoComplete, bool isAnim);
    void MoveCard(const CardData& moveData_from, const CardData& moveData_to);
    eng::Routine MoveCardNoAnimation(MoveData move, float moveSpeed, bool isCaculateScore);
    void MoveDeskData(const CardData& from, const CardData& to);
    void StockButtonClick();
    void UpdateStockImage();
    void SetStockImage(int index);
    void WinCheck(int FromLocationCode, int ToLocationCode);
    void Score(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, int ID);
    void StoreDeskHistory(int cardid, int parentID, int parentStatus, eng::Vector3 lastPos);
    std::vector<MoveData> GetHint() const;
    Card* SpawnCard(Card* card, bool RemoveChild, bool isStockBt, eng::GameObject* parent, eng::Vector3 position,
                    cardStatus status);
    void DeSpawnCard(eng::GameObject* copy);
    void HideAllCard();
    void GetWastePos();

    // Table layout and hand mode.
    void UpdateCardLayout(bool isAnim);
    void ChangeHandMode(bool isLeftHanded);

    // Undo and its restoring sequence (table/GameManagerUndo.cpp).
    void Undo();

    // Deal requests (table/GameManagerDeals.cpp): each closes the previous game, chooses a deal
    // file from the library and hands its path to LoadNewLV.
    void RandomDeal(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup);
    void DailyDeal(std::chrono::year_month_day day, bool isDraw1);
    void ReplayDeal();
};
