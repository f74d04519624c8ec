#pragma once
// The small controls of the tool scene: plain boxes and DejaVu text, sized in reference units of
// the tool's canvas. A developer's screen: clear and compact rather than themed.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <string>

namespace eng {
class Button;
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
} // namespace eng

namespace Merolk::Solitaire::Tool::ToolWidgets {

inline const eng::Color kPanel{0.12f, 0.14f, 0.17f, 0.92f};
inline const eng::Color kField{0.96f, 0.96f, 0.94f, 1.0f};
inline const eng::Color kInk{0.1f, 0.1f, 0.12f, 1.0f};
inline const eng::Color kLight{0.92f, 0.93f, 0.95f, 1.0f};
inline const eng::Color kButton{0.2f, 0.45f, 0.75f, 1.0f};
inline const eng::Color kStopButton{0.75f, 0.25f, 0.2f, 1.0f};

// A child placed by its top-left corner at `topLeft` (x right, y down from the parent's top left).
eng::GameObject* Box(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size);
eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, const std::string& text,
                 float fontSize, eng::Color colour = kLight);
eng::Button* AddButton(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, const std::string& caption,
                       eng::Color colour = kButton);
// A text field with a caption above it.
eng::InputField* Field(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, float width, const std::string& caption,
                       const std::string& value, bool integer);
eng::Toggle* AddToggle(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, const std::string& caption);
eng::Slider* AddSlider(eng::GameObject* parent, const std::string& name, eng::Vector2 topLeft, eng::Vector2 size, float min, float max,
                       float value);
// One layout cell of the grid, labelled with its deck position (shown while it is empty).
constexpr eng::Vector2 kCellSize{84.0f, 38.0f};
constexpr float kCellStep = 42.0f;
eng::InputField* AddCell(eng::GameObject* container, int position, eng::Vector2 topLeft);

} // namespace Merolk::Solitaire::Tool::ToolWidgets
