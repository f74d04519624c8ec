#pragma once
// Every visible text by key, in English or Vietnamese, from the localization table in resources/
// (resources/Localization/LocalizationText.csv: a "Key" column and one column per language code).
// One manager for the whole run; labels (Xlabel) listen to ChangeLanguageAction and re-text
// themselves. Adding a text is adding a row to the table: no code changes.
#include "engine/ui/Event.h"
#include "rules/Setting.h" // Language: the player's LanguagePick
#include "util/MonoSingleton.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class LocalizationManager : public MonoSingleton<LocalizationManager> {
public:
    // Resource path of the table (without extension); a scene or a test may point it elsewhere.
    std::string dataAsset = "Localization/LocalizationText";
    std::optional<std::map<std::string, std::string>> localizedText; // absent until the first load
    std::string missingTextString = "Localized text not found: ";
    eng::Event<> ChangeLanguageAction; // raised after every load
    Language currentLanguage = Language::English;

    // Reads the table's column of `language` (1 Vietnamese, anything else English) into the map,
    // replacing what was there, then raises ChangeLanguageAction. A table that cannot be read
    // keeps the texts already loaded (error logged); rows without a key or without the language's
    // field are skipped (one warning per load).
    void LoadLocalizedText(int language);
    // The same from the table's text (tools and tests that hold the table in memory).
    void LoadLocalizedTextFrom(std::string_view table, int language);

    // The text of `key`, or missingTextString + key. A key absent from a loaded table is logged
    // once per load, not at every look-up (labels look up again on each language change).
    std::string GetLocalizedValue(const std::string& key);
    bool ContainsKeyLocalized(const std::string& key) const;
    static std::string getLanguageCode(int language) { return language == 1 ? "VN" : "EN"; }

    // Replaces "{0}", "{1}", ... in a localized pattern with `args` (e.g. "Gameplay_Hint_Text" with
    // the hint number and count). Texts are data: a placeholder without an argument, or any other
    // brace, is left as it is instead of failing.
    static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

protected:
    void Awake() override;

private:
    void Apply(std::map<std::string, std::string> texts, int language);
    std::set<std::string> m_reportedMissing;
};
