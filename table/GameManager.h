#pragma once
// The table controller: owns the 52 card objects on screen and keeps them in step with the desk.
// The rules themselves are plain functions in rules/ (GameRules, GamePlayTool); every method here
// calls them and then does the presentation (card objects, animations, sounds).
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "util/PoolIdentifier.h"
#include "rules/CardData.h"
#include "rules/DeskChange.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "rules/TableCue.h"
#include "rules/gamesModeState.h"
#include "util/MonoSingleton.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Canvas;
class GameObject;
class Image;
class Sprite;
} // namespace eng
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
    eng::GameObject* StockBtShadow = nullptr;        // shown only with stock image 0
    std::array<std::shared_ptr<eng::Sprite>, 3> StockSprites{};
    std::vector<eng::GameObject*> fakecard;          // 3 invisible objects measuring the waste fan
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

    // The desk of the game in progress: one object with one writer (this table). The session binds
    // it to its saved record's desk (BindDesk), so what is saved is what is on the table; unbound
    // (a table without a session), the table keeps a desk of its own.
    DeskData& CurrentDeskData() { return *m_desk; }
    const DeskData& CurrentDeskData() const { return *m_desk; }
    void BindDesk(DeskData& desk) { m_desk = &desk; }

    // Layout (see the table layout).
    int UnshowPaddingtop = 15;
    int BaseShowPaddingtop = 70;
    std::vector<int> CurrentShowPaddingtop;
    // Per pile: the scale of its cards, below 1 only for a pile too long to fit even with every
    // face-up card at the corner index's spacing.
    std::vector<float> CurrentPileScale;
    eng::Vector2 gameplaySize{};
    int stockImage = 0; // the stock button image shown now (0, 1, 2)

    // Layout parts (made by the table's scene builder).
    eng::Canvas* GamePlayCanvas = nullptr;
    eng::Canvas* BackgroundCanvas = nullptr;
    eng::Image* BackgroundImage = nullptr;
    eng::GameObject* gameplayTranform = nullptr;      // the whole table
    eng::GameObject* GamePlayMask = nullptr;          // clips the table above the banner (the HUD moves its lower edge)
    eng::GameObject* TableauRectTransform = nullptr;  // the piles row
    eng::GameObject* WasteGo = nullptr;               // waste and stock in portrait
    eng::GameObject* FoundationGo = nullptr;          // the foundations row in portrait
    eng::GameObject* LandscapeWaste = nullptr;        // the side columns in landscape
    eng::GameObject* LandscapeFoundations = nullptr;
    int landscapeFoundationColumns = 1;
    // Landscape: whether the HUD's bars are in view; while they are away the table takes their room.
    bool landscapeBarsShown = true;
    bool isPortraitLayout = true; // the orientation the table is laid out for now
    bool isLeftHandLayout = false;

    bool isAutoComplete = false; // auto-complete or replay runs
    bool doneMove = false;       // set when MoveCardNoAnimation's slide arrives
    bool isRefillStock = false;
    bool isUndoing = false;      // an undo's cards are on their way back

    // Card interaction hooks (Card calls these).
    // The per-card data the drop and tap paths share: apply a drop of `card` onto location
    // `TolocationCode` (the card objects are then re-laid from the desk).
    void StoreMove(const CardData& from, int TolocationCode);
    // The desk changed: hand it to the game state and report that a save is due.
    void CommitDesk(DeskChange::Kind kind = DeskChange::Kind::Move);
    // The same with what the step changed, reported with the save it asks for.
    void CommitDesk(DeskChange change);
    // The card objects of the place `LocationCode` (0-6 piles, 7-10 foundations, 11 waste, 12 stock).
    std::vector<Card*>* CardsAt(int LocationCode);
    eng::GameObject* PlaceBase(int LocationCode) const;
    // Where a card would stand if it were put on place `LocationCode` now.
    eng::Vector3 TargetPosition(int LocationCode);
    bool IsVegas() const;
    bool IsDraw1() const;
    float CardMoveDuration() const;
    float CardFlipDuration() const;
    // True while the screen is taller than wide (or as the orientation manager says).
    bool IsPortrait() const;
    // Re-lays the whole table for the current screen (orientation sequence, after its wait).
    void ApplyScreenLayout();
    void SetAllPilesPadding();
    void SetOnePilePadding(int i);
    // Turns the uncovered card face up with the flip animation.
    void FlipCardAnimated(Card* card);

    void generateCardInstance();
    // Gives the cards, the bases, the stock button and the background the art of `theme`
    // (GameArt::Setup(theme) first).
    void ApplyTheme(int theme);
    void LoadNewLV(const std::string& path);
    void LoadLvFormDeskData(const DeskData& deskData, bool isAutoComplete, bool isAnim);
    void MoveCard(const CardData& moveData_from, const CardData& moveData_to);
    void onMoveCardComplete(MoveData move, eng::GameObject* tempCard);
    // MoveCard, returning its running sequence (a card keeps it to replace it by a newer move).
    eng::RoutineHandle StartMoveCard(const CardData& moveData_from, const CardData& moveData_to);
    eng::Routine MoveCardNoAnimation(MoveData move, float moveSpeed, bool isCaculateScore);
    void MoveDeskData(const CardData& from, const CardData& to);
    void StockButtonClick();
    // The flights of a deal from the stock: `oldFan` stood at `oldFanPos` before it.
    void RollAnimation(const std::vector<Card*>& oldFan, const std::vector<eng::Vector3>& oldFanPos, int dealt);
    void OneCardRollAnimation(Card* card, eng::Vector3 fromPos, bool removeChid);
    void ThreeCardRollAnimation(std::vector<eng::Vector3> oldWastePos, std::vector<Card*> oldWaste,
                                std::vector<Card*> newWaste);
    void RefillAnimation(Card* card, bool removeChild);
    // A waste card sliding from `fromPos` to its place in the fan.
    void RefillAnimation(Card* card, eng::Vector3 fromPos);
    // After the top waste card left: the new fan slides into place from where its cards lay.
    void RefillWaste(const std::vector<std::pair<Card*, eng::Vector3>>& before);
    std::vector<std::pair<Card*, eng::Vector3>> WastePlaces() const;
    void RefillStock();
    void UpdateStockImage();
    void SetStockImage(int index);
    void WinCheck(int FromLocationCode, int ToLocationCode);
    void Score(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, int ID);
    void StoreDeskHistory(int cardid, int parentID, int parentStatus, eng::Vector3 lastPos);
    std::vector<MoveData> GetHint() const;
    // Tells whoever follows the game (the session, the HUD, the animations) what a step changed.
    void Report(const DeskChange& change);
    // Tells the sound and the animations what the table shows now.
    void Report(const TableCue& cue);
    Card* SpawnCard(Card* card, bool RemoveChild, bool isStockBt, eng::GameObject* parent, eng::Vector3 position,
                    cardStatus status);
    void DeSpawnCard(eng::GameObject* copy);
    void HideAllCard();
    // Ends every flight of card copies at once: the copies go back to the pool and the cards
    // they stood for show again.
    void EndAllFlights();
    // A copy standing for a moving card (a tap's flight or a drop's), not yet landed.
    bool IsMovingCopy(const eng::GameObject* go) const;
    void GetWastePos();

    // Table layout and hand mode.
    void UpdateCardLayout(bool isAnim);
    void ChangeHandMode(bool isLeftHanded);
    // The HUD's landscape bars slid in or out: the table moves into (or out of) their room, and its
    // piles are spaced again for the new height, moving over `seconds` (0: at once).
    void SetLandscapeBarsShown(bool shown, float seconds);
    // The orientation / resolution handler: re-lays the table two frames later.
    void OnOrientationHaveChanged();

    // Undo and its restoring sequence (table/GameManagerUndo.cpp).
    void Undo();

    // Deal requests (table/GameManagerDeals.cpp): each closes the previous game, chooses a deal
    // file from the library and hands its path to LoadNewLV.
    void RandomDeal(gamesModeState newmode, bool isDraw1, bool isFromWinningPopup);
    void DailyDeal(std::chrono::year_month_day day, bool isDraw1);
    void ReplayDeal();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    eng::Routine MoveCardRoutine(MoveData move);
    eng::Routine OrientationRoutine();
    eng::Routine UpdateStockImageRoutine();
    eng::Routine RefillStockRoutine(std::vector<Card*> cards);
    eng::Routine OneCardRollRoutine(eng::Ref<Card> card, eng::Vector3 fromPos, bool removeChid);
    eng::Routine ThreeCardRollRoutine(std::vector<eng::Vector3> oldWastePos, std::vector<Card*> oldWaste,
                                      std::vector<Card*> newWaste);
    eng::Routine RefillRoutine(eng::Ref<Card> card, eng::Ref<eng::GameObject> copy);
    eng::Routine PileRebuildLater(int pile);
    void PlacePile(int pile);
    void FitLandscapeHeight(float seconds);
    bool IsTempCard(const eng::GameObject* go) const;
    std::vector<eng::GameObject*> StartRefillCopies(const std::vector<Card*>& cards);
    void FlyRefillCopies(const std::vector<eng::GameObject*>& copies, const std::shared_ptr<int>& arrived);
    eng::GameObject* StartMoveFlight(const MoveData& move, const std::shared_ptr<bool>& arrived);

    eng::Routine FlyRoutine(eng::Ref<Card> card, eng::Ref<eng::GameObject> copy, float delay, float duration,
                            bool flip);
    void PlaceCardObject(Card* card, const CardData& record, eng::GameObject* parent);
    // A copy of `card` flying from `from` to the real card's place, flipping on the way if asked.
    void FlyCopyToCard(Card* card, eng::Vector3 from, float delay, float duration, bool flip, bool withChain);

    std::optional<Merolk::PrefabPool::Player::PoolIdentifier> m_cardPool;
    DeskData m_ownDesk;
    float m_landscapeHeight = 0.0f; // the usable landscape height, bars included
    DeskData* m_desk = &m_ownDesk;
    std::vector<eng::Vector3> m_refillFrom; // where the cards of a recycle start
    int m_lastTurned = -1; // the card the last desk move turned face up, or -1
    eng::RoutineHandle m_orientationRoutine;
    std::uint64_t m_screenListener = 0;
    std::uint64_t m_busyCheck = 0; // the table's entry in the engine's busy registry
    int m_lastScreenW = 0;
    int m_lastScreenH = 0;
};
