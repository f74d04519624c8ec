/*
 * Builds the message box dialog: a full-size backdrop image on the root and a fixed 900 by 640
 * panel with a title, a body text, and the OK and close buttons. The widgets are made first and
 * then handed to a UIMessageBox on the root, which keeps pointers to them.
 */
#include "ui/screens/PopUpTemplate.h"

#include "ui/UIMessageBox.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanelSize{900.0f, 640.0f};
constexpr eng::Vector2 kButtonSize{380.0f, 132.0f};
// Buttons 132 high centred here span -274 to -142, which stays clear of the body text ending at
// -95 and of the panel's edge at -320.
constexpr float kButtonRowY = -208.0f;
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

    // AddButton hands back each button's label through its last argument, so the box can reach the
    // texts as well as the buttons.
    Xlabel* okText = nullptr;
    Xlabel* closeText = nullptr;
    eng::Button* ok = AddButton(content, "btnOK", "button", kButtonPlain, eng::Color::White(), kButtonSize,
                                {0.0f, kButtonRowY}, &okText);
    eng::Button* close = AddButton(content, "btnClose", "button_light", kButtonLightPlain, kInk, kButtonSize,
                                   {-205.0f, kButtonRowY}, &closeText);

    auto* box = root.AddComponent<UIMessageBox>();
    box->gameScreen = GameScreen::PopUp;
    box->txtTitle = title;
    box->txtContent = body;
    box->btnOK = ok;
    box->btnOkText = okText;
    box->btnClose = close->GetGameObject();
    box->btnCloseText = closeText;
    box->backdrop = dim;
    // The backdrop's normal alpha is stored next to the image, so it stays known even if the
    // image's colour is changed.
    box->backdropAlpha = kBackdrop.a;
}
