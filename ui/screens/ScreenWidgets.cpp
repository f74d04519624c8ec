#include "ui/screens/ScreenWidgets.h"

#include "assets/GameArt.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

namespace ScreenWidgets {

eng::Image* AddPanelImage(eng::GameObject* go, const char* spriteName, eng::Color plain) {
    auto* image = go->AddComponent<eng::Image>();
    std::shared_ptr<eng::Sprite> sprite = GameArt::UiSprite(UIManager::CurrentTheme(), spriteName);
    if (sprite) {
        image->SetSprite(sprite);
        image->SetType(eng::Image::Type::Sliced);
    } else {
        image->SetColor(plain);
    }
    return image;
}

eng::GameObject* Child(eng::GameObject* parent, const char* name, eng::Vector2 size, eng::Vector2 at) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetSizeDelta(size);
    go->Transform()->SetAnchoredPosition(at);
    return go;
}

Xlabel* AddLabel(eng::GameObject* go, float fontSize, bool bold, eng::Color colour) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    return go->AddComponent<Xlabel>();
}

eng::Button* AddButton(eng::GameObject* parent, const char* name, const char* sprite, eng::Color plain,
                       eng::Color ink, eng::Vector2 size, eng::Vector2 at, Xlabel** label) {
    eng::GameObject* go = Child(parent, name, size, at);
    eng::Image* image = AddPanelImage(go, sprite, plain);
    auto* button = go->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    // The press tint multiplies the art; a plain box keeps its own colour.
    if (image->GetSprite()) button->SetTransition(eng::Selectable::Transition::ColorTint);
    eng::GameObject* textGo = eng::GameObject::Create("Text", go);
    textGo->Transform()->StretchToParent();
    Xlabel* text = AddLabel(textGo, 46.0f, true, ink);
    if (label) *label = text;
    return button;
}

eng::GameObject* BuildDialogFrame(eng::GameObject& root, GameScreen id, eng::Vector2 panelSize,
                                  const std::string& titleKey) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kBackdrop);
    eng::GameObject* content = Child(&root, "UIContent", panelSize, {0.0f, 0.0f});
    AddPanelImage(content, "panel", kPanelPlain);

    eng::GameObject* titleGo = Child(content, "txtTitle", {panelSize.x - 300.0f, 110.0f}, {0.0f, 0.0f});
    titleGo->Transform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    titleGo->Transform()->SetAnchoredPosition({0.0f, -84.0f});
    AddLabel(titleGo, 60.0f, true, kInk)->SetKey(titleKey);

    eng::GameObject* close = Child(content, "btnCloseX", {MinTouchSide, MinTouchSide}, {0.0f, 0.0f});
    close->Transform()->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close->Transform()->SetAnchoredPosition({-84.0f, -84.0f});
    eng::Image* disc = AddPanelImage(close, "button_round", kButtonLightPlain);
    disc->SetType(eng::Image::Type::Simple);
    disc->SetColor(kButtonLightPlain);
    eng::GameObject* icon = Child(close, "Icon", {56.0f, 56.0f}, {0.0f, 0.0f});
    eng::Image* glyph = AddPanelImage(icon, "icon_close", kInk);
    glyph->SetType(eng::Image::Type::Simple);
    glyph->SetColor(kInk);
    glyph->SetRaycastTarget(false);
    auto* button = close->AddComponent<eng::Button>();
    button->SetTargetGraphic(disc);
    button->OnClick().Subscribe([id] {
        if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(id);
    });
    return content;
}

} // namespace ScreenWidgets
