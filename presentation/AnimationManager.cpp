/*
 * Animates the card table: the deal, single flips, hint glides, foundation bursts and score
 * popups. Table events arrive through HEventSystem and mostly start coroutines on a child
 * AnimationRunner, which combine tweens with waits of a frame or more. LinkTable fetches the
 * layers and objects they work on from the GameManager and is tried again until it finds one.
 * Cards leave their pile for the animation layer while they move and are hung back afterwards. The
 * deal counter lets a flip notice that a newer deal has taken over its card.
 */
#include "presentation/AnimationManager.h"

#include "engine/core/Application.h"
#include "engine/core/BusyRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "presentation/AudioManager.h"
#include "progression/RemoteConfig.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/MrkPrefabPool.h"

#include <fmt/format.h>

#include <algorithm>

using Merolk::PrefabPool::Player::MrkPrefabPool;
using Merolk::PrefabPool::Player::PoolProperties;

namespace {

// The card objects stacked on `card` in its pile: each hangs from the one below as the first
// child that is a card.
Card* CardOnTop(const eng::GameObject* go) {
    // Children that are not cards are passed over. Null means nothing lies on top, which ends the
    // walk up the stack in FlipRoutine.
    for (const auto& child : go->Children())
        if (Card* c = child->GetComponent<Card>()) return c;
    return nullptr;
}

// Touches only x, the axis a flip animates, so a turn cut short can be undone without changing the
// height.
void SetWidthScale(eng::RectTransform* tr, float x) {
    eng::Vector3 s = tr->LocalScale();
    s.x = x;
    tr->SetLocalScale(s);
}

// Hangs a card back from the object it belongs to, where it was among that object's children.
void ReturnToParent(Card* card, int siblingIndex) {
    eng::GameObject* go = card->GetGameObject();
    // Besides a missing parent, this refuses the card itself and anything below it, since hanging
    // it there would make the hierarchy a loop.
    if (!card->Parent || card->Parent == go || card->Parent->IsChildOf(go)) return;
    go->SetParent(card->Parent, true);
    // An index the parent no longer has, or the -1 of a card never lifted, leaves the card where
    // SetParent put it.
    if (siblingIndex >= 0 && siblingIndex < card->Parent->ChildCount()) go->SetSiblingIndex(siblingIndex);
}

} // namespace

// The time for half a turn: flips use it once to close and once to open, so 0.1 gives a flip of
// 0.2 seconds. It is read afresh for each deal or flip.
float AnimationManager::FlipDuration() {
    return eng::Application::Get().Service<RemoteConfig>().CardFlipDuration;
}

void AnimationManager::Awake() {
    auto* hub = HEventSystem::Instance();
    // Each subscription names this object as its owner, which lets OnDestroy drop them all with
    // one call.
    hub->OnOrientationHaveChanged.Subscribe([this] { turnOffHint(); }, this);
    hub->OnResolutionChange.Subscribe([this] { turnOffHint(); }, this);
    hub->TableCued.Subscribe([this](const TableCue& cue) { OnTableCue(cue); }, this);
    hub->DeskChanged.Subscribe(
        [this](const DeskChange& change) {
            // Only gains tied to a card get a popup. CardOf may still return null, and ShowScore
            // ignores that.
            if (change.points > 0 && change.scoredCard >= 0) ShowScore(change.points, CardOf(change.scoredCard));
        },
        this);
    if (GlowParent) glowcanvas = GlowParent->GetComponent<eng::CanvasGroup>();
    Runner();
    // Ready (started) by the time a popup is needed without the table's pool; filled only then.
    m_ownPool = GetGameObject()->AddComponent<MrkPrefabPool>();
    // The check reports busy during a deal or a hint. Its handle is kept because the lambda
    // captures this object and has to be removed in OnDestroy.
    if (eng::Application* app = eng::Application::Current())
        m_busyCheck = eng::BusyRegistry::Of(*app).Add("deal or hint", [this] { return m_dealing || isHint; });
}

void AnimationManager::Start() { LinkTable(); }

