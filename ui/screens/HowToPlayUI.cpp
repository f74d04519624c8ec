/*
 * Drives the tutorial pages. The paged view reports a page change, which is only noted in
 * m_pendingPage; Update waits until the view has stopped moving and then calls ChangeEnd, which
 * sends the tracking event, plays the sound, fades the description over and moves the dot. A value
 * of -1 means that nothing is pending, and the busy entry made in OnInit reads the same field.
 */
#include "ui/screens/HowToPlayUI.h"

#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/core/BusyRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

int HowToPlayUI::PageCount() {
    // Without a loaded table (a bare test scene) the pictures drawn at build time decide.
    constexpr int kDrawnPages = 8;
    LocalizationManager* texts = Existing<LocalizationManager>();
    if (!texts || !texts->ContainsKeyLocalized("Tutorial_0")) return kDrawnPages;
    // Counts up to the first missing key, so the keys must run without a gap: with 0, 1, 2 and 4
    // present the result is 3.
    int count = 0;
    while (texts->ContainsKeyLocalized(fmt::format("Tutorial_{}", count))) ++count;
    return count;
}

void HowToPlayUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    // A page still gliding counts as motion for whoever waits for a quiet screen.
    if (eng::Application* app = eng::Application::Current())
        m_busy = eng::BusyRegistry::Of(*app).Add("tutorial page", [this] { return m_pendingPage >= 0; });
    // The view must be assigned before this runs, or page changes go unheard. If several come
    // during one glide, the last one wins.
    if (eng::PagedScrollView* view = horizontalScrollSnap.Get())
        view->OnPageChanged().Subscribe([this](int page) { m_pendingPage = page; }, this);
}

void HowToPlayUI::OnDestroy() {
    // The entry's function captures `this`, so it must be gone before the object is.
    if (eng::Application* app = eng::Application::Current(); app && m_busy) eng::BusyRegistry::Of(*app).Remove(m_busy);
    m_busy = 0;
    if (eng::PagedScrollView* view = horizontalScrollSnap.Get()) view->OnPageChanged().UnsubscribeOwner(this);
}

void HowToPlayUI::OnStart() {
    GUIBaseDialogHandler::OnStart();
    if (Xlabel* label = descriptionText.Get()) label->SetKey("Tutorial_0");
    ShowDots(0);
}

void HowToPlayUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    // Every visit starts at the first page.
    m_pendingPage = -1;
    if (eng::PagedScrollView* view = horizontalScrollSnap.Get()) view->SetPage(0, false);
    // Cleared again because SetPage may report its change through OnPageChanged; otherwise opening
    // the dialog could play the page sound and send a page event.
    m_pendingPage = -1;
    if (Xlabel* label = descriptionText.Get()) {
        // The old fade is ended before the key is set, so that its completion can't later write
        // the text of an earlier page over the first one.
        eng::Tweens::Kill(label->GetGameObject()->GetComponent<eng::Text>(), true);
        label->SetKey("Tutorial_0");
    }
    ShowDots(0);
}

void HowToPlayUI::Update() {
    const eng::PagedScrollView* view = horizontalScrollSnap.Get();
    // Without a view there is no glide to wait for, and a pending page is reported at once.
    if (m_pendingPage < 0 || (view && view->IsMoving())) return;
    const int page = m_pendingPage;
    m_pendingPage = -1;
    ChangeEnd(page);
}

void HowToPlayUI::ChangeEnd(int index) {
    // Tracking counts from 1: page 0 is sent as "_01", page 7 as "_08".
    ScreenActions::SendButton(gameScreen, fmt::format("_0{}", index + 1));
    ScreenActions::PlaySound("UI Move");
    Xlabel* label = descriptionText.Get();
    eng::Text* text = label ? label->GetGameObject()->GetComponent<eng::Text>() : nullptr;
    // Only this screen's own fades are cut short: the table's animations go on.
    StopAllRoutines();
    if (text) {
        eng::Tweens::Complete(text);
        eng::Ref<Xlabel> labelRef(label);
        const std::string key = fmt::format("Tutorial_{}", index);
        // The text changes while it is invisible, between a fade out and a fade in of
        // DescriptionFade each. The callback holds a Ref and not the bare pointer because the
        // label may be destroyed before the fade ends.
        eng::Tweens::FadeAlpha(text, 0.0f, DescriptionFade)->OnComplete([labelRef, key] {
            Xlabel* l = labelRef.Get();
            if (!l) return;
            l->SetKey(key);
            if (eng::Text* t = l->GetGameObject()->GetComponent<eng::Text>())
                eng::Tweens::FadeAlpha(t, 1.0f, DescriptionFade);
        });
    }
    ShowDots(index);
}

void HowToPlayUI::ShowDots(int index) {
    for (std::size_t i = 0; i < Dots.size(); ++i) {
        eng::Image* dot = Dots[i].Get();
        if (!dot) continue;
        const bool current = static_cast<int>(i) == index;
        // A missing sprite leaves the dot's image as it is; the alpha, 1 against 0.45, still marks
        // the current page.
        if (const auto& sprite = DotsSprite[current ? 1 : 0]) dot->SetSprite(sprite);
        dot->SetAlpha(current ? 1.0f : 0.45f);
    }
}

void HowToPlayUI::NextPage() {
    if (eng::PagedScrollView* view = horizontalScrollSnap.Get()) view->NextPage();
}

void HowToPlayUI::PreviousPage() {
    if (eng::PagedScrollView* view = horizontalScrollSnap.Get()) view->PreviousPage();
}

void HowToPlayUI::BntCloseClick() {
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Tutorial);
}
