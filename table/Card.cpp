/*
 * Runs one playing card on the table: its picture, the spacing of the card lying on it, and the
 * press, drag and release that end in a tap or a drop. PointerDown lifts the card into the drag
 * layer, LateUpdate eases it after the pointer, and PointerUp picks Tap or Drop by hold time and
 * distance. Tap asks the rules for a move, then plays it or shakes the card; Drop searches for an
 * overlapping target, stores the move and lets a copy fly while the card itself is transparent.
 * Parent and originpos, taken at the press, are what the release uses to record where the card
 * came from.
 */
#include "table/Card.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "table/CardLayoutGroup.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <cmath>

namespace {

// Without an application the step is zero, so a held card stays where it is.
float FrameTime() {
    eng::Application* app = eng::Application::Current();
    return app ? app->GetTime().DeltaTime() : 0.0f;
}

bool IsCardObject(const eng::GameObject* go) { return go && go->GetComponent<Card>() != nullptr; }

// Face-down cards and waste cards space the card lying on them the same way wherever they are: the
// face-down step down a pile, and the waste fan to the right (portrait) or downwards (landscape).
void SetStackSpacing(CardLayoutGroup& layout, cardStatus status, const GameManager& gm) {
    if (status == cardStatus::unshowedInPlie) layout.SetSpacing(0.0f, float(gm.UnshowPaddingtop));
    else if (gm.isPortraitLayout) layout.SetSpacing(61.0f, 0.0f);
    else layout.SetSpacing(0.0f, float(gm.BaseShowPaddingtop));
}

} // namespace

void Card::Awake() {
    eng::GameObject* go = GetGameObject();
    // References that are already set are kept; the lookups fill just the empty ones.
    if (!CardCanvasGroup) CardCanvasGroup = go->GetComponent<eng::CanvasGroup>();
    if (!CardImage) CardImage = go->GetComponent<eng::Image>();
    if (!gridLayout) gridLayout = go->GetComponent<CardLayoutGroup>();
    if (!boxCollider2D) boxCollider2D = go->GetComponent<eng::BoxCollider2D>();
    // The subscription is tagged with `this` so that OnDestroy can remove it; otherwise the hub
    // would call into a destroyed card.
    if (auto* hub = HEventSystem::Instance())
        hub->OnUpdateCardLayout.Subscribe([this](bool animate) { OnChangeCardLayout(animate); }, this);
}

void Card::Start() {
    isPointerDown = false;
    isFliping = false;
    if (!Parent) Parent = GetGameObject()->Parent();
    offset = {};
}

void Card::OnDestroy() {
    if (sinkCardTween) sinkCardTween->Kill();
    if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
}

void Card::OnApplicationPause(bool paused) {
    // A card still held when the game went to the background is let go on return.
    if (!paused && isPointerDown) PointerUp();
}

// --- pictures and touch -----------------------------------------------------------------------

void Card::ShowFront() {
    if (CardImage) CardImage->SetSprite(frontTexture);
}
void Card::ShowBack() {
    if (CardImage) CardImage->SetSprite(backTexture);
}
// Judged by the sprite now on the image, not by the card's status, so it is false when no front
// texture is set.
bool Card::IsShowingFront() const { return CardImage && frontTexture && CardImage->GetSprite() == frontTexture; }

void Card::SetTouchable(bool on) {
    if (CardImage) CardImage->SetRaycastTarget(on);
}
bool Card::IsTouchable() const { return CardImage && CardImage->IsRaycastTarget(); }
// Separate from SetTouchable: the raycast flag decides whether PointerDown accepts the card, while
// the collider belongs to the overlap query of FindDropTarget.
void Card::SetTouchArea(bool on) {
    if (boxCollider2D) boxCollider2D->SetEnabled(on);
}

Card* Card::NextCard() const {
    // The card lying on this one is its direct child, and the rest of the run hangs below that
    // child in turn.
    for (const auto& child : GetGameObject()->Children())
        if (Card* c = child->GetComponent<Card>()) return c;
    return nullptr;
}

