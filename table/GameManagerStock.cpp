// The stock of the table controller: the button, dealing one or three cards into the waste fan,
// turning the waste back into the stock, and their animations.
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "table/CardLayoutGroup.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/PositionOf.h"
#include "util/GameSession.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kFlight = 0.15f;     // one card into the fan
// Two halves of 0.075 s add up to the 0.15 s of kFlight, so a card that turns on the way is fully
// face up just as it lands in the fan.
constexpr float kHalfFlip = 0.075f;  // each half of a turn on the way
constexpr float kDealGap = 0.1f;     // between the cards of a three-card deal
constexpr float kRefillFlight = 0.25f;
constexpr float kRefillSlide = 0.2f;   // a waste card sliding into the fan

} // namespace

// The index is state as well as a picture: StockButtonClick refuses a press while stockImage is 2.
// Values outside 0 to 2 are clamped, so 5 becomes 2. The shadow shows with picture 0 only.
void GameManager::SetStockImage(int index) {
    index = std::clamp(index, 0, 2);
    stockImage = index;
    if (StockBtImage) {
        if (auto* img = StockBtImage->GetComponent<eng::Image>()) img->SetSprite(StockSprites[std::size_t(index)]);
    }
    if (StockBtShadow) StockBtShadow->SetActive(index == 0);
}

void GameManager::UpdateStockImage() {
    const auto& game = GameSession::Current()->Game();
    // isRefillStock works once: after a recycle, the first refresh that finds cards in the stock
    // is swallowed, so picture 1 stays up while the copies fly back. With an empty stock the flag
    // stays set and the picture is worked out as usual.
    if (!CurrentDeskData().Stock.empty() && isRefillStock) {
        isRefillStock = false;
        return;
    }
    SetStockImage(GameRules::UpdateStockImage(CurrentDeskData(), IsDraw1(), IsVegas(), game.RerollCount));
}

void GameManager::StockButtonClick() {
    // Later code relies on a fully built table, so a press does nothing until all 52 card objects
    // exist.
    if (cardsList.size() != 52 || stockImage == 2) return;
    GameSession* gs = GameSession::Current();
    auto& game = gs->Game();

    // Flights of an earlier click end at once, so the cards they stand for are visible.
    for (eng::GameObject* copy : TempCard) DeSpawnCard(copy);
    // Emptying the list is also the stop signal for the routines still running: they test
    // IsTempCard after each wait and leave a copy alone once it is no longer listed. They will
    // then not show their cards again, which is why the next line does it for all of them.
    TempCard.clear();
    for (Card* c : cardsList) c->CardImage->SetAlpha(1.0f);

    // The desk, score and recycle count are copied before the rules run, because the undo record
    // must describe the table as it was before the press.
    const DeskData before = CurrentDeskData();
    const int scoreBefore = game.Score;
    const int rerollBefore = game.RerollCount;
    const int stepBefore = game.Step;
    int score = game.Score;
    int step = game.Step;
    // Where the cards of the fan stand now, for the animations.
    std::vector<Card*> oldFan;
    std::vector<eng::Vector3> oldFanPos;
    // Takes the last three waste cards at most: with 5 cards j runs from 2 to 4, with 2 cards from
    // 0 to 1. The size test keeps the unsigned subtraction from wrapping.
    for (std::size_t j = Waste.size() >= 3 ? Waste.size() - 3 : 0; j < Waste.size(); ++j) {
        oldFan.push_back(Waste[j]);
        oldFanPos.push_back(PositionOf(Waste[j]->GetGameObject()));
    }

    const StockClickResult r = GameRules::StockButtonClick(CurrentDeskData(), IsDraw1(), IsVegas(), game.isAutoPlay,
                                                           game.RerollCount, score, step);
    // An ignored press may still change the picture, but it starts no play, counts no step and
    // leaves no record.
    if (r.ignored) {
        SetStockImage(r.image);
        return;
    }
    gs->StartPlay();
    // The press counts as a move only when it stays in the history (a recycle does not).
    if (step - stepBefore == 1) gs->Move();
    else game.Step = step;
    // The new score is not written to the game here; only the difference is reported, so going
    // from 120 to 100 reports -20 points.
    if (score != scoreBefore) {
        DeskChange scored;
        scored.kind = DeskChange::Kind::Stock;
        scored.points = score - scoreBefore;
        Report(scored);
    }
    if (r.stored) {
        // The two -1 values say that no single card was moved. Undo reads a CardID below 0 as a
        // deal or a recycle and picks its animation from that.
        GameRules::StoreDeskHistory(game.deskDatahistory,
                                    DeskDatahistory(before, scoreBefore, rerollBefore, -1, -1, ::Vector3{},
                                                    cardStatus::inStock),
                                    game.isAutoPlay);
    }

    // The new desk is laid before any animation starts: RollAnimation takes the dealt cards from
    // the end of Waste, and the flights head for the places where the real cards now stand.
    LoadLvFormDeskData(CurrentDeskData(), false, true);
    if (auto* hub = HEventSystem::Instance()) hub->OnUpdateCardLayout.Raise(false);
    UpdateCardLayout(false);
    if (r.dealt > 0) {
        RollAnimation(oldFan, oldFanPos, r.dealt);
        SetStockImage(r.image);
    } else if (r.recycled) {
        SetStockImage(r.image);
        // The copies start where the fan stood.
        m_refillFrom = oldFanPos;
        RefillStock();
    } else {
        SetStockImage(r.image);
    }
    // After a recycle the refill routine looks after the picture and sets it to 0 when the copies
    // are back, so it is not refreshed here.
    if (!r.recycled) UpdateStockImage();
    CommitDesk(DeskChange::Kind::Stock);
}