void AnimationManager::OnDestroy() {
    // The hub and the application may already be gone at shutdown, so each is tested before its
    // callbacks are removed.
    if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
    if (eng::Application* app = eng::Application::Current(); app && m_busyCheck) eng::BusyRegistry::Of(*app).Remove(m_busyCheck);
}

// Checks the id itself and then the list's length, as the table may hold fewer cards than there
// are valid ids. Null stands for no such card, and callers have to expect it.
Card* AnimationManager::CardOf(int id) {
    GameManager* gm = Cards::IsValidID(id) ? GameManager::Instance() : nullptr;
    return gm && std::size_t(id) < gm->cardsList.size() ? gm->cardsList[std::size_t(id)] : nullptr;
}

void AnimationManager::OnTableCue(const TableCue& cue) {
    switch (cue.kind) {
    case TableCue::Kind::Landed:
    case TableCue::Kind::AutoLanded:
        // The remainder picks one of four bursts: card 14 uses entry 2. Landings away from the
        // foundations show nothing here.
        if (Location::IsFoundation(cue.to) && Cards::IsValidID(cue.card))
            ShowFoundationParticle(cue.card % 4, eng::Vector3{cue.at.x, cue.at.y, cue.at.z});
        break;
    case TableCue::Kind::Turned:
        FlipCard(CardOf(cue.card));
        break;
    case TableCue::Kind::Dealt:
        if (GameManager* gm = GameManager::Instance()) NewDeal(gm->CurrentDeskData());
        break;
    case TableCue::Kind::Picked:
    case TableCue::Kind::Refused:
    case TableCue::Kind::StockDealt:
    case TableCue::Kind::Recycled:
    case TableCue::Kind::Undone:
        break; // the sound's alone
    }
}

// Creates the runner on first use, as a child object, and again if the earlier one has been
// destroyed. Callers still test whether it is active before starting a routine on it.
AnimationRunner* AnimationManager::Runner() {
    if (AnimationRunner* r = m_runner.Get()) return r;
    m_runner = eng::GameObject::Create("AnimationRunner", GetGameObject())->AddComponent<AnimationRunner>();
    return m_runner.Get();
}

// Copies the table's objects over this component's own, but only those the table has set, so the
// others keep their present value.
void AnimationManager::LinkTable() {
    gameManager = GameManager::Instance();
    // Leaves m_linked false, so the next animation that needs the table tries again.
    if (!gameManager) return;
    gameManager->animationManagerScript = this;
    if (gameManager->AnimationHolder) AnimationHolder = gameManager->AnimationHolder;
    if (gameManager->HintHolder) HintHolder = gameManager->HintHolder;
    if (gameManager->DragHolder) DragHolder = gameManager->DragHolder;
    if (gameManager->GhostCard) GhostCard = gameManager->GhostCard;
    if (gameManager->StockBtImage) Stock = gameManager->StockBtImage;
    if (GlowParent && !glowcanvas) glowcanvas = GlowParent->GetComponent<eng::CanvasGroup>();
    // The bursts are drawn in the table's animation layer, so they scale with its canvas and show
    // above the cards.
    if (HintHolder) {
        for (eng::GameObject* particle : ParticleGo)
            if (particle && particle->Parent() != HintHolder) particle->SetParent(HintHolder, false);
    }
    m_linked = true;
}

// --- the deal --------------------------------------------------------------------------------

void AnimationManager::NewDeal(const DeskData& deskData) {
    if (!m_linked) LinkTable();
    AnimationRunner* runner = Runner();
    if (!runner || !runner->IsActiveAndEnabled()) {
        eng::Log::Warning("AnimationManager: the deal cannot run on an inactive object; the desk is laid at once");
        // Without a running coroutine the desk is still laid, just without flights, so the game
        // can go on.
        if (gameManager) gameManager->LoadLvFormDeskData(deskData, false, false);
        return;
    }
    // A deal asked for while another runs replaces it: the old one would otherwise lift the input
    // blocker and re-hang cards in the middle of the new one.
    if (m_dealRoutine.IsRunning()) runner->StopRoutine(m_dealRoutine);
    // Flips in progress compare this number with the one they started under and give up their card
    // when it differs. It must therefore change before the new deal starts to lay the desk.
    ++m_dealGeneration;
    m_dealing = true;
    m_dealRoutine = runner->StartRoutine(NewDealRoutine(deskData));
}

