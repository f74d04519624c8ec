/*
 * Runs the card table from a desk record. A move is first applied to the desk through GameRules,
 * then the card objects are re-laid from that desk, and for a tapped move a pooled copy flies over
 * the finished layout. Laying a desk refills Stock, Waste, PileList and FoundationsList, so they
 * follow the record. cardsList is indexed by card id and must hold 52 objects before a desk can be
 * laid. CardMoving holds the copies in flight, and a move routine lands its copy only while it is
 * still listed there. Results leave as DeskChange and TableCue events on the HEventSystem.
 */
#include "table/GameManager.h"

#include "assets/GameArt.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/BusyRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "progression/DealPicker.h"
#include "progression/RemoteConfig.h"
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "table/CardLayoutGroup.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/MrkPrefabPool.h"
#include "util/PositionOf.h"
#include "util/GameSession.h"

#include <algorithm>
#include <memory>
#include <chrono>
#include <cmath>

using Merolk::PrefabPool::Player::MrkPrefabPool;

// --- creation ---------------------------------------------------------------------------------

void GameManager::Awake() {
    auto* hub = HEventSystem::Instance();
    if (hub) {
        // The second argument names this table as the owner, which is what lets OnDestroy drop
        // both callbacks with one UnsubscribeAll(this).
        hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
        hub->OnResolutionChange.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    }
    TempCard.clear();
    PileList.assign(Location::PileCount, {});
    FoundationsList.assign(Location::FoundationCount, {});
    BaseShowPaddingtop = 70;
    CurrentShowPaddingtop.assign(Location::PileCount, BaseShowPaddingtop);
    m_ownDesk.Makenew(); // a bound desk is the session's record: it is not the table's to clear
    // The table is busy while a card copy flies, a card turns, or auto-complete or a replay plays.
    if (eng::Application* app = eng::Application::Current()) {
        // The check captures this table and reads its lists when it is run, so the returned handle
        // has to be kept for OnDestroy to remove it.
        m_busyCheck = eng::BusyRegistry::Of(*app).Add("table", [this] {
            return isAutoComplete || isUndoing || !CardMoving.empty() || !TempCard.empty() ||
                   std::any_of(cardsList.begin(), cardsList.end(), [](const Card* c) { return c->isFliping; });
        });
    }
}

void GameManager::OnDestroy() {
    // Both registrations hold a raw pointer to this table, so they must go before it does. Hub and
    // application may be gone already at shutdown, hence the null checks.
    if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
    if (eng::Application* app = eng::Application::Current(); app && m_busyCheck) eng::BusyRegistry::Of(*app).Remove(m_busyCheck);
}

void GameManager::Update() {
    // The screen-size watch of the table itself: a resized window (or a turned device) re-lays
    // the table even before the dialog framework's own watch is there.
    eng::Application* app = eng::Application::Current();
    if (!app) return;
    const int w = app->GetScreen().Width(), h = app->GetScreen().Height();
    // The new size is stored before the call, so one change of size leads to one re-lay from here,
    // not one per frame.
    if (w != m_lastScreenW || h != m_lastScreenH) {
        m_lastScreenW = w;
        m_lastScreenH = h;
        OnOrientationHaveChanged();
    }
}

void GameManager::generateCardInstance() {
    // The card objects live for the whole run. Asked again (the session, once the profile is
    // read), they take the art of the player's theme.
    if (!cardsList.empty()) {
        ApplyTheme(GameSession::Current()->Profile().setting.ThemesPick);
        return;
    }
    // Cards are appended in id order, so cardsList[id] is the card with that id. The lookups in
    // the move and layout code index the list directly and depend on this.
    for (int id = 0; id < 52; ++id) {
        eng::GameObject* go = eng::Templates::Instantiate("Prefabs/CardPrefab", StocksHolder);
        if (!go) {
            eng::Log::Error("GameManager: the card template is missing; the table stays empty");
            // A partial set must not be used. With the list empty, LoadLvFormDeskData refuses to
            // lay a desk, and a later call here starts again from id 0.
            cardsList.clear();
            return;
        }
        go->SetName("Card" + std::to_string(id));
        Card* card = go->GetComponent<Card>();
        card->cardData = CardData(id, cardStatus::inStock, Location::Stock, id);
        card->isRealCard = true;
        card->SetTouchArea(false);
        card->SetTouchable(false);
        // The built-in look until the theme loader hands over the player's card set.
        const int picked = GameSession::Current()->Profile().setting.ThemesPick;
        // A theme that is not built in starts with the cards of theme 0, and ApplyTheme swaps the
        // pictures on a later call.
        const int theme = GameArt::IsBuiltInTheme(picked) ? picked : 0;
        card->frontTexture = GameArt::CardSprite(theme, id);
        card->backTexture = GameArt::CardSprite(theme, 52);
        card->ShowBack();
        card->Parent = StocksHolder;
        go->Transform()->SetLocalScale(eng::Vector3::One());
        cardsList.push_back(card);
    }
    fakecard.clear();
    for (int k = 0; k < 3; ++k) {
        eng::GameObject* go = eng::Templates::Instantiate("Prefabs/CardPrefab", fakecardHolder);
        if (!go) break;
        go->SetName("FakeCard" + std::to_string(k));
        Card* card = go->GetComponent<Card>();
        card->cardData = CardData(-1, cardStatus::inWaste, Location::Waste, k);
        card->CardImage->SetEnabled(false);
        card->SetTouchArea(false);
        card->SetTouchable(false);
        fakecard.push_back(go);
    }
    GetWastePos();
    Waste.clear();
    m_ownDesk.Makenew();
}

