/*
 * Builds dialog object trees in code. BuildPopUpTemplate makes the whole message box and hands its
 * parts to a UIMessageBox, while BuildDialogFrame makes a backdrop, panel, title and close button
 * and returns the panel for the caller to fill. Both use the same small helpers, which draw plain
 * coloured boxes when the theme has no sprite. RegisterDialogTemplates registers the message box
 * builder; the frame is called directly by other builders.
 */
#include "ui/dialogs/DialogTemplates.h"

#include "assets/GameArt.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"
#include "ui/Xlabel.h"
#include "util/Existing.h"

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace {

// The message box, in reference units (the canvas is 1080 wide in portrait, 1300 high in landscape).
constexpr eng::Vector2 kPanelSize{900.0f, 640.0f};
// Built at x 0 and x -205, the two 380 wide buttons overlap (-190 to 190 against -395 to -15).
// UIMessageBox::LayoutButtons gives them their places for one or two buttons.
constexpr eng::Vector2 kButtonSize{380.0f, 132.0f};
constexpr float kButtonRowY = -208.0f;
// Its alpha is also passed to UIMessageBox as backdropAlpha, so the built colour and the fade use
// the same value.
const eng::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const eng::Color kInk{0.16f, 0.17f, 0.2f, 1.0f};
const eng::Color kSoftInk{0.3f, 0.32f, 0.36f, 1.0f};
const eng::Color kPanelPlain{0.97f, 0.96f, 0.93f, 1.0f};
const eng::Color kButtonPlain{0.18f, 0.5f, 0.32f, 1.0f};
const eng::Color kButtonLightPlain{0.88f, 0.88f, 0.86f, 1.0f};

// A sliced image of the theme's interface art, or a plain box of `plain` without the art.
eng::Image* AddPanelImage(eng::GameObject* go, const char* spriteName, eng::Color plain) {
    // With art the colour is left alone, so the sprite keeps its own colours; a caller that wants
    // a tint sets it afterwards.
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

// The position is relative to the anchors the new object starts with. Callers that move the
// anchors set the position again after that.
eng::GameObject* Child(eng::GameObject* parent, const char* name, eng::Vector2 size, eng::Vector2 at) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetSizeDelta(size);
    go->Transform()->SetAnchoredPosition(at);
    return go;
}

// The Text and the Xlabel must share one object, because Xlabel looks for its text on its own
// GameObject. The label comes back without a key and shows nothing until SetKey.
Xlabel* AddLabel(eng::GameObject* go, float fontSize, bool bold, eng::Color colour) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    return go->AddComponent<Xlabel>();
}

// The label goes out through the last parameter because callers need both: the button for clicks
// and the label for its key.
eng::Button* AddButton(eng::GameObject* parent, const char* name, const char* sprite, eng::Color plain,
                       eng::Color ink, float x, Xlabel** label) {
    eng::GameObject* go = Child(parent, name, kButtonSize, {x, kButtonRowY});
    eng::Image* image = AddPanelImage(go, sprite, plain);
    auto* button = go->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    // The press tint multiplies the art; a plain box keeps its own colour.
    if (image->GetSprite()) button->SetTransition(eng::Selectable::Transition::ColorTint);
    eng::GameObject* textGo = eng::GameObject::Create("Text", go);
    textGo->Transform()->StretchToParent();
    *label = AddLabel(textGo, 46.0f, true, ink);
    return button;
}

} // namespace

void BuildPopUpTemplate(eng::GameObject& root) {
    // The backdrop takes every tap around the box: the table waits while a message is up.
    root.Transform()->StretchToParent();
    eng::Image* dim = root.AddComponent<eng::Image>();
    dim->SetColor(kBackdrop);

    eng::GameObject* content = Child(&root, "UIContent", kPanelSize, {0.0f, 0.0f});
    AddPanelImage(content, "panel", kPanelPlain);

    auto* title = AddLabel(Child(content, "txtTitle", {800.0f, 110.0f}, {0.0f, 228.0f}), 60.0f, true, kInk);
    auto* body = AddLabel(Child(content, "txtContent", {800.0f, 250.0f}, {0.0f, 30.0f}), 44.0f, false, kSoftInk);

    Xlabel* okText = nullptr;
    Xlabel* closeText = nullptr;
    eng::Button* ok = AddButton(content, "btnOK", "button", kButtonPlain, eng::Color::White(), 0.0f, &okText);
    eng::Button* close =
        AddButton(content, "btnClose", "button_light", kButtonLightPlain, kInk, -205.0f, &closeText);

    // The fields are filled after AddComponent returns, so code that runs inside that call still
    // sees them empty.
    auto* box = root.AddComponent<UIMessageBox>();
    box->gameScreen = GameScreen::PopUp;
    box->txtTitle = title;
    box->txtContent = body;
    box->btnOK = ok;
    box->btnOkText = okText;
    box->btnClose = close->GetGameObject();
    box->btnCloseText = closeText;
    box->backdrop = dim;
    box->backdropAlpha = kBackdrop.a;
}

eng::GameObject* BuildDialogFrame(eng::GameObject& root, GameScreen id, eng::Vector2 panelSize,
                                  const std::string& titleKey) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kBackdrop);
    eng::GameObject* content = Child(&root, "UIContent", panelSize, {0.0f, 0.0f});
    AddPanelImage(content, "panel", kPanelPlain);

    // The 240 leaves 120 units free on each side. The close button's centre is 72 from the right
    // edge and its half width is 48, together 120, so a centred title ends where the button
    // begins.
    eng::GameObject* titleGo = Child(content, "txtTitle", {panelSize.x - 240.0f, 110.0f}, {0.0f, 0.0f});
    titleGo->Transform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    titleGo->Transform()->SetAnchoredPosition({0.0f, -80.0f});
    AddLabel(titleGo, 60.0f, true, kInk)->SetKey(titleKey);

    eng::GameObject* close = Child(content, "btnCloseX", {96.0f, 96.0f}, {0.0f, 0.0f});
    close->Transform()->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close->Transform()->SetAnchoredPosition({-72.0f, -80.0f});
    eng::Image* disc = AddPanelImage(close, "button_round", kButtonLightPlain);
    // AddPanelImage slices the art and leaves it untinted. A round button is drawn whole and in
    // the light button colour, so type and colour are both set again.
    disc->SetType(eng::Image::Type::Simple);
    disc->SetColor(kButtonLightPlain);
    eng::GameObject* icon = Child(close, "Icon", {48.0f, 48.0f}, {0.0f, 0.0f});
    eng::Image* glyph = AddPanelImage(icon, "icon_close", kInk);
    glyph->SetType(eng::Image::Type::Simple);
    glyph->SetColor(kInk);
    // The icon lies over the disc; without this it would catch the taps meant for the button's own
    // graphic.
    glyph->SetRaycastTarget(false);
    auto* button = close->AddComponent<eng::Button>();
    button->SetTargetGraphic(disc);
    // Captures the id alone and looks the manager up at the click, so the handler holds no pointer
    // that could go stale.
    button->OnClick().Subscribe([id] {
        if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(id);
    });
    return content;
}

void RegisterDialogTemplates() { eng::Templates::Register("Dialogs/PopUp", BuildPopUpTemplate); }
