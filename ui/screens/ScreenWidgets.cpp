/*
 * Builds the shared parts of the dialogs as trees of game objects, from single images and labels
 * up to a whole frame. Child creates and places an object, AddPanelImage gives it theme art or a
 * plain colour, and the larger helpers combine these with labels, buttons and toggles. Most return
 * the component that the caller still has to bind, key or fill. Positions are offsets from the
 * parent's centre until a helper changes the anchors, after which the position is set again.
 */
#include "ui/screens/ScreenWidgets.h"

#include "assets/GameArt.h"
#include "ui/HToggle.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <memory>

namespace ScreenWidgets {

// The theme is read once, when the image is built. With art, `plain` is ignored and no tint is
// set; a caller that wants one sets the colour afterwards.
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

eng::Text* AddPlainText(eng::GameObject* go, float fontSize, bool bold, eng::Color colour, eng::TextAnchor align) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(align);
    text->SetWrap(false);
    return text;
}

// The label comes back without a key, so the caller has to set one. The eng::Text is added first
// and can be fetched from the same object to change its size or alignment.
Xlabel* AddLabel(eng::GameObject* go, float fontSize, bool bold, eng::Color colour) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    return go->AddComponent<Xlabel>();
}

// The label is stretched over the whole button and written to `label` only when that is not null.
// Its key is left to the caller.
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

eng::Button* AddIconButton(eng::GameObject* parent, const char* name, const char* icon, const std::string& labelKey,
                           eng::Vector2 size, eng::Vector2 at, bool primary) {
    Xlabel* label = nullptr;
    eng::Button* button = AddButton(parent, name, primary ? "button" : "button_light",
                                    primary ? kButtonPlain : kButtonLightPlain, primary ? eng::Color::White() : kInk,
                                    size, at, &label);
    eng::GameObject* go = button->GetGameObject();
    // The icon takes half the button's height, up to 72: a height of 120 gives 60, and from 144
    // upwards it stays 72.
    const float iconSide = std::min(size.y * 0.5f, 72.0f);
    eng::GameObject* iconGo = Child(go, "Icon", {iconSide, iconSide}, {0.0f, 0.0f});
    eng::Image* glyph = AddPanelImage(iconGo, icon, primary ? eng::Color::White() : kInk);
    // AddPanelImage slices its art, which suits stretching panels; an icon has to scale as a
    // whole. The colour is set again because the art branch leaves it untouched.
    glyph->SetType(eng::Image::Type::Simple);
    glyph->SetColor(primary ? eng::Color::White() : kInk);
    glyph->SetRaycastTarget(false);
    eng::RectTransform* text = label->GetGameObject()->Transform();
    // AddButton has already made a text object, so an empty key hides it instead of leaving a
    // label without a key.
    if (labelKey.empty()) {
        // An icon alone, in the middle.
        label->GetGameObject()->SetActive(false);
        return button;
    }
    label->SetKey(labelKey);
    // A 400 by 130 button is wide, since 400 exceeds 234; a 200 by 200 one is not, since 200 is
    // below 360.
    if (size.x > size.y * 1.8f) {
        // Wide: the icon on the left, the label filling the rest.
        iconGo->Transform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        iconGo->Transform()->SetAnchoredPosition({iconSide * 0.5f + 34.0f, 0.0f});
        text->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // Inset by the icon on the left and a margin on the right.
        const float inLeft = iconSide + 50.0f, inRight = 20.0f;
        // The anchors span the button, so a negative size is an inset, and the shift splits it
        // unevenly. At 400 by 130 the icon side is 65 and inLeft 115: the width is 400 - 135 = 265
        // and the centre moves right by 47.5, so the label runs from 115 to 380.
        text->SetSizeDelta({-(inLeft + inRight), 0.0f});
        text->SetAnchoredPosition({(inLeft - inRight) * 0.5f, 0.0f});
    } else {
        // Tall: the icon above the label.
        iconGo->Transform()->SetAnchoredPosition({0.0f, size.y * 0.16f});
        // Anchors and pivot sit on the bottom edge, so the label grows upwards from 10 units above
        // it. At a height of 200 it covers 10 to 90, while the 72-unit icon, centred at 132,
        // covers 96 to 168.
        text->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        text->SetPivot({0.5f, 0.0f});
        text->SetSizeDelta({-16.0f, size.y * 0.4f});
        text->SetAnchoredPosition({0.0f, 10.0f});
    }
    if (size.y < 180.0f) label->GetGameObject()->GetComponent<eng::Text>()->SetFontSize(40.0f);
    return button;
}

Xlabel* AddCaption(eng::GameObject* parent, const char* name, const std::string& key, eng::Vector2 size,
                   eng::Vector2 at, float fontSize, bool left) {
    Xlabel* label = AddLabel(Child(parent, name, size, at), fontSize, false, kInk);
    if (left) label->GetGameObject()->GetComponent<eng::Text>()->SetAlignment(eng::TextAnchor::MiddleLeft);
    label->SetKey(key);
    return label;
}