// --- spacing ----------------------------------------------------------------------------------

void Card::ApplyPileSpacing(int target, bool animate) {
    if (!gridLayout) return;
    const int current = static_cast<int>(std::lround(gridLayout->Top()));
    // A left spacing other than zero is left over from the waste fan, so the spacing is set again
    // even when the top value already matches.
    if (current == target && gridLayout->Left() == 0.0f) return;
    // Two running tweens would overwrite each other's spacing on every step, so the old one goes
    // first.
    if (sinkCardTween) {
        sinkCardTween->Kill();
        sinkCardTween.reset();
    }
    Card* next = NextCard();
    // With no card lying on this one there is nothing to see sliding, so the value is set at once.
    if (!animate || !next) {
        gridLayout->SetSpacing(0.0f, float(target));
        return;
    }
    eng::Ref<Card> self(this);
    // The tween may outlast the card, so each step checks the reference first. The rebuild moves
    // the child along with each new value instead of at some later layout pass.
    sinkCardTween = eng::Tweens::Int(current, target, 0.15f, [self](int v) {
        if (Card* c = self.Get()) {
            c->gridLayout->SetSpacing(0.0f, float(v));
            c->gridLayout->ForceRebuild();
        }
    });
}

void Card::OnChangeCardLayout(bool isAmin) {
    // Fake cards are flying copies and keep the spacing they were given.
    if (isFake || !gridLayout) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (cardData.status) {
    case cardStatus::topOfPile:
    case cardStatus::showedInPlieButNotTop:
        // The location is used as an index into the per-pile spacings, so both the pile test and
        // the size test must hold before the lookup.
        if (Location::IsPile(cardData.LocationCode) &&
            gm->CurrentShowPaddingtop.size() > std::size_t(cardData.LocationCode))
            ApplyPileSpacing(gm->CurrentShowPaddingtop[std::size_t(cardData.LocationCode)], isAmin);
        break;
    case cardStatus::unshowedInPlie:
    case cardStatus::inWaste: SetStackSpacing(*gridLayout, cardData.status, *gm); break;
    default: break;
    }
}

// Lays out for the status passed in, which may differ from cardData.status. Unlike the bool
// overload it also serves fake cards and sets the spacing without a tween.
void Card::OnChangeCardLayout(cardStatus status) {
    if (!gridLayout) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (status) {
    case cardStatus::topOfPile:
    case cardStatus::showedInPlieButNotTop: {
        const int pile = cardData.LocationCode;
        // A card with no pile entry of its own falls back to the base spacing.
        const int top = Location::IsPile(pile) && gm->CurrentShowPaddingtop.size() > std::size_t(pile)
                            ? gm->CurrentShowPaddingtop[std::size_t(pile)]
                            : gm->BaseShowPaddingtop;
        gridLayout->SetSpacing(0.0f, float(top));
        break;
    }
    case cardStatus::unshowedInPlie:
    case cardStatus::inWaste: SetStackSpacing(*gridLayout, status, *gm); break;
    default: break;
    }
}

// --- press, hold, release ---------------------------------------------------------------------

void Card::OnPointerDown(eng::PointerEventData& data) { PointerDown(data.position); }
void Card::OnDrag(eng::PointerEventData& data) { m_pointer = data.position; }
void Card::OnPointerUp(eng::PointerEventData& data) {
    m_pointer = data.position;
    PointerUp();
}

