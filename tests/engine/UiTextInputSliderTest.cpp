// The text input field and the slider, driven through the pointer router like a player would.
#include "engine/core/Application.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

// Builds one scene with two input fields and a slider, feeds it taps, drags, text and keys, and
// checks what the controls then hold. The scene loader stores the controls in a file-wide struct,
// because it runs inside the scene load and hands nothing back to the fixture. SetUp loads the
// scene for each test, so the pointers are filled before a test body reads them. Text and key
// events go into the input queue, followed by a step before the result is read.
struct Controls {
    InputField* any = nullptr;
    InputField* number = nullptr;
    Slider* slider = nullptr;
};
Controls g_controls;

// The name and parent given here form the paths, such as "Canvas/Any", by which the tests tap and
// find objects, so a rename must be made in both places.
GameObject* Place(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->Transform()->SetSizeDelta(size);
    go->Transform()->SetAnchoredPosition(at);
    go->AddComponent<Image>();
    return go;
}

InputField* MakeField(const char* name, GameObject* canvas, Vector2 at) {
    GameObject* go = Place(name, canvas, at, {300, 60});
    auto* field = go->AddComponent<InputField>();
    GameObject* text = GameObject::Create("Text", go);
    text->Transform()->StretchToParent();
    field->SetTextComponent(text->AddComponent<Text>());
    return field;
}

class TextInputSlider : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures nothing and writes only to the file-wide struct, so it holds no
        // pointer to the fixture that registered it.
        SceneManager::Register("TextInputSliderTest", [](Scene& scene) {
            GameObject* canvas = scene.CreateRoot("Canvas");
            canvas->AddComponent<Canvas>();
            g_controls.any = MakeField("Any", canvas, {0, 300});
            g_controls.number = MakeField("Number", canvas, {0, 100});
            g_controls.number->SetContentType(InputField::ContentType::IntegerNumber);
            g_controls.number->SetCharacterLimit(4);
            GameObject* bar = Place("Slider", canvas, {0, -200}, {400, 40});
            g_controls.slider = bar->AddComponent<Slider>();
            GameObject* fill = GameObject::Create("Fill", bar);
            g_controls.slider->SetFillRect(fill->Transform());
            g_controls.slider->SetRange(0, 2);
        });
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // null controls.
        ASSERT_TRUE(host.App().Scenes().LoadScene("TextInputSliderTest"));
        host.Step(2);
    }
    void Type(const std::string& text) {
        InputEvent e;
        e.type = InputEventType::Text;
        e.text = text;
        host.App().GetInput().Push(e);
        host.Step(1);
    }
    void Key(const std::string& key) {
        InputEvent e;
        e.type = InputEventType::Key;
        e.key = key;
        host.App().GetInput().Push(e);
        host.Step(1);
    }
    TestHost host;
};

TEST_F(TextInputSlider, TypingGoesToTheFocusedFieldThroughItsFilter) {
    Type("ignored");  // nothing focused yet
    EXPECT_EQ(g_controls.any->GetText(), "");
    std::string ended;
    g_controls.any->OnEndEdit().Subscribe([&](const std::string& t) { ended = t; });
    ASSERT_TRUE(host.Tap("Canvas/Any"));
    EXPECT_TRUE(g_controls.any->IsFocused());
    // Five bytes but four letters: two Backspaces take "R" and ";", and the third must take both
    // bytes of "à".
    Type("Hà;R");
    Key("Backspace");
    Key("Backspace");
    EXPECT_EQ(g_controls.any->GetText(), "Hà");  // a two-byte letter stays whole
    Key("Backspace");
    EXPECT_EQ(g_controls.any->GetText(), "H");

    // Focus moves with a tap; the first field's edit ends.
    ASSERT_TRUE(host.Tap("Canvas/Number"));
    EXPECT_EQ(ended, "H");
    EXPECT_FALSE(g_controls.any->IsFocused());
    // The first minus, 1 and 2 are kept, "a" and the inner minus are dropped, 3 takes the fourth
    // place, and 4 and 5 exceed the limit. The minus counts towards the four.
    Type("-12a-345");
    EXPECT_EQ(g_controls.number->GetText(), "-123");  // digits, a leading minus, four at most
    Key("Return");
    EXPECT_EQ(InputField::Focused(), nullptr);
    Type("9");
    EXPECT_EQ(g_controls.number->GetText(), "-123");
}

TEST_F(TextInputSlider, TheSliderFollowsThePressAndTheDragWithinItsRange) {
    std::vector<float> seen;
    g_controls.slider->OnValueChanged().Subscribe([&](float v) { seen.push_back(v); });
    GameObject* bar = host.Find("Canvas/Slider");
    const Rect r = bar->Transform()->WorldRect();
    // A quarter of the width on a range of 0 to 2 gives 0.5.
    ASSERT_TRUE(host.TapAt({r.x + r.width * 0.25f, r.y + r.height / 2}));
    EXPECT_NEAR(g_controls.slider->Value(), 0.5f, 0.02f);
    // Dragged past the right end it stops at the maximum.
    host.PointerDown({r.x + r.width * 0.5f, r.y + r.height / 2});
    host.Step(1);
    // The pointer goes from 0.5 to 1.5 widths in tenths, reaching the right end at i = 5, so the
    // later moves lie beyond the bar.
    for (int i = 1; i <= 10; ++i) {
        host.PointerMove({r.x + r.width * (0.5f + 0.1f * i), r.y + r.height / 2});
        host.Step(1);
    }
    host.PointerUp({r.x + r.width * 1.5f, r.y + r.height / 2});
    host.Step(1);
    EXPECT_FLOAT_EQ(g_controls.slider->Value(), 2.0f);
    EXPECT_FLOAT_EQ(g_controls.slider->NormalizedValue(), 1.0f);
    // The fill's anchor follows the normalized value, 1, and not the value, 2.
    EXPECT_NEAR(host.Find("Canvas/Slider/Fill")->Transform()->AnchorMax().x, 1.0f, 1e-5);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 2.0f);
    // Values set from code are held to the range too: -5 becomes 0.
    g_controls.slider->SetValue(-5, false);
    EXPECT_FLOAT_EQ(g_controls.slider->Value(), 0.0f);
}

} // namespace
