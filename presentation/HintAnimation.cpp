// The hint sequence: each suggested move shown in turn by a copy of the card gliding inside the
// hint frame, the stock hint (a stock-looking card travelling to the waste, or the stock button
// glowing), and its cancellation. Hint copies are never part of the desk.
#include "presentation/AnimationManager.h"
#include "presentation/Glow.h"
#include "presentation/HintCancel.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/AudioManager.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "util/PositionOf.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Seconds. A suggested move takes a glide and a pause, 0.5 + 0.5, so a hint of three moves runs
// for about three seconds.
constexpr float kGlide = 0.5f;
constexpr float kPause = 0.5f;
constexpr float kGlowFade = 0.2f;
constexpr float kGlowHold = 0.7f;
// A glide that never reports its arrival (its copy taken away) ends the step after this long.
constexpr float kGlideLimit = 3.0f;


std::string HintText(int number, int count) {
    LocalizationManager* loc = LocalizationManager::Instance();
    return LocalizationManager::FormatText(loc->GetLocalizedValue("Gameplay_Hint_Text"),
                                           {std::to_string(number), std::to_string(count)});
}

// The HUD's announcement line shows the hint's count; the HUD follows these on the hub.
void Announce(const std::string& text) {
    if (auto* hub = HEventSystem::Instance()) hub->AnnouncementShow.Raise(text);
}
void EndAnnouncement(bool isDisable) {
    if (auto* hub = HEventSystem::Instance()) hub->AnnouncementHide.Raise(isDisable);
}

// The frame (made on first use in the hint layer) sized for a card and `extra` more height.
void ShowFrame(AnimationManager* am, eng::GameObject* on, float extra) {
    // The frame is built once and its parts are kept on the manager, so later hints only resize
    // and move it. Without a hint layer it hangs under the manager's own object.
    if (!am->GlowParent) {
        am->GlowParent = Glow::Create(am->HintHolder ? am->HintHolder : am->GetGameObject(), am->hintBaseWidth,
                                      am->hintBaseHeight);
        am->Glow = am->GlowParent->FindChild("Glow")->Transform();
        am->glowcanvas = am->GlowParent->GetComponent<eng::CanvasGroup>();
    }
    // Only the height takes the extra; the top edge stays at half the base height. With a base of
    // 200 and 60 extra, the top stays at +100 and the bottom drops from -100 to -160, over the
    // stacked cards.
    const float height = am->hintBaseHeight + extra;
    if (am->Glow) {
        am->Glow->SetSizeDelta({am->hintBaseWidth, height});
        am->Glow->SetAnchoredPosition({0.0f, am->hintBaseHeight * 0.5f});
    }
    if (am->glowcanvas) {
        // The fade-out of a recycle hint runs on after isHint is cleared, when turnOffHint returns
        // early and does not stop it. Left running, it would fade this new frame away and then
        // switch it off.
        eng::Tweens::Kill(am->glowcanvas);
        am->glowcanvas->SetAlpha(1.0f);
    }
    am->GlowParent->SetActive(true);
    // The copy was spawned under the same holder just before, so the frame has to move behind it
    // in the sibling order to draw on top.
    am->GlowParent->SetAsLastSibling();
    am->GlowParent->Transform()->SetPosition(PositionOf(on));
    if (auto* glow = am->GlowParent->GetComponent<Glow>()) glow->follow = on;
}

void StopFollowing(AnimationManager* am) {
    if (!am->GlowParent) return;
    if (auto* glow = am->GlowParent->GetComponent<Glow>()) glow->follow.Reset();
}

// Takes one copy out of the show while the hint goes on. It leaves CardHintList so that a later
// cancel does not despawn it a second time, and the frame and the tweens let go of it before it is
// handed back.
void ReturnCopy(AnimationManager* am, eng::GameObject* copy) {
    std::erase(am->CardHintList, copy);
    StopFollowing(am);
    eng::Tweens::Kill(copy);
    if (GameManager* gm = GameManager::Instance()) gm->DeSpawnCard(copy);
}