// The desk data is taken by value because the routine runs over many frames and may outlast the
// caller's copy. The real desk is laid first with the pile cards hidden; they are then lifted out,
// sent from the stock to the places just found, and hung back. Input is held from the first line
// until the cards have settled.
eng::Routine AnimationManager::NewDealRoutine(DeskData deskData) {
    UIManager::Instance()->HoldInput("deal");
    AudioManager::Instance()->endWinSound();
    co_await eng::NextFrame{};

    // Ends the tweens still running, so that none goes on moving a card this deal is about to
    // place.
    eng::Tweens::CompleteAll();
    GameManager* gm = gameManager;
    std::vector<Card*> cards = gm ? gm->cardsList : std::vector<Card*>{};
    for (Card* card : cards) {
        if (!card) continue;
        if (card->CardImage) card->CardImage->SetColor(normalCardColor);
        card->GetGameObject()->SetActive(true);
    }
    // The pile cards in dealing order: row by row, one card to each pile per pass.
    struct Dealt {
        // Held through a Ref because the card could be destroyed during one of the waits; it is
        // looked up again after each.
        eng::Ref<Card> card;
        bool faceUp = false;
        int siblingIndex = -1;
        eng::Vector3 target{};
    };
    std::vector<Dealt> order;
    std::size_t rows = 0;
    for (const CardDataList& pile : deskData.Piles) rows = std::max(rows, pile._list.size());
    // Piles of 1, 2 and 3 cards give three passes and the order: first cards of piles 1, 2, 3,
    // second cards of piles 2 and 3, then the third card of pile 3.
    for (std::size_t r = 0; r < rows; ++r) {
        for (const CardDataList& pile : deskData.Piles) {
            if (r >= pile._list.size()) continue;
            const CardData& record = pile._list[r];
            // A record without a matching card is logged and left out here, so the later loops
            // need no check of ids and the flights show no gap for it.
            if (record.ID < 0 || std::size_t(record.ID) >= cards.size() || !cards[std::size_t(record.ID)]) {
                eng::Log::Warning("AnimationManager: the deal holds card {} that the table does not have", record.ID);
                continue;
            }
            order.push_back({cards[std::size_t(record.ID)], record.status == cardStatus::topOfPile});
        }
    }
    // Hidden before the desk is laid, or the cards would be seen at their final places before
    // flying there.
    for (const Dealt& d : order)
        if (d.card && d.card->CardImage) d.card->CardImage->SetEnabled(false);
    if (gm) gm->LoadLvFormDeskData(deskData, false, false);
    // Gives the layout a frame to put the cards in place before they are lifted out.
    co_await eng::NextFrame{};

    // Lift the pile cards into the animation layer where they stand; the face-up ones fly face down.
    for (Dealt& d : order) {
        Card* card = d.card.Get();
        if (!card) continue;
        eng::GameObject* go = card->GetGameObject();
        // Has to be read before the card changes parent, as ReturnToParent needs its place among
        // the pile's children.
        d.siblingIndex = go->GetSiblingIndex();
        if (AnimationHolder) go->SetParent(AnimationHolder, true);
        if (d.faceUp) card->ShowBack();
    }
    co_await eng::NextFrame{};

    const float flip = FlipDuration();
    const eng::Vector3 from = Stock ? Stock->Transform()->Position() : eng::Vector3{};
    // All targets are read before any card is moved. Without an animation layer the cards still
    // hang from one another, and moving one to the stock would shift the targets of those on top
    // of it.
    for (Dealt& d : order)
        if (Card* card = d.card.Get()) d.target = card->GetTransform()->Position();
    // Every flight is laid out now with its departure as a delay, so the cards leave exactly
    // kDealGap apart whatever the frame rate.
    for (std::size_t k = 0; k < order.size(); ++k) {
        Card* card = order[k].card.Get();
        if (!card) continue;
        eng::RectTransform* tr = card->GetTransform();
        if (Stock) tr->SetPosition(from);
        eng::Ref<Card> ref = card;
        const bool faceUp = order[k].faceUp;
        const int sibling = order[k].siblingIndex;
        auto flight = eng::Tweens::Move(tr, order[k].target, kDealFlight);
        // The first card leaves at once, the fourth after three gaps.
        flight->SetDelay(kDealGap * float(k));
        // The card becomes visible only when its own flight begins, so the waiting ones do not
        // show as a heap on the stock.
        flight->OnStart([ref] {
            if (Card* c = ref.Get(); c && c->CardImage) c->CardImage->SetEnabled(true);
        });
        flight->OnComplete([ref, faceUp, sibling, flip] {
            Card* c = ref.Get();
            if (!c) return;
            // Repeated here so that a card cannot end its flight hidden if the start callback did
            // not run.
            if (c->CardImage) c->CardImage->SetEnabled(true);
            if (faceUp) {
                eng::RectTransform* t = c->GetTransform();
                auto turn = eng::Tweens::CreateSequence();
                // The width closes to nothing, the face is swapped while the card cannot be seen,
                // and the width opens again.
                turn->Append(eng::Tweens::ScaleX(t, 0.0f, flip));
                turn->AppendCallback([ref] {
                    if (Card* cc = ref.Get()) cc->ShowFront();
                });
                turn->Append(eng::Tweens::ScaleX(t, 1.0f, flip));
            }
            // The card goes back to its pile on landing, while a face-up one is still turning; the
            // turn only changes its width.
            ReturnToParent(c, sibling);
        });
    }
    // The first wait covers the departures, one gap per card, and the second gives the last
    // flights and turns time to finish.
    if (!order.empty()) co_await eng::WaitSeconds(kDealGap * float(order.size()));
    co_await eng::WaitSeconds(kDealSettle);

    // Whatever is still under way is brought to its end before the player can touch the cards.
    eng::Tweens::CompleteAll();
    UIManager::Instance()->ReleaseInput("deal");
    // Cleared before the offers are made, so code run by them no longer finds the table busy with
    // the deal.
    m_dealing = false;
    OfferInterruption();
}

