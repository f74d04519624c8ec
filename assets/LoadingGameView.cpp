/*
 * Drives a loading bar and its trailing dots: a routine started in Awake animates the text, while
 * Start and the progress reports both move the bar through TweenTo.
 */
#include "assets/LoadingGameView.h"

#include "engine/core/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadingGameView::Awake() { updateAnimCoroutine = StartRoutine(UpdateAnim()); }

void LoadingGameView::Start() { TweenTo(0.95f, 4.0f); }

float LoadingGameView::Value() const { return sliderLoading.Get() ? sliderLoading.Get()->FillAmount() : 0.0f; }

void LoadingGameView::TweenTo(float value, float seconds) {
    eng::Image* bar = sliderLoading.Get();
    if (!bar) return;
    // Kill comes before Fade so that an older tween cannot go on writing the fill against the new
    // one.
    eng::Tweens::Kill(bar);
    eng::Ref<eng::Image> ref(bar);
    eng::Tweens::Fade(
        bar, [ref] { return ref.Get() ? ref.Get()->FillAmount() : 0.0f; },
        [ref](float v) {
            if (ref.Get()) ref.Get()->SetFillAmount(v);
        },
        value, seconds);
}

void LoadingGameView::OnUpdateProcessLoading(bool isCompleted, float process) {
    if (isCompleted) StopRoutine(updateAnimCoroutine);
    TweenTo(process, 0.1f);
}

eng::Routine LoadingGameView::UpdateAnim() {
    m_baseText = txtLoading.Get() ? txtLoading.Get()->GetText() : std::string();
    float sum = 0.0f;
    int steps = 0;
    while (true) {
        co_await eng::NextFrame{};
        sum += eng::Application::Get().GetTime().DeltaTime();
        if (sum <= countdownTimeUpdate) continue;
        sum = 0.0f;
        eng::Text* text = txtLoading.Get();
        if (!text) continue;
        // With maxCountUpdate at 3, ticks one to three each add a dot and the fourth restores the
        // base text.
        if (++steps > maxCountUpdate) {
            steps = 0;
            text->SetText(m_baseText);
        } else {
            text->SetText(text->GetText() + ".");
        }
    }
}