// The card back (sprite 52) serves as the test for the whole set: if it is there, the theme is
// taken as loaded. Calling this again with the same theme does no harm to the cards' state.
void GameManager::ApplyTheme(int theme) {
    // A served theme's cards exist only once its bundle is loaded; until then the table keeps its look.
    if (!GameArt::CardSprite(theme, 52)) return;
    for (Card* card : cardsList) {
        // The face is read before the textures change, then shown again, so a theme change in the
        // middle of a game turns no card over.
        const bool front = card->IsShowingFront();
        card->frontTexture = GameArt::CardSprite(theme, card->cardData.ID);
        card->backTexture = GameArt::CardSprite(theme, 52);
        if (front) card->ShowFront();
        else card->ShowBack();
    }
    auto setBase = [&](eng::GameObject* base, int sprite) {
        if (auto* img = base ? base->GetComponent<eng::Image>() : nullptr) img->SetSprite(GameArt::CardSprite(theme, sprite));
    };
    for (eng::GameObject* base : PilesLayout) setBase(base, 54);
    for (eng::GameObject* base : FoundationsLayout) setBase(base, 53);
    // The first entry is the card back, which SpawnCard also uses for copies that have no source
    // card. The current stock image is then set again so that it picks up the new sprites.
    StockSprites = {GameArt::CardSprite(theme, 52), GameArt::UiSprite(theme, "stock_1"), GameArt::UiSprite(theme, "stock_2")};
    SetStockImage(stockImage);
}

// --- shared helpers ---------------------------------------------------------------------------

bool GameManager::IsVegas() const {
    return GameSession::Current()->Game().ModeStates == gamesModeState::Vegas;
}
bool GameManager::IsDraw1() const { return GameSession::Current()->Profile().setting.Draw1; }

float GameManager::CardMoveDuration() const {
    eng::Application* app = eng::Application::Current();
    return app ? app->Service<RemoteConfig>().CardMoveDuration : 0.18f;
}
float GameManager::CardFlipDuration() const {
    eng::Application* app = eng::Application::Current();
    return app ? app->Service<RemoteConfig>().CardFlipDuration : 0.125f;
}

void GameManager::CommitDesk(DeskChange::Kind kind) {
    DeskChange change;
    change.kind = kind;
    CommitDesk(std::move(change));
}

void GameManager::CommitDesk(DeskChange change) {
    GameSession* gs = GameSession::Current();
    // When the table is bound to the session, m_desk is the address of the session's own desk and
    // no copy is needed. Otherwise the table's desk is written over the session's before the event
    // goes out, so listeners find the new state in the record.
    if (!gs) return;
    // Bound, the record already is the desk; an unbound table hands its own desk over.
    if (&gs->Game().deskData != m_desk) gs->Game().deskData = CurrentDeskData();
    change.saveDue = true;
    Report(change);
}

// Returns a pointer into the live list, not a copy. LoadLvFormDeskData refills these lists, so
// fetch the pointer again after a lay. The size tests cover calls made before the lists are sized,
// and an unknown code gives nullptr.
std::vector<Card*>* GameManager::CardsAt(int LocationCode) {
    if (Location::IsPile(LocationCode) && PileList.size() > std::size_t(LocationCode))
        return &PileList[std::size_t(LocationCode)];
    if (Location::IsFoundation(LocationCode) &&
        FoundationsList.size() > std::size_t(LocationCode - Location::FirstFoundation))
        return &FoundationsList[std::size_t(LocationCode - Location::FirstFoundation)];
    if (LocationCode == Location::Waste) return &Waste;
    if (LocationCode == Location::Stock) return &Stock;
    return nullptr;
}

// Uses the same codes as CardsAt, but for the scene objects. Foundation codes are counted from
// FirstFoundation, so that code itself maps to index 0.
eng::GameObject* GameManager::PlaceBase(int LocationCode) const {
    if (Location::IsPile(LocationCode) && PilesLayout.size() > std::size_t(LocationCode))
        return PilesLayout[std::size_t(LocationCode)];
    const int f = LocationCode - Location::FirstFoundation;
    if (Location::IsFoundation(LocationCode) && FoundationsLayout.size() > std::size_t(f))
        return FoundationsLayout[std::size_t(f)];
    if (LocationCode == Location::Waste) return WasteLayout;
    if (LocationCode == Location::Stock) return StocksHolder;
    return nullptr;
}

