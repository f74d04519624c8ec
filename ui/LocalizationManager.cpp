#include "ui/LocalizationManager.h"

// Placeholder bodies; the localization replaces them.
void LocalizationManager::LoadLocalizedText(int language) {
    currentLanguage = language == 1 ? Language::Vietnamese : Language::English;
    ChangeLanguageAction.Raise();
}
std::string LocalizationManager::GetLocalizedValue(const std::string& key) {
    if (localizedText) {
        auto it = localizedText->find(key);
        if (it != localizedText->end()) return it->second;
    }
    return missingTextString + key;
}
bool LocalizationManager::ContainsKeyLocalized(const std::string& key) const {
    return localizedText && localizedText->count(key) > 0;
}
