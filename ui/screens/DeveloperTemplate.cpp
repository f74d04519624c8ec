/*
 * Builds the developer panel: a dialog frame, a DeveloperUI component on the root, and rows of
 * fields and buttons from top to bottom. The buttons call methods of that component, and the
 * fields and the labels whose captions change are stored in it for later use. The component is
 * therefore added before the rows, and y steps down by kRowStep from one row to the next.
 */
#include "ui/screens/DeveloperTemplate.h"

#include "ui/Xlabel.h"
#include "ui/screens/DeveloperUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {

// Fits the landscape reference height (1300) as well as a portrait phone.
constexpr eng::Vector2 kPanel{980.0f, 1230.0f};
constexpr float kRowHeight = 108.0f;
// With rows 108 high this leaves a gap of 20. The six rows are centred at 95, -33, -161, -289,
// -417 and -545, so the last one ends at -599, just inside the panel's lower edge at -615. A
// seventh row would need a taller panel or a smaller step.
constexpr float kRowStep = 128.0f;
constexpr float kFontSize = 34.0f;
// A typed field stands out from the light buttons beside it.
const eng::Color kFieldColour{0.84f, 0.87f, 0.92f, 1.0f};

eng::Text* PlainText(eng::GameObject* go, float fontSize, eng::TextAnchor anchor) {
    eng::Text* text = AddPlainText(go, fontSize, false, kInk, anchor);
    text->SetWrap(true);
    return text;
}

// A button with a fixed (developer's, untranslated) caption; the label is returned for captions
// that change.
Xlabel* Button(eng::GameObject* parent, const char* name, const char* caption, eng::Vector2 size, eng::Vector2 at,
               bool primary, std::function<void()> click, DeveloperUI* owner) {
    Xlabel* label = nullptr;
    eng::Button* button = AddButton(parent, name, primary ? "button" : "button_light",
                                    primary ? kButtonPlain : kButtonLightPlain,
                                    primary ? eng::Color::White() : kInk, size, at, &label);
    // AddButton has to put a Text on the same object as the label, since it is used here without a
    // check.
    label->GetGameObject()->GetComponent<eng::Text>()->SetFontSize(kFontSize);
    label->SetText(caption);
    button->OnClick().Subscribe(std::move(click), owner);
    return label;
}

eng::InputField* Field(eng::GameObject* parent, const char* name, const char* placeholder, eng::Vector2 size,
                       eng::Vector2 at) {
    eng::GameObject* go = Child(parent, name, size, at);
    go->AddComponent<eng::Image>()->SetColor(kFieldColour);
    auto* field = go->AddComponent<eng::InputField>();
    eng::GameObject* textGo = eng::GameObject::Create("Text", go);
    textGo->Transform()->StretchToParent();
    // After the stretch this makes the text 32 units narrower than the field, which keeps typed
    // text off the edges.
    textGo->Transform()->SetSizeDelta({-32.0f, 0.0f});
    field->SetTextComponent(PlainText(textGo, kFontSize + 4.0f, eng::TextAnchor::MiddleLeft));
    field->SetContentType(eng::InputField::ContentType::Standard);
    // Room for any int with its sign: -2147483648 takes eleven characters.
    field->SetCharacterLimit(12);
    field->SetPlaceholder(placeholder);
    return field;
}

} // namespace

void BuildDeveloperTemplate(eng::GameObject& root) {
    eng::GameObject* panel = BuildDialogFrame(root, GameScreen::Developer, kPanel, "");
    if (eng::GameObject* title = panel->FindChild("txtTitle"))
        if (auto* label = title->GetComponent<Xlabel>()) label->SetText("Developer");
    auto* ui = root.AddComponent<DeveloperUI>();
    ui->gameScreen = GameScreen::Developer;

    const float top = kPanel.y * 0.5f;
    const float wide = kPanel.x - 100.0f;
    // Centred at 315 and 270 high, the text block runs from 450 down to 180, clear of the first
    // row's top edge at 149.
    eng::GameObject* info = Child(panel, "txtInfo", {wide, 270.0f}, {0.0f, top - 300.0f});
    ui->infoText = PlainText(info, 30.0f, eng::TextAnchor::UpperLeft);

    float y = top - 520.0f;
    Button(panel, "btnFixedDesk", "Load the fixed desk", {wide, kRowHeight}, {0.0f, y}, true,
           [ui] { ui->LoadFixedDesk(); }, ui);

    y -= kRowStep;
    ui->expField = Field(panel, "inputExp", "Experience (100)", {440.0f, kRowHeight}, {-220.0f, y});
    Button(panel, "btnAddExp", "Add experience", {400.0f, kRowHeight}, {220.0f, y}, true, [ui] { ui->AddExpClick(); },
           ui);

    y -= kRowStep;
    ui->cinematicField = Field(panel, "test", "Win show 0-6", {440.0f, kRowHeight}, {-220.0f, y});
    Button(panel, "btnSetCinematic", "Set the win show", {400.0f, kRowHeight}, {220.0f, y}, true,
           [ui] { ui->SetCinematicClick(); }, ui);

    y -= kRowStep;
    Button(panel, "btnGenList", "Sample suit curves", {430.0f, kRowHeight}, {-225.0f, y}, false,
           [ui] { ui->GenListClick(); }, ui);
    Button(panel, "btnGetlistdata", "Read the samples", {430.0f, kRowHeight}, {225.0f, y}, false,
           [ui] { ui->GetlistdataClick(); }, ui);

    y -= kRowStep;
    // The index is the part number handed to ToggleOpacity, so the order has to follow
    // DeveloperUI's part constants. The captions start empty because OnBeginShow writes them from
    // what the scene shows.
    constexpr const char* kParts[DeveloperUI::PartCount] = {"btnOpacityHud", "btnOpacityTable", "btnOpacityBackground"};
    for (int part = 0; part < DeveloperUI::PartCount; ++part) {
        // Centres at -300, 0 and 300 with a width of 284 leave 16 between the buttons.
        const float x = (static_cast<float>(part) - 1.0f) * 300.0f;
        ui->partLabels[static_cast<std::size_t>(part)] =
            Button(panel, kParts[part], "", {284.0f, kRowHeight}, {x, y}, false, [ui, part] { ui->ToggleOpacity(part); }, ui);
    }

    y -= kRowStep;
    ui->resetLabel = Button(panel, "btnResetCloud", "Reset the cloud profile", {wide, kRowHeight}, {0.0f, y}, false,
                            [ui] { ui->ResetCloudClick(); }, ui);
}