// Gives the world position where the next card at a place would land. For a pile it measures from
// the card that is last now, so it must be called before the desk move is laid out. Afterwards the
// moved card would itself be the last one, and the result would be one step too far down.
eng::Vector3 GameManager::TargetPosition(int LocationCode) {
    eng::GameObject* base = PlaceBase(LocationCode);
    if (!Location::IsPile(LocationCode) || !GhostCard) return PositionOf(base);
    // The ghost card hangs where the next card would; its layout places it at once.
    auto* pile = CardsAt(LocationCode);
    eng::GameObject* holder = pile && !pile->empty() ? pile->back()->GetGameObject() : base;
    if (!holder) return {};
    // The ghost is hung on the last card, or on the base of an empty pile, and the layout is
    // rebuilt at once so that the position can be read in the same call. It then goes back to
    // DragHolder so that it does not stay in the pile as an extra child.
    GhostCard->SetParent(holder, false);
    if (auto* layout = holder->GetComponent<CardLayoutGroup>()) layout->Rebuild();
    const eng::Vector3 pos = PositionOf(GhostCard);
    GhostCard->SetParent(DragHolder, false);
    return pos;
}

// --- deals and desks --------------------------------------------------------------------------

void GameManager::LoadNewLV(const std::string& path) {
    GameSession* gs = GameSession::Current();
    auto& game = gs->Game();
    game.currentDeskPath = path;

    // The session reads the deal file; a missing or broken one gives way to another deal.
    const LoadedDeal deal = gs->ReadDeal(path);
    if (deal.fallback) eng::Log::Warning("GameManager: deal '{}' could not be read, dealing '{}' instead", path, deal.path);
    DeskData desk = GamePlayTool::MakeDeskData(deal.deckCode);
    // The desk is checked before EndAllFlights and NewGame, so a deal that fails leaves the cards
    // and the running flights as they are.
    if (!DeskCheck::IsValid(desk)) {
        eng::Log::Error("GameManager: no sound deal for '{}'; the table keeps its cards", path);
        return;
    }

    EndAllFlights();
    gs->NewGame();
    if (StockBtImage) {
        if (auto* img = StockBtImage->GetComponent<eng::Image>()) img->SetRaycastTarget(true);
    }
    GameRules::Count(gs->Profile().GamePlayed, 1);
    if (auto* hub = HEventSystem::Instance()) hub->GamePlayed.Raise();

    // The desk stands on the table at once, so the table is right even without the deal
    // animation; the animation then flies the pile cards from the stock.
    LoadLvFormDeskData(desk, false, false);
    UpdateStockImage();
    // The desk is committed before the Dealt cue is raised, so whoever reacts to the cue finds the
    // new deal in the session's record.
    CommitDesk(DeskChange::Kind::Deal);
    TableCue dealt;
    dealt.kind = TableCue::Kind::Dealt;
    Report(dealt);
}

// Sets the scene parent, the Parent field and the record together, so that the three do not drift
// apart while a desk is laid.
void GameManager::PlaceCardObject(Card* card, const CardData& record, eng::GameObject* parent) {
    card->GetGameObject()->SetParent(parent, false);
    card->GetGameObject()->Transform()->SetLocalScale(eng::Vector3::One());
    card->Parent = parent;
    card->cardData = record;
}

