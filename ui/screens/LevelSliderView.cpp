/*
 * Shows the player's avatar, name, title and level, and plays the level bar's animation. Events
 * for orientation, avatar, title and language each lead to a small refresh method, and enabling
 * the component runs the refreshes for all but the level. The level comes from the caller:
 * SetSlider draws it at once, while TweenSlider has LevelBarPlan make two tracks and Play turns
 * each into a sequence. Both stop the running sequences first, so two animations never write to
 * the bar together. Each refresh skips a widget that is not set.
 */
#include "ui/screens/LevelSliderView.h"

#include "presentation/OrientationManager.h"
#include "progression/ConfigManager.h"
#include "rules/PlayerStat.h"
#include "services/PlatformServices.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/LocalizationManager.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

struct RowPlace {
    eng::Vector2 level, name, title;
    eng::TextAnchor align;
    // Inside the level row: the level text and its bar side by side, or the text above the bar.
    eng::Vector2 levelText, bar;
};
// Beside the avatar in portrait, under it in landscape.
constexpr RowPlace kPortraitRows{{430.0f, 75.0f},  {430.0f, 0.0f}, {430.0f, -75.0f}, eng::TextAnchor::MiddleLeft,
                                 {-205.0f, 0.0f}, {85.0f, 0.0f}};
// The level text sits above the bar instead of beside it: centres at 30 and -22 within a row
// centred at -225, below the avatar's lower edge at -100.
constexpr RowPlace kLandscapeRows{{0.0f, -225.0f}, {0.0f, -300.0f}, {0.0f, -375.0f}, eng::TextAnchor::MiddleCenter,
                                  {0.0f, 30.0f},   {0.0f, -22.0f}};

// Null when there is no GameStates; callers then fall back to avatar 0, title 0 and no profile
// dot.
PlayerStat* Profile() {
    GameStates* states = Existing<GameStates>(false);
    return states ? &states->playerStat : nullptr;
}

} // namespace

// Each subscription names this view as its owner, which is what OnDestroy uses to remove them.
void LevelSliderView::Awake() {
    HEventSystem* hub = HEventSystem::Instance();
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    hub->OnAvatarPick.Subscribe([this] { OnAvatarPick(); }, this);
    hub->OnTitlePick.Subscribe([this] { OnTitlePick(); }, this);
    LocalizationManager::Instance()->ChangeLanguageAction.Subscribe(
        [this] {
            // Only these three texts hold localized words. The experience text is numbers or MAX
            // and needs no refresh.
            ChangeLvText();
            OnTitlePick();
            RefreshName();
        },
        this);
}

// The sequences are stopped in every case, but the event hub and the localization manager are
// touched only while an application is current.
void LevelSliderView::OnDestroy() {
    StopTween();
    if (!eng::Application::Current()) return;
    HEventSystem::Instance()->UnsubscribeAll(this);
    if (auto* loc = Existing<LocalizationManager>()) loc->ChangeLanguageAction.UnsubscribeOwner(this);
}

// The name has no change event of its own here, so enabling the view and switching language are
// the moments it is read again.
void LevelSliderView::OnEnable() {
    OnAvatarPick();
    OnTitlePick();
    RefreshName();
    OnOrientationHaveChanged();
}

void LevelSliderView::ChangeLvText() {
    if (!lvText) return;
    lvText->SetText(fmt::format("{}.{}", LocalizationManager::Instance()->GetLocalizedValue("Home_Level"), currentlv));
}

void LevelSliderView::SetFill(float amount) {
    if (fillImage) fillImage->SetFillAmount(amount);
}

void LevelSliderView::SetCount(int value, int max) {
    if (expText) expText->SetText(fmt::format("{}/{}", value, max));
}