// Levels of cards stacked on a copy (its chain of pooled copies).
int StackedLevels(const eng::GameObject* copy) {
    // Goes down one card child at a time and does not count the copy itself: a copy carrying two
    // cards gives 2, a single card gives 0. Children without a Card, such as pictures, are passed
    // over.
    int k = 0;
    for (const eng::GameObject* go = copy; go;) {
        const eng::GameObject* next = nullptr;
        for (const auto& child : go->Children())
            if (child->GetComponent<Card>()) next = child.get();
        if (next) ++k;
        go = next;
    }
    return k;
}

// The normal end of a run. Once isHint is false, turnOffHint does nothing, so copies must be
// returned or forgotten before this is called.
void EndRun(AnimationManager* am) {
    if (am->GlowParent) am->GlowParent->SetActive(false);
    EndAnnouncement(true);
    am->isHint = false;
}

// Polls doneMove, which the glide sets on arrival. Time is counted as 1/60 a frame, so the limit
// is about 180 frames: three seconds at 60 frames a second, 1.5 at 120. It also returns when the
// manager is gone, so callers check their own reference afterwards.
eng::Routine WaitForGlide(eng::Ref<AnimationManager> am) {
    for (float waited = 0.0f; waited < kGlideLimit; waited += 1.0f / 60.0f) {
        if (!am || am->doneMove) co_return;
        co_await eng::NextFrame();
    }
    eng::Log::Warning("AnimationManager: a hint glide did not arrive; the hint goes on");
}

// The list is taken by value because the routine outlives the call that started it. The manager is
// held by a Ref and tested after the waits, since it can be destroyed during any of them.
eng::Routine MovesHint(eng::Ref<AnimationManager> self, std::vector<MoveData> moves) {
    const int n = static_cast<int>(moves.size());
    for (int i = 0; i < n; ++i) {
        AnimationManager* am = self.Get();
        GameManager* gm = GameManager::Instance();
        if (!am || !gm) co_return;
        const MoveData& move = moves[std::size_t(i)];
        // A skipped move keeps its number: if the first of three is skipped, the first one shown
        // is announced as 2 of 3.
        if (!Cards::IsValidID(move.from.ID) || gm->cardsList.size() != 52) continue;
        Announce(HintText(i + 1, n));
        Card* card = gm->cardsList[std::size_t(move.from.ID)];
        const eng::Vector3 start = PositionOf(card->GetGameObject());
        Card* copy = gm->SpawnCard(card, false, false, am->HintHolder, start, cardStatus::showedInPlieButNotTop);
        if (!copy) continue;
        eng::GameObject* copyGo = copy->GetGameObject();
        am->CardHintList.push_back(copyGo);
        const int k = StackedLevels(copyGo);
        const int from = move.from.LocationCode;
        float extra = 0.0f;
        // Each card stacked on the copy adds one step of its pile's spacing: three of them at a
        // padding of 40 make the frame 120 taller. Other locations are not spread this way and
        // have no entry to read.
        if (k > 0 && Location::IsPile(from) && std::size_t(from) < gm->CurrentShowPaddingtop.size())
            extra = static_cast<float>(k * gm->CurrentShowPaddingtop[std::size_t(from)]);
        ShowFrame(am, copyGo, extra);
        // Cleared before the glide starts; a true left by the previous glide would end the wait at
        // once.
        am->doneMove = false;
        eng::Ref<eng::GameObject> copyRef(copyGo);
        co_await am->MoveCard(copyGo, move, kGlide, start);
        co_await WaitForGlide(self);
        if (!self) co_return;
        EndAnnouncement(false);
        co_await eng::WaitSeconds(kPause);
        if (!self) co_return;
        // The Ref tells whether the copy still exists. If not, the raw pointer serves only as a
        // key to remove from the list and is not followed.
        if (copyRef) ReturnCopy(self.Get(), copyRef.Get());
        else std::erase(self->CardHintList, copyGo); // gone with its holder: only forget it
    }
    if (self) EndRun(self.Get());
}

