#pragma once
// Every visible text by key, in English or Vietnamese, from the localization table in resources/.
#include "engine/ui/Event.h"
#include "util/MonoSingleton.h"

#include <map>
#include <optional>
#include <string>

enum class Language : int { English = 0, Vietnamese = 1 };

class LocalizationManager : public MonoSingleton<LocalizationManager> {
public:
    std::optional<std::map<std::string, std::string>> localizedText;
    std::string missingTextString = "Localized text not found: ";
    eng::Event<> ChangeLanguageAction;
    Language currentLanguage = Language::English;

    void LoadLocalizedText(int language);
    std::string GetLocalizedValue(const std::string& key);
    bool ContainsKeyLocalized(const std::string& key) const;
    static std::string getLanguageCode(int language) { return language == 1 ? "VN" : "EN"; }
};
