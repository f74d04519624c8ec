/*
 * Plays an animated show with the cards after a win and opens the result screen part-way through
 * or at its end. Play picks a show by index and calls its entry, which registers an end handler
 * with BeginShow, starts the result delay and launches a coroutine that moves the cards. m_running
 * holds the current show, or -1, and ShowWinPopup holds the result screen still to be opened;
 * together they decide when the input hold is given back. EndShow is the common clean-up, reached
 * from the end event, a second win or a new deal. The suit shows also depend on point lists that
 * are loaded again whenever the screen changes.
 */
#include "presentation/CinematicTool.h"

#include "presentation/AnimationManager.h"
#include "presentation/Clip.h"
#include "presentation/OrientationManager.h"
#include "progression/RemoteConfig.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/Existing.h"
#include "util/GameObjectUtils.h"
#include "util/MrkPrefabPool.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/spline/SplineCurve.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

using Merolk::PrefabPool::Player::MrkPrefabPool;

namespace {

// Seconds from the start of a show to the result screen.
constexpr float kClassicResultDelay = 8.0f;
constexpr float kLineResultDelay = 3.0f;
constexpr float kRotateResultDelay = 4.0f;
constexpr float kSuitResultDelay = 3.0f;

// Seconds a card takes from one end of its lane to the other; with the launch interval this sets
// how many cards are in flight at once.
constexpr float kLineCrossing = 3.0f;
// Seconds of the fade itself, which starts only after basicCinematicFadeOutTime has passed.
constexpr float kSuitFade = 0.6f;

// Suit index of the shows (diamond 0, clubs 1, heart 2, spade 3) by cinematic index 3-6.
constexpr std::array<int, 4> kSuitOfIndex{1, 2, 3, 0}; // clubs, heart, spade, diamond

eng::Vector3 V3(eng::Vector2 p) { return {p.x, p.y, 0.0f}; }

// Without an OrientationManager the screen's shape decides, and a square screen counts as
// portrait.
bool IsPortraitNow() {
    if (const OrientationManager* o = Existing<OrientationManager>()) return o->IsPortrait;
    const eng::Screen& screen = eng::Application::Get().GetScreen();
    return screen.Height() >= screen.Width();
}

} // namespace

// --- choice ----------------------------------------------------------------------------------

int CinematicTool::ChooseIndex(std::optional<int> override, const std::vector<int>& sequence, int storedIndex,
                               int randomIndex, bool portrait, std::optional<int>& nextStoredIndex) {
    // Left empty unless the sequence is used, which tells Play not to write the preference. An
    // override therefore does not use up a sequence entry.
    nextStoredIndex.reset();
    int index = randomIndex;
    if (override) {
        index = *override;
    } else if (storedIndex >= 0 && std::size_t(storedIndex) < sequence.size()) {
        // With sequence {0, 4} and storedIndex 1 this gives show 4 and a next index of 2. At the
        // following win 2 is past the end, so the random index is taken from then on.
        index = sequence[std::size_t(storedIndex)];
        nextStoredIndex = storedIndex + 1;
    }
    // Overrides and configured values may lie outside the table of shows, and Play indexes
    // cinematicAction with the result.
    index = std::clamp(index, 0, kCinematicCount - 1);
    // The classic show is for portrait only; in landscape the rotate show takes its place, even
    // when show 0 was asked for by override or sequence.
    if (index == 0 && !portrait) index = 2;
    return index;
}

// Spreads 52 cards evenly along the outline, later cards further back. With 520 points the step is
// 10: counter 0 gives 520, cut to 519, counter 1 gives 510 and counter 51 gives 10. Fewer than 52
// points make the integer step 0, so every card starts at point 0, and an empty list also gives 0.
int CinematicTool::FollowStartIndex(int points, int counter) {
    int k = (points / 52) * (52 - counter);
    if (k >= points) k = points - 1;
    return std::max(0, k);
}

// The comparison is strict, so an aspect of exactly 0.5625 takes the second pair of lists.
std::string CinematicTool::PointListResource(float aspect, bool portrait) {
    if (aspect < 0.5625f) return portrait ? "CinematicData/lower9x16" : "CinematicData/landcape219";
    return portrait ? "CinematicData/higher9x16" : "CinematicData/landcape43";
}

