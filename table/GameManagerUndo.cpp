// Undo: the rule side (GameRules::Undo) takes back score and recycle counter at once; the
// restoring sequence then flies the cards back and lays the record's desk. The record leaves the
// history only when the desk has been restored, so a save in between loses nothing.
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "table/CardLayoutGroup.h"
#include "table/GameManager.h"
#include "ui/UIManager.h"
#include "util/PositionOf.h"
#include "util/GameSession.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Undoing a recycle and undoing a deal: flights between the stock button and the fan.
constexpr float kFlight = 0.2f;
constexpr float kHalfFlip = 0.1f;
constexpr float kRecycleGap = 0.1f;
constexpr float kDealGap = 0.15f;
// Animations of the move being undone still running get this long to end on their own.
constexpr float kSettleLimit = 2.0f;


// Where a card hung from `holder` would stand (the ghost card is placed by the holder's layout).
eng::Vector3 GhostPosition(GameManager* gm, eng::GameObject* holder) {
    if (!holder) return {};
    eng::GameObject* ghost = gm->GhostCard;
    if (!ghost) return PositionOf(holder);
    ghost->SetParent(holder, false);
    if (auto* layout = holder->GetComponent<CardLayoutGroup>()) layout->Rebuild();
    const eng::Vector3 pos = PositionOf(ghost);
    ghost->SetParent(gm->DragHolder, false);
    return pos;
}

// The location a card has in a desk, or nullopt when the desk does not hold it.
std::optional<int> LocationOf(const DeskData& desk, int id) {
    for (std::size_t p = 0; p < desk.Piles.size(); ++p)
        for (const CardData& c : desk.Piles[p]._list)
            if (c.ID == id) return static_cast<int>(p);
    for (std::size_t f = 0; f < desk.Foundations.size(); ++f)
        for (const CardData& c : desk.Foundations[f]._list)
            if (c.ID == id) return Location::FirstFoundation + static_cast<int>(f);
    for (const CardData& c : desk.Waste)
        if (c.ID == id) return Location::Waste;
    for (const CardData& c : desk.Stock)
        if (c.ID == id) return Location::Stock;
    return std::nullopt;
}

// Width to 0, the other picture, width back to 1; sets `done` at the end.
void Turn(Card* card, bool toFront, float half, std::shared_ptr<int> pending, std::function<void()> atEnd = {}) {
    eng::RectTransform* t = card->GetGameObject()->Transform();
    eng::Ref<Card> ref(card);
    ++*pending;
    eng::Tweens::ScaleX(t, 0.0f, half)->OnComplete([ref, toFront, half, pending, atEnd] {
        if (!ref) {
            --*pending;
            return;
        }
        if (toFront) ref->ShowFront();
        else ref->ShowBack();
        eng::Tweens::ScaleX(ref->GetGameObject()->Transform(), 1.0f, half)->OnComplete([pending, atEnd] {
            --*pending;
            if (atEnd) atEnd();
        });
    });
}

void Fly(Card* card, eng::Vector3 to, float duration, std::shared_ptr<int> pending) {
    ++*pending;
    eng::Tweens::Move(card->GetGameObject()->Transform(), to, duration)->OnComplete([pending] { --*pending; });
}

// Releases the input blocker however the sequence ends (finished, or stopped with its object).
struct BlockerRelease {
    eng::Ref<GameManager> gm;
    ~BlockerRelease() {
        if (GameManager* table = gm.Get()) table->isUndoing = false;
        if (eng::Application::Current())
            if (UIManager* ui = UIManager::Instance()) ui->ReleaseInput("undo");
    }
};