void GameManager::LoadLvFormDeskData(const DeskData& deskData, bool isAutoComplete, bool isAnim) {
    if (cardsList.size() != 52) {
        eng::Log::Error("GameManager: a desk was laid before the card objects exist");
        return;
    }
    // A desk without a pile list, stock or waste skips the check. Seven empty piles are not empty
    // in this sense, because Piles still has seven entries, so a desk with all its cards on the
    // foundations is checked.
    const bool empty = deskData.Piles.empty() && deskData.Stock.empty() && deskData.Waste.empty();
    if (!empty) {
        if (const std::string fault = DeskCheck::Check(deskData); !fault.empty()) {
            eng::Log::Error("GameManager: a broken desk was not laid ({}); the table keeps its cards", fault);
            return;
        }
    }
    const DeskData desk = deskData; // the source may be the desk itself
    CurrentDeskData()._copy(desk);
    // The loops below use the pile and foundation numbers as indexes into PilesLayout and
    // FoundationsLayout, so any other shape is replaced by a fresh desk.
    if (CurrentDeskData().Piles.size() != 7 || CurrentDeskData().Foundations.size() != 4) CurrentDeskData().Makenew();

    // All cards are first taken out of their old chains. Otherwise a card could be hung under one
    // that still hangs from it. This also resets face and touch state, so the loops below only
    // switch on what a place needs; a card missing from the desk stays face down in LoadHolder.
    for (Card* card : cardsList) {
        card->GetGameObject()->SetActive(true); // HideAllCard may have put them away
        PlaceCardObject(card, CardData(card->cardData.ID, cardStatus::inStock, Location::Stock, 0), LoadHolder);
        card->SetTouchArea(false);
        card->SetTouchable(false);
        card->ShowBack();
        card->GetGameObject()->Transform()->SetLocalEulerAngles({});
    }
    auto cardOf = [&](const CardData& r) -> Card* {
        return Cards::IsValidID(r.ID) ? cardsList[std::size_t(r.ID)] : nullptr;
    };

    Stock.clear();
    for (const CardData& r : CurrentDeskData().Stock) {
        if (Card* c = cardOf(r)) {
            PlaceCardObject(c, r, StocksHolder);
            Stock.push_back(c);
        }
    }

    PileList.assign(Location::PileCount, {});
    for (std::size_t k = 0; k < CurrentDeskData().Piles.size(); ++k) {
        eng::GameObject* holder = PilesLayout[k];
        // Each pile card becomes the child of the one before it: records A, B, C give base > A > B
        // > C. That is why moving B also carries C.
        for (const CardData& r : CurrentDeskData().Piles[k]._list) {
            Card* c = cardOf(r);
            if (!c) continue;
            PlaceCardObject(c, r, holder);
            // Face-down cards keep the reset state. Every face-up card can be picked up, but only
            // the top one gets the drop area.
            if (r.status != cardStatus::unshowedInPlie) {
                c->ShowFront();
                c->SetTouchable(true);
                if (r.status == cardStatus::topOfPile) c->SetTouchArea(true);
            }
            PileList[k].push_back(c);
            holder = c->GetGameObject();
        }
    }

    Waste.clear();
    const std::size_t n = CurrentDeskData().Waste.size();
    // Only the last three waste cards are fanned. With n = 5, fanFrom is 2: cards 0 and 1 lie
    // stacked in WasteHolder, and 2, 3 and 4 form a chain from WasteLayout. With n = 3 or fewer it
    // is 0 and the whole waste is the fan.
    const std::size_t fanFrom = n >= 4 ? n - 3 : 0;
    eng::GameObject* fanHolder = WasteLayout;
    for (std::size_t j = 0; j < n; ++j) {
        const CardData& r = CurrentDeskData().Waste[j];
        Card* c = cardOf(r);
        if (!c) continue;
        if (j < fanFrom) {
            PlaceCardObject(c, r, WasteHolder);
        } else {
            PlaceCardObject(c, r, fanHolder);
            fanHolder = c->GetGameObject();
        }
        c->ShowFront();
        // Only the last waste card may be picked up, though the ones fanned beneath it are
        // visible.
        c->SetTouchable(j + 1 == n);
        Waste.push_back(c);
    }

    FoundationsList.assign(Location::FoundationCount, {});
    for (std::size_t k = 0; k < CurrentDeskData().Foundations.size(); ++k) {
        // Foundation cards all hang straight from the base instead of from each other, so taking
        // the top one carries nothing along.
        for (const CardData& r : CurrentDeskData().Foundations[k]._list) {
            Card* c = cardOf(r);
            if (!c) continue;
            PlaceCardObject(c, r, FoundationsLayout[k]);
            c->ShowFront();
            c->SetTouchable(true);
            c->SetTouchArea(true);
            FoundationsList[k].push_back(c);
        }
    }

    // Every card picks up its spacing; the piles are placed now so that positions read right
    // away (ghost targets, copies) are the new ones.
    if (auto* hub = HEventSystem::Instance()) hub->OnUpdateCardLayout.Raise(false);
    // A tapped move passes isAnim as true, so here the bases are only rebuilt in place. The full
    // UpdateCardLayout for it follows in onMoveCardComplete, when the copy lands.
    if (!isAutoComplete && !isAnim) UpdateCardLayout(false);
    else {
        for (eng::GameObject* base : PilesLayout)
            if (auto* l = base->GetComponent<CardLayoutGroup>()) l->ForceRebuild();
        for (eng::GameObject* base : {WasteLayout, WasteHolder, StocksHolder})
            if (auto* l = base ? base->GetComponent<CardLayoutGroup>() : nullptr) l->ForceRebuild();
        for (eng::GameObject* base : FoundationsLayout)
            if (auto* l = base->GetComponent<CardLayoutGroup>()) l->ForceRebuild();
    }
}

// Emptying CardMoving is also what stops the waiting move routines: they see that their copy is no
// longer listed and finish without landing, scoring or checking for a win.
void GameManager::EndAllFlights() {
    for (eng::GameObject* copy : CardMoving) DeSpawnCard(copy);
    CardMoving.clear();
    for (eng::GameObject* copy : TempCard) DeSpawnCard(copy);
    TempCard.clear();
    // StartMoveFlight hides the real card until its copy lands. Those landings will not come now,
    // so the cards are made visible here.
    for (Card* c : cardsList) {
        c->CardCanvasGroup->SetAlpha(1.0f);
        c->CardImage->SetAlpha(1.0f);
    }
}