// At a width of 800 the caption covers -400 to 200 and the switch 230 to 390, both measured from
// the row's centre. Neither look is selected here; the caller shows the current state through the
// toggle.
HToggle* AddSwitchRow(eng::GameObject* parent, const char* name, const std::string& captionKey, float width,
                      eng::Vector2 at) {
    eng::GameObject* row = Child(parent, name, {width, MinTouchSide}, at);
    row->AddComponent<eng::HitArea>();
    auto* button = row->AddComponent<eng::Button>();
    AddCaption(row, "Caption", captionKey, {width - 200.0f, MinTouchSide}, {-100.0f, 0.0f}, 44.0f, true);
    auto* toggle = row->AddComponent<HToggle>();
    for (bool on : {true, false}) {
        eng::GameObject* look = Child(row, on ? "On" : "Off", {160.0f, 90.0f}, {width * 0.5f - 90.0f, 0.0f});
        eng::Image* image = AddPanelImage(look, on ? "toggle_on" : "toggle_off", on ? kButtonPlain : kButtonLightPlain);
        // The looks let taps through, so the row's own HitArea and button receive them.
        image->SetRaycastTarget(false);
        (on ? toggle->OnGo : toggle->OffGo) = look;
    }
    (void)button;
    return toggle;
}

// Both looks fill the same rectangle and HToggle holds one for each state. The single label is
// shared, so its colour is switched along with them: white on the green look, dark ink on the
// light one.
HToggle* AddChoice(eng::GameObject* parent, const char* name, const std::string& labelKey, eng::Vector2 size,
                   eng::Vector2 at) {
    eng::GameObject* go = Child(parent, name, size, at);
    go->AddComponent<eng::HitArea>();
    go->AddComponent<eng::Button>();
    auto* toggle = go->AddComponent<HToggle>();
    for (bool on : {false, true}) {
        eng::GameObject* look = Child(go, on ? "On" : "Off", size, {0.0f, 0.0f});
        eng::Image* image = AddPanelImage(look, on ? "button" : "button_light", on ? kButtonPlain : kButtonLightPlain);
        image->SetRaycastTarget(false);
        (on ? toggle->OnGo : toggle->OffGo) = look;
    }
    eng::GameObject* textGo = eng::GameObject::Create("Text", go);
    textGo->Transform()->StretchToParent();
    Xlabel* label = AddLabel(textGo, 42.0f, true, kInk);
    label->SetKey(labelKey);
    toggle->TextToChangeColor = textGo->GetComponent<eng::Text>();
    toggle->OnTextColor = eng::Color::White();
    toggle->OffTextColor = kInk;
    return toggle;
}

eng::Button* AddCloseButton(eng::GameObject* parent, eng::Vector2 at) {
    eng::GameObject* close = Child(parent, "btnCloseX", {MinTouchSide, MinTouchSide}, at);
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
    return button;
}

PagedViewport AddPagedViewport(eng::GameObject* parent, eng::Vector2 size, eng::Vector2 at) {
    eng::GameObject* viewport = Child(parent, "Pages", size, at);
    viewport->AddComponent<eng::RectMask>();
    viewport->AddComponent<eng::HitArea>();
    auto* scroll = viewport->AddComponent<eng::PagedScrollView>();
    eng::GameObject* content = Child(viewport, "Content", size, {0.0f, 0.0f});
    scroll->SetContent(content->Transform());
    // One step equals the viewport's width, so the caller has to space pages by exactly that: at a
    // width of 900, pages start 0, 900 and 1800 units along.
    scroll->SetPageStep(size.x);
    return {scroll, content};
}

eng::GameObject* BuildDialogFrame(eng::GameObject& root, GameScreen id, eng::Vector2 panelSize,
                                  const std::string& titleKey) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kBackdrop);
    eng::GameObject* content = Child(&root, "UIContent", panelSize, {0.0f, 0.0f});
    AddPanelImage(content, "panel", kPanelPlain);

    // The 300 units taken off the width keep the centred title clear of the close button. That
    // button is 120 wide with its centre 84 from the right edge, so it reaches 144 units in, while
    // the title stops at 150.
    eng::GameObject* titleGo = Child(content, "txtTitle", {panelSize.x - 300.0f, 110.0f}, {0.0f, 0.0f});
    titleGo->Transform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    titleGo->Transform()->SetAnchoredPosition({0.0f, -84.0f});
    AddLabel(titleGo, 60.0f, true, kInk)->SetKey(titleKey);

    eng::Button* button = AddCloseButton(content, {0.0f, 0.0f});
    eng::RectTransform* close = button->GetGameObject()->Transform();
    // Anchoring to the corner keeps the button 84 units from both edges for any panel size.
    close->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close->SetAnchoredPosition({-84.0f, -84.0f});
    // The handler holds only the screen id and finds the UIManager at click time; without one, the
    // click does nothing.
    button->OnClick().Subscribe([id] {
        if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(id);
    });
    return content;
}

} // namespace ScreenWidgets