void Card::PointerDown(eng::Vector2 pointer) {
    // Refuses a card that is mid-flight, a copy, already held or not touchable, so one press
    // cannot start twice and overwrite the remembered origin.
    if (isFliping || !isRealCard || isPointerDown || !IsTouchable()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->DragHolder) return;
    TableCue picked;
    picked.kind = TableCue::Kind::Picked;
    picked.card = cardData.ID;
    gm->Report(picked);
    eng::RectTransform* t = GetTransform();
    // Local position and parent must be read before the card changes parent, since both are lost
    // afterwards. The cards lying on it are its children and come along.
    LocalPos = t->LocalPosition();
    Parent = GetGameObject()->Parent();
    GetGameObject()->SetParent(gm->DragHolder, true);
    originpos = t->Position();
    clickdetect = 0.0f;
    isPointerDown = true;
    m_pointer = pointer;
    // Keeps the grabbed point under the pointer. A card at (100, 200) pressed at (110, 190) gets
    // the offset (-10, 10), which LateUpdate adds to each later pointer position.
    offset = originpos - eng::Vector3{pointer.x, pointer.y, 0.0f};
    // Takes the held card out of the raycasts; PointerUp turns it on again.
    SetTouchable(false);
}

void Card::LateUpdate() {
    if (!isPointerDown) return;
    GameManager* gm = GameManager::Instance();
    // If something else gave the card another parent while it is held, it goes back to the drag
    // layer at the same place on screen.
    if (gm && gm->DragHolder && GetGameObject()->Parent() != gm->DragHolder)
        GetGameObject()->SetParent(gm->DragHolder, true);
    const float dt = FrameTime();
    clickdetect += dt;
    eng::RectTransform* t = GetTransform();
    const eng::Vector3 pos = t->Position();
    // Covers a share of the remaining gap each frame. At a speed of 20, a frame of 0.02 s covers
    // 0.4 of it; a frame of 0.1 s would give 2, and the clamp makes that land on the goal instead
    // of beyond it.
    const float f = std::clamp(moveSpeed * dt, 0.0f, 1.0f);
    const eng::Vector3 goal{m_pointer.x + offset.x, m_pointer.y + offset.y, pos.z};
    t->SetPosition({pos.x + (goal.x - pos.x) * f, pos.y + (goal.y - pos.y) * f, pos.z});
}

void Card::PointerUp() {
    if (!isPointerDown) return;
    // Cleared first, so a second release, for instance after OnApplicationPause already let the
    // card go, does nothing.
    isPointerDown = false;
    SetTouchable(true);
    // Table units to screen pixels: the drag layer carries the canvas scale.
    const float scale = GetTransform()->LossyScale().x;
    const eng::Vector3 p = GetTransform()->Position();
    const float moved = std::hypot(p.x - originpos.x, p.y - originpos.y);
    // A long hold or a long way makes it a drop. With a move limit of 10 and a scale of 2, a quick
    // release within 20 pixels of the start is still a tap.
    if (clickdetect >= ClickThreshold || moved > TapMoveLimit * scale) Drop();
    else Tap();
}

// --- tap --------------------------------------------------------------------------------------

void Card::Tap() {
    clickdetect = 0.0f;
    GameManager* gm = GameManager::Instance();
    const CardData from = cardData;
    const MoveData move = GamePlayTool::findMoveClick(from, gm->CurrentDeskData());
    if (move.to.LocationCode == Location::None) {
        // Finishes the running tweens first, so the shake does not start from a halfway position.
        eng::Tweens::CompleteAll();
        Shake();
        TableCue refused;
        refused.kind = TableCue::Kind::Refused;
        refused.card = from.ID;
        gm->Report(refused);
        return;
    }
    // Parent is the holder from before the press; the card's present parent is the drag layer.
    // When it is no card, -1 and inStock are stored in place of a card below.
    const Card* below = IsCardObject(Parent) ? Parent->GetComponent<Card>() : nullptr;
    gm->StoreDeskHistory(cardData.ID, below ? below->cardData.ID : -1,
                         static_cast<int>(below ? below->cardData.status : cardStatus::inStock), originpos);
    MoveThisCard(move.from, move.to);
}

void Card::MoveThisCard(const CardData& from, const CardData& to) {
    GameManager* gm = GameManager::Instance();
    // A new move of this card replaces its running one (the copy of that one is recycled when
    // the new copy takes its place).
    if (moveRoutine.IsRunning()) gm->StopRoutine(moveRoutine);
    moveRoutine = gm->StartMoveCard(from, to);
}