void GameManager::HideAllCard() {
    for (Card* card : cardsList) card->GetGameObject()->SetActive(false);
}

// --- moves ------------------------------------------------------------------------------------

void GameManager::MoveDeskData(const CardData& from, const CardData& to) {
    // Cleared first, so a refused move does not leave the id of an earlier turned card for the
    // callers, who read this field right after the call.
    m_lastTurned = -1;
    const MoveOutcome outcome = GameRules::MoveDeskData(CurrentDeskData(), from, to, IsVegas());
    if (!outcome.applied) return;
    if (outcome.turned && Location::IsPile(from.LocationCode)) {
        const auto& pile = CurrentDeskData().Piles[std::size_t(from.LocationCode)]._list;
        // The move has already been applied, so the last card of the source pile is the one just
        // uncovered.
        m_lastTurned = pile.empty() ? -1 : pile.back().ID;
        // An uncovered card scores with the pile as both source and target. These points are
        // reported before the move itself is committed.
        if (outcome.points > 0) Score(from.LocationCode, from.LocationCode, true, m_lastTurned);
    }
    DeskChange change;
    change.from = from.LocationCode;
    change.to = to.LocationCode;
    change.turned = m_lastTurned;
    // The card and the run it carried now end the target place.
    if (const std::vector<CardData>* place = CurrentDeskData().CardsAt(to.LocationCode)) {
        // The search starts at the moved card and takes everything after it. If a 6 carrying a 5
        // and a 4 goes to a pile, the ids of those three are listed in that order. If the card is
        // not found, the list stays empty.
        const auto at = std::find_if(place->begin(), place->end(), [&](const CardData& c) { return c.ID == from.ID; });
        for (auto it = at; it != place->end(); ++it) change.moved.push_back(it->ID);
    }
    CommitDesk(std::move(change));
}

// Does not turn the card itself; it only raises the cue, since the lay has already put the card
// face up. During auto-complete no cue is sent.
void GameManager::FlipCardAnimated(Card* card) {
    if (!card || isAutoComplete) return;
    TableCue turned;
    turned.kind = TableCue::Kind::Turned;
    turned.card = card->cardData.ID;
    Report(turned);
}

void GameManager::MoveCard(const CardData& moveData_from, const CardData& moveData_to) {
    StartMoveCard(moveData_from, moveData_to);
}

eng::RoutineHandle GameManager::StartMoveCard(const CardData& moveData_from, const CardData& moveData_to) {
    return StartRoutine(MoveCardRoutine(MoveData(moveData_from, moveData_to)));
}

// Compares addresses without touching the object, so it can be asked about a copy that has already
// gone back to the pool.
bool GameManager::IsMovingCopy(const eng::GameObject* go) const {
    return go && std::find(CardMoving.begin(), CardMoving.end(), go) != CardMoving.end();
}

// (The routines below keep their locals at the top and never co_return early: GCC 12 can destroy
// a coroutine's later locals twice on such a path.)
eng::Routine GameManager::MoveCardRoutine(MoveData move) {
    // The flag is shared between the flight's tween and this routine, so it stays valid whichever
    // of them ends first. The tween only sets it; landing is done here.
    auto arrived = std::make_shared<bool>(false);
    eng::GameObject* copyGo = StartMoveFlight(move, arrived);
    GameManager* self = this;
    eng::WaitUntil over([self, copyGo, arrived] { return *arrived || !self->IsMovingCopy(copyGo); });
    // No copy means that StartMoveFlight either refused the card or has already landed the move
    // itself, so nothing is left to do.
    if (copyGo) {
        co_await over;
        // A newer move of the same card took this copy over: that move ends the flight.
        if (IsMovingCopy(copyGo)) onMoveCardComplete(move, copyGo);
    }
}

