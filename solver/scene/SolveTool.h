#pragma once
// The tool scene's front-end: the generator's buttons (GenerateLV, AutoGen, a stop), its live
// progress ("Process : ", "Winable desk : "), loading a result record onto the real table and
// playing its winning line back (Replay, PauseReplay, the speed slider ReplaySpeedChange), the
// saved layouts and ReloadScene. It drives the same batch driver as the command line.
//
// The batch runs on one worker thread with a copy of the settings taken here on the main thread;
// one batch at a time; replay is refused while a batch runs. A stop, the scene's end and quitting
// all stop the batch cooperatively (its files are always whole, and it commits what it kept).
// New deals are numbered after the deals already in the output tree, so a later run never
// overwrites an earlier one.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "solver/SolverTypes.h"
#include "solver/tool/BatchRunner.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace eng {
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
class CanvasGroup;
} // namespace eng

namespace Merolk::Solitaire::Tool {

class SolveToolInputManager;

class SolveTool : public eng::Component {
public:
    // Set by the program before the scene loads (command line): output tree, and a layout and a
    // result file to open at start.
    static std::filesystem::path OutputRoot;
    static std::filesystem::path StartLayout;
    static std::filesystem::path StartResult;
    static constexpr const char* kSceneName = "SolveToolScene";

    eng::Ref<eng::InputField> DeskIdPrefix, MaxTestRun, MaxStep, PathField, TimeCapField;
    eng::Ref<eng::Toggle> Draw3;
    eng::Ref<SolveToolInputManager> solveToolInputManager;
    eng::Ref<eng::CanvasGroup> DisableInput;  // the controls, made not interactable during AutoGen
    eng::Ref<eng::Text> WinableDeskText, ProcessText, StatusText, LoadedDataText, replayStep;
    eng::Ref<eng::Slider> ReplaySlider;
    eng::Ref<eng::GameObject> Panel;
    std::optional<solver::SavedDeskData> LoadedData;
    float Replayspeed = 0.2f;
    bool isPaused = false;
    int deskCount = 0;  // deals kept since the scene started

    // Each answers false (with the reason in the status line and the log) when it refuses.
    bool GenerateLV();
    bool AutoGen();
    void StopBatch();
    bool ReadResult(const std::filesystem::path& file);
    bool Replay();
    void PauseReplay();
    void ReplaySpeedChange(float seconds);
    void ReloadScene();
    bool ExportInputData();
    bool ImportInputData(const std::filesystem::path& file);

    bool IsBatchRunning() const { return m_running; }
    // Blocks until the worker has ended or `seconds` passed (for tests and scripts that drive the
    // scene without a real clock); true when it ended. The next frame then reports its outcome.
    bool WaitForBatchEnd(double seconds) const;
    long long SolveProcess() const { return m_live.tried; }
    const std::string& Status() const { return m_status; }
    std::filesystem::path Root() const;
    bool IsPortraitLayout() const { return m_portrait; }
    // The session has laid its first deal out: the table takes a result now.
    bool IsTableReady() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // The settings of a batch from the screen's fields, read here on the main thread.
    std::optional<solver::BatchSettings> SettingsFromFields(std::string* error) const;
    bool StartBatch(solver::BatchSettings settings, bool autoGen);
    void FinishBatch();
    void SetStatus(const std::string& text, bool error);
    void ApplyOrientation();
    void ShowLoadedData();

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};
    solver::BatchLive m_live;
    solver::BatchOutcome m_outcome;  // written by the worker before m_finished
    int m_batchStartCount = 0;
    int m_deskCountBefore = 0;
    bool m_autoGen = false;
    bool m_portrait = true;
    bool m_orientationKnown = false;
    bool m_startResultDone = false;
    std::string m_status;
};

// The next free deal number in `root` for `draw`: one past the highest "desk<draw>_<n>_<rate>"
// among the result files there (0 when there are none).
long long NextDeskNumber(const std::filesystem::path& root, int draw);

} // namespace Merolk::Solitaire::Tool