// --- shake ------------------------------------------------------------------------------------

void Card::Shake() { StartRoutine(ShakeRoutine()); }

// (Routines keep their locals at the top and never co_return early: GCC 12 can destroy a
// coroutine's later locals twice on such a path.)
eng::Routine Card::ShakeRoutine() {
    // On the heap and shared with the tween's callback, which may run after this routine has gone.
    // The wait also ends when the card itself is gone.
    auto done = std::make_shared<bool>(false);
    eng::Ref<Card> self(this);
    eng::WaitUntil over([done, self] { return *done || !self; });
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    eng::GameObject* go = GetGameObject();
    eng::GameObject* home = Parent ? Parent : go->Parent();
    if (ui) ui->HoldInput("shake");
    // Puts the card back home and waits a frame so that the layout can set it in its slot; only
    // then is it lifted again, so the shake is centred on the resting place.
    go->SetParent(home, false);
    co_await eng::NextFrame{};
    if (gm && gm->DragHolder) go->SetParent(gm->DragHolder, true);
    StartShake(done);
    co_await over;
    go->SetParent(home, false);
    DoneShake = true;
    // Must use the same key as HoldInput above, or the hold would stay.
    if (ui) ui->ReleaseInput("shake");
}

// Two punches of 0.1 s, first to the right and then to the left; the callback comes after both and
// ends the wait in ShakeRoutine.
void Card::StartShake(const std::shared_ptr<bool>& done) {
    auto seq = eng::Tweens::CreateSequence();
    seq->Append(eng::Tweens::PunchPosition(GetTransform(), {18, 0, 0}, 0.1f, 10, 0.0f));
    seq->Append(eng::Tweens::PunchPosition(GetTransform(), {-18, 0, 0}, 0.1f, 10, 0.0f));
    seq->AppendCallback([done] { *done = true; });
}

// --- drop -------------------------------------------------------------------------------------

int Card::DropLocationOf(const eng::GameObject* target) const {
    if (!target) return Location::None;
    // A card stands for the place it lies in. A copy in flight gives None, so nothing can be
    // dropped on it.
    if (Card* other = target->GetComponent<Card>()) return other->isRealCard ? other->cardData.LocationCode : Location::None;
    GameManager* gm = GameManager::Instance();
    // An empty pile or foundation has no card to hit, so its holder is matched by index: pile
    // holder k is location k, foundation holder k is FirstFoundation + k.
    for (std::size_t k = 0; k < gm->PilesLayout.size(); ++k)
        if (gm->PilesLayout[k] == target) return int(k);
    for (std::size_t k = 0; k < gm->FoundationsLayout.size(); ++k)
        if (gm->FoundationsLayout[k] == target) return Location::FirstFoundation + int(k);
    return Location::None;
}