// Order matters here. The target, the copy and the waste positions are all taken while the table
// still shows the old desk. After the lay, the real card stands hidden at its new place and the
// copy covers the way there.
eng::GameObject* GameManager::StartMoveFlight(const MoveData& move, const std::shared_ptr<bool>& arrived) {
    const CardData& from = move.from;
    const CardData& to = move.to;
    if (!Cards::IsValidID(from.ID)) return nullptr;
    Card* card = cardsList[std::size_t(from.ID)];
    const int f = from.LocationCode;
    const int t = to.LocationCode;

    // 1. Where the card will land.
    const eng::Vector3 target = TargetPosition(t);

    // 2. A copy with the cards on it flies instead of the card.
    Card* copy = SpawnCard(card, false, false, DragHolder, PositionOf(card->GetGameObject()),
                           cardStatus::showedInPlieButNotTop);
    // The canvas group hides the card together with the run hanging from it. onMoveCardComplete
    // makes it visible again, also when no copy could be made.
    card->CardCanvasGroup->SetAlpha(0.0f);

    // 3. The desk takes the move; the table is re-laid from it.
    const bool wasDone = GameSession::Current()->Game().isDone;
    // Must be read before the lay, which moves the remaining waste cards to their new fan places.
    const auto fanBefore = WastePlaces();
    MoveDeskData(from, to);
    LoadLvFormDeskData(CurrentDeskData(), false, true);
    if (f == Location::Waste) RefillWaste(fanBefore);
    if (m_lastTurned >= 0) FlipCardAnimated(cardsList[std::size_t(m_lastTurned)]);

    // 4. The copy flies in the animation layer; a copy of the same card still flying gives way.
    eng::GameObject* copyGo = copy ? copy->GetGameObject() : nullptr;
    if (copyGo) {
        copyGo->SetParent(HintHolder ? HintHolder : DragHolder, true);
        // The predicate also returns the old copy to the pool as it drops it from the list. The
        // new copy is added only afterwards, so it cannot remove itself.
        std::erase_if(CardMoving, [&](eng::GameObject* other) {
            Card* oc = other->GetComponent<Card>();
            if (!oc || oc->cardData.ID != from.ID) return false;
            DeSpawnCard(other);
            return true;
        });
        // SpawnCard gives copies the ID -1. The flying one takes the real id so that a later move
        // of the same card can find and replace it in the loop above.
        copy->cardData.ID = from.ID;
        CardMoving.push_back(copyGo);
    }

    // 5. The last card home: nothing may be touched before the end of the game.
    if (!wasDone && (Location::IsPile(f) || f == Location::Waste) && Location::IsFoundation(t) &&
        GamePlayTool::CheckisDone(CurrentDeskData())) {
        // wasDone was read before the desk changed, so a game that is already over does not hold
        // the input again.
        if (auto* ui = UIManager::Instance()) ui->HoldInput("win");
    }

    // 6. The flight.
    if (!copyGo) {
        // Without a copy the move lands at once, so score and win check still happen. Returning
        // nullptr keeps the routine from landing it a second time.
        onMoveCardComplete(move, nullptr);
        return nullptr;
    }
    eng::Tweens::Move(copyGo->Transform(), target, CardMoveDuration())
        ->SetEase(eng::Ease::InSine)
        ->OnComplete([arrived] { *arrived = true; });
    return copyGo;
}

void GameManager::onMoveCardComplete(MoveData move, eng::GameObject* tempCard) {
    const CardData& from = move.from;
    const int t = move.to.LocationCode;
    if (!Cards::IsValidID(from.ID)) return;
    Card* card = cardsList[std::size_t(from.ID)];
    card->CardCanvasGroup->SetAlpha(1.0f);
    // The copy's position is read before it goes back to the pool, so the cue reports where the
    // flight ended.
    const eng::Vector3 at = tempCard ? PositionOf(tempCard) : PositionOf(card->GetGameObject());
    TableCue landed;
    landed.kind = TableCue::Kind::Landed;
    landed.card = from.ID;
    // The cue names a target only for foundations; for other places it says None.
    landed.to = Location::IsFoundation(t) ? t : Location::None;
    landed.at = ::Vector3{at.x, at.y, at.z};
    Report(landed);
    if (tempCard) {
        std::erase(CardMoving, tempCard);
        DeSpawnCard(tempCard);
    }
    UpdateCardLayout(true);
    // Points are reported before the win check, so on the last move the score change goes out
    // ahead of the game-over change.
    Score(from.LocationCode, t, false, from.ID);
    WinCheck(from.LocationCode, t);
}

// Flies the real card instead of a copy and does not change the desk; that is up to the caller.
// Despite its name, moveSpeed is the duration of the tween, and negative values are raised to 0.
// doneMove is false for the length of the flight, and an invalid id sets it back to true at once
// without scoring.
eng::Routine GameManager::MoveCardNoAnimation(MoveData move, float moveSpeed, bool isCaculateScore) {
    auto arrived = std::make_shared<bool>(false);
    const CardData from = move.from;
    const int t = move.to.LocationCode;
    eng::Ref<Card> card(Cards::IsValidID(from.ID) ? cardsList[std::size_t(from.ID)] : nullptr);
    eng::WaitUntil over([arrived, card] { return *arrived || !card; });
    doneMove = false;
    if (card) {
        const eng::Vector3 target = TargetPosition(t);
        eng::GameObject* go = card->GetGameObject();
        go->SetParent(DragHolder, true);
        // Any tween still running on the card is finished first, so that two of them do not pull
        // at its position.
        eng::Tweens::Complete(go);
        eng::Tweens::Move(go->Transform(), target, std::max(0.0f, moveSpeed))
            ->SetEase(eng::Ease::InSine)
            ->OnComplete([arrived] { *arrived = true; });
        co_await over;
    }
    doneMove = true;
    if (card && isCaculateScore) Score(from.LocationCode, t, false, from.ID);
}

