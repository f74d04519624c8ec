#pragma once
// The tool scene's inputs: the grid of 52 layout cells (the seven piles' cells labelled with
// their deck positions 0-27, then the stock's 28-51), the pattern switches 0-12 and the batch
// filters. The batch driver never reads these controls: GenerateLV takes a copy of them on the
// main thread before its worker starts.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class InputField;
class Toggle;
} // namespace eng

namespace Merolk::Solitaire::Tool {

// One pile's cells.
struct InptuFieldList {
    std::vector<eng::Ref<eng::InputField>> list;
};

struct InputFieldData {
    std::vector<eng::Ref<eng::InputField>> stock;  // the 24 stock cells
    std::vector<InptuFieldList> Pile;              // the seven piles' cells
};

// The saved layout: the 52 cell texts in deck-position order, {"vs": [...]}.
struct InputDataSave {
    std::vector<std::string> vs;
};

class SolveToolInputManager : public eng::Component {
public:
    eng::Ref<eng::GameObject> stockContent;
    std::vector<eng::Ref<eng::GameObject>> pileContent;  // 7
    eng::Ref<eng::InputField> MinWinrateInputField, MaxWinrateInputField, MinStepInputField, MaxStepInputField;
    eng::Ref<eng::InputField> MinMoveFromFoudationInputField, MaxMoveFromFoudationInputField;
    // One pair per challenge number would need a row each: one field each takes a comma list.
    std::vector<eng::Ref<eng::InputField>> MinSeeChallengeInputField, MaxSeeChallengeInputField;
    eng::Ref<eng::InputField> DesireDeskInputField;
    InputFieldData inputFieldData;
    std::vector<eng::Ref<eng::Toggle>> PatternToggle;  // 13

    // Creates the 52 cells in the pile and stock containers (the scene builder calls it once).
    void BuildInputGrid();

    // The 52 cell texts in deck-position order.
    std::vector<std::string> GetInputData() const;
    // Puts 52 texts into the cells in the same order; false (cells untouched) for any other count.
    bool SetInputData(const std::vector<std::string>& values);
    bool isAnyPatternToggleOn() const;
    std::string PatternCode() const;
    std::vector<int> PatternsOn() const;

    // Writes the layout to root/InputData/<ticks>.data (whole: temporary file and rename); the
    // file written, or empty with `error` set.
    std::filesystem::path ExportInputData(const std::filesystem::path& root, std::string* error);
    // Reads a saved layout; refuses (cells untouched, `error` set) an empty path, an unreadable or
    // oversized file, and a file that does not hold exactly 52 texts.
    bool ImportInputData(const std::filesystem::path& file, std::string* error);
};

} // namespace Merolk::Solitaire::Tool