void GameManager::RollAnimation(const std::vector<Card*>& oldFan, const std::vector<eng::Vector3>& oldFanPos,
                                int dealt) {
    // The count is held between 0 and the size of the waste, so the iterator arithmetic below
    // stays in range. With 5 waste cards and 3 dealt, the cards at 2, 3 and 4 are taken. Two drawn
    // cards use the same path as three.
    const std::size_t n = std::min(std::size_t(std::max(dealt, 0)), Waste.size());
    std::vector<Card*> drawn(Waste.end() - std::ptrdiff_t(n), Waste.end());
    if (drawn.empty()) return;
    TableCue cue;
    cue.kind = TableCue::Kind::StockDealt;
    cue.count = int(drawn.size());
    Report(cue);
    if (drawn.size() == 1) {
        // A full fan moves over by one: its cards slide from where they stood.
        if (oldFan.size() >= 3)
            for (std::size_t k = 0; k < oldFan.size(); ++k) FlyCopyToCard(oldFan[k], oldFanPos[k], 0.0f, kFlight, false, false);
        OneCardRollAnimation(drawn.front(), PositionOf(StockBtImage), true);
    } else {
        ThreeCardRollAnimation(oldFanPos, oldFan, drawn);
    }
}

// The real card stays at its final place, made transparent, while a copy flies there from the
// given point. The copy's entry in TempCard keeps the flight alive; removing it cancels the
// flight.
void GameManager::FlyCopyToCard(Card* card, eng::Vector3 from, float delay, float duration, bool flip,
                                bool withChain) {
    if (!card) return;
    Card* copy = SpawnCard(card, !withChain, false, AnimationHolder ? AnimationHolder : DragHolder, from,
                           cardStatus::inWaste);
    // This return comes before the card is hidden, so a card without a copy simply appears at its
    // place.
    if (!copy) return;
    if (flip) copy->CardImage->SetSprite(card->backTexture);
    card->CardImage->SetAlpha(0.0f); // hidden, yet it still takes touches
    // The copy must be listed before its routine starts, since FlyRoutine takes an unlisted copy
    // for a cancelled one.
    TempCard.push_back(copy->GetGameObject());
    StartRoutine(FlyRoutine(eng::Ref<Card>(card), eng::Ref<eng::GameObject>(copy->GetGameObject()), delay, duration,
                            flip));
}

