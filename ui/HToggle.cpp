/*
 * Switches a toggle's optional objects and text between looks, and passes taps to the group, which
 * decides the selection and calls ChangeStatus back.
 */
#include "ui/HToggle.h"

#include "ui/HToggleGroup.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool show) {
    if (eng::GameObject* g = go.Get()) g->SetActive(show);
}
} // namespace

void HToggle::Awake() {
    // The toggle sits on a button: its taps are the toggle's.
    m_button = GetGameObject()->GetComponent<eng::Button>();
    if (eng::Button* button = m_button.Get()) button->OnClick().Subscribe([this] { OnClick(); }, this);
}

void HToggle::OnDestroy() {
    if (eng::Button* button = m_button.Get()) button->OnClick().UnsubscribeOwner(this);
    // The group holds raw pointers, so it has to drop this one before the toggle is gone.
    if (hToggleGroup) hToggleGroup->Forget(this);
    hToggleGroup = nullptr;
}

void HToggle::ChangeStatus(bool on) {
    isOn = on;
    Show(DisableGo, false);
    Show(OnGo, on);
    Show(OffGo, !on);
    if (eng::Text* text = TextToChangeColor.Get()) {
        text->GetGameObject()->SetActive(true);
        text->SetColor(on ? OnTextColor : OffTextColor);
    }
}

void HToggle::DisableToggle(bool disable) {
    isDisable = disable;
    // isOn is not touched by disabling, so enabling redraws the look from it and brings back the
    // text that was hidden.
    if (!disable) {
        ChangeStatus(isOn);
        return;
    }
    Show(DisableGo, true);
    Show(OnGo, false);
    Show(OffGo, false);
    if (eng::Text* text = TextToChangeColor.Get()) text->GetGameObject()->SetActive(false);
}

void HToggle::OnClick() {
    if (isDisable || !hToggleGroup) return;
    hToggleGroup->ToggleClick(this, true, true);
}
