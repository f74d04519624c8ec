// What a language change costs: reading the game's table, loading one language, and re-texting a
// screenful of labels.
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/CSVReader.h"
#include "ui/LocalizationManager.h"
#include "ui/Xlabel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The resources folder is set before the load, and the asset's name comes from a temporary
// LocalizationManager, so the benchmark reads the table the game names. A failed load gives an
// empty string, not an error, and the benchmarks would then run on an empty table.
std::string GameTable() {
    eng::Folders::SetResources(std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources");
    auto text = eng::Resources::LoadText(LocalizationManager().dataAsset);
    return text ? *text : std::string();
}

void BM_ReadGameTable(benchmark::State& state) {
    // Loaded before the loop, so the timing covers the parsing and not the file access.
    const std::string table = GameTable();
    for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Read(table));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_ReadGameTable);

// Both languages alternately, with 60 labels listening (about the HUD and an open dialog).
void BM_SwitchLanguageWithLabels(benchmark::State& state) {
    const std::string table = GameTable();
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    eng::Application app;
    LocalizationManager* loc = LocalizationManager::Instance();
    const std::vector<std::string> keys = {"Gameplay_NewGame", "Gameplay_UndoBt", "Gameplay_HintBt", "Home_month_3",
                                           "Popup_QuitGame_key", "Tutorial_2"};
    // Six keys shared over 60 labels, ten labels to each key.
    for (int i = 0; i < 60; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Label" + std::to_string(i));
        go->AddComponent<eng::Text>();
        go->AddComponent<Xlabel>()->SetKey(keys[static_cast<std::size_t>(i) % keys.size()]);
    }
    int language = 0;
    for (auto _ : state) {
        loc->LoadLocalizedTextFrom(table, language);
        // Flips between 0 and 1, so from the second pass on each load asks for a different
        // language from the one before it.
        language = 1 - language;
    }
}
BENCHMARK(BM_SwitchLanguageWithLabels)->Unit(benchmark::kMicrosecond);

} // namespace