void CinematicTool::Play() {
    eng::Application& app = eng::Application::Get();
    if (m_running >= 0) {
        // A second win before the first show ended (cannot happen in play): the old one goes.
        eng::Log::Warning("Cinematic: a show was still running at the next win; it is ended first");
        // Must come before HoldInput below: EndShow can release the hold under the same owner,
        // which would undo a hold taken earlier.
        EndShow(true);
    }
    // Taken before the show is chosen, so the table is already held during the frame that each
    // show waits before it moves the cards. ShowResultNow, EndShow, SuitRoutine or Update gives it
    // back.
    if (UIManager* ui = Existing<UIManager>(false)) ui->HoldInput(kInputOwner);
    if (PlayHolder) PlayHolder->SetActive(true);
    runtimeBGCurve.clear();
    tweenSequences.clear();
    cardDoneMove = 0;

    const bool portrait = IsPortraitNow();
    std::vector<int> sequence;
    for (std::int32_t v : app.Service<RemoteConfig>().first_install_cinematic_sequence1()) sequence.push_back(v);
    auto& prefs = app.Service<eng::Preferences>();
    // A missing preference reads as 0, so the first win starts at the head of the sequence.
    const int stored = prefs.GetInt(kSequenceIndexKey, 0);
    std::optional<int> nextStored;
    const int random = app.GetRandom().Range(0, kCinematicCount);
    int index = ChooseIndex(test, sequence, stored, random, portrait, nextStored);
    // Saved before the point list is checked, so a suit show that gives way to another still uses
    // up its place in the sequence.
    if (nextStored) prefs.SetInt(kSequenceIndexKey, *nextStored);

    if (index >= 3) {
        // Show indices and suit indices differ: show 3 maps to suit 1 (clubs) and show 6 to suit 0
        // (diamond).
        const std::vector<eng::Vector2>* list = listbasicCinematicPos[std::size_t(kSuitOfIndex[std::size_t(index - 3)])];
        if (!list || list->empty()) {
            eng::Log::Warning("Cinematic: no point list for suit show {} ({}); the classic show plays instead", index,
                              m_pointListResource);
            // Same rule as in ChooseIndex: the classic show in portrait, the rotate show in
            // landscape.
            index = portrait ? 0 : 2;
        }
    }
    eng::Log::Info("Cinematic: show {} for this win", index);
    cinematicAction[std::size_t(index)]();
}

// --- shared steps ----------------------------------------------------------------------------

void CinematicTool::BeginShow(int index, std::function<void()> end) {
    m_running = index;
    m_ending = false;
    // Drops the handler of an earlier show first, so one end event does not run two handlers.
    NotifyEndCinematic.UnsubscribeOwner(this);
    NotifyEndCinematic.Subscribe(std::move(end), this);
}

void CinematicTool::StartResultDelay(float seconds) {
    // A delay still running would open the result screen at the wrong time, so only the newest one
    // is kept.
    if (delayShowWinPopupCoroutine.IsRunning()) StopRoutine(delayShowWinPopupCoroutine);
    delayShowWinPopupCoroutine = StartRoutine(ResultDelayRoutine(seconds));
}

eng::Routine CinematicTool::ResultDelayRoutine(float seconds) {
    co_await eng::WaitSeconds(seconds);
    co_await eng::NextFrame{};
    ShowResultNow();
}

// Opens the result screen at most once for each ShowWinPopup that was set. It is reached from the
// delay and from a screen change, whichever comes first; the later call finds the callback empty
// and returns.
void CinematicTool::ShowResultNow() {
    if (delayShowWinPopupCoroutine.IsRunning()) StopRoutine(delayShowWinPopupCoroutine);
    if (!ShowWinPopup) return;
    // The callback is moved out and the member emptied before the call, so code run by the
    // callback sees the result as already shown and cannot open it twice. The explicit nullptr is
    // needed because a moved-from std::function has no guaranteed state.
    std::function<void()> show = std::move(ShowWinPopup);
    ShowWinPopup = nullptr;
    show();
    // The result screen covers the table now: the show's hold is no longer needed.
    if (UIManager* ui = Existing<UIManager>(false)) ui->ReleaseInput(kInputOwner);
}

// Looks the manager up on first use and again if the stored reference has gone. With no manager
// there is no deal running.
bool CinematicTool::DealRunning() const {
    if (!m_animation) m_animation = Existing<AnimationManager>();
    const AnimationManager* animation = m_animation.Get();
    return animation && animation->IsDealing();
}

// Returns the foundation's cards from the top down, that is from the end of its list to the start.
// An unknown foundation or a missing GameManager gives an empty list, and IDs without a card
// object are skipped, so callers can loop without checks.
std::vector<Card*> CinematicTool::FoundationCards(int foundation) const {
    std::vector<Card*> cards;
    const GameManager* gm = Existing<GameManager>();
    if (!gm || foundation < 0 || std::size_t(foundation) >= gm->CurrentDeskData().Foundations.size()) return cards;
    const auto& list = gm->CurrentDeskData().Foundations[std::size_t(foundation)]._list;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->ID < 0 || std::size_t(it->ID) >= gm->cardsList.size()) continue;
        if (Card* card = gm->cardsList[std::size_t(it->ID)]) cards.push_back(card);
    }
    return cards;
}

// Hides every card in cardsList, not just those that took part in the show.
void CinematicTool::DeactivateCards(bool resetTransforms) {
    // A deal that started before the show ended has taken the cards back: leave them to it.
    if (DealRunning()) return;
    const GameManager* gm = Existing<GameManager>();
    if (!gm) return;
    for (Card* card : gm->cardsList) {
        if (!card) continue;
        eng::GameObject* go = card->GetGameObject();
        // Tweens go first, on the card and on its image; one left running would write over the
        // scale and rotation reset below.
        eng::Tweens::Kill(go);
        if (card->CardImage) eng::Tweens::Kill(card->CardImage);
        if (resetTransforms) {
            go->Transform()->SetLocalScale(eng::Vector3::One());
            go->Transform()->SetLocalEulerAngles({});
        }
        go->SetActive(false);
    }
}