// Compares addresses only and never looks into the object, so it can be asked about a copy that
// has already been despawned.
bool GameManager::IsTempCard(const eng::GameObject* go) const {
    return std::find(TempCard.begin(), TempCard.end(), go) != TempCard.end();
}

// (Routines here keep every local at the top and end without an early co_return: GCC 12 can
// destroy a coroutine's later locals twice on such a path.)
eng::Routine GameManager::FlyRoutine(eng::Ref<Card> card, eng::Ref<eng::GameObject> copy, float delay,
                                     float duration, bool flip) {
    // Shared with the tween's callback, which may still run after this routine and its locals have
    // ended.
    auto arrived = std::make_shared<bool>(false);
    eng::GameObject* go = copy.Get();
    GameManager* self = this;
    // The second condition is needed because a cancelled copy may never report its arrival, and
    // the wait would then not end.
    eng::WaitUntil over([self, go, arrived] { return *arrived || !self->IsTempCard(go); });
    co_await eng::NextFrame{};
    if (delay > 0.0f) co_await eng::WaitSeconds(delay);
    // The target is read only now, after the frame and the delay, so a layout made in the meantime
    // is taken into account.
    if (IsTempCard(go) && card) {
        eng::Tweens::Move(go->Transform(), card->GetTransform()->Position(), duration)
            ->OnComplete([arrived] { *arrived = true; });
        if (flip) {
            Card* c = go->GetComponent<Card>();
            auto seq = eng::Tweens::CreateSequence();
            seq->Append(eng::Tweens::ScaleX(go->Transform(), 0.0f, kHalfFlip));
            seq->AppendCallback([c, front = card->frontTexture] { c->CardImage->SetSprite(front); });
            seq->Append(eng::Tweens::ScaleX(go->Transform(), 1.0f, kHalfFlip));
        }
        co_await over;
        // A later press may have despawned the copy during the wait, so it is checked again before
        // being despawned here. The real card is shown before the copy goes, leaving no gap
        // between the two.
        if (IsTempCard(go)) {
            if (card) card->CardImage->SetAlpha(1.0f);
            std::erase(TempCard, go);
            DeSpawnCard(go);
        }
    }
}

// The flag is turned round twice: removeChid true becomes withChain false, and FlyCopyToCard hands
// SpawnCard the opposite of that, which is true again.
void GameManager::OneCardRollAnimation(Card* card, eng::Vector3 fromPos, bool removeChid) {
    FlyCopyToCard(card, fromPos, 0.0f, kFlight, true, !removeChid);
}

void GameManager::ThreeCardRollAnimation(std::vector<eng::Vector3> oldWastePos, std::vector<Card*> oldWaste,
                                         std::vector<Card*> newWaste) {
    // The old fan closes onto its first card's place while the new cards come in.
    for (std::size_t k = 0; k < oldWaste.size() && k < oldWastePos.size(); ++k)
        FlyCopyToCard(oldWaste[k], oldWastePos[k], 0.0f, kFlight, false, false);
    // Starts are staggered by kDealGap: three cards leave at 0, 0.1 and 0.2 s, and the last lands
    // about 0.35 s after the first start. Only the last one, the top of the waste, turns over on
    // the way.
    for (std::size_t k = 0; k < newWaste.size(); ++k)
        FlyCopyToCard(newWaste[k], PositionOf(StockBtImage), kDealGap * float(k), kFlight,
                      k + 1 == newWaste.size(), false);
}

void GameManager::RefillAnimation(Card* card, bool removeChild) {
    if (!card) return;
    FlyCopyToCard(card, PositionOf(WasteHolder), 0.0f, kRefillSlide, false, !removeChild);
}

void GameManager::RefillAnimation(Card* card, eng::Vector3 fromPos) {
    if (!card) return;
    FlyCopyToCard(card, fromPos, 0.0f, kRefillSlide, false, false);
}