// Asks the registered offers in order and stops at the first that returns true, so at most one
// takes the moment after a deal. Empty entries are skipped.
void AnimationManager::OfferInterruption() {
    for (const auto& offer : dealEndOffers)
        if (offer && offer()) return;
}

// --- a single flip ---------------------------------------------------------------------------

void AnimationManager::FlipCard(Card* card) {
    if (!card) return;
    if (!m_linked) LinkTable();
    // A second request for a card already turning would end the first one's mark too early.
    if (card->isFliping) return;
    AnimationRunner* runner = Runner();
    if (!runner || !runner->IsActiveAndEnabled()) {
        // The face still has to change when no animation can run, because the table already counts
        // the card as turned.
        card->ShowFront();
        return;
    }
    runner->StartRoutine(FlipRoutine(card));
}

// Turns one card face up in the animation layer and hangs it back. The isFliping mark is set at
// the start and cleared on each way out where the card still exists; a path that missed it would
// make FlipCard ignore that card from then on.
eng::Routine AnimationManager::FlipRoutine(eng::Ref<Card> ref) {
    // Remembers which deal the flip belongs to, for comparison after the waits.
    const std::uint64_t generation = m_dealGeneration;
    if (Card* card = ref.Get()) {
        card->ShowBack();
        card->isFliping = true;
    }
    co_await eng::NextFrame{};
    Card* card = ref.Get();
    if (!card) co_return;
    if (generation != m_dealGeneration) {
        card->isFliping = false; // a new deal took the card over before it began to turn
        co_return;
    }
    eng::GameObject* go = card->GetGameObject();
    // Taken before the lift, so the card can return to the same place among its parent's children.
    const int sibling = go->GetSiblingIndex();
    if (AnimationHolder) go->SetParent(AnimationHolder, true);
    const float flip = FlipDuration();
    // Shared with the tween callbacks, which may still run after this routine has been stopped and
    // its local variables are gone.
    auto done = std::make_shared<bool>(false);
    eng::RectTransform* tr = card->GetTransform();
    auto turn = eng::Tweens::CreateSequence();
    turn->Append(eng::Tweens::ScaleX(tr, 0.0f, flip));
    turn->AppendCallback([ref] {
        // The sound plays at the middle of the turn, together with the change of face, and even if
        // the card has vanished.
        AudioManager::Instance()->Play("CardFlick_01");
        if (Card* c = ref.Get()) c->ShowFront();
    });
    turn->Append(eng::Tweens::ScaleX(tr, 1.0f, flip));
    turn->OnComplete([done] { *done = true; });
    // Killed from outside (a card's tweens stopped): the flip still ends, face up, below.
    turn->OnKill([done] { *done = true; });
    // A plain frame loop rather than a waiting condition: GCC 12 destroys the captures of a
    // co_await'ed temporary twice.
    while (!*done && generation == m_dealGeneration) co_await eng::NextFrame{};

    // The earlier pointer may be stale after the waiting loop, so the card is fetched again.
    card = ref.Get();
    if (!card) co_return;
    if (generation != m_dealGeneration) {
        // A new deal has laid the desk since: the card is the deal's now (face and parent), and
        // only the turn's own marks are undone.
        SetWidthScale(card->GetTransform(), 1.0f);
        card->isFliping = false;
        co_return;
    }
    // Repeated because a turn killed in its first half never reached the callback that shows the
    // front.
    card->ShowFront();
    ReturnToParent(card, sibling);
    SetWidthScale(card->GetTransform(), 1.0f);
    // Climbs through the cards hanging from this one, which were carried along through the turn,
    // and puts each back to full size.
    for (Card* above = CardOnTop(card->GetGameObject()); above; above = CardOnTop(above->GetGameObject()))
        above->GetTransform()->SetLocalScale(eng::Vector3::One());
    // The ghost card can hang from a pile's last card, where MoveCard puts it, so it may have been
    // carried along too.
    if (GhostCard) GhostCard->Transform()->SetLocalScale(eng::Vector3::One());
    // The mark stays for one more frame after the card is back, so another request in the same
    // frame does not start a second turn.
    co_await eng::NextFrame{};
    if (Card* c = ref.Get()) c->isFliping = false;
}