// Undoes whatever the running show set up. It does nothing when no show runs, and m_ending keeps a
// callback fired during the clean-up from entering it again. Pass false when a new deal already
// owns the cards.
void CinematicTool::EndShow(bool deactivateCards) {
    if (m_running < 0 || m_ending) return;
    m_ending = true;
    NotifyEndCinematic.UnsubscribeOwner(this);
    // Every timed sequence of the show ends with it, the pending result delay included.
    StopAllRoutines();
    // The line show needs no case of its own: stopping its coroutine ends the launches, and
    // DeactivateCards kills the card tweens.
    switch (m_running) {
        case 0:
            for (const eng::SequencePtr& s : tweenSequences)
                if (s) s->Kill();
            tweenSequences.clear();
            for (eng::GameObject* copy : runtimeBGCurve) {
                // The card is let go before the copy returns to the pool, so that the curve does
                // not move it when the copy is used again.
                if (auto* curve = copy ? copy->GetComponent<eng::SplineCurve>() : nullptr) curve->ClearFollower();
                if (cinematicPrefabPool && copy) cinematicPrefabPool->Despawn(copy);
            }
            runtimeBGCurve.clear();
            break;
        case 2:
            if (RotateCenter) {
                eng::Tweens::Kill(RotateCenter);
                // The hub is reused by the next rotate show, so it must not keep the angle it
                // stopped at.
                RotateCenter->Transform()->SetLocalEulerAngles({});
            }
            break;
        default:
            if (m_running >= 3) {
                if (basicCinematicfirstSquence) basicCinematicfirstSquence->Kill();
                basicCinematicfirstSquence.reset();
                for (eng::SplineCurve* curve : BasicBGCurve) {
                    if (!curve) continue;
                    curve->ClearFollower();
                    // SuitCinematic switches on one curve, but all four are cleared here, so the
                    // clean-up need not know which suit was playing.
                    curve->GetGameObject()->SetActive(false);
                }
            }
            break;
    }
    if (deactivateCards) DeactivateCards(true);
    // Cleared only now because the switch above still needs the show's index.
    m_running = -1;
    m_suit = -1;
    m_ending = false;
    // Ours only, and only once the result screen is up (or no longer coming).
    if (!ShowWinPopup)
        if (UIManager* ui = Existing<UIManager>(false)) ui->ReleaseInput(kInputOwner);
}

void CinematicTool::endClassicCinematic() { EndShow(true); }
void CinematicTool::endLineCinematic() { EndShow(true); }
void CinematicTool::endRotateCinematic() { EndShow(true); }
void CinematicTool::endBasicCinematic() { EndShow(true); }

// --- classic ---------------------------------------------------------------------------------

void CinematicTool::ClassicCinematic() {
    BeginShow(0, [this] { endClassicCinematic(); });
    StartResultDelay(kClassicResultDelay);
    StartRoutine(ClassicRoutine());
}

eng::Routine CinematicTool::ClassicRoutine() {
    // The one-frame wait lets Play return before any card is moved.
    co_await eng::NextFrame{};
    for (int f = 0; f < 4; ++f)
        for (Card* card : FoundationCards(f)) card->GetGameObject()->SetParent(PlayHolder, true);
    // The rides overlap: each foundation starts ClassicCinematicDelay seconds after the one
    // before, without waiting for it to finish. All cards were moved to PlayHolder beforehand, so
    // those still waiting are already on the show's layer.
    for (int f : {0, 3, 1, 2}) {
        StartRoutine(FoundationRide(f));
        co_await eng::WaitSeconds(ClassicCinematicDelay);
    }
}

