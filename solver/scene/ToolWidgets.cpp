/*
 * Builds the controls of the tool's canvas out of engine objects, each in one call that returns
 * the component the caller reads or listens to. Box makes and places an object by its top-left
 * corner, and the public builders hang images, stretched children and text on it. TextOn gives
 * captions and input text the same setup, and Inner makes the children that follow their parent's
 * size. Nothing is stored here: the objects live under the parent that was passed in.
 */
#include "solver/scene/ToolWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Merolk::Solitaire::Tool::ToolWidgets {

// Anchors and pivot are all {0, 1}, the parent's and the box's own top-left corner. The y is
// negated because the engine's axis points up: a topLeft of {10, 20} becomes an anchored position
// of {10, -20}, 20 units below the top edge.
eng::GameObject* Box(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    eng::RectTransform* t = go->Transform();
    t->SetAnchors({0, 1}, {0, 1});
    t->SetPivot({0, 1});
    t->SetSizeDelta(size);
    t->SetAnchoredPosition({topLeft.x, -topLeft.y});
    return go;
}

namespace {
// Wrapping is off, so a caption too long for its box stays on one line rather than growing
// downwards.
eng::Text* TextOn(eng::GameObject* go, const std::string& text, float fontSize, eng::Color colour, eng::TextAnchor anchor) {
    auto* t = go->AddComponent<eng::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(colour);
    t->SetAlignment(anchor);
    t->SetWrap(false);
    return t;
}

eng::GameObject* Inner(eng::GameObject* parent, const char* name) { return eng::GameObject::CreateStretched(name, parent); }
} // namespace

eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, const std::string& text,
                 float fontSize, eng::Color colour) {
    return TextOn(Box(parent, name, topLeft, size), text, fontSize, colour, eng::TextAnchor::MiddleLeft);
}

eng::Button* AddButton(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, const std::string& caption,
                       eng::Color colour) {
    eng::GameObject* go = Box(parent, name, topLeft, size);
    auto* image = go->AddComponent<eng::Image>();
    image->SetColor(colour);
    auto* button = go->AddComponent<eng::Button>();
    // The image must exist before the button, which takes it as its target graphic.
    button->SetTargetGraphic(image);
    TextOn(Inner(go, "Text"), caption, 26.0f, kLight, eng::TextAnchor::MiddleCenter)->SetBold(true);
    return button;
}

// Takes 68 units of height in all: 26 for the caption, a gap of 2, then the box of 40 that starts
// 28 below topLeft. Leave at least that much before the next row.
eng::InputField* Field(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, float width, const std::string& caption,
                       const std::string& value, bool integer) {
    Label(parent, name + "Caption", topLeft, {width, 26.0f}, caption, 20.0f);
    eng::GameObject* go = Box(parent, name, {topLeft.x, topLeft.y + 28.0f}, {width, 40.0f});
    go->AddComponent<eng::Image>()->SetColor(kField);
    auto* field = go->AddComponent<eng::InputField>();
    eng::GameObject* textGo = Inner(go, "Text");
    // The child is stretched, so its size delta is relative to the box: -12 makes the text area 12
    // units narrower than the field.
    textGo->Transform()->SetSizeDelta({-12.0f, 0.0f});
    field->SetTextComponent(TextOn(textGo, "", 24.0f, kInk, eng::TextAnchor::MiddleLeft));
    if (integer) field->SetContentType(eng::InputField::ContentType::IntegerNumber);
    // Eleven characters are enough for -2147483648, the longest 32-bit integer.
    field->SetCharacterLimit(integer ? 11 : 0);
    field->SetText(value, false);
    return field;
}

eng::Toggle* AddToggle(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, const std::string& caption) {
    eng::GameObject* go = Box(parent, name, topLeft, size);
    go->AddComponent<eng::Image>()->SetColor({0.3f, 0.33f, 0.38f, 1.0f});
    eng::GameObject* on = Inner(go, "On");
    on->AddComponent<eng::Image>()->SetColor({0.25f, 0.65f, 0.35f, 1.0f});
    // Six units smaller than the box each way, so a rim of the box's grey stays visible around the
    // green.
    on->Transform()->SetSizeDelta({-6.0f, -6.0f});
    auto* toggle = go->AddComponent<eng::Toggle>();
    toggle->SetGraphic(on);
    toggle->SetIsOn(false, false);
    // The caption hangs on the box and not on the "On" child, so it does not depend on that child
    // being shown.
    TextOn(Inner(go, "Text"), caption, 20.0f, kLight, eng::TextAnchor::MiddleCenter);
    return toggle;
}

eng::Slider* AddSlider(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, float min, float max,
                       float value) {
    eng::GameObject* go = Box(parent, name, topLeft, size);
    go->AddComponent<eng::Image>()->SetColor({0.3f, 0.33f, 0.38f, 1.0f});
    eng::GameObject* fill = eng::GameObject::Create("Fill", go);
    fill->AddComponent<eng::Image>()->SetColor(kButton);
    // The pivot lies in the middle of the left edge, so the fill grows to the right from a fixed
    // left end.
    fill->Transform()->SetPivot({0, 0.5f});
    eng::GameObject* handle = eng::GameObject::Create("Handle", go);
    handle->AddComponent<eng::Image>()->SetColor(kLight);
    // The handle stands 10 units taller than the track: a slider 20 high gets a handle of 18 by
    // 30.
    handle->Transform()->SetSizeDelta({18.0f, size.y + 10.0f});
    auto* slider = go->AddComponent<eng::Slider>();
    // The range goes in before the value, so that the value is set against the caller's limits.
    slider->SetRange(min, max);
    slider->SetFillRect(fill->Transform());
    slider->SetHandleRect(handle->Transform());
    slider->SetValue(value, false);
    return slider;
}

eng::InputField* AddCell(eng::GameObject* container, int position, eng::Vector2 topLeft) {
    eng::GameObject* go = Box(container, "Cell" + std::to_string(position), topLeft, kCellSize);
    go->AddComponent<eng::Image>()->SetColor(kField);
    auto* field = go->AddComponent<eng::InputField>();
    eng::GameObject* textGo = Inner(go, "Text");
    textGo->Transform()->SetSizeDelta({-6.0f, 0.0f});
    field->SetTextComponent(TextOn(textGo, "", 20.0f, kInk, eng::TextAnchor::MiddleCenter));
    field->SetPlaceholder(std::to_string(position));
    field->SetCharacterLimit(24);
    return field;
}

} // namespace Merolk::Solitaire::Tool::ToolWidgets