eng::GameObject* Card::FindDropTarget() const {
    const eng::Vector3 p = GetTransform()->Position();
    const float scale = GetTransform()->LossyScale().x;
    const eng::Vector2 size = (boxCollider2D ? boxCollider2D->Size() : CardLayoutGroup::kCardSize) * scale;
    auto hits = eng::Physics2D::OverlapBoxAll({p.x, p.y}, size, eng::LayerMask::GetMask({"Card"}));
    auto distance = [&](const eng::BoxCollider2D* c) {
        const eng::Vector3 q = c->GetGameObject()->Transform()->Position();
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    // Nearest first; the stable sort keeps the query's order for equal distances.
    std::stable_sort(hits.begin(), hits.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
    const eng::GameObject* self = GetGameObject();
    for (eng::BoxCollider2D* hit : hits) {
        eng::GameObject* target = hit->GetGameObject();
        // Leaves out the place the card came from, the card itself and the cards it carries, which
        // overlap it from the start.
        if (target == Parent || target == self || target->IsChildOf(self)) continue;
        const int location = DropLocationOf(target);
        // The nearest target that the rules accept wins, not simply the nearest: over two piles,
        // the farther one is taken when the closer one refuses the card.
        if (location != Location::None && GamePlayTool::CanPlace(GameManager::Instance()->CurrentDeskData(), cardData, location))
            return target;
    }
    return nullptr;
}

void Card::Drop() {
    GameManager* gm = GameManager::Instance();
    // The copy is made at the release point before anything moves the real card, so the flight
    // starts where the player let go.
    Card* copy = gm->SpawnCard(this, false, false, gm->DragHolder, GetTransform()->Position(),
                               cardStatus::showedInPlieButNotTop);
    CardCanvasGroup->SetAlpha(0.0f);
    // Blocks a new press until DropRoutine clears it at the end of the flight.
    isFliping = true;
    clickdetect = 0.0f;

    eng::GameObject* target = FindDropTarget();
    bool toFoundation = false;
    if (target) {
        const int location = DropLocationOf(target);
        toFoundation = Location::IsFoundation(location);
        const Card* below = IsCardObject(Parent) ? Parent->GetComponent<Card>() : nullptr;
        // Stored before StoreMove so that the history holds the place the card is leaving, with
        // the position from before the drag.
        gm->StoreDeskHistory(cardData.ID, below ? below->cardData.ID : -1,
                             static_cast<int>(below ? below->cardData.status : cardStatus::inStock), originpos);
        gm->StoreMove(cardData, location);
    } else {
        // Nothing takes it: the table is laid again as the desk stands, which puts the card back.
        gm->LoadLvFormDeskData(gm->CurrentDeskData(), false, true);
    }
    DropCard(copy ? copy->GetGameObject() : nullptr, toFoundation);
}

void Card::DropCard(eng::GameObject* tempCard, bool isToFoundation) {
    // Registered before the routine starts, because DropRoutine goes by IsMovingCopy to decide
    // whether the flight is still on.
    if (tempCard) GameManager::Instance()->CardMoving.push_back(tempCard);
    StartRoutine(DropRoutine(eng::Ref<eng::GameObject>(tempCard), isToFoundation));
}

eng::Routine Card::DropRoutine(eng::Ref<eng::GameObject> copy, bool isToFoundation) {
    auto arrived = std::make_shared<bool>(false);
    eng::Ref<Card> self(this);
    GameManager* gm = GameManager::Instance();
    eng::GameObject* go = copy.Get();
    // The copy is one of the table's flights: a new deal ends it (the copy goes back to the pool).
    eng::WaitUntil over([arrived, self, gm, go] { return *arrived || !self || !gm->IsMovingCopy(go); });
    CardCanvasGroup->SetAlpha(0.0f);
    isFliping = true;
    // Gives the table a frame to lay the real card in its new place, since the flight's goal is
    // read from its position just below.
    co_await eng::NextFrame{};
    if (gm->IsMovingCopy(go)) {
        eng::Tweens::Move(go->Transform(), GetTransform()->Position(), gm->CardMoveDuration())
            ->OnComplete([arrived] { *arrived = true; });
        co_await over;
    }
    // Reached whether the copy arrived, was ended early or had no flight, so the card does not
    // stay transparent and locked.
    CardCanvasGroup->SetAlpha(1.0f);
    isFliping = false;
    // Asked again because the flight may have been ended during the wait; then the copy is no
    // longer this routine's to report or give back.
    if (gm->IsMovingCopy(go)) {
        TableCue landed;
        landed.kind = TableCue::Kind::Landed;
        landed.card = cardData.ID;
        // Names a location just for a foundation landing; any other drop, a return to the old
        // place included, reports None.
        landed.to = isToFoundation ? cardData.LocationCode : Location::None;
        const eng::Vector3 at = GetTransform()->Position();
        landed.at = ::Vector3{at.x, at.y, at.z};
        gm->Report(landed);
        // Taken off the list before it is given back, so the list does not hold a copy that has
        // been despawned.
        std::erase(gm->CardMoving, go);
        gm->DeSpawnCard(go);
        gm->UpdateCardLayout(true);
    }
}
