#pragma once
// A one-line text input field: a click focuses it (one field at a time), typed text and the
// Backspace key edit it, Return or Tab or a press elsewhere ends the edit. The field draws its
// text (or a grey placeholder when empty) in a child Text with a caret while focused.
// Content types limit what may be typed: any text, or an integer (digits and a leading minus).
// A character limit (in code points) keeps the text short. Values set by code are not filtered.
#include "engine/scene/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace eng {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    ~InputField() override;

    const std::string& GetText() const { return m_text; }
    // Sets the text (raising onValueChanged when it changes and `notify` is set).
    void SetText(std::string text, bool notify = true);
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type) { m_contentType = type; }
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit) { m_characterLimit = limit; }  // 0: none
    void SetPlaceholder(std::string placeholder) {
        m_placeholder = std::move(placeholder);
        Refresh();
    }
    const std::string& Placeholder() const { return m_placeholder; }

    // The child Text that shows the field's content.
    Text* TextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);

    bool IsFocused() const;
    void Focus();
    // Ends the edit (raising onEndEdit) when focused.
    void Unfocus();
    // The focused field, if any.
    static InputField* Focused();

    // Appends typed text as the keyboard would, through the content filter and the limit.
    void Type(const std::string& utf8);
    void Backspace();

    Event<const std::string&>& OnValueChanged() { return m_onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return m_onEndEdit; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool Accepts(const std::string& current, char32_t c) const;
    void Refresh();

    std::string m_text;
    std::string m_placeholder;
    ContentType m_contentType = ContentType::Standard;
    int m_characterLimit = 0;
    Ref<Text> m_textComponent;
    bool m_focusedThisFrame = false;
    float m_caretClock = 0;
    Event<const std::string&> m_onValueChanged;
    Event<const std::string&> m_onEndEdit;
};

} // namespace eng