// --- the hint glide --------------------------------------------------------------------------

eng::Routine AnimationManager::MoveCard(eng::GameObject* cardHintGo, MoveData moveData, float moveSpeed,
                                        eng::Vector3 /*startPos*/) {
    // Finds the world position a hinted card would land on and glides the hint object there.
    // Arrival is reported by setting doneMove; this routine never clears it, so whoever waits for
    // it must do that before starting a glide.
    if (!m_linked) LinkTable();
    eng::Ref<eng::GameObject> hint(cardHintGo);
    const int c = moveData.to.LocationCode;
    GameManager* gm = gameManager;
    std::optional<eng::Vector3> target;
    // Places 0 to 6 are piles and 7 to 10 foundations, so place 8 reads entry 1 of
    // FoundationsLayout.
    if (c >= 0 && c <= 6 && gm && GhostCard) {
        eng::GameObject* under = nullptr;
        if (std::size_t(c) < gm->PileList.size() && !gm->PileList[std::size_t(c)].empty() &&
            gm->PileList[std::size_t(c)].back())
            under = gm->PileList[std::size_t(c)].back()->GetGameObject();
        else if (std::size_t(c) < gm->PilesLayout.size())
            under = gm->PilesLayout[std::size_t(c)];
        if (under) {
            eng::Ref<eng::GameObject> ghost(GhostCard);
            // The ghost card takes the slot the moved card would get: under the pile's last card
            // or, if the pile is empty, under its layout object. The layout then positions it, and
            // no spacing has to be computed here.
            GhostCard->SetParent(under, false);
            GhostCard->Transform()->SetLocalPosition({});
            // Placed now as well as by the frame's layout pass, so the reading after the frame's
            // wait is right wherever in the frame the glide was started.
            if (auto* layout = under->GetComponent<eng::LayoutGroup>()) layout->Rebuild();
            co_await eng::NextFrame{};
            if (ghost) {
                // The position is read before the ghost moves on to the drag layer, which takes it
                // out of the pile again.
                target = ghost->Transform()->Position();
                if (DragHolder) ghost->SetParent(DragHolder, true);
            }
        }
    } else if (c >= 7 && c <= 10 && gm && std::size_t(c - 7) < gm->FoundationsLayout.size() &&
               gm->FoundationsLayout[std::size_t(c - 7)]) {
        target = gm->FoundationsLayout[std::size_t(c - 7)]->Transform()->Position();
    }
    // The hint object may also have been destroyed during the frame's wait. That ends the glide
    // quietly, while a missing target is logged.
    if (!target || !hint) {
        // Nowhere to glide to: report arrival, so the hint sequence waiting for it goes on.
        if (!target) eng::Log::Warning("AnimationManager: a hint glide to place {} has no target", c);
        doneMove = true;
        co_return;
    }
    // The tween may outlive this component, so the callback goes through a Ref instead of using
    // this directly.
    eng::Ref<AnimationManager> self(this);
    eng::Tweens::Move(hint->Transform(), *target, moveSpeed)->SetEase(eng::Ease::InSine)->OnComplete([self] {
        if (AnimationManager* m = self.Get()) m->doneMove = true;
    });
}