// Sends one foundation's cards off from the top down, each on its own pooled copy of the curve.
// With the clip from the scene builder a card leaves every 0.22 s and rides 0.45 + 2.6 = 3.05 s,
// so the thirteenth leaves after about 2.64 s and is gone after about 5.7 s.
eng::Routine CinematicTool::FoundationRide(int foundation) {
    const GameManager* gm = Existing<GameManager>();
    if (!gm || !cinematicPrefabPool || !ClassicBGCurve) co_return;
    const auto pool = cinematicPrefabPool->GetPool(ClassicBGCurve->GetGameObject()->Name());
    const eng::GameObject* anchor =
        std::size_t(foundation) < gm->FoundationsLayout.size() ? gm->FoundationsLayout[std::size_t(foundation)] : nullptr;
    // The floor keeps the division below away from zero.
    const float aspect = std::max(0.01f, GameObjectUtils::CameraAspect());
    // Wider screens get a smaller path: aspect 0.5625 gives 0.5625, and 0.75 gives about 0.42. The
    // clamp stops very narrow screens from enlarging the path beyond its own units.
    const float scale = std::clamp(0.5625f / aspect * 0.5625f, 0.0f, 1.0f);
    for (Card* card : FoundationCards(foundation)) {
        eng::GameObject* copy = cinematicPrefabPool->Spawn(pool);
        auto* curve = copy ? copy->GetComponent<eng::SplineCurve>() : nullptr;
        const Clip* clip = copy ? copy->GetComponent<Clip>() : nullptr;
        if (!curve || !clip) {
            eng::Log::Warning("Cinematic: no classic curve to ride; card {} leaves the table at once", card->cardData.ID);
            card->GetGameObject()->SetActive(false);
            // Counted as done although it never rode, so cardDoneMove still covers every card.
            ++cardDoneMove;
            continue;
        }
        copy->SetParent(PlayHolder, false);
        // Rides from the left half of the table run to the right, so that every ride crosses it.
        const bool mirrored = anchor && PlayHolder &&
                              PlayHolder->Transform()->InverseTransformPoint(anchor->Transform()->Position()).x < 0.0f;
        // The path runs out to the left, so a negative x scale turns it to the right. The y scale
        // stays positive and the fall still goes down.
        copy->Transform()->SetLocalScale({mirrored ? -scale : scale, scale, 1.0f});
        copy->Transform()->SetLocalEulerAngles({});
        if (anchor) copy->Transform()->SetPosition(anchor->Transform()->Position());
        // Set before the follower is attached: a reused copy may still have its cursor at the end
        // of its last ride, and the card would jump there.
        curve->SetCursorRatio(0.0f);
        curve->SetFollower(card->GetGameObject());

        auto ride = eng::Tweens::CreateSequence();
        float from = 0.0f;
        eng::Ref<eng::SplineCurve> curveRef(curve);
        // Path is the cursor ratio a segment ends at, not its length, so each segment starts where
        // the last one stopped. The scene's clip runs 0 to 0.14 in 0.45 s, then 0.14 to 1 in 2.6
        // s.
        for (const ClipSpeed& segment : clip->Speed) {
            ride->Append(eng::Tweens::Float(from, segment.Path, segment.PathDuration, [curveRef](float v) {
                             if (eng::SplineCurve* c = curveRef.Get()) c->SetCursorRatio(v);
                         })->SetEase(segment.EaseTween));
            from = segment.Path;
        }
        // The tweens may outlive the tool, the card or the copy, so the callbacks hold references
        // that they test before use instead of plain pointers.
        eng::Ref<CinematicTool> self(this);
        eng::Ref<Card> cardRef(card);
        eng::Ref<eng::GameObject> copyRef(copy);
        // Weak, because the sequence owns this callback; a shared pointer here would make the
        // sequence keep itself alive.
        std::weak_ptr<eng::Sequence> rideRef = ride;
        ride->OnComplete([self, cardRef, copyRef, curveRef, rideRef] {
            if (Card* c = cardRef.Get()) c->GetGameObject()->SetActive(false);
            CinematicTool* tool = self.Get();
            if (!tool) return;
            ++tool->cardDoneMove;
            if (eng::SplineCurve* cv = curveRef.Get()) cv->ClearFollower();
            if (eng::GameObject* go = copyRef.Get()) {
                if (tool->cinematicPrefabPool) tool->cinematicPrefabPool->Despawn(go);
                // Taken off the list once despawned, otherwise EndShow would return the same copy
                // to the pool a second time.
                std::erase(tool->runtimeBGCurve, go);
            }
            const auto done = rideRef.lock();
            std::erase_if(tool->tweenSequences, [&](const eng::SequencePtr& s) { return s == done; });
        });
        // Registered so that EndShow can kill the ride and return its copy if the show is cut
        // short.
        tweenSequences.push_back(ride);
        runtimeBGCurve.push_back(copy);
        co_await eng::WaitSeconds(clip->delay);
    }
}

// --- line ------------------------------------------------------------------------------------

void CinematicTool::FitCanvas() {
    // Both orientations fit the height: the shows are laid out for a 1920-unit tall portrait screen
    // and a 1080-unit tall landscape one; narrower portrait screens shrink the root instead.
    if (!CinematicCanvas) return;
    const bool portrait = IsPortraitNow();
    CinematicCanvas->SetReferenceResolution(portrait ? eng::Vector2{1080, 1920} : eng::Vector2{1920, 1080});
    CinematicCanvas->SetMatchWidthOrHeight(1.0f);
}

// Sets two opposite lanes: lane 0 runs left to right above the middle, lane 1 right to left below
// it. A 1080 x 1920 holder with root scale 1 gives x = 800 and y = 307.2, so lane 0 goes from
// (-800, 307.2) to (800, 307.2).
void CinematicTool::PlaceLanes() {
    if (!CardHolder) return;
    // The holder's room as seen on screen: its rect undone by the root's fitting scale.
    eng::Vector2 size = CardHolder->Transform()->Size();
    if (CinematicRoot) {
        const float k = CinematicRoot->Transform()->LocalScale().x;
        // A zero scale would divide by zero; the size is then used as it is.
        if (k > 0.0f) size = size / k;
    }
    // Off screen at both ends, whatever the card's size on this canvas.
    const float x = size.x * 0.5f + 260.0f;
    const float y = size.y * 0.16f;
    CardStartPos = {eng::Vector3{-x, y, 0.0f}, eng::Vector3{x, -y, 0.0f}};
    CardEndPos = {eng::Vector3{x, y, 0.0f}, eng::Vector3{-x, -y, 0.0f}};
}

void CinematicTool::LineCinemaic() {
    BeginShow(1, [this] { endLineCinematic(); });
    StartResultDelay(kLineResultDelay);
    StartRoutine(LineRoutine());
}

