/*
 * Keeps an eng::Text showing the localized value of a key. Waking, enabling, a new key and a
 * language change all end in Refresh, which looks the key up and passes a non-empty result to
 * SetText. The link to the manager is made once and kept in m_manager, which the clean-up uses as
 * well.
 */
#include "ui/Xlabel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/LocalizationManager.h"

void Xlabel::Awake() {
    Subscribe();
    Refresh();
}

// A label inside a hidden dialog hears language changes too (it subscribes on its first key),
// and shows its text again when it appears, in case it was created before any subscription.
void Xlabel::OnEnable() { Refresh(); }

void Xlabel::OnDestroy() {
    // The handler captures this, so it must leave the manager's list before the label is gone.
    if (LocalizationManager* manager = m_manager.Get()) manager->ChangeLanguageAction.UnsubscribeOwner(this);
    m_manager.Reset();
}

// m_manager doubles as the "already subscribed" mark, so repeated calls add no second handler.
// Without a manager it stays empty and the next SetKey tries again.
void Xlabel::Subscribe() {
    if (m_manager.Get()) return;
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;
    m_manager = manager;
    manager->ChangeLanguageAction.Subscribe([this] { Refresh(); }, this);
}

eng::Text* Xlabel::FindText() {
    if (!textMeshProUGUI) textMeshProUGUI = GetGameObject() ? GetGameObject()->GetComponent<eng::Text>() : nullptr;
    return textMeshProUGUI;
}

void Xlabel::SetKey(std::string newKey) {
    key = std::move(newKey);
    Subscribe();
    Refresh();
}

void Xlabel::Refresh() {
    if (key.empty()) return;
    LocalizationManager* manager = m_manager.Get() ? m_manager.Get() : LocalizationManager::Instance();
    if (!manager) return;
    std::string text = manager->GetLocalizedValue(key);
    if (!text.empty()) SetText(std::move(text));
}

std::string Xlabel::Text() const {
    // FindText caches the pointer it finds, hence the cast in a const method.
    eng::Text* text = const_cast<Xlabel*>(this)->FindText();
    return text ? text->GetText() : std::string();
}

void Xlabel::SetText(std::string value) {
    eng::Text* text = FindText();
    if (!text) {
        // Refresh may run many times, so a label without a text component warns once.
        if (!m_reportedNoText) {
            m_reportedNoText = true;
            eng::Log::Warning("Xlabel on '{}' has no Text to show \"{}\"",
                              GetGameObject() ? GetGameObject()->Path() : std::string("?"), key);
        }
        return;
    }
    text->SetText(std::move(value));
}