// --- foundation bursts -----------------------------------------------------------------------

void AnimationManager::ShowFoundationParticle(int index, eng::Vector3 pos) {
    if (!m_linked) LinkTable();
    // Bounds and empty entries are both checked, since the index comes from a card number and the
    // list is filled elsewhere.
    if (index < 0 || index >= int(ParticleGo.size()) || !ParticleGo[std::size_t(index)]) {
        eng::Log::Warning("AnimationManager: no foundation effect {}", index);
        return;
    }
    eng::GameObject* particle = ParticleGo[std::size_t(index)];
    // Switched off now and on again a frame later by ParticleRoutine, so that a burst still
    // showing from an earlier card starts over at the new place.
    particle->SetActive(false);
    particle->Transform()->SetPosition(pos);
    if (AnimationRunner* runner = Runner(); runner && runner->IsActiveAndEnabled())
        runner->StartRoutine(ParticleRoutine(particle));
    else
        particle->SetActive(true);
}

eng::Routine AnimationManager::ParticleRoutine(eng::Ref<eng::GameObject> particle) {
    co_await eng::NextFrame{};
    if (eng::GameObject* p = particle.Get()) {
        p->SetActive(true);
        // Becomes the last child so it is drawn over its siblings, the earlier bursts among them.
        if (p->Parent()) p->SetAsLastSibling();
    }
}

// --- score popups ----------------------------------------------------------------------------

void AnimationManager::ShowScore(int score, Card* pos) {
    // The wait before the popup lies in ScoreRoutine, so the card is checked here and looked up
    // again there.
    if (score <= 0 || !pos) return;
    if (!m_linked) LinkTable();
    AnimationRunner* runner = Runner();
    if (!runner || !runner->IsActiveAndEnabled()) return;
    runner->StartRoutine(ScoreRoutine(score, pos));
}

