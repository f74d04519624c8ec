#pragma once
// One card object on the table: its record, its pictures and its touch behaviour. A short press
// is a tap (the card goes where the move finder sends it, or shakes); a longer press or a moved
// one is a drag, and the release drops the card with the cards lying on it.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "rules/CardData.h"

#include <memory>

namespace eng {
class BoxCollider2D;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
} // namespace eng
class CardLayoutGroup;

class Card : public eng::Component,
             public eng::IPointerDownHandler,
             public eng::IPointerUpHandler,
             public eng::IDragHandler {
public:
    eng::CanvasGroup* CardCanvasGroup = nullptr; // hides the card (and the cards on it) while a copy flies
    CardData cardData;
    eng::RoutineHandle moveRoutine; // the card's running animated move (tap-to-move)
    eng::Vector3 LocalPos{};
    eng::Vector3 offset{};
    bool isPointerDown = false;
    eng::GameObject* Parent = nullptr; // the object the card hangs from
    bool isFliping = false;
    bool isFake = false;
    bool isRealCard = false;
    float moveSpeed = 25.0f;
    eng::TweenPtr sinkCardTween; // spacing animation
    eng::Image* CardImage = nullptr;
    std::shared_ptr<eng::Sprite> frontTexture;
    std::shared_ptr<eng::Sprite> backTexture;
    CardLayoutGroup* gridLayout = nullptr;
    eng::BoxCollider2D* boxCollider2D = nullptr;
    float clickdetect = 0.0f;
    float ClickThreshold = 0.25f;
    eng::Vector3 originpos{};
    bool DoneShake = false;

    // How far (in table units) a press may wander and still count as a tap.
    static constexpr float TapMoveLimit = 15.0f;

    void ShowFront();
    void ShowBack();
    bool IsShowingFront() const;
    void OnChangeCardLayout(bool isAmin);
    void OnChangeCardLayout(cardStatus status);

    // Touches reach the picture (face-up cards that may be picked up).
    void SetTouchable(bool on);
    bool IsTouchable() const;
    // The drop-detection area.
    void SetTouchArea(bool on);

    void PointerDown(eng::Vector2 pointer);
    void PointerUp();
    void MoveThisCard(const CardData& from, const CardData& to);
    void Shake();
    void DropCard(eng::GameObject* tempCard, bool isToFoundation);

    // The card lying directly on this one (its first child that is a card), or nullptr.
    Card* NextCard() const;

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;
    void OnDrag(eng::PointerEventData& data) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Tap();
    void Drop();
    // The target of a drop: the first overlapped place that takes this card, or nullptr.
    eng::GameObject* FindDropTarget() const;
    // The place a drop target stands for (a card's place, a pile or foundation base), or -1.
    int DropLocationOf(const eng::GameObject* target) const;
    void ApplyPileSpacing(int target, bool animate);
    eng::Routine ShakeRoutine();
    void StartShake(const std::shared_ptr<bool>& done);
    eng::Routine DropRoutine(eng::Ref<eng::GameObject> copy, bool isToFoundation);

    eng::Vector2 m_pointer{};
};