// The counterpart of StartMoveFlight without a flying copy: the desk move, the lay, the score and
// the win check all happen within this call.
void GameManager::StoreMove(const CardData& from, int TolocationCode) {
    const int f = from.LocationCode;
    const CardData to(from.ID, from.status, TolocationCode, 0);
    const auto fanBefore = WastePlaces();
    MoveDeskData(from, to);
    const int turned = m_lastTurned;
    LoadLvFormDeskData(CurrentDeskData(), false, true);
    if (f == Location::Waste) RefillWaste(fanBefore);
    if (turned >= 0) FlipCardAnimated(cardsList[std::size_t(turned)]);
    Score(f, TolocationCode, false, from.ID);
    WinCheck(f, TolocationCode);
}

std::vector<std::pair<Card*, eng::Vector3>> GameManager::WastePlaces() const {
    std::vector<std::pair<Card*, eng::Vector3>> places;
    for (Card* c : Waste) places.emplace_back(c, PositionOf(c->GetGameObject()));
    return places;
}

void GameManager::RefillWaste(const std::vector<std::pair<Card*, eng::Vector3>>& before) {
    // The cards of the new fan slide from where they lay (the next one out of the stack).
    const std::size_t n = Waste.size();
    // Example: a waste of 5 fans cards 2, 3 and 4. When card 4 leaves, n is 4 and the loop covers
    // 1, 2 and 3: card 1 slides out of the stack, and 2 and 3 each move one place along.
    for (std::size_t j = n >= 3 ? n - 3 : 0; j < n; ++j) {
        Card* c = Waste[j];
        for (const auto& [card, pos] : before) {
            if (card != c) continue;
            const eng::Vector3 now = PositionOf(c->GetGameObject());
            // Shifts of up to half a unit on both axes count as standing still and start no
            // animation.
            if (std::abs(now.x - pos.x) > 0.5f || std::abs(now.y - pos.y) > 0.5f) RefillAnimation(c, pos);
        }
    }
}

// --- score, history, win ----------------------------------------------------------------------

void GameManager::Score(int FromLocationCode, int ToLocationCode, bool isOpenCardScore, int ID) {
    const int points = GameRules::ScorePoints(FromLocationCode, ToLocationCode, isOpenCardScore, IsVegas());
    // A move worth nothing raises no event. The points are not added to the score here; the change
    // carries them. A scored card is named only when points are gained, not when they are lost.
    if (points == 0) return;
    DeskChange change;
    change.from = FromLocationCode;
    change.to = ToLocationCode;
    change.points = points;
    if (ID >= 0 && ID < int(cardsList.size()) && points > 0) change.scoredCard = ID;
    change.saveDue = true;
    Report(change);
}

void GameManager::StoreDeskHistory(int cardid, int parentID, int parentStatus, eng::Vector3 lastPos) {
    GameSession* gs = GameSession::Current();
    auto& game = gs->Game();
    gs->StartPlay();
    gs->Move();
    // The record takes the desk, score and reroll count as they are at this moment. To keep the
    // state before a move, call this ahead of MoveDeskData.
    DeskDatahistory record(CurrentDeskData(), game.Score, game.RerollCount, cardid, parentID,
                           ::Vector3{lastPos.x, lastPos.y, lastPos.z}, static_cast<cardStatus>(parentStatus));
    GameRules::StoreDeskHistory(game.deskDatahistory, std::move(record), game.isAutoPlay);
}

void GameManager::WinCheck(int FromLocationCode, int ToLocationCode) {
    GameSession* gs = GameSession::Current();
    auto& game = gs->Game();
    const WinCheckResult r = GameRules::WinCheck(CurrentDeskData(), FromLocationCode, ToLocationCode, game.isDone,
                                                 IsDraw1(), IsVegas(), game.RerollCount);
    UpdateStockImage();
    if (r.done) {
        // The final desk is committed before the game-over change is raised, so its listeners read
        // the finished state. The return below keeps a finished game from also being reported as a
        // sure win.
        CommitDesk();
        DeskChange over;
        over.from = FromLocationCode;
        over.to = ToLocationCode;
        over.gameOver = true;
        over.saveDue = true;
        Report(over);
        return;
    }
    if (r.sureWin) {
        // Set before the event, so listeners already see the flag.
        game.isWin = true;
        DeskChange change;
        change.from = FromLocationCode;
        change.to = ToLocationCode;
        change.sureWin = true;
        Report(change);
    }
}

void GameManager::Report(const DeskChange& change) {
    if (auto* hub = HEventSystem::Instance()) hub->DeskChanged.Raise(change);
}

void GameManager::Report(const TableCue& cue) {
    if (auto* hub = HEventSystem::Instance()) hub->TableCued.Raise(cue);
}