eng::Routine StockHint(eng::Ref<AnimationManager> self) {
    AnimationManager* am = self.Get();
    GameManager* gm = GameManager::Instance();
    if (!am || !gm) co_return;
    Announce(HintText(1, 1));
    const eng::Vector3 start = PositionOf(gm->StockBtImage);
    Card* copy = gm->SpawnCard(nullptr, false, true, am->HintHolder, start, cardStatus::inStock);
    if (!copy) {
        // isHint is already set by now, so the run has to be closed even though nothing was shown.
        EndRun(am);
        co_return;
    }
    eng::GameObject* copyGo = copy->GetGameObject();
    eng::Ref<eng::GameObject> copyRef(copyGo);
    am->CardHintList.push_back(copyGo);
    ShowFrame(am, copyGo, 0.0f);
    am->doneMove = false;

    eng::Vector3 target;
    // From three waste cards on, the drawn card takes the place of the current last one, so that
    // position is the target. With none, one or two, the place has to be measured.
    if (gm->Waste.size() > 2) {
        target = PositionOf(gm->Waste.back()->GetGameObject());
    } else {
        // Where the next waste card will stand: a ghost hung where it would go, read a frame later.
        HintCancel* runner = HintCancel::Of(am);
        if (UIManager* ui = UIManager::Instance()) {
            ui->HoldInput("hint");
            // Marks the hold as taken by this hint. Either the code after the wait or turnOffHint
            // clears the mark and gives the hold back, so it is released once whichever comes
            // first.
            runner->hintBlockedInput = true;
        }
        eng::GameObject* holder = gm->Waste.empty() ? gm->WasteLayout : gm->Waste.back()->GetGameObject();
        eng::Ref<eng::GameObject> ghost(am->GhostCard);
        if (ghost && holder) {
            ghost->SetParent(holder, false);
            ghost->Transform()->SetLocalPosition({});
        }
        co_await eng::NextFrame();
        if (!self) co_return;
        am = self.Get();
        target = ghost ? PositionOf(ghost.Get()) : PositionOf(holder);
        // The ghost goes back to the drag holder so that it does not stay among the waste cards; a
        // cancel during the wait does the same in turnOffHint.
        if (ghost && am->DragHolder) ghost->SetParent(am->DragHolder, false);
        if (runner->hintBlockedInput) {
            runner->hintBlockedInput = false;
            if (UIManager* ui = UIManager::Instance()) ui->ReleaseInput("hint");
        }
    }
    if (!copyRef) {
        std::erase(self->CardHintList, copyGo);
        EndRun(self.Get());
        co_return;
    }
    // The callback captures the Ref and not the raw pointer, as the tween can finish after the
    // manager is gone.
    eng::Tweens::Move(copyRef->Transform(), target, kGlide)->SetEase(eng::Ease::InSine)->OnComplete([self] {
        if (AnimationManager* m = self.Get()) m->doneMove = true;
    });
    co_await WaitForGlide(self);
    co_await eng::WaitSeconds(kPause);
    if (!self) co_return;
    if (copyRef) ReturnCopy(self.Get(), copyRef.Get());
    else std::erase(self->CardHintList, copyGo);
    EndRun(self.Get());
}