eng::Routine CinematicTool::LineRoutine() {
    co_await eng::NextFrame{};
    const GameManager* gm = Existing<GameManager>();
    if (!gm) co_return;
    for (Card* card : gm->cardsList)
        if (card) card->GetGameObject()->SetParent(CardHolder, true);
    // The lanes are measured one frame after the cards change parent, and before any card is
    // placed by them.
    co_await eng::NextFrame{};
    PlaceLanes();
    // Two queues by colour; each card waits at its lane's start.
    auto red = std::make_shared<std::vector<eng::Ref<Card>>>();
    auto black = std::make_shared<std::vector<eng::Ref<Card>>>();
    for (int f = 0; f < 4; ++f) {
        std::vector<Card*> cards = FoundationCards(f);
        std::reverse(cards.begin(), cards.end()); // from the bottom up
        if (cards.empty()) continue;
        // The remainder of the ID by 4 gives the suit: 0 and 1 are black, 2 and 3 red.
        const bool bottomBlack = cards.front()->cardData.ID % 4 < 2;
        for (Card* card : cards) {
            (card->cardData.ID % 4 >= 2 ? red : black)->push_back(card);
            // Parks the whole pile off screen at the start of its colour's lane, lane 1 for black
            // and lane 0 for red, matching the launches below.
            card->GetTransform()->SetLocalPosition(CardStartPos[bottomBlack ? 1 : 0]);
        }
    }
    const float aspect = GameObjectUtils::CameraAspect();
    const bool portrait = IsPortraitNow();
    // Seconds between launches. At 0.35 s and a 3 s crossing about nine cards of a colour are
    // under way, so a full queue of 26 does not run dry before the first ones come back.
    const float interval = aspect <= 0.625f ? (portrait ? 0.35f : 0.6f) : (portrait ? 0.45f : 0.6f);
    auto launch = [this](const std::shared_ptr<std::vector<eng::Ref<Card>>>& queue, int lane) {
        while (!queue->empty() && !queue->front()) queue->erase(queue->begin());
        // With nothing waiting this turn is skipped; the next interval tries again.
        if (queue->empty()) return;
        eng::Ref<Card> card = queue->front();
        queue->erase(queue->begin());
        eng::RectTransform* t = card->GetTransform();
        t->SetLocalPosition(CardStartPos[std::size_t(lane)]);
        // Weak, so the queue dies with the coroutine. A card that lands after the show has ended
        // finds no queue and is not sent again.
        std::weak_ptr<std::vector<eng::Ref<Card>>> back = queue;
        eng::Tweens::MoveLocal(t, CardEndPos[std::size_t(lane)], kLineCrossing)
            ->SetEase(eng::Ease::Linear)
            ->OnComplete([back, card] {
                if (auto q = back.lock(); q && card) q->push_back(card);
            });
    };
    // Has no end of its own; StopAllRoutines in EndShow stops it.
    for (;;) {
        launch(red, 0);
        launch(black, 1);
        co_await eng::WaitSeconds(interval);
    }
}

// --- rotate ----------------------------------------------------------------------------------

void CinematicTool::RotateCinematic() {
    BeginShow(2, [this] { endRotateCinematic(); });
    StartResultDelay(kRotateResultDelay);
    StartRoutine(RotateRoutine());
}

// Gathers the cards at the hub as a fan, then drives them outward in a ring while the hub turns.
// The second phase loops until EndShow stops the coroutine.
eng::Routine CinematicTool::RotateRoutine() {
    co_await eng::NextFrame{};
    if (!RotateCenter) co_return;
    RotateCenter->Transform()->SetLocalEulerAngles({});
    // Shared with the tween callbacks, which can still fire after the coroutine and its locals are
    // gone.
    auto arrived = std::make_shared<int>(0);
    std::vector<eng::Ref<Card>> cast;
    int n = 1;
    for (int f = 0; f < 4; ++f) {
        for (Card* card : FoundationCards(f)) {
            eng::GameObject* go = card->GetGameObject();
            go->SetParent(RotateCenter, true);
            eng::RectTransform* t = go->Transform();
            // Spaces the cards 360 / 52, about 6.9 degrees, apart: the first gets about 353
            // degrees and the 52nd gets 0.
            const float angle = float(52 - n) / 52.0f * 360.0f;
            auto gather = eng::Tweens::CreateSequence();
            gather->Append(eng::Tweens::MoveLocal(t, {0.0f, 0.0f, 0.0f}, 0.6f));
            gather->Join(eng::Tweens::RotateZ(t, angle, 0.6f));
            // Ties the sequence to the card's object, so that killing the object's tweens in
            // DeactivateCards also reaches it.
            gather->SetTarget(eng::Tweens::TargetOf(go));
            gather->OnComplete([arrived] { ++*arrived; });
            cast.emplace_back(card);
            ++n;
            co_await eng::WaitSeconds(0.01f);
        }
        co_await eng::WaitSeconds(0.3f);
    }
    const int total = int(cast.size());
    // Awaiters holding captures are named locals: a temporary in a co_await is destroyed twice when
    // the routine is stopped there (GCC 12).
    eng::WaitUntil gathered([arrived, total] { return *arrived >= total; });
    co_await gathered;

    // Outward, each along its own up direction, while the hub spins and slows.
    moveSpeed = 550.0f;
    std::vector<eng::Vector2> directions;
    for (const eng::Ref<Card>& card : cast) {
        // A card that has gone still adds an entry, which keeps directions and cast in step by
        // index.
        const float a = card ? card->GetTransform()->LocalEulerAngles().z * std::numbers::pi_v<float> / 180.0f : 0.0f;
        // The up vector turned by a: 0 degrees gives (0, 1) and 90 degrees gives (-1, 0).
        directions.push_back({-std::sin(a), std::cos(a)});
    }
    eng::Application& app = eng::Application::Get();
    for (;;) {
        const float dt = app.GetTime().DeltaTime();
        for (std::size_t i = 0; i < cast.size(); ++i) {
            Card* card = cast[i].Get();
            if (!card) continue;
            eng::RectTransform* t = card->GetTransform();
            eng::Vector3 p = t->LocalPosition();
            // A card stops at the first frame it reaches moveDistance, so it may pass it by less
            // than one step, about 9 units at 550 units a second and 60 Hz.
            if (std::hypot(p.x, p.y) >= moveDistance) continue;
            p.x += directions[i].x * dt * moveSpeed;
            p.y += directions[i].y * dt * moveSpeed;
            t->SetLocalPosition(p);
        }
        // Falls by 50 units a second each second, so 550 reaches the floor of 250 after 6 s.
        if (moveSpeed > 250.0f) moveSpeed = std::max(250.0f, moveSpeed - 50.0f * dt);
        eng::RectTransform* hub = RotateCenter->Transform();
        eng::Vector3 euler = hub->LocalEulerAngles();
        // The cards are children of the hub, so this turn adds to their straight local paths and
        // bends them into spirals on screen. RotateSpeed itself is not changed here.
        euler.z += RotateSpeed * dt;
        hub->SetLocalEulerAngles(euler);
        co_await eng::NextFrame{};
    }
}

