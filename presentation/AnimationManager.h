#pragma once
// The table's animation player for everything that is not a plain card move: the deal, single
// flips, score popups, foundation particles, and the hint sequence (presentation/HintAnimation.cpp).
//
// The deal and the flips run on a companion runner component (an object under this one), not on
// this component itself: cancelling a hint stops every sequence of this component, and a flip or
// a deal cut off half-way would leave a card turned sideways, marked as turning, or invisible.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "rules/TableCue.h"
#include "util/MonoSingleton.h"
#include "util/PoolIdentifier.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace eng
namespace Merolk::PrefabPool::Player {
class MrkPrefabPool;
}
class Card;
class GameManager;
class GameplayUI;

// Runs the deal, flip and particle sequences for AnimationManager (see above).
class AnimationRunner : public eng::Component {};

class AnimationManager : public MonoSingleton<AnimationManager> {
public:
    GameplayUI* gameplayUI = nullptr;
    eng::GameObject* AnimationHolder = nullptr; // parent of flying and turning cards (the table's)
    eng::GameObject* Stock = nullptr;           // dealt cards leave from here (the stock button)
    bool isHint = false;
    eng::GameObject* HintHolder = nullptr;      // hint copies and score popups
    eng::RectTransform* Glow = nullptr;         // the hint frame's sized rectangle
    eng::GameObject* GlowParent = nullptr;      // the hint frame
    eng::GameObject* GhostCard = nullptr;       // learns where a card would land
    eng::GameObject* DragHolder = nullptr;      // GhostCard's resting parent
    bool doneMove = false;
    std::vector<eng::GameObject*> CardHintList;
    eng::CanvasGroup* glowcanvas = nullptr;     // GlowParent's group opacity
    GameManager* gameManager = nullptr;
    std::array<eng::GameObject*, 4> ParticleGo{}; // one burst per suit (card ID % 4)
    eng::Color normalCardColor{1, 1, 1, 1};
    eng::Color darkCardColor{0.7f, 0.7f, 0.7f, 1};
    // The hint frame around one card: our cards are 140 x 196 and the frame art is a card plus 7
    // units a side.
    float hintBaseHeight = 210;
    float hintBaseWidth = 154;

    // What may interrupt the player once a deal has landed (a rating prompt, a permission
    // request, an advertisement), asked in order; each returns whether it showed something, and
    // the first that does ends the round. The services add theirs here.
    std::vector<std::function<bool()>> dealEndOffers;

    // The flight of one dealt card from the stock, and the pause between two departures.
    static constexpr float kDealFlight = 0.15f;
    static constexpr float kDealGap = 0.015f;
    static constexpr float kDealSettle = 0.2f;
    // The score popup: grow, shrink back, then rise while fading.
    static constexpr float kScoreGrow = 0.1f;
    static constexpr float kScoreShrink = 0.2f;
    static constexpr float kScoreRise = 0.3f;
    static constexpr float kScoreFade = 0.5f;
    static constexpr float kScoreRiseHeight = 120.0f;
    static constexpr float kScoreBigScale = 1.4f;
    static constexpr const char* kScorePool = "ScoreFx";
    static constexpr const char* kScoreTemplate = "Prefabs/ScoreFx";

    void NewDeal(const DeskData& deskData);
    void FlipCard(Card* card);
    eng::Routine MoveCard(eng::GameObject* cardHintGo, MoveData moveData, float moveSpeed, eng::Vector3 startPos);
    void ShowFoundationParticle(int index, eng::Vector3 pos);
    void ShowScore(int score, Card* pos);
    void HintAnimation(const std::vector<MoveData>& moves); // presentation/HintAnimation.cpp
    void turnOffHint();                                      // presentation/HintAnimation.cpp

    // True from the deal's first frame until its input blocker is lifted.
    bool IsDealing() const { return m_dealing; }
    // Takes the table's holders and pool from GameManager (done at Start; again when a call comes
    // before it).
    void LinkTable();
    // The flip length from the remote values (default 0.125 s).
    static float FlipDuration();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // What the table shows (a card turning or landing home, a new deal) and what it scored.
    void OnTableCue(const TableCue& cue);
    static Card* CardOf(int id);
    eng::Routine NewDealRoutine(DeskData deskData);
    eng::Routine FlipRoutine(eng::Ref<Card> card);
    eng::Routine ParticleRoutine(eng::Ref<eng::GameObject> particle);
    eng::Routine ScoreRoutine(int score, eng::Ref<Card> card);
    void OfferInterruption();
    AnimationRunner* Runner();
    eng::GameObject* SpawnScorePopup();
    void DespawnScorePopup(eng::GameObject* popup);

    eng::Ref<AnimationRunner> m_runner;
    eng::RoutineHandle m_dealRoutine;
    // Counts deals: a flip that outlives the start of a deal leaves its card to the new desk.
    std::uint64_t m_dealGeneration = 0;
    bool m_dealing = false;
    std::uint64_t m_busyCheck = 0; // the deal and the hint in the engine's busy registry
    bool m_linked = false;
    bool m_warnedNoPool = false;
    // Used when the table has no "ScoreFx" pool (a scene without the table, tests).
    Merolk::PrefabPool::Player::MrkPrefabPool* m_ownPool = nullptr;
};
