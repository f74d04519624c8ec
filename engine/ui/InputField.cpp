/*
 * Edits one string from the frame's input events while the field holds the focus, which is a
 * single reference shared by all fields. Typed text is filtered one code point at a time, and
 * typing and deleting both end in SetText, which redraws and raises the change event only when the
 * text differs. Refresh writes the text or placeholder, with the caret, to the child Text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Application.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

Ref<InputField> g_focused;

// The code points of UTF-8 text; a malformed byte is dropped.
template <typename F>
void ForEachCodePoint(const std::string& s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; a continuation byte gives 0 and is
        // skipped.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        // The mask strips the length bits and each further byte adds six: C3 A9 gives 3, then (3
        // << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        f(cp, s.substr(i, static_cast<std::size_t>(len)));
        i += static_cast<std::size_t>(len);
    }
}

int CodePoints(const std::string& s) {
    int n = 0;
    // Counts the bytes that are not continuation bytes, so a two-byte letter counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

InputField::~InputField() {
    // Drops the focus without raising the end event.
    if (g_focused.Get() == this) g_focused.Reset();
}

void InputField::SetText(std::string text, bool notify) {
    if (text == m_text) return;
    m_text = std::move(text);
    Refresh();
    if (notify) m_onValueChanged.Raise(m_text);
}

void InputField::SetTextComponent(Text* text) {
    m_textComponent = text;
    Refresh();
}

bool InputField::IsFocused() const { return g_focused.Get() == this; }

InputField* InputField::Focused() { return g_focused.Get(); }

void InputField::Focus() {
    if (IsFocused() || !IsInteractable()) return;
    // The previous field ends its edit, and its listeners run, before this one takes the focus.
    if (InputField* other = g_focused.Get()) other->Unfocus();
    g_focused = this;
    // Keeps a press handled in this same frame from ending the edit at once; LateUpdate clears it.
    m_focusedThisFrame = true;
    m_caretClock = 0;
    Refresh();
}

void InputField::Unfocus() {
    if (!IsFocused()) return;
    // Released before the redraw and the event, so the caret goes away and listeners already see
    // the field as unfocused.
    g_focused.Reset();
    Refresh();
    m_onEndEdit.Raise(m_text);
}

bool InputField::Accepts(const std::string& current, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    if (m_characterLimit > 0 && CodePoints(current) >= m_characterLimit) return false;
    // A minus is taken only as the first character: typing "5-" leaves "5".
    if (m_contentType == ContentType::IntegerNumber) return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    return true;
}

void InputField::Type(const std::string& utf8) {
    std::string next = m_text;
    ForEachCodePoint(utf8, [&](char32_t cp, const std::string& bytes) {
        // Tests against the text built so far, so the limit also counts characters from this call:
        // with a limit of 3, "abcde" typed into an empty field adds "abc". Listeners hear of one
        // change, not three.
        if (Accepts(next, cp)) next += bytes;
    });
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (m_text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character is removed
    // whole.
    std::size_t end = m_text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
    SetText(m_text.substr(0, end));
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Focus();
}

void InputField::Update() {
    if (!IsFocused()) return;
    Application& app = Application::Get();
    m_caretClock += app.GetTime().UnscaledDeltaTime();
    for (const InputEvent& e : app.GetInput().FrameEvents()) {
        // An earlier event in this frame may have ended the edit; what follows must not be typed
        // into the field.
        if (!IsFocused()) break;
        if (e.type == InputEventType::Text) {
            Type(e.text);
        } else if (e.type == InputEventType::Key) {
            if (e.key == "Backspace") Backspace();
            else if (e.key == "Return" || e.key == "Keypad Enter" || e.key == "Tab") Unfocus();
        } else if (e.type == InputEventType::PointerDown && !m_focusedThisFrame) {
            // A press outside the field ends the edit (a press on it keeps the focus).
            if (!GetTransform()->ContainsWorldPoint(e.position)) Unfocus();
        }
    }
    // Redrawn on each focused frame because the caret depends on the clock.
    Refresh();
}

void InputField::LateUpdate() { m_focusedThisFrame = false; }

void InputField::OnDisable() {
    // A field switched off while being edited still ends its edit and raises the event.
    Unfocus();
    Selectable::OnDisable();
}

void InputField::Refresh() {
    Text* text = m_textComponent.Get();
    if (!text) return;
    const bool empty = m_text.empty();
    std::string shown = empty && !IsFocused() ? m_placeholder : m_text;
    // The caret blinks twice a second while the field is focused.
    if (IsFocused() && static_cast<int>(m_caretClock * 2.0f) % 2 == 0) shown += "|";
    text->SetText(std::move(shown));
    Color c = text->GetColor();
    // The placeholder is dimmed through alpha alone, leaving the Text's own colour as it was.
    c.a = empty && !IsFocused() ? 0.45f : 1.0f;
    text->SetColor(c);
}

} // namespace eng