// --- suit shapes -----------------------------------------------------------------------------

void CinematicTool::clubsCinematic() { SuitCinematic(1); }
void CinematicTool::heartCinematic() { SuitCinematic(2); }
void CinematicTool::spadeCinematic() { SuitCinematic(3); }
void CinematicTool::diamondCinematic() { SuitCinematic(0); }

void CinematicTool::SuitCinematic(int suit) {
    // Turns the suit back into its show index by searching kSuitOfIndex: suit 1 is at place 0 and
    // gives show 3, suit 0 is at place 3 and gives show 6.
    BeginShow(3 + int(std::find(kSuitOfIndex.begin(), kSuitOfIndex.end(), suit) - kSuitOfIndex.begin()),
              [this] { endBasicCinematic(); });
    m_suit = suit;
    if (eng::SplineCurve* curve = BasicBGCurve[std::size_t(suit)]) {
        curve->GetGameObject()->SetActive(true);
        // The timings are copied to the tool, where FollowSequence reads them. Without the
        // component the values already there stay in force.
        if (const auto* info = curve->GetGameObject()->GetComponent<BasicCinematicInfo>()) {
            basicCinematicdelay = info->basicCinematicdelay;
            basicCinematicduration1 = info->basicCinematicduration1;
            basicCinematicduration2 = info->basicCinematicduration2;
            basicCinematicFadeOutTime = info->basicCinematicFadeOutTime;
        }
    }
    // Reset before the coroutine starts, since the follow routines count up to it and SuitRoutine
    // waits on the total.
    basicCinematicDone = 0;
    StartResultDelay(kSuitResultDelay);
    StartRoutine(SuitRoutine(suit));
}

// Releases one card a frame, each with its own FollowSequence, then waits until all have faded.
// Unlike the other shows this one can finish by itself, so it does the closing steps that EndShow
// would otherwise do.
eng::Routine CinematicTool::SuitRoutine(int suit) {
    int counter = 0;
    std::vector<eng::Ref<Card>> cast;
    for (int f = 0; f < 4; ++f) {
        for (Card* card : FoundationCards(f)) { // positions 12 down to 0
            eng::GameObject* go = card->GetGameObject();
            go->SetParent(CardHolder, true);
            go->SetSiblingIndex(0); // each later card behind the earlier ones
            cast.emplace_back(card);
            // The counter passed here is the card's place in the procession; FollowStartIndex
            // turns it into a starting point on the outline.
            StartRoutine(FollowSequence(card, suit, counter));
            ++counter;
            co_await eng::NextFrame{};
        }
    }
    const int total = counter;
    eng::WaitUntil allDone([this, total] { return basicCinematicDone >= total; });
    co_await allDone;
    // FollowSequence shrank the cards, and this path does not go through DeactivateCards, so the
    // scale is restored here.
    for (const eng::Ref<Card>& card : cast)
        if (card) card->GetTransform()->SetLocalScale(eng::Vector3::One());
    if (eng::SplineCurve* curve = BasicBGCurve[std::size_t(suit)]) {
        curve->ClearFollower();
        curve->GetGameObject()->SetActive(false);
    }
    // The show is over; the input stays held until the result screen shows, if it has not yet.
    NotifyEndCinematic.UnsubscribeOwner(this);
    // From here EndShow returns at once, while Update still drops a pending result screen if a
    // deal starts.
    m_running = -1;
    m_suit = -1;
    if (!ShowWinPopup)
        if (UIManager* ui = Existing<UIManager>(false)) ui->ReleaseInput(kInputOwner);
}