// Stopping comes first, or a running sequence would overwrite the values set here. {3, 30, 120}
// shows 30/120 and a quarter of the bar; a span of 0 or a level at the maximum shows MAX and a
// full bar.
void LevelSliderView::SetSlider(const LevelInfo& level) {
    StopTween();
    currentlv = level[0];
    ChangeLvText();
    if (level[2] != 0 && level[0] < ConfigManager::Instance()->UserLevelConfigAsset.maxLevel) {
        SetCount(level[1], level[2]);
        SetFill(LevelBarPlan::FillOf(level));
    } else {
        if (expText) expText->SetText("MAX");
        SetFill(1.0f);
    }
}

// Covers the fill and text tracks only, not the level text's scale pop, the delayed dot or the
// burst.
bool LevelSliderView::IsTweening() const {
    for (const auto& seq : m_running)
        if (seq && seq->IsActive() && !seq->IsComplete()) return true;
    return false;
}

void LevelSliderView::StopTween() {
    for (auto& seq : m_running)
        if (seq && seq->IsActive()) seq->Kill();
    m_running.clear();
}

// The level text keeps what it shows until a PopLevel step, and a still plan draws nothing at all.
// The view should therefore already show `last`, for example through SetSlider.
void LevelSliderView::TweenSlider(const LevelInfo& last, const LevelInfo& next, int expPerWin) {
    StopTween();
    const LevelBarPlan plan =
        LevelBarPlan::Make(last, next, expPerWin, ConfigManager::Instance()->UserLevelConfigAsset.maxLevel);
    if (plan.still) {
        eng::Log::Info("Max lv, do nothing");
        return;
    }
    // The tracks are separate sequences started one after the other in the same call, so they run
    // side by side.
    Play(plan.fill, true);
    Play(plan.count, false);
}

void LevelSliderView::Play(const std::vector<LevelBarStep>& track, bool isFill) {
    using Kind = LevelBarStep::Kind;
    // The callbacks run later, when the view may be gone, so they hold a Ref and check it instead
    // of using a bare `this`.
    eng::Ref<LevelSliderView> self(this);
    auto alive = [self] { return self.Get() != nullptr; };
    auto seq = eng::Tweens::CreateSequence();
    seq->SetTarget(eng::Tweens::TargetOf(GetGameObject()));
    seq->SetAliveCheck(alive);
    for (const LevelBarStep& step : track) {
        switch (step.kind) {
        case Kind::Fill:
            seq->Append(eng::Tweens::Float(step.from, step.to, step.duration, [self](float v) {
                            if (self) self->SetFill(v);
                        })->SetEase(eng::Ease::Linear));
            break;
        case Kind::ResetFill:
            seq->AppendCallback([self] {
                if (self) self->SetFill(0.0f);
            });
            break;
        case Kind::Count: {
            // Copied by value because the step belongs to TweenSlider's local plan, which no
            // longer exists when the callback runs. The text and the level below are copied for
            // the same reason.
            const int max = step.countMax;
            seq->Append(eng::Tweens::Int(step.countFrom, step.countTo, step.duration, [self, max](int v) {
                            if (self) self->SetCount(v, max);
                        })->SetEase(eng::Ease::Linear));
            break;
        }
        case Kind::ShowText: {
            const std::string text = step.text;
            seq->AppendCallback([self, text] {
                if (self && self->expText) self->expText->SetText(text);
            });
            break;
        }
        case Kind::PopLevel: {
            const int level = step.level;
            seq->AppendCallback([self, level] {
                if (self) self->changeLvTextAnim(level);
            });
            break;
        }
        }
    }
    (void)isFill;
    m_running.push_back(seq);
}

