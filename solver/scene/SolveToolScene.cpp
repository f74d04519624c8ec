/*
 * Assembles the tool scene: the session, presentation and table first, then a canvas whose panel
 * carries the input manager and the tool. The control builder creates the widgets, stores them in
 * the fields of those two components and connects the buttons and the slider to the tool's
 * methods. Widgets under the controls box fall under its CanvasGroup, while the status texts and
 * the stop button hang directly from the panel. Registration makes the scene builder available
 * under the tool's scene name.
 */
#include "solver/scene/SolveToolScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "presentation/PresentationScene.h"
#include "session/GameStates.h"
#include "solver/scene/SolveTool.h"
#include "solver/scene/SolveToolInputManager.h"
#include "solver/scene/ToolWidgets.h"
#include "table/TableScene.h"

#include <fmt/format.h>

namespace Merolk::Solitaire::Tool {

using namespace ToolWidgets;

namespace {

// The controls, 1080 x 840 reference units from the panel's top (see the layout notes inline).
void BuildControls(eng::GameObject* panel, SolveTool* tool, SolveToolInputManager* input) {
    // The box is anchored and pivoted at the panel's top centre, so the 1080-unit block stays
    // centred and hangs from the top edge when the panel is wider.
    eng::GameObject* controls = Box(panel, "Controls", {0, 0}, {1080, 840});
    controls->Transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    controls->Transform()->SetPivot({0.5f, 1});
    controls->Transform()->SetAnchoredPosition({0, 0});
    tool->DisableInput = controls->AddComponent<eng::CanvasGroup>();

    // Status line (outside the blocked controls, with the stop button, so AutoGen can be cancelled).
    tool->ProcessText = Label(panel, "ProcessText", {16, 6}, {250, 36}, "Process : 0", 24);
    // These texts are not children of the controls box, so they are anchored to the same top
    // centre by hand. Each x is -540, the block's left edge, plus an offset inside the block: here
    // -540 + 16 = -524.
    tool->ProcessText->GetTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    tool->ProcessText->GetTransform()->SetAnchoredPosition({-540 + 16, -6});
    tool->WinableDeskText = Label(panel, "WinableDeskText", {0, 0}, {260, 36}, "Winable desk : 0", 24);
    tool->WinableDeskText->GetTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    tool->WinableDeskText->GetTransform()->SetAnchoredPosition({-540 + 270, -6});
    tool->StatusText = Label(panel, "StatusText", {0, 0}, {540, 36}, "", 20);
    tool->StatusText->GetTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The three texts share one row without overlapping: 16 to 266, 270 to 530 and 536 to 1076 of
    // the 1080 units.
    tool->StatusText->GetTransform()->SetAnchoredPosition({-540 + 536, -6});

    // The 28 pile cells, a column per pile, and the 24 stock cells below in two rows.
    for (int i = 0; i < 7; ++i) input->pileContent.emplace_back(Box(controls, fmt::format("Pile{}", i), {16.0f + i * 90.0f, 48}, {84, 300}));
    input->stockContent = Box(controls, "Stock", {16, 348}, {1056, 84});
    // The grid puts its cells into the containers made just above, so it must run after both are
    // set; with pileContent still empty, no pile cell would be created.
    input->BuildInputGrid();

    // Filters beside the piles: four rows of three.
    auto field = [&](const char* name, int col, int row, const char* caption, const char* value) {
        // Columns are 140 apart and rows 76, starting right of the last pile, which ends at 640.
        // Column 2, row 1 lands at x = 936, y = 120.
        return Field(controls, name, {656.0f + col * 140.0f, 44.0f + row * 76.0f}, 132, caption, value, true);
    };
    input->MinWinrateInputField = field("MinWinrateInputField", 0, 0, "min win %", "");
    input->MaxWinrateInputField = field("MaxWinrateInputField", 1, 0, "max win %", "");
    input->DesireDeskInputField = field("DesireDeskInputField", 2, 0, "per bucket", "10");
    input->MinStepInputField = field("MinStepInputField", 0, 1, "min steps", "");
    input->MaxStepInputField = field("MaxStepInputField", 1, 1, "max steps", "");
    tool->DeskIdPrefix = field("DeskIdPrefix", 2, 1, "ID prefix", "0");
    input->MinMoveFromFoudationInputField = field("MinMoveFromFoudationInputField", 0, 2, "min fnd.", "");
    input->MaxMoveFromFoudationInputField = field("MaxMoveFromFoudationInputField", 1, 2, "max fnd.", "");
    tool->MaxTestRun = field("MaxTestRun", 2, 2, "playouts", "200");
    // The challenge fields bypass the helper because it fixes the last argument to true. Their
    // coordinates are still its grid: row 3 is 44 + 3 * 76 = 272, and columns 0 and 1 are 656 and
    // 796.
    input->MinSeeChallengeInputField.emplace_back(Field(controls, "MinSeeChallengeInputField", {656, 272}, 132, "min chall.", "", false));
    input->MaxSeeChallengeInputField.emplace_back(Field(controls, "MaxSeeChallengeInputField", {796, 272}, 132, "max chall.", "", false));
    tool->MaxStep = field("MaxStep", 2, 3, "move limit", "500");

    // Pattern switches 0-12 and the draw-three toggle.
    for (int k = 0; k < 13; ++k) input->PatternToggle.emplace_back(AddToggle(controls, fmt::format("PatternToggle{}", k), {16.0f + k * 74.0f, 440}, {68, 44}, fmt::format("P{}", k)));
    // The 13 switches end at 16 + 12 * 74 + 68 = 972, which leaves the rest of the row for this
    // toggle.
    tool->Draw3 = AddToggle(controls, "Draw3", {980, 440}, {92, 44}, "draw 3");

    // Generation.
    AddButton(controls, "GenerateLV", {16, 496}, {200, 64}, "GenerateLV")->OnClick().Subscribe([tool] { tool->GenerateLV(); }, tool);
    // The handlers can drop the bool result, since a refusal already puts its reason in the status
    // line.
    AddButton(controls, "AutoGen", {226, 496}, {200, 64}, "AutoGen")->OnClick().Subscribe([tool] { tool->AutoGen(); }, tool);
    tool->TimeCapField = Field(controls, "TimeCapField", {436, 488}, 150, "AutoGen cap (s)", "3600", true);
    AddButton(controls, "ReloadScene", {870, 496}, {200, 64}, "ReloadScene")->OnClick().Subscribe([tool] { tool->ReloadScene(); }, tool);
    // A child of the panel, so that it stays clickable while the controls are disabled. It is
    // anchored like the status texts and fills 600 to 850, the gap between the time cap field
    // (ending at 586) and ReloadScene (starting at 870).
    eng::Button* stop = AddButton(panel, "Stop", {0, 0}, {250, 64}, "Stop", kStopButton);
    stop->GetTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    stop->GetTransform()->SetAnchoredPosition({-540 + 600, -496});
    stop->OnClick().Subscribe([tool] { tool->StopBatch(); }, tool);

    // Files: a path field, the saved layouts, a result record.
    tool->PathField = Field(controls, "PathField", {16, 572}, 600, "file (layout or result)", "", false);
    // One field serves both Import and Load result, and the limit leaves room for long paths.
    tool->PathField->SetCharacterLimit(4096);
    // The path is read at the moment of the click, not when the scene is built; a missing field
    // counts as an empty path.
    AddButton(controls, "ImportInputData", {626, 600}, {144, 52}, "Import")->OnClick().Subscribe([tool] {
        tool->ImportInputData(tool->PathField ? tool->PathField->GetText() : std::string());
    }, tool);
    AddButton(controls, "ExportInputData", {776, 600}, {144, 52}, "Export")->OnClick().Subscribe([tool] { tool->ExportInputData(); }, tool);
    AddButton(controls, "ReadResult", {926, 600}, {144, 52}, "Load result")->OnClick().Subscribe([tool] {
        tool->ReadResult(tool->PathField ? tool->PathField->GetText() : std::string());
    }, tool);

    // Playback.
    AddButton(controls, "Replay", {16, 668}, {180, 60}, "Replay")->OnClick().Subscribe([tool] { tool->Replay(); }, tool);
    AddButton(controls, "PauseReplay", {206, 668}, {180, 60}, "Pause")->OnClick().Subscribe([tool] { tool->PauseReplay(); }, tool);
    Label(controls, "SpeedCaption", {400, 668}, {160, 60}, "s per move", 22);
    // The slider starts at the tool's own Replayspeed, 0.2, so screen and playback agree before it
    // is first moved. The value is seconds per move, so dragging towards 1.0 slows the replay
    // down.
    tool->ReplaySlider = AddSlider(controls, "ReplaySlider", {520, 688}, {360, 22}, 0.02f, 1.0f, tool->Replayspeed);
    tool->ReplaySlider->OnValueChanged().Subscribe([tool](float v) { tool->ReplaySpeedChange(v); }, tool);
    tool->replayStep = Label(controls, "replayStep", {900, 668}, {170, 60}, "", 22);

    tool->LoadedDataText = Label(controls, "LoadedData", {16, 740}, {1056, 90}, "no result loaded", 22);
    // Wrapping lets a long description use the 90-unit height, which ends at 830, inside the
    // 840-unit box.
    tool->LoadedDataText->SetWrap(true);
}

} // namespace

void BuildSolveToolScene(eng::Scene& scene) {
    // The table needs the session's records (draw mode, theme); in the tool they live in the
    // tool's own data folder (the program sets it), never in the player's.
    // The tool follows the window's shape: a portrait window puts the controls below the table,
    // a landscape one beside it.
    GameStates::SettingsOverride = [](Setting& setting) { setting.OrientationPick = Setting::OrientationAuto; };
    // The override is assigned before this component exists, so it is in place however early
    // GameStates reads its settings.
    scene.CreateRoot("GameStates")->AddComponent<GameStates>();
    BuildPresentation(scene);
    BuildTable(scene);

    eng::GameObject* canvasGo = scene.CreateRoot("SolveToolCanvas");
    canvasGo->SetSortingOrder(40);
    canvasGo->AddComponent<eng::Canvas>();
    eng::GameObject* panel = eng::GameObject::Create("ToolPanel", canvasGo);
    // The anchors stretch the panel over the full width and the bottom 45% of the canvas, and the
    // zero size delta adds nothing to that. A canvas 1920 units high would give 864, enough for
    // the 840 units of controls.
    panel->Transform()->SetAnchors({0, 0}, {1, 0.45f});
    panel->Transform()->SetSizeDelta({0, 0});
    panel->AddComponent<eng::Image>()->SetColor(kPanel);

    // Both components must exist before BuildControls runs, because it writes the widgets into
    // their fields and its handlers capture the tool pointer.
    auto* input = panel->AddComponent<SolveToolInputManager>();
    auto* tool = panel->AddComponent<SolveTool>();
    tool->solveToolInputManager = input;
    tool->Panel = panel;
    BuildControls(panel, tool, input);
}

void RegisterSolveToolScene() {
    // The check makes a repeated call harmless: the scene is registered once and later calls do
    // nothing.
    if (!eng::SceneManager::IsRegistered(SolveTool::kSceneName)) eng::SceneManager::Register(SolveTool::kSceneName, BuildSolveToolScene);
}

} // namespace Merolk::Solitaire::Tool