// Moves one card to its starting point on the outline, then steps it along one point a frame while
// a separate tween waits and fades it. The fade clock starts at launch, not on arrival: with the
// scene's timings the card is gone 7.0 + 0.6 = 7.6 s after it was released.
eng::Routine CinematicTool::FollowSequence(eng::Ref<Card> card, int suit, int counter) {
    const std::vector<eng::Vector2>* points = listbasicCinematicPos[std::size_t(suit)];
    const int m = points ? int(points->size()) : 0;
    if (!card) co_return;
    auto done = std::make_shared<bool>(false);
    eng::Ref<CinematicTool> self(this);
    // Reports the card as finished once only; the flag also ends the follow loop below.
    auto finish = [self, done] {
        if (*done) return;
        *done = true;
        if (CinematicTool* tool = self.Get()) ++tool->basicCinematicDone;
    };
    if (m == 0) {
        // Must still count the card, or SuitRoutine would wait for it without end.
        finish();
        co_return;
    }
    int k = FollowStartIndex(m, counter);
    if (card->CardImage)
        eng::Tweens::FadeAlpha(card->CardImage, 0.0f, kSuitFade)->SetDelay(basicCinematicFadeOutTime)->OnComplete(finish);
    else
        eng::Tweens::DelayedCall(basicCinematicFadeOutTime + kSuitFade, finish);
    eng::RectTransform* t = card->GetTransform();
    const float scale = IsPortraitNow() ? 0.7f : 0.4f;
    eng::Tweens::Scale(t, scale, basicCinematicduration1);
    auto move = eng::Tweens::MoveLocal(t, V3((*points)[std::size_t(k)]), basicCinematicduration1);
    move->SetEase(eng::Ease::Linear);
    auto arrived = std::make_shared<bool>(false);
    move->OnComplete([arrived] { *arrived = true; });
    // A killed move counts as arrived too; otherwise the wait below would hang when something else
    // stops the tween.
    move->OnKill([arrived] { *arrived = true; });
    eng::WaitUntil atStart([arrived, card] { return *arrived || !card; });
    co_await atStart;
    while (!*done && card) {
        // The list may have been reloaded for a new screen shape: read it afresh each frame.
        points = listbasicCinematicPos[std::size_t(suit)];
        const int size = points ? int(points->size()) : 0;
        // The lists may become empty in mid-show when a reload fails. The card then stays where it
        // is and the wait after the loop lets its fade finish.
        if (size == 0) break;
        if (k < size) {
            card->GetTransform()->SetLocalPosition(V3((*points)[std::size_t(k)]));
            ++k;
        } else {
            // Wraps round without moving the card, so it rests one extra frame on the last point
            // before going on from point 0.
            k = 0;
        }
        co_await eng::NextFrame{};
    }
    eng::WaitUntil faded([done, card] { return *done || !card; });
    if (!*done) co_await faded;
}

// --- point lists and screen changes ----------------------------------------------------------

void CinematicTool::LoadPointLists() {
    m_pointListResource = PointListResource(GameObjectUtils::CameraAspect(), IsPortraitNow());
    if (auto json = eng::Resources::LoadJson(m_pointListResource)) {
        basicCinematicPosData = BasicCinematicPosData::FromJson(*json, m_pointListResource);
    } else {
        eng::Log::Warning("Cinematic: cannot read '{}'; the suit shows give way to the classic one", m_pointListResource);
        // Emptied lists are the signal Play checks for, so a failed load never leaves points made
        // for another screen shape.
        basicCinematicPosData = {};
    }
    // These point at members of the tool, so they stay valid when the data is replaced; only the
    // contents change.
    listbasicCinematicPos = {&basicCinematicPosData.diamondCinematicPos, &basicCinematicPosData.clubsCinematicPos,
                             &basicCinematicPosData.heartCinematicPos, &basicCinematicPosData.spadeCinematicPos};
    BuildSuitCurves();
}

void CinematicTool::BuildSuitCurves() {
    // The suit curves follow the outlines loosely (every tenth point): the position generator
    // samples them; the shows themselves read the point lists.
    for (std::size_t s = 0; s < BasicBGCurve.size(); ++s) {
        eng::SplineCurve* curve = BasicBGCurve[s];
        const std::vector<eng::Vector2>* list = listbasicCinematicPos[s];
        if (!curve || !list) continue;
        std::vector<eng::Vector2> controls;
        // A list of 520 points gives 52 control points, from indices 0, 10 and so on up to 510.
        for (std::size_t i = 0; i < list->size(); i += 10) controls.push_back((*list)[i]);
        curve->SetSpline(eng::Spline(std::move(controls), true));
    }
}

void CinematicTool::OnResolutionChange() {
    // Comes before PlaceLanes, which measures a holder inside the canvas that is refitted here.
    FitCanvas();
    LoadPointLists();
    // The line show reads the lanes at every launch, so cards sent from now on use the new ones.
    if (m_running == 1) PlaceLanes();
    if (!ShowWinPopup) return;
    // A rotation or resize during the show brings the result screen up at once.
    ShowResultNow();
}

// Both events lead to the same work. If one rotation raises both, the second finds ShowWinPopup
// empty and does not open the result again.
void CinematicTool::OnOrientationHaveChanged() { OnResolutionChange(); }

// --- developer controls ----------------------------------------------------------------------

void CinematicTool::GenList() { StartRoutine(GenListRoutine()); }

