/*
 * Loads one language's column of a CSV table into a map from key to text and looks texts up in it.
 * A load reads the file, parses it into a separate map and hands that to Apply, which swaps it in
 * and raises ChangeLanguageAction. A table that cannot be read or is refused therefore leaves the
 * previous texts and language in place. Before the first load, lookups return the missing-key
 * text.
 */
#include "ui/LocalizationManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/CSVReader.h"

#include <charconv>

namespace {

constexpr std::string_view kCommaMark = "<comma>";

// Built by appending rather than string::replace, which GCC 12 misreports under -Werror=restrict.
std::string RestoreCommas(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Commas separate the fields of the table, so a text carries the mark instead: "a<comma>b"
    // becomes "a,b". The search goes on behind each mark, and the append after the loop adds the
    // rest, or the whole text when it has no mark.
    for (std::size_t at = text.find(kCommaMark); at != std::string::npos; at = text.find(kCommaMark, from)) {
        out.append(text, from, at - from);
        out.push_back(',');
        from = at + kCommaMark.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace

void LocalizationManager::Awake() {
    // The first manager stays for the whole run; a second one (a scene that carries its own)
    // removes itself so that every label hears the same ChangeLanguageAction.
    if (Instance() != this) {
        eng::Log::Info("LocalizationManager: one is already running; removing the copy on '{}'",
                       GetGameObject()->Path());
        eng::Object::Destroy(GetGameObject());
        return;
    }
    // Only a manager without a parent is asked to outlive scene loads; one under a parent shares
    // that parent's fate.
    if (auto* app = eng::Application::Current(); app && !GetGameObject()->Parent())
        app->Scenes().DontDestroyOnLoad(GetGameObject());
}

void LocalizationManager::LoadLocalizedText(int language) {
    const std::optional<std::string> table = eng::Resources::LoadText(dataAsset);
    if (!table) {
        eng::Log::Error("LocalizationManager: the table \"{}\" could not be read; keeping the {} texts",
                        dataAsset, localizedText ? "loaded" : "missing-key");
        return;
    }
    LoadLocalizedTextFrom(*table, language);
}

void LocalizationManager::LoadLocalizedTextFrom(std::string_view table, int language) {
    const std::string code = getLanguageCode(language);
    std::map<std::string, std::string> texts;
    std::size_t skipped = 0;
    std::size_t duplicates = 0;
    std::string firstSkipped;
    std::string firstDuplicate;
    std::string refused;
    const std::vector<CSVReader::Row> rows = CSVReader::Read(table, eng::ReadLimits::DataFile(), &refused);
    if (!refused.empty()) {
        eng::Log::Error("LocalizationManager: the table \"{}\" is unusable ({}); keeping the {} texts", dataAsset,
                        refused, localizedText ? "loaded" : "missing-key");
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string key;
        std::string text;
        const bool hasKey = CSVReader::TryGetText(rows[i], "Key", key);
        // hasKey is kept so that the message can tell an entry without a key from one that lacks
        // this language. Either kind is skipped and counted, and only the first is described, to
        // keep the log to one line per load.
        if (!hasKey || !CSVReader::TryGetText(rows[i], code, text)) {
            if (skipped++ == 0)
                firstSkipped = hasKey ? "\"" + key + "\" has no " + code + " field" : "entry " + std::to_string(i + 1) + " has no Key field";
            continue;
        }
        // A key that occurs twice keeps its first text.
        if (!texts.emplace(key, RestoreCommas(text)).second && duplicates++ == 0) firstDuplicate = key;
    }
    // An empty table is still applied: the map is then present but empty, so lookups return the
    // missing-key text and log each key once.
    if (rows.empty()) eng::Log::Warning("LocalizationManager: the table \"{}\" has no entries", dataAsset);
    if (skipped > 0)
        eng::Log::Warning("LocalizationManager: {} of {} entries of \"{}\" skipped for {} (first: {})", skipped,
                          rows.size(), dataAsset, code, firstSkipped);
    if (duplicates > 0)
        eng::Log::Warning("LocalizationManager: {} duplicate keys in \"{}\" keep their first text (first: \"{}\")",
                          duplicates, dataAsset, firstDuplicate);
    Apply(std::move(texts), language);
}

void LocalizationManager::Apply(std::map<std::string, std::string> texts, int language) {
    currentLanguage = language == 1 ? Language::Vietnamese : Language::English;
    localizedText = std::move(texts);
    // These keys were missing from the previous table, so the new one starts with a clean list and
    // may report them again.
    m_reportedMissing.clear();
    // Raised last, so a handler that asks for its text already gets the new language.
    ChangeLanguageAction.Raise();
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) {
    if (localizedText) {
        const auto it = localizedText->find(key);
        if (it != localizedText->end()) return it->second;
        // Before the first load every label shows the missing text by design; only a loaded
        // table that lacks a key is worth a line.
        if (m_reportedMissing.insert(key).second)
            eng::Log::Warning("LocalizationManager: no text for \"{}\" in {}", key,
                              getLanguageCode(static_cast<int>(currentLanguage)));
    }
    // The key is part of the result, so a label on screen shows which text is lacking.
    return missingTextString + key;
}

bool LocalizationManager::ContainsKeyLocalized(const std::string& key) const {
    return localizedText && localizedText->count(key) > 0;
}

// Replaces {n} by args[n], counted from 0: "{0} of {1}" with "3" and "10" gives "3 of 10".
// Whatever is not a valid placeholder, such as "{}", "{x}" or an index beyond args, is copied as
// it stands.
std::string LocalizationManager::FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 8);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                std::size_t n = 0;
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                // The end check refuses "{1a}", where parsing stops after the 1, and the error
                // code refuses numbers too large for n.
                if (ec == std::errc() && end == digits.data() + digits.size() && n < args.size()) {
                    // The argument goes straight to the output and is not scanned, so braces
                    // inside it stay as they are.
                    out += args[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, so after a refused brace the scan resumes right behind it:
        // in "{{0}" the first brace is kept and "{0}" is still replaced.
        out.push_back(pattern[i++]);
    }
    return out;
}