void LevelSliderView::changeLvTextAnim(int level) {
    currentlv = level;
    ChangeLvText();
    if (lvText) {
        eng::RectTransform* tr = lvText->GetGameObject()->Transform();
        // Stops the scaling left from an earlier pop before a new one starts. The target is the
        // text's object, while the sequences are bound to the view's own object, so the sequence
        // that called this goes on.
        eng::Tweens::Kill(lvText->GetGameObject());
        tr->SetLocalScale({1.5f, 1.5f, 1.0f});
        eng::Tweens::Scale(tr, 1.0f, 1.0f)->SetEase(eng::Ease::OutBack);
    }
    const PlayerStat* stat = Profile();
    // The flag is read now, not after the delay. A dot that is already showing is left alone, so
    // it does not shrink and grow again at each level.
    if (AvatarNoti && !AvatarNoti->ActiveSelf() && stat && stat->isNotiProfile) {
        eng::Ref<eng::GameObject> dot(AvatarNoti);
        eng::Tweens::DelayedCall(0.5f, [dot] {
            eng::GameObject* go = dot.Get();
            if (!go) return;
            go->SetActive(true);
            go->Transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
            eng::Tweens::Scale(go->Transform(), 1.0f, 0.7f)->SetEase(eng::Ease::OutBack);
        });
    }
    if (lvUpFx) {
        // Off and on again restarts the burst.
        lvUpFx->SetActive(false);
        // Held by Ref, as the object may be destroyed before the delayed call comes.
        eng::Ref<eng::GameObject> fx(lvUpFx);
        eng::Tweens::DelayedCall(0.0f, [fx] {
            if (eng::GameObject* go = fx.Get()) go->SetActive(true);
        });
    }
}

void LevelSliderView::OnAvatarPick() {
    if (!AvatarImage) return;
    const PlayerStat* stat = Profile();
    auto sprite = ConfigManager::Instance()->AvatarSprite(stat ? stat->setting.AvatarPick : 0);
    AvatarImage->SetSprite(sprite);
    // Without the art the avatar is a soft disc rather than a loud box.
    AvatarImage->SetColor(sprite ? eng::Color::White() : eng::Color{0.75f, 0.8f, 0.85f, 1.0f});
}

void LevelSliderView::OnTitlePick() {
    if (!TitleText) return;
    const PlayerStat* stat = Profile();
    const auto& titles = ConfigManager::Instance()->TitlesConfig.data;
    if (titles.empty()) {
        TitleText->SetText("");
        return;
    }
    // Negative picks are raised to 0 before the cast, since -1 would become a huge unsigned
    // number. A pick past the end also falls back to the first title: with 5 titles, 7 gives 0.
    std::size_t pick = stat ? static_cast<std::size_t>(std::max(stat->setting.TitlePick, 0)) : 0;
    if (pick >= titles.size()) pick = 0;
    TitleText->SetText(LocalizationManager::Instance()->GetLocalizedValue(titles[pick].Title));
}

void LevelSliderView::RefreshName() {
    if (!userNameText) return;
    std::string name = PlatformServices::Get().UserName();
    if (name.empty()) name = LocalizationManager::Instance()->GetLocalizedValue("Profile_DefaultName");
    userNameText->SetText(name);
}

// Portrait is used when there is no orientation manager.
void LevelSliderView::OnOrientationHaveChanged() {
    auto* orientation = Existing<OrientationManager>();
    const RowPlace& place = !orientation || orientation->IsPortrait ? kPortraitRows : kLandscapeRows;
    auto placeRow = [&](eng::RectTransform* rect, eng::Vector2 at) {
        if (!rect) return;
        rect->SetAnchoredPosition(at);
        // Passing true takes in inactive children as well, so a text hidden during the change is
        // still aligned. The experience text lies inside the level row but stays centred on its
        // bar.
        for (eng::Text* text : rect->GetGameObject()->GetComponentsInChildren<eng::Text>(true))
            if (text != expText) text->SetAlignment(place.align);
    };
    placeRow(LevelTextRect, place.level);
    if (lvText) lvText->GetGameObject()->Transform()->SetAnchoredPosition(place.levelText);
    // The bar is reached as the fill image's parent, because the view keeps no pointer to it.
    if (fillImage && fillImage->GetGameObject()->Parent())
        fillImage->GetGameObject()->Parent()->Transform()->SetAnchoredPosition(place.bar);
    placeRow(NameTextRect, place.name);
    placeRow(TitleTextRect, place.title);
}