std::vector<MoveData> GameManager::GetHint() const {
    const auto& game = GameSession::Current()->Game();
    return GameRules::GetHint(CurrentDeskData(), IsDraw1(), IsVegas(), game.RerollCount);
}

// --- temporary copies -------------------------------------------------------------------------

Card* GameManager::SpawnCard(Card* card, bool RemoveChild, bool isStockBt, eng::GameObject* parent,
                             eng::Vector3 position, cardStatus status) {
    // Callers must expect nullptr, both without a pool and when the pool is used up.
    if (!GamePlayPrefabPool) return nullptr;
    if (!m_cardPool) m_cardPool = GamePlayPrefabPool->GetPool("CardPrefab");
    eng::GameObject* go = GamePlayPrefabPool->Spawn(m_cardPool);
    if (!go) {
        eng::Log::Warning("GameManager: no card copy left in the pool; the animation is skipped");
        return nullptr;
    }
    Card* copy = go->GetComponent<Card>();
    go->SetParent(parent, false);
    auto* t = go->Transform();
    t->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t->SetSizeDelta(CardLayoutGroup::kCardSize);
    t->SetLocalScale(eng::Vector3::One());
    // A copy of a card of a shrunk pile starts at that card's size (its run hangs from it).
    if (card && parent) {
        // The local scale is the card's world scale divided by the parent's. A card at 0.8 copied
        // under a parent at 1.0 gets 0.8. The next card of its run hangs from that copy, so both
        // are at 0.8 and it keeps 1.0, which avoids shrinking it twice.
        const float own = card->GetTransform()->LossyScale().y;
        const float under = parent->Transform()->LossyScale().y;
        if (own > 0.0f && under > 0.0f && std::fabs(own - under) > 1e-4f * under)
            t->SetLocalScale({own / under, own / under, 1.0f});
    }
    t->SetLocalEulerAngles({});
    // This is a world position, so it is set after the parent and the scale.
    t->SetPosition(position);
    // DeSpawnCard follows this flag to tell copies from real cards. Pooled objects may carry state
    // from an earlier use, so the fields below are all set anew.
    copy->isRealCard = false;
    copy->isFake = true;
    copy->isFliping = false;
    copy->SetTouchable(false);
    copy->SetTouchArea(false);
    copy->CardCanvasGroup->SetAlpha(1.0f);
    copy->CardImage->SetEnabled(true);
    copy->CardImage->SetAlpha(1.0f);
    if (isStockBt || !card) {
        copy->frontTexture = StockSprites[0];
        copy->backTexture = StockSprites[0];
        copy->CardImage->SetSprite(StockSprites[0]);
        copy->cardData = CardData(-1, cardStatus::inStock, Location::Stock, 0);
        return copy;
    }
    copy->CardImage->SetSprite(card->CardImage->GetSprite());
    copy->frontTexture = card->frontTexture;
    copy->backTexture = card->backTexture;
    copy->cardData = CardData(-1, status, card->cardData.LocationCode, card->cardData.index);
    Card* next = card->NextCard();
    if (RemoveChild || !next) return copy;
    copy->OnChangeCardLayout(status);
    Card* tail = copy;
    // RemoveChild is true in the inner call, so each call copies one card and this loop builds the
    // chain: a run A, B, C becomes copy A > copy B > copy C. If the pool runs out, the run is
    // simply shorter.
    for (Card* real = next; real; real = real->NextCard()) {
        Card* c = SpawnCard(real, true, false, tail->GetGameObject(), PositionOf(real->GetGameObject()), status);
        if (!c) break;
        c->cardData.status = real->cardData.status;
        // The run keeps its look: each copy spaces the next one as its card does.
        c->gridLayout->SetSpacing(real->gridLayout->Left(), real->gridLayout->Top());
        tail = c;
    }
    // Rebuilt once the chain is complete, so the copies stand spaced before the first frame of the
    // flight.
    copy->gridLayout->ForceRebuild();
    return copy;
}

void GameManager::DeSpawnCard(eng::GameObject* copy) {
    if (!copy || !GamePlayPrefabPool) return;
    // The chain first, deepest last-in: every pooled copy below goes back too.
    std::vector<eng::GameObject*> chain;
    // Walks down from copy to copy through the children. Real cards are passed over, so they never
    // end up in the pool.
    for (eng::GameObject* go = copy; go;) {
        chain.push_back(go);
        eng::GameObject* next = nullptr;
        for (const auto& child : go->Children())
            if (Card* c = child->GetComponent<Card>(); c && !c->isRealCard) next = child.get();
        go = next;
    }
    // The deepest copy goes back first, so none is returned with another copy still below it. Its
    // tweens are stopped beforehand, or an old flight could move the object after it is used
    // again.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        eng::Tweens::Kill(*it);
        (*it)->Transform()->SetLocalScale(eng::Vector3::One());
        GamePlayPrefabPool->Despawn(*it);
    }
}