// Prefers the table's pool. If that is missing or has no popups, this component's own pool is
// used, and it is set up on the first such call only. The result can be null when neither is
// there.
eng::GameObject* AnimationManager::SpawnScorePopup() {
    MrkPrefabPool* pool = gameManager ? gameManager->GamePlayPrefabPool : nullptr;
    if (pool && pool->GetPool(kScorePool)) return pool->Spawn(pool->GetPool(kScorePool));
    if (!m_ownPool) return nullptr;
    if (!m_ownPool->GetPool(kScorePool)) {
        if (!m_warnedNoPool) {
            eng::Log::Warning("AnimationManager: the table has no \"{}\" pool; score popups use their own", kScorePool);
            m_warnedNoPool = true;
        }
        m_ownPool->AddPool(PoolProperties(kScorePool, PoolProperties::Source::Prefab, kScoreTemplate,
                                          kScoreTemplate, 4, 16, PoolProperties::Behaviour::ExpandIfFull));
    }
    return m_ownPool->Spawn(m_ownPool->GetPool(kScorePool));
}

// A popup may come from either pool. The table's is tried first, and when it does not accept the
// object the own pool gets it, so callers need not remember the source.
void AnimationManager::DespawnScorePopup(eng::GameObject* popup) {
    MrkPrefabPool* pool = gameManager ? gameManager->GamePlayPrefabPool : nullptr;
    if (pool && pool->Despawn(popup)) return;
    if (m_ownPool) m_ownPool->Despawn(popup);
}

// Shows the points over a card: the popup grows, shrinks back to normal size, then rises while
// fading out, and goes back to its pool.
eng::Routine AnimationManager::ScoreRoutine(int score, eng::Ref<Card> ref) {
    co_await eng::NextFrame{};
    Card* card = ref.Get();
    if (!card) co_return;
    eng::GameObject* popup = SpawnScorePopup();
    if (!popup) {
        eng::Log::Warning("AnimationManager: no score popup to show +{}", score);
        co_return;
    }
    eng::GameObject* parent = HintHolder ? HintHolder : GetGameObject();
    popup->SetParent(parent, false);
    popup->SetAsLastSibling();
    eng::RectTransform* tr = popup->Transform();
    // Pooled popups are used again, so whatever the last run changed must be reset. That run ended
    // with the group faded to 0, and without the reset the next popup would be invisible.
    tr->SetLocalScale(eng::Vector3::One());
    // The popup fades as a whole (label and shadow together) through its group opacity; the
    // texts keep their own colours, at full opacity.
    eng::CanvasGroup* group = popup->GetComponent<eng::CanvasGroup>();
    if (!group) group = popup->AddComponent<eng::CanvasGroup>();
    group->SetAlpha(1.0f);
    // A score of 10 reads "+ 10". Every text found gets the same string, so label and shadow
    // match.
    for (eng::Text* t : popup->GetComponentsInChildren<eng::Text>(true)) t->SetText(fmt::format("+ {}", score));
    if (auto* label = popup->FindChild("Label")) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            eng::Color c = text->GetColor();
            c.a = 1.0f;
            text->SetColor(c);
        }
    }
    // Placed once, after the change of parent; the popup does not follow the card if it moves on.
    tr->SetPosition(card->GetTransform()->Position());

    eng::Ref<eng::GameObject> popupRef(popup);
    eng::Ref<AnimationManager> self(this);
    auto seq = eng::Tweens::CreateSequence();
    seq->Append(eng::Tweens::Scale(tr, kScoreBigScale, kScoreGrow));
    seq->Append(eng::Tweens::Scale(tr, 1.0f, kScoreShrink));
    // The height to rise to is fixed here, from the position just set, so it must be worked out
    // after the popup has been placed.
    seq->Append(eng::Tweens::MoveLocalY(tr, tr->LocalPosition().y + kScoreRiseHeight, kScoreRise)
                    ->SetEase(eng::Ease::InOutQuad));
    // Join runs the fade alongside the rise; Append would make it wait until the rise had ended.
    seq->Join(eng::Tweens::FadeAlpha(group, 0.0f, kScoreFade)->SetEase(eng::Ease::Linear));
    // Only a finished sequence returns the popup, and only if both the popup and this component
    // still exist.
    seq->OnComplete([self, popupRef] {
        AnimationManager* m = self.Get();
        eng::GameObject* p = popupRef.Get();
        if (m && p) m->DespawnScorePopup(p);
    });
}