eng::Routine RestoringSequence(eng::Ref<GameManager> gmRef, DeskDatahistory record) {
    BlockerRelease release{gmRef};
    co_await eng::NextFrame();
    if (!gmRef) co_return;
    GameManager* gm = gmRef.Get();

    // The move being taken back may still be flying or turning its card: let that end first,
    // or its arrival would score and re-lay a desk that is no longer there.
    for (float waited = 0.0f; waited < kSettleLimit; waited += 1.0f / 60.0f) {
        if (!gmRef) co_return;
        const bool busy = !gm->CardMoving.empty() || !gm->TempCard.empty() ||
                          std::any_of(gm->cardsList.begin(), gm->cardsList.end(),
                                      [](const Card* c) { return c->isFliping; });
        if (!busy) break;
        co_await eng::NextFrame();
    }

    auto pending = std::make_shared<int>(0);
    std::vector<Card*> lifted; // card objects moved into the drag layer for the flights
    auto lift = [&](Card* c) {
        eng::Tweens::Complete(c->GetGameObject());
        c->GetGameObject()->SetParent(gm->DragHolder, true);
        lifted.push_back(c);
    };
    const float moveTime = gm->CardMoveDuration();
    const float flipTime = gm->CardFlipDuration();
    const eng::Vector3 stockPos = PositionOf(gm->StockBtImage);

    if (record.CardID >= 0 && Cards::IsValidID(record.CardID) && gm->cardsList.size() == 52) {
        // 1. A card move: the card back to its place, its old parent turned down or the fan shifted.
        Card* card = gm->cardsList[std::size_t(record.CardID)];
        const int from = LocationOf(record.deskData, record.CardID).value_or(Location::Stock);
        eng::Vector3 target = PositionOf(card->GetGameObject());
        if (record.ParentStatus == cardStatus::unshowedInPlie && Cards::IsValidID(record.ParentID)) {
            Card* parent = gm->cardsList[std::size_t(record.ParentID)];
            Turn(parent, false, flipTime, pending);
        }
        if (from == Location::Waste) {
            std::vector<Card*>& waste = gm->Waste;
            const std::size_t n = waste.size();
            if (n > 2) {
                // The fan closes one slot to the left (the top rides on the card below it).
                target = PositionOf(waste[n - 1]->GetGameObject());
                Card* second = waste[n - 2];
                const eng::Vector3 to = PositionOf(waste[n - 3]->GetGameObject());
                lift(second);
                Fly(second, to, moveTime, pending);
            } else {
                target = GhostPosition(gm, n == 0 ? gm->WasteLayout : waste[n - 1]->GetGameObject());
            }
        } else if (Location::IsPile(from) || Location::IsFoundation(from)) {
            // The place is as it was before the move, minus this card and those on it.
            eng::GameObject* holder = gm->PlaceBase(from);
            if (Location::IsPile(from)) {
                const auto& pile = gm->PileList[std::size_t(from)];
                if (!pile.empty() && pile.back() != card) holder = pile.back()->GetGameObject();
            }
            target = GhostPosition(gm, holder);
        }
        lift(card);
        Fly(card, target, moveTime, pending);
    } else if (gm->CurrentDeskData().Waste.empty() && !gm->CurrentDeskData().Stock.empty()) {
        // 2. A recycle: the last cards of the old waste come back face up into the fan.
        gm->SetStockImage(1);
        const auto& oldWaste = record.deskData.Waste;
        const std::size_t k = std::min<std::size_t>(3, oldWaste.size());
        std::vector<Card*> fanCards;
        for (std::size_t j = oldWaste.size() - k; j < oldWaste.size(); ++j)
            if (Cards::IsValidID(oldWaste[j].ID)) fanCards.push_back(gm->cardsList[std::size_t(oldWaste[j].ID)]);
        // Hung in the fan, hidden, to learn their slots; then lifted, deepest first.
        eng::GameObject* holder = gm->WasteLayout;
        for (Card* c : fanCards) {
            c->CardImage->SetEnabled(false);
            c->GetGameObject()->SetParent(holder, false);
            c->OnChangeCardLayout(cardStatus::inWaste);
            holder = c->GetGameObject();
        }
        if (auto* layout = gm->WasteLayout ? gm->WasteLayout->GetComponent<CardLayoutGroup>() : nullptr)
            layout->ForceRebuild();
        std::vector<eng::Vector3> slots;
        for (Card* c : fanCards) slots.push_back(PositionOf(c->GetGameObject()));
        for (auto it = fanCards.rbegin(); it != fanCards.rend(); ++it) lift(*it);
        for (Card* c : fanCards) {
            c->ShowBack();
            c->GetGameObject()->Transform()->SetPosition(stockPos);
        }
        for (std::size_t j = 0; j < fanCards.size(); ++j) {
            if (j > 0) co_await eng::WaitSeconds(kRecycleGap);
            if (!gmRef) co_return;
            Card* c = fanCards[j];
            c->GetGameObject()->SetAsLastSibling();
            c->CardImage->SetEnabled(true);
            Fly(c, slots[j], kFlight, pending);
            Turn(c, true, kHalfFlip, pending);
        }
    } else {
        // 3. A deal: the cards it brought go back to the stock, newest first.
        const auto& oldWaste = record.deskData.Waste;
        std::vector<Card*> back;
        std::vector<Card*> stay;
        for (std::size_t j = 0; j < gm->Waste.size(); ++j) {
            Card* c = gm->Waste[j];
            const bool kept = j < oldWaste.size() && oldWaste[j].ID == c->cardData.ID;
            (kept ? stay : back).push_back(c);
        }
        // Where the remaining fan will stand, measured before anything moves.
        // The fan's slots are where the current fan's cards stand (the slot j of the fan is the
        // j-th of its last up-to-3 cards).
        std::vector<std::pair<Card*, eng::Vector3>> fan;
        if (!back.empty()) {
            const std::size_t n = gm->Waste.size();
            const std::size_t fanStart = n >= 3 ? n - 3 : 0;
            const std::size_t k = std::min<std::size_t>(3, stay.size());
            for (std::size_t j = 0; j < k; ++j) {
                Card* c = stay[stay.size() - k + j];
                const std::size_t slot = fanStart + j;
                const eng::Vector3 pos = slot < n ? PositionOf(gm->Waste[slot]->GetGameObject())
                                                  : PositionOf(c->GetGameObject());
                fan.emplace_back(c, pos);
            }
        }
        for (Card* c : back) lift(c);
        for (auto& [c, pos] : fan) {
            lift(c);
            c->CardImage->SetEnabled(true);
            Fly(c, pos, kFlight, pending);
        }
        for (std::size_t i = back.size(); i-- > 0;) {
            if (i + 1 < back.size()) co_await eng::WaitSeconds(kDealGap);
            if (!gmRef) co_return;
            Card* c = back[i];
            c->GetGameObject()->SetAsLastSibling();
            Fly(c, stockPos, kFlight, pending);
            eng::Ref<GameManager> ref = gmRef;
            Turn(c, false, kHalfFlip, pending, [ref] {
                if (ref) ref->SetStockImage(0);
            });
        }
    }

    // Every flight and turn ends (or its card is gone, which also ends its count).
    for (float waited = 0.0f; *pending > 0 && waited < kSettleLimit; waited += 1.0f / 60.0f) {
        co_await eng::NextFrame();
        if (!gmRef) co_return;
    }

    // 4. The record's desk stands on the table; the record leaves the history.
    for (Card* c : lifted) {
        eng::Tweens::Kill(c->GetGameObject());
        c->GetGameObject()->Transform()->SetLocalScale(eng::Vector3::One());
    }
    gm->LoadLvFormDeskData(record.deskData, false, true);
    for (Card* c : gm->cardsList) {
        c->CardImage->SetEnabled(true);
        c->CardCanvasGroup->SetAlpha(1.0f);
    }
    GameSession* gs = GameSession::Current();
    auto& game = gs->Game();
    GameRules::FinishUndo(game.deskDatahistory);
    gm->UpdateStockImage();
    if (!GamePlayTool::IsSureWin(gm->CurrentDeskData(), gm->IsDraw1(), gm->IsVegas())) {
        game.isWin = false;
        DeskChange change;
        change.kind = DeskChange::Kind::Undo;
        change.sureWinLost = true;
        gm->Report(change);
    }
    gm->UpdateCardLayout(true);
    gm->CommitDesk(DeskChange::Kind::Undo);
}

} // namespace

