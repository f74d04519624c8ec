/*
 * Creates the 52 layout cells and moves their texts between the screen, a list and saved files.
 * Reading and filling walk the cells in the same order, piles first and then stock, so index n of
 * a text list is deck position n. Saving writes that list as JSON, and loading checks the whole
 * list before a cell changes. The pattern switches are read separately, as indices or joined
 * digits.
 */
#include "solver/scene/SolveToolInputManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "solver/scene/ToolWidgets.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Merolk::Solitaire::Tool {

namespace fs = std::filesystem;

// One running position numbers both groups: pile i takes i + 1 cells, so pile 3 holds positions 6
// to 9 and the seven piles use up 0 to 27.
void SolveToolInputManager::BuildInputGrid() {
    int position = 0;
    inputFieldData.Pile.assign(7, {});
    for (int i = 0; i < 7 && i < static_cast<int>(pileContent.size()); ++i) {
        for (int j = 0; j <= i; ++j, ++position) {
            inputFieldData.Pile[static_cast<std::size_t>(i)].list.emplace_back(
                ToolWidgets::AddCell(pileContent[static_cast<std::size_t>(i)].Get(), position, {0.0f, j * ToolWidgets::kCellStep}));
        }
    }
    // The stock's 24 cells in two rows of twelve, first drawn first.
    for (int k = 0; position < 52; ++position, ++k) {
        // With k counted from the first stock cell, position 40 has k = 12 and opens the second
        // row.
        const eng::Vector2 at{(k % 12) * (ToolWidgets::kCellSize.x + 4.0f), (k / 12) * ToolWidgets::kCellStep};
        inputFieldData.stock.emplace_back(ToolWidgets::AddCell(stockContent.Get(), position, at));
    }
}

std::vector<std::string> SolveToolInputManager::GetInputData() const {
    std::vector<std::string> out;
    for (const auto& pile : inputFieldData.Pile) {
        // A missing cell still adds an empty text, so the texts after it keep their deck
        // positions.
        for (const auto& cell : pile.list) out.push_back(cell ? cell->GetText() : std::string());
    }
    for (const auto& cell : inputFieldData.stock) out.push_back(cell ? cell->GetText() : std::string());
    out.resize(52);
    return out;
}

bool SolveToolInputManager::SetInputData(const std::vector<std::string>& values) {
    if (values.size() != 52) return false;
    std::size_t k = 0;
    for (auto& pile : inputFieldData.Pile) {
        // k advances for a missing cell too, which keeps the later texts aligned with
        // GetInputData.
        for (auto& cell : pile.list) {
            if (cell) cell->SetText(values[k]);
            ++k;
        }
    }
    for (auto& cell : inputFieldData.stock) {
        if (cell) cell->SetText(values[k]);
        ++k;
    }
    return true;
}

bool SolveToolInputManager::isAnyPatternToggleOn() const { return !PatternsOn().empty(); }

std::vector<int> SolveToolInputManager::PatternsOn() const {
    std::vector<int> on;
    for (std::size_t i = 0; i < PatternToggle.size(); ++i) {
        if (PatternToggle[i] && PatternToggle[i]->IsOn()) on.push_back(static_cast<int>(i));
    }
    return on;
}

std::string SolveToolInputManager::PatternCode() const {
    std::string code;
    // Indices come in ascending order and are joined without a separator: switches 0, 3 and 11
    // give "0311", and none gives an empty code.
    for (int i : PatternsOn()) code += std::to_string(i);
    return code;
}

fs::path SolveToolInputManager::ExportInputData(const fs::path& root, std::string* error) {
    const fs::path dir = root / "InputData";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / fmt::format("{}.data", solver::NowTicks());
    // A failed folder creation sets ec, and the short circuit then skips the write.
    if (ec || !solver::WriteWhole(file, nlohmann::ordered_json{{"vs", GetInputData()}}.dump(), true)) {
        if (error) *error = "cannot write " + file.string();
        return {};
    }
    return file;
}

bool SolveToolInputManager::ImportInputData(const fs::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (file.empty()) return fail("no layout file chosen");
    std::string why;
    auto text = solver::ReadInputFile(file, solver::kMaxInputFile, &why);
    if (!text) return fail(why);
    const auto end = text->find('\n');
    // Only the first line is parsed; without a newline, end is npos and substr takes the whole
    // text.
    const auto json = solver::ParseBoundedJson(text->substr(0, end));
    // The order matters: contains must pass before "vs" is indexed, because indexing a missing key
    // of a const JSON object is undefined.
    if (json.is_discarded() || !json.is_object() || !json.contains("vs") || !json["vs"].is_array()) {
        return fail(file.string() + ": not a saved layout {\"vs\": [52 texts]}");
    }
    std::vector<std::string> values;
    for (const auto& v : json["vs"]) {
        if (!v.is_string()) return fail(file.string() + ": a cell of the layout is not a text");
        values.push_back(v.get<std::string>());
    }
    if (values.size() != 52) return fail(fmt::format("{}: {} cells, not 52", file.string(), values.size()));
    return SetInputData(values);
}

} // namespace Merolk::Solitaire::Tool
