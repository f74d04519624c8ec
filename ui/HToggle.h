#pragma once
// A toggle's looks (on, off, disabled) on a button; within an HToggleGroup a tap selects it.
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HToggleGroup;

class HToggle : public eng::Component {
public:
    bool isDisable = false;
    bool isOn = false;
    eng::Ref<eng::GameObject> OnGo;
    eng::Ref<eng::GameObject> OffGo;
    eng::Ref<eng::GameObject> DisableGo;
    eng::Color OnTextColor = eng::Color::White();
    eng::Color OffTextColor = eng::Color::White();
    eng::Ref<eng::Text> TextToChangeColor;
    HToggleGroup* hToggleGroup = nullptr;

    void ChangeStatus(bool isOn);
    void DisableToggle(bool isDisable);
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Button> m_button;
};