void GameManager::RefillStock() {
    std::vector<Card*> cards;
    for (std::size_t j = Stock.size() >= 3 ? Stock.size() - 3 : 0; j < Stock.size(); ++j) cards.push_back(Stock[j]);
    StartRoutine(RefillStockRoutine(cards));
}

eng::Routine GameManager::RefillStockRoutine(std::vector<Card*> cards) {
    // Shared state only: the wait's condition and the tweens' callbacks see the same objects.
    auto copies = std::make_shared<std::vector<eng::GameObject*>>(StartRefillCopies(cards));
    auto arrived = std::make_shared<int>(0);
    GameManager* self = this;
    UIManager* ui = UIManager::Instance();
    // Ends when every copy has landed or when none is listed any more. With no copies at all, 0 >=
    // 0 holds and the wait is over at once.
    eng::WaitUntil allBack([self, copies, arrived] {
        return *arrived >= int(copies->size()) ||
               std::none_of(copies->begin(), copies->end(), [self](eng::GameObject* g) { return self->IsTempCard(g); });
    });
    co_await eng::NextFrame{};
    FlyRefillCopies(*copies, arrived);
    co_await allBack;
    for (eng::GameObject* go : *copies) {
        if (!IsTempCard(go)) continue;
        std::erase(TempCard, go);
        DeSpawnCard(go);
    }
    if (!CurrentDeskData().Stock.empty()) SetStockImage(0);
    // Input stays held a moment longer than the flights. The release pairs with the hold taken in
    // StartRefillCopies under the same name.
    co_await eng::WaitSeconds(0.15f);
    if (ui) ui->ReleaseInput("recycle");
}

std::vector<eng::GameObject*> GameManager::StartRefillCopies(const std::vector<Card*>& cards) {
    if (auto* ui = UIManager::Instance()) ui->HoldInput("recycle");
    isRefillStock = true;
    TableCue cue;
    cue.kind = TableCue::Kind::Recycled;
    cue.count = int(Stock.size());
    Report(cue);
    // Face-up copies of the former fan fly back onto the stock, turning over.
    std::vector<eng::GameObject*> copies;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        // Start points are matched to cards by index. A card beyond the remembered fan positions
        // starts from the waste layout instead.
        const eng::Vector3 from = k < m_refillFrom.size() ? m_refillFrom[k] : PositionOf(WasteLayout);
        Card* copy = SpawnCard(cards[k], true, false, AnimationHolder ? AnimationHolder : DragHolder, from,
                               cardStatus::inWaste);
        if (!copy) continue;
        copy->CardImage->SetSprite(cards[k]->frontTexture);
        copies.push_back(copy->GetGameObject());
        TempCard.push_back(copy->GetGameObject());
    }
    // The positions belong to one recycle only; kept, they would give a later one outdated start
    // points.
    m_refillFrom.clear();
    SetStockImage(1);
    return copies;
}

void GameManager::FlyRefillCopies(const std::vector<eng::GameObject*>& copies, const std::shared_ptr<int>& arrived) {
    const eng::Vector3 stockPos = PositionOf(StockBtImage);
    float delay = 0.0f;
    // Runs backwards so that the last copy leaves first, then the others at 0.1 s steps. Each turn
    // lasts 0.15 s and each flight 0.25 s from the same delay, so a copy shows its back before its
    // arrival is counted and it can be despawned.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it, delay += kDealGap) {
        eng::GameObject* go = *it;
        Card* c = go->GetComponent<Card>();
        auto seq = eng::Tweens::CreateSequence();
        seq->AppendInterval(delay);
        seq->Append(eng::Tweens::ScaleX(go->Transform(), 0.0f, kHalfFlip));
        seq->AppendCallback([c] { c->CardImage->SetSprite(c->backTexture); });
        seq->Append(eng::Tweens::ScaleX(go->Transform(), 1.0f, kHalfFlip));
        eng::Tweens::Move(go->Transform(), stockPos, kRefillFlight)->SetDelay(delay)->OnComplete([arrived] {
            ++*arrived;
        });
    }
}
