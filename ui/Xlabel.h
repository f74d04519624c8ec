#pragma once
// A label that shows the localized text of a key and re-texts itself whenever the language is
// loaded again. It drives the eng::Text on its own object (found on first use).
//   auto* label = go->AddComponent<Xlabel>();   // go also carries an eng::Text
//   label->SetKey("Gameplay_Draw1");             // shows the text at once
// An empty text in the table leaves the label's previous text, so a scene may carry a default.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace eng {
class Text;
}
class LocalizationManager;

class Xlabel : public eng::Component {
public:
    eng::Text* textMeshProUGUI = nullptr;
    std::string key;

    const std::string& Key() const { return key; }
    // Stores the key and shows its text at once.
    void SetKey(std::string newKey);
    // The label's current text ("" without a text component).
    std::string Text() const;
    void SetText(std::string text);

    // Shows the current key's text again (what ChangeLanguageAction triggers).
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::Text* FindText();
    void Subscribe();
    eng::Ref<LocalizationManager> m_manager; // whose ChangeLanguageAction this label hears
    bool m_reportedNoText = false;
};