// Used when there is no move and the stock is empty: no card glides, the frame just glows on the
// stock button. The hold starts together with the fade-in, so of its 0.7 seconds about 0.5 are at
// full opacity, followed by 0.2 of fade-out.
eng::Routine RecycleHint(eng::Ref<AnimationManager> self) {
    AnimationManager* am = self.Get();
    GameManager* gm = GameManager::Instance();
    if (!am || !gm) co_return;
    Announce(HintText(1, 1));
    ShowFrame(am, gm->StockBtImage, 0.0f);
    if (am->glowcanvas) {
        am->glowcanvas->SetAlpha(0.0f);
        eng::Tweens::FadeAlpha(am->glowcanvas, 1.0f, kGlowFade);
    }
    co_await eng::WaitSeconds(kGlowHold);
    if (!self) co_return;
    am = self.Get();
    EndAnnouncement(true);
    // The hint counts as over before the fade-out. A press during those last 0.2 seconds is
    // handled by the frame itself, and a new hint stops the fade in ShowFrame.
    am->isHint = false;
    // The frame fades out, then is ready at full opacity for the next hint.
    if (!am->glowcanvas) {
        StopFollowing(am);
        if (am->GlowParent) am->GlowParent->SetActive(false);
        co_return;
    }
    eng::Tweens::Kill(am->glowcanvas);
    eng::Tweens::FadeAlpha(am->glowcanvas, 0.0f, kGlowFade)->OnComplete([self] {
        AnimationManager* m = self.Get();
        if (!m) return;
        StopFollowing(m);
        if (m->GlowParent) m->GlowParent->SetActive(false);
        if (m->glowcanvas) m->glowcanvas->SetAlpha(1.0f);
    });
}

// Releases the blocker a frame after a cancel (the press that cancelled is over by then).
eng::Routine ReleaseLater() {
    co_await eng::NextFrame();
    if (UIManager* ui = UIManager::Instance()) ui->ReleaseInput("hint");
}

} // namespace

HintCancel* HintCancel::Of(AnimationManager* manager) {
    if (auto* existing = manager->GetGameObject()->GetComponent<HintCancel>()) return existing;
    return manager->GetGameObject()->AddComponent<HintCancel>();
}

void HintCancel::Update() {
    AnimationManager* am = GetGameObject()->GetComponent<AnimationManager>();
    if (!am || !am->isHint) return;
    for (const eng::InputEvent& e : eng::Application::Get().GetInput().FrameEvents()) {
        if (e.type == eng::InputEventType::PointerDown || e.type == eng::InputEventType::Back ||
            e.type == eng::InputEventType::Key) {
            am->turnOffHint();
            return;
        }
    }
}

void AnimationManager::HintAnimation(const std::vector<MoveData>& moves) {
    if (!HintHolder || !GhostCard || !DragHolder) LinkTable();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A new press starts afresh from the first suggestion.
    turnOffHint();
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("Hint");
    isHint = true;
    HintCancel* runner = HintCancel::Of(this);
    eng::Ref<AnimationManager> self(this);
    // Suggested moves come first, then drawing from the stock, and the stock button's glow only
    // when both are lacking.
    if (!moves.empty()) runner->StartRoutine(MovesHint(self, moves));
    else if (!gm->Stock.empty()) runner->StartRoutine(StockHint(self));
    else runner->StartRoutine(RecycleHint(self));
}

void AnimationManager::turnOffHint() {
    if (!isHint) return;
    HintCancel* runner = HintCancel::Of(this);
    // Stopped first, so that no routine resumes on copies that are being handed back below.
    runner->StopAllRoutines();
    GameManager* gm = GameManager::Instance();
    // ReturnCopy is not used here because it erases from the list being walked; the list is
    // cleared after the loop instead.
    for (eng::GameObject* copy : CardHintList) {
        eng::Tweens::Kill(copy);
        if (gm) gm->DeSpawnCard(copy);
    }
    CardHintList.clear();
    // The ghost is away from its holder only if the cancel came while the waste was being
    // measured.
    if (GhostCard && DragHolder && GhostCard->Parent() != DragHolder) GhostCard->SetParent(DragHolder, false);
    StopFollowing(this);
    if (glowcanvas) {
        eng::Tweens::Kill(glowcanvas);
        glowcanvas->SetAlpha(1.0f);
    }
    if (GlowParent) GlowParent->SetActive(false);
    EndAnnouncement(true);
    isHint = false;
    if (runner->hintBlockedInput) {
        runner->hintBlockedInput = false;
        // Started after StopAllRoutines, so this cancel does not stop it. An inactive runner could
        // not carry the routine, and the hold would stay, so there it is released at once.
        if (runner->IsActiveAndEnabled()) runner->StartRoutine(ReleaseLater());
        else if (UIManager* ui = UIManager::Instance()) ui->ReleaseInput("hint");
    }
}