// Records new point lists by letting ghostCard ride each suit curve and noting its position at
// every tween update, then saves them. The number of points depends on the frame rate: 520 / 60 s
// gives about 520 points at 60 Hz.
eng::Routine CinematicTool::GenListRoutine() {
    std::array<std::vector<eng::Vector2>*, 4> lists{&basicCinematicPosData.diamondCinematicPos,
                                                     &basicCinematicPosData.clubsCinematicPos,
                                                     &basicCinematicPosData.heartCinematicPos,
                                                     &basicCinematicPosData.spadeCinematicPos};
    for (std::size_t s = 0; s < 4; ++s) {
        eng::SplineCurve* curve = BasicBGCurve[s];
        // A suit without a curve keeps the list it had.
        if (!curve || !ghostCard) continue;
        // Shared with the tween: it may outlive this routine (stopped when the tool goes away).
        auto sampled = std::make_shared<std::vector<eng::Vector2>>();
        curve->GetGameObject()->SetActive(true);
        const auto* info = curve->GetGameObject()->GetComponent<BasicCinematicInfo>();
        const float duration = info ? info->basicCinematicduration2 : 8.0f;
        curve->SetFollower(ghostCard);
        co_await eng::NextFrame{};
        auto finished = std::make_shared<bool>(false);
        eng::Ref<eng::SplineCurve> curveRef(curve);
        eng::Ref<eng::GameObject> holder(CardHolder);
        eng::Ref<eng::GameObject> ghost(ghostCard);
        // The cursor runs from 1 down to 0, so the points are stored against the direction of the
        // curve, and cards that follow the list travel that way.
        eng::Tweens::Float(1.0f, 0.0f, duration, [curveRef, holder, ghost, sampled](float v) {
            if (eng::SplineCurve* c = curveRef.Get()) c->SetCursorRatio(v);
            if (ghost && holder) {
                // Stored in CardHolder's space because the suit shows parent the cards there and
                // set these points as local positions.
                const eng::Vector3 p = holder->Transform()->InverseTransformPoint(ghost->Transform()->Position());
                sampled->push_back({p.x, p.y});
            }
        })->SetEase(eng::Ease::Linear)->OnComplete([finished] { *finished = true; })->OnKill([finished] {
            *finished = true;
        });
        eng::WaitUntil sampledAll([finished] { return *finished; });
        co_await sampledAll;
        co_await eng::NextFrame{};
        curve->ClearFollower();
        curve->GetGameObject()->SetActive(false);
        *lists[s] = std::move(*sampled);
    }
    eng::Log::Info("DONE");
    const auto path = eng::Folders::Data() / "basicCinematicPosDataPath.data";
    eng::FileIO::WriteAtomic(path, eng::Json::ToText(basicCinematicPosData.ToJson()));
    eng::Log::Info("basicCinematicPosData path: {}", path.string());
    // Left until all four suits are sampled; the curves are then thinned from the new lists.
    BuildSuitCurves();
}

// Loads the lists that GenList saved in place of the bundled ones. They last until the next screen
// change, when LoadPointLists fills the same data again.
void CinematicTool::Getlistdata() {
    const auto path = eng::Folders::Data() / "basicCinematicPosDataPath.data";
    eng::Log::Info("basicCinematicPosData path: {}", path.string());
    const auto text = eng::FileIO::ReadText(path);
    // No saved file is a normal case: the current lists stay.
    if (!text) return;
    // Only the first line is parsed. Without a line break find returns npos and substr takes the
    // whole text.
    const std::string firstLine = text->substr(0, text->find('\n'));
    if (auto json = eng::Json::Parse(firstLine)) {
        basicCinematicPosData = BasicCinematicPosData::FromJson(*json, path.string());
        BuildSuitCurves();
    } else {
        eng::Log::Warning("Cinematic: '{}' is not point data; the lists are kept", path.string());
    }
}

// --- lifecycle -------------------------------------------------------------------------------

void CinematicTool::Awake() {
    // The order is the show index that Play uses, and places 3 to 6 must match kSuitOfIndex:
    // clubs, heart, spade, diamond.
    cinematicAction = {[this] { ClassicCinematic(); }, [this] { LineCinemaic(); }, [this] { RotateCinematic(); },
                       [this] { clubsCinematic(); },   [this] { heartCinematic(); }, [this] { spadeCinematic(); },
                       [this] { diamondCinematic(); }};
    // The lists are there from the start: a win before any screen change must find them.
    FitCanvas();
    LoadPointLists();
    HEventSystem* hub = HEventSystem::Instance();
    // The handlers capture this, so OnDestroy has to remove them before the tool is gone.
    hub->OnResolutionChange.Subscribe([this] { OnResolutionChange(); }, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
}

void CinematicTool::OnDestroy() {
    // During shutdown the application may already be gone, and then there is no hub to look up.
    if (eng::Application::Current())
        if (HEventSystem* hub = Existing<HEventSystem>()) hub->UnsubscribeAll(this);
}

void CinematicTool::Update() {
    // A new deal (from the result screen, the win box, or a key) ends the show and forgets a
    // result screen still to come, so it can never open over the new game.
    if ((m_running >= 0 || ShowWinPopup) && DealRunning()) {
        // Cleared before EndShow, which gives the input back only when no result screen is
        // pending.
        ShowWinPopup = nullptr;
        // False, because the deal now owns the cards and hiding or resetting them would disturb
        // it.
        if (m_running >= 0) EndShow(false);
        // Needed when the show had already ended and only the result screen was pending, since
        // EndShow is not called then.
        if (UIManager* ui = Existing<UIManager>(false)) ui->ReleaseInput(kInputOwner);
    }
}