void GameManager::Undo() {
    GameSession* gs = GameSession::Current();
    auto& game = gs->Game();
    if (game.deskDatahistory.empty()) return;
    // A record whose desk cannot be laid (a damaged save) is dropped rather than half undone:
    // its score would arrive without its desk.
    if (const std::string fault = DeskCheck::Check(game.deskDatahistory.back().deskData); !fault.empty()) {
        eng::Log::Warning("GameManager: an undo record with a broken desk was dropped ({})", fault);
        game.deskDatahistory.pop_back();
        DeskChange dropped;
        dropped.kind = DeskChange::Kind::Undo;
        dropped.saveDue = true;
        Report(dropped);
        return;
    }
    const bool vegas = IsVegas();
    const DeskDatahistory* newest =
        GameRules::Undo(game.deskDatahistory, vegas, game.Score, game.RerollCount, game.Step, game.UndoCount);
    if (!newest) return;
    const DeskDatahistory record = *newest;
    TableCue undone;
    undone.kind = TableCue::Kind::Undone;
    Report(undone);
    // The move counted by the rule side: the idle clock and the display follow it.
    gs->ResetIdleClock();
    DeskChange counted;
    counted.kind = DeskChange::Kind::Undo;
    counted.scoreChanged = true;
    counted.stepChanged = true;
    counted.saveDue = true;
    Report(counted);
    // Blocked in the same frame as the request, so a held undo button waits for this one.
    if (auto* ui = UIManager::Instance()) {
        ui->HoldInput("undo");
        // The restore is short: a tap made at its end is played once it is over, not lost.
        if (auto* blocker = ui->DisableInput ? ui->DisableInput->GetComponent<eng::InputBlocker>() : nullptr)
            blocker->ReplayRecentTap();
    }
    isUndoing = true;
    StartRoutine(RestoringSequence(eng::Ref<GameManager>(this), record));
}
