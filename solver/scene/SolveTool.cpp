/*
 * Runs the deal-generating screen: reads the input fields into batch settings, runs one batch at a
 * time on a worker thread, and loads, shows and replays saved results. StartBatch hands the worker
 * a copy of the settings; the worker reports through m_live, stores m_outcome and then raises
 * m_finished. Update polls that flag and lets FinishBatch join the thread before the outcome is
 * read, so m_running stays true until then. Because the worker writes into this object, reloading,
 * destroying and quitting all ask it to stop and join it first.
 */
#include "solver/scene/SolveTool.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rules/GamePlayTool.h"
#include "session/GameStates.h"
#include "solver/DealGenerator.h"
#include "solver/SolveLogic.h"
#include "solver/scene/SolveToolInputManager.h"
#include "solver/tool/ResultFiles.h"
#include "table/GameManager.h"
#include "table/GamePlayToolComponent.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <regex>

namespace Merolk::Solitaire::Tool {

namespace fs = std::filesystem;

fs::path SolveTool::OutputRoot;
fs::path SolveTool::StartLayout;
fs::path SolveTool::StartResult;

namespace {

// A field's whole number, or `fallback` when it is empty or not a number (the open bound).
// Numbers outside int are refused by the caller's check, never wrapped.
std::optional<long long> FieldNumber(const eng::Ref<eng::InputField>& field) {
    if (!field) return std::nullopt;
    const std::string& t = field->GetText();
    long long v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars skips no leading space, and comparing `end` refuses trailing text, so "12a" and "
    // 12" both come back as nullopt instead of 12.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// A comma list of whole numbers ("5,3"); entries that are not numbers are open bounds.
std::vector<int> FieldList(const eng::Ref<eng::InputField>& field, int open) {
    std::vector<int> out;
    if (!field) return out;
    const std::string& t = field->GetText();
    std::size_t start = 0;
    // An empty text gives an empty list, not one open bound. With "5,,3" the middle entry is open
    // and the list keeps three places, so later bounds stay at their positions; the `<=` lets a
    // trailing comma add one last open entry.
    while (start <= t.size() && !t.empty()) {
        const std::size_t comma = std::min(t.find(',', start), t.size());
        int v = 0;
        const auto [end, ec] = std::from_chars(t.data() + start, t.data() + comma, v);
        out.push_back(ec == std::errc() && end == t.data() + comma ? v : open);
        start = comma + 1;
    }
    return out;
}

} // namespace

// One more than the highest first number among the desk files of this draw, searched through all
// subfolders: with desk1_41_7.json as the highest it returns 42, and 0 when the folder does not
// exist or holds no such file.
long long NextDeskNumber(const fs::path& root, int draw) {
    const std::regex name(fmt::format(R"(^desk{}_(\d+)_\d+\.json$)", draw));
    long long next = 0;
    std::error_code ec;
    const fs::path folder = root / "DeskData" / std::to_string(draw);
    if (!fs::is_directory(folder, ec)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        // Numbers of more than 12 digits are skipped so that stoll cannot overflow and throw.
        if (!std::regex_match(file, m, name) || m[1].str().size() > 12) continue;
        next = std::max(next, std::stoll(m[1].str()) + 1);
    }
    return next;
}

fs::path SolveTool::Root() const { return solver::ToolRoot(OutputRoot.string()); }

void SolveTool::SetStatus(const std::string& text, bool error) {
    m_status = text;
    if (StatusText) {
        StatusText->SetText(text);
        StatusText->SetColor(error ? eng::Color{1.0f, 0.55f, 0.45f, 1.0f} : eng::Color{0.75f, 0.95f, 0.75f, 1.0f});
    }
    if (error) eng::Log::Warning("SolveTool: {}", text);
    else eng::Log::Info("SolveTool: {}", text);
}

// Builds the settings from the screen as it stands, stopping at the first field that fails;
// `error` must not be null, as it is written without a check.
std::optional<solver::BatchSettings> SolveTool::SettingsFromFields(std::string* error) const {
    solver::BatchSettings s;
    const SolveToolInputManager* input = solveToolInputManager.Get();
    if (!input) {
        *error = "no input manager";
        return std::nullopt;
    }
    auto bounded = [&](const eng::Ref<eng::InputField>& f, long long fallback, const char* what, int& out) {
        const auto v = FieldNumber(f);
        // Compared while still a long long, before the cast: 3000000000 is refused with a message
        // instead of wrapping to a negative int.
        if (v && (*v < INT_MIN || *v > INT_MAX)) {
            *error = fmt::format("{} {} is out of range", what, *v);
            return false;
        }
        out = static_cast<int>(v ? *v : fallback);
        return true;
    };
    s.draw = Draw3 && Draw3->IsOn() ? 3 : 1;
    solver::DealFilters& f = s.filters;
    if (!bounded(MaxTestRun, 200, "playouts", s.maxTestRun) || !bounded(MaxStep, 500, "move limit", s.maxStep) ||
        !bounded(DeskIdPrefix, 0, "desk-ID prefix", s.deskIdPrefix) ||
        !bounded(input->MinWinrateInputField, 0, "lowest win rate", f.minWinRate) ||
        !bounded(input->MaxWinrateInputField, 100, "highest win rate", f.maxWinRate) ||
        !bounded(input->MinStepInputField, 0, "shortest win at least", f.minStep) ||
        !bounded(input->MaxStepInputField, INT_MAX, "shortest win at most", f.maxStep) ||
        !bounded(input->DesireDeskInputField, INT_MAX, "deals per bucket", f.desiredPerBucket) ||
        !bounded(input->MinMoveFromFoudationInputField, INT_MIN, "first move from a foundation at least", f.minMoveFromFoudation) ||
        !bounded(input->MaxMoveFromFoudationInputField, INT_MAX, "first move from a foundation at most", f.maxMoveFromFoudation)) {
        return std::nullopt;
    }
    if (!input->MinSeeChallengeInputField.empty()) f.minSeeChallenge = FieldList(input->MinSeeChallengeInputField[0], INT_MIN);
    if (!input->MaxSeeChallengeInputField.empty()) f.maxSeeChallenge = FieldList(input->MaxSeeChallengeInputField[0], INT_MAX);
    auto layout = solver::ParseLayout(input->GetInputData(), error);
    if (!layout) return std::nullopt;
    s.layout = *layout;
    const auto patterns = input->PatternsOn();
    s.patterns = std::set<int>(patterns.begin(), patterns.end());
    s.root = Root();
    s.fresh = true;
    s.progress = false;
    s.threads = 0;
    const auto cap = FieldNumber(TimeCapField);
    s.maxSeconds = cap && *cap > 0 ? static_cast<double>(*cap) : -1;
    return s;
}

bool SolveTool::StartBatch(solver::BatchSettings settings, bool autoGen) {
    if (m_running || solver::BatchRunning()) {
        SetStatus("a batch is already running: one at a time (Stop ends it)", true);
        return false;
    }
    // Number on after the deals already in the tree, so that this run never overwrites them.
    const long long next = std::max(NextDeskNumber(settings.root, 1), autoGen ? 0LL : NextDeskNumber(settings.root, settings.draw));
    const long long nextThree = NextDeskNumber(settings.root, 3);
    const long long start = autoGen ? std::max(next, nextThree) : next;
    // The start count excludes the prefix: next number 1042 with prefix 1000 starts at 42, and a
    // prefix above the next number starts at 0. The upper clamp leaves room to count on within an
    // int.
    settings.startDeskCount = static_cast<int>(std::clamp<long long>(start - (autoGen ? 0 : settings.deskIdPrefix), 0, INT_MAX / 2));
    if (std::string why = solver::CheckSettings(settings); !why.empty() && !autoGen) {
        SetStatus(why, true);
        return false;
    }
    // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
    // joined first.
    if (m_worker.joinable()) m_worker.join();
    // The flags and counters are reset before the thread exists; doing it afterwards could wipe
    // out a finish the worker had already signalled.
    m_stop = false;
    m_finished = false;
    m_running = true;
    m_autoGen = autoGen;
    m_batchStartCount = settings.startDeskCount;
    m_live.tried = 0;
    m_live.deskCount = settings.startDeskCount;
    settings.live = &m_live;
    if (autoGen && DisableInput) DisableInput->SetInteractable(false);
    SetStatus(autoGen ? "AutoGen running (Stop cancels it)" : fmt::format("generating draw-{} deals", settings.draw), false);
    m_worker = std::thread([this, settings] {
        m_outcome = m_autoGen ? solver::AutoGen(settings, m_stop) : solver::Solve(settings, m_stop);
        m_finished = true;
    });
    return true;
}

bool SolveTool::GenerateLV() {
    std::string error;
    auto settings = SettingsFromFields(&error);
    if (!settings) {
        SetStatus("GenerateLV: " + error, true);
        return false;
    }
    return StartBatch(*settings, false);
}

// Writes its fixed values into the fields first, so that SettingsFromFields picks them up and the
// screen shows what is run; the other fields keep what they held.
bool SolveTool::AutoGen() {
    if (MaxTestRun) MaxTestRun->SetText("200");
    if (DeskIdPrefix) DeskIdPrefix->SetText("0");
    if (auto* input = solveToolInputManager.Get(); input && input->DesireDeskInputField) input->DesireDeskInputField->SetText("300");
    std::string error;
    auto settings = SettingsFromFields(&error);
    if (!settings) {
        SetStatus("AutoGen: " + error, true);
        return false;
    }
    return StartBatch(*settings, true);
}

// True as well when no batch is running. It only waits for the worker to be done: m_running and
// the totals change in the next Update, so a caller that needs them must let that run.
bool SolveTool::WaitForBatchEnd(double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_running && !m_finished) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Only asks: the worker ends in its own time, and until Update has collected it a new batch is
// still refused.
void SolveTool::StopBatch() {
    if (!m_running) return;
    m_stop = true;
    SetStatus("stopping: the deals kept so far stay", false);
}

void SolveTool::FinishBatch() {
    // Joining first makes the worker's write to m_outcome complete and visible before it is read
    // below.
    if (m_worker.joinable()) m_worker.join();
    m_running = false;
    // Adds just this batch's gain: 10 deals before, started at 42 and ended at 57 gives 10 + 15 =
    // 25.
    deskCount = m_deskCountBefore + (m_outcome.deskCount - m_batchStartCount);
    m_deskCountBefore = deskCount;
    if (DisableInput) DisableInput->SetInteractable(true);
    switch (m_outcome.status) {
    case solver::BatchOutcome::Status::Done: SetStatus(m_autoGen ? "DONE AUTO GEN" : "batch done", false); break;
    case solver::BatchOutcome::Status::Stopped: SetStatus(fmt::format("stopped after {} deals", m_outcome.tried), false); break;
    case solver::BatchOutcome::Status::Failed: SetStatus(m_outcome.error, true); break;
    }
}

// Reads and checks the file into a local record first, so a failed load leaves LoadedData, the
// draw setting and the table as they were.
bool SolveTool::ReadResult(const fs::path& file) {
    if (file.empty()) {
        SetStatus("ReadResult: no result file chosen", true);
        return false;
    }
    std::string why;
    auto text = solver::ReadInputFile(file, solver::kMaxInputFile, &why);
    std::optional<solver::SavedDeskData> record;
    if (text) record = solver::SavedDeskDataFromText(*text, &why);
    if (record && !solver::IsPermutation52(record->DeskCode)) {
        why = "DeskCode is not a permutation of 0-51";
        record.reset();
    }
    if (!record) {
        SetStatus(fmt::format("ReadResult: {}: {}", file.string(), why), true);
        return false;
    }
    LoadedData = std::move(record);
    const std::string name = file.filename().string();
    // The draw comes from the fifth character of the file name, the 3 in desk3_; other names leave
    // the toggle alone. It has to be set before the deal is laid out, as the session's Draw1 is
    // taken from it.
    if (Draw3 && (name.rfind("desk3_", 0) == 0 || name.rfind("desk1_", 0) == 0)) Draw3->SetIsOn(name[4] == '3');
    ShowLoadedData();
    if (GameStates* gs = GameStates::Instance()) gs->playerStat.setting.Draw1 = !(Draw3 && Draw3->IsOn());
    if (GamePlayToolComponent* player = GamePlayToolComponent::Instance()) player->EndAutoPlay();
    if (GameManager* gm = GameManager::Instance()) gm->LoadLvFormDeskData(GamePlayTool::MakeDeskData(LoadedData->DeskCode), false, false);
    SetStatus("loaded " + name, false);
    return true;
}

void SolveTool::ShowLoadedData() {
    if (!LoadedDataText || !LoadedData) return;
    const auto& d = *LoadedData;
    LoadedDataText->SetText(fmt::format("TestRun {}  WinCount {}  MinWinStep {}  AvgWinStep {}  MaxWinStep {}  WinRate {}\n"
                                        "AvgChoice {}  ChallengeStep \"{}\"  MoveFromFoudation {}  SplitChoice {}",
                                        d.TestRun, d.WinCount, d.MinWinStep, d.AvgWinStep, d.MaxWinStep, d.WinRate, d.AvgChoice,
                                        d.SeeChallengeStep, d.MoveFromFoudation, d.WinMove ? d.WinMove->SplitChoice : 0));
}

bool SolveTool::Replay() {
    // The replay plays its own copy of the deal; while a batch runs it is refused all the same,
    // so that the screen never mixes a batch's numbers with a replay.
    if (m_running) {
        SetStatus("Replay: a batch is running; stop it first", true);
        return false;
    }
    if (!LoadedData || !LoadedData->WinMove || LoadedData->WinMove->_list.empty()) {
        SetStatus("Replay: load a result with a winning line first", true);
        return false;
    }
    GamePlayToolComponent* player = GamePlayToolComponent::Instance();
    if (!player) return false;
    if (GameStates* gs = GameStates::Instance()) gs->playerStat.setting.Draw1 = !(Draw3 && Draw3->IsOn());
    GamePlayLvData data;
    data.DeskCode.assign(LoadedData->DeskCode.begin(), LoadedData->DeskCode.end());
    data.WinRate = LoadedData->WinRate;
    for (const auto& m : LoadedData->WinMove->_list) {
        data.WinMove.push_back(MoveData(CardData(m.from.ID, static_cast<cardStatus>(m.from.status), m.from.LocationCode, m.from.index),
                                        CardData(m.to.ID, static_cast<cardStatus>(m.to.status), m.to.LocationCode, m.to.index)));
    }
    // Both pause flags are cleared together; otherwise a pause left from the last replay would
    // hold up this one or make PauseReplay flip the wrong way.
    isPaused = false;
    player->isPaused = false;
    player->Replayspeed = Replayspeed;
    if (!player->Replay(data)) {
        SetStatus("Replay: the deal could not be laid out", true);
        return false;
    }
    SetStatus(fmt::format("replaying {} steps", data.WinMove.size()), false);
    return true;
}

void SolveTool::PauseReplay() {
    isPaused = !isPaused;
    if (GamePlayToolComponent* player = GamePlayToolComponent::Instance()) player->isPaused = isPaused;
}

// Limits the step time to 0.02 to 2 seconds, so 5 becomes 2, and passes the limited value to the
// player and the slider. Replay copies Replayspeed again, so a change made while there is no
// player is not lost.
void SolveTool::ReplaySpeedChange(float seconds) {
    Replayspeed = std::clamp(seconds, 0.02f, 2.0f);
    if (GamePlayToolComponent* player = GamePlayToolComponent::Instance()) player->Replayspeed = Replayspeed;
    if (ReplaySlider && ReplaySlider->Value() != Replayspeed) ReplaySlider->SetValue(Replayspeed, false);
}

void SolveTool::ReloadScene() {
    StopBatch();
    // Blocks until the worker has returned, because it uses this object and loading the scene
    // could destroy it under the running thread.
    if (m_worker.joinable()) m_worker.join();
    m_running = false;
    eng::Application::Get().Scenes().LoadScene(kSceneName);
}

bool SolveTool::ExportInputData() {
    std::string error;
    const fs::path file = solveToolInputManager ? solveToolInputManager->ExportInputData(Root(), &error) : fs::path();
    if (file.empty()) {
        SetStatus("ExportInputData: " + error, true);
        return false;
    }
    if (PathField) PathField->SetText(file.string());
    eng::Log::Info("Done export");
    SetStatus("layout saved as " + file.filename().string(), false);
    return true;
}

bool SolveTool::ImportInputData(const fs::path& file) {
    std::string error;
    if (!solveToolInputManager || !solveToolInputManager->ImportInputData(file, &error)) {
        SetStatus("ImportInputData: " + error, true);
        return false;
    }
    SetStatus("layout read from " + file.filename().string(), false);
    return true;
}

void SolveTool::ApplyOrientation() {
    eng::Application* app = eng::Application::Current();
    if (!app || !Panel) return;
    const bool portrait = app->GetScreen().Height() >= app->GetScreen().Width();
    // Update calls this every frame, so the layout is redone only when the shape changes;
    // m_orientationKnown forces the first pass, whatever m_portrait holds. A square screen counts
    // as portrait.
    if (m_orientationKnown && portrait == m_portrait) return;
    m_orientationKnown = true;
    m_portrait = portrait;
    // Portrait: the controls take the lower part and the table the upper; landscape: the right half.
    eng::RectTransform* t = Panel->Transform();
    if (portrait) t->SetAnchors({0, 0}, {1, 0.45f});
    else t->SetAnchors({0.5f, 0}, {1, 1});
    t->SetSizeDelta({0, 0});
    t->SetAnchoredPosition({0, 0});
    // Portrait fits the 1080 units of the controls to the width; landscape fits a height at which
    // the controls (1080 units wide) just fill the right half of a 16:9 screen.
    if (auto* canvas = Panel->Transform()->Parent()->GetGameObject()->GetComponent<eng::Canvas>()) {
        // 1240 units high on a 16:9 screen is about 2204 wide, so the right half has about 1102
        // for the 1080 units of controls.
        canvas->SetReferenceResolution(portrait ? eng::Vector2{1080, 1920} : eng::Vector2{1920, 1240});
        canvas->SetMatchWidthOrHeight(portrait ? 0.0f : 1.0f);
    }
    if (GameManager* gm = GameManager::Instance(); gm && gm->GamePlayMask && gm->GamePlayCanvas) {
        // The table lays itself out over the whole screen: portrait gives it the upper part (its
        // piles close up, as for the banner's room), landscape shows it at half size on the left.
        // Every layer of the table's canvas (the table and the layers cards fly and wait in) is
        // scaled alike, so a card keeps its size when it changes layer.
        eng::GameObject* canvasGo = gm->GamePlayCanvas->GetGameObject();
        for (int i = 0; i < canvasGo->ChildCount(); ++i) {
            eng::RectTransform* layer = canvasGo->GetChild(i)->Transform();
            const bool isMask = layer == gm->GamePlayMask->Transform();
            layer->SetAnchors(portrait && isMask ? eng::Vector2{0, 0.45f} : eng::Vector2{0, 0}, {1, 1});
            // The pivot decides where the halved layer ends up: at the left edge and half height
            // it shrinks towards the left, filling x 0 to 0.5 and y 0.25 to 0.75 of the screen.
            layer->SetPivot(portrait ? eng::Vector2{0.5f, 0.5f} : eng::Vector2{0, 0.5f});
            layer->SetLocalScale(portrait ? eng::Vector3{1, 1, 1} : eng::Vector3{0.5f, 0.5f, 1});
            layer->SetSizeDelta({0, 0});
            layer->SetAnchoredPosition({0, 0});
        }
        gm->OnOrientationHaveChanged();
    }
}

// Sends the initial speed through ReplaySpeedChange so that it is limited and the slider agrees.
// The start layout is read here, while the start result waits in Update for the table.
void SolveTool::Start() {
    ReplaySpeedChange(Replayspeed);
    if (!StartLayout.empty()) ImportInputData(StartLayout);
}

bool SolveTool::IsTableReady() const {
    const GameStates* gs = GameStates::Instance();
    return gs && gs->DoneInit;
}

void SolveTool::Update() {
    ApplyOrientation();
    // The result given at start goes on the table once the session has dealt its first deal.
    if (!m_startResultDone && IsTableReady()) {
        // Set before reading, so a file that fails is reported once and not tried again each
        // frame.
        m_startResultDone = true;
        if (!StartResult.empty()) ReadResult(StartResult);
    }
    // m_finished stays up until the next StartBatch, so m_running is what keeps a batch from being
    // collected twice. Collecting before the counts are read lets this frame show the final total.
    if (m_finished && m_running) FinishBatch();
    const long long tried = m_live.tried;
    // While a batch runs, deskCount is still the old total, so the live gain is added: 10 before,
    // 42 at the start and 50 now shows 18.
    const int kept = m_running ? m_deskCountBefore + (m_live.deskCount - m_batchStartCount) : deskCount;
    if (ProcessText) ProcessText->SetText("Process : " + std::to_string(tried));
    if (WinableDeskText) WinableDeskText->SetText("Winable desk : " + std::to_string(kept));
    if (replayStep) {
        const GamePlayToolComponent* player = GamePlayToolComponent::Instance();
        replayStep->SetText(player && player->IsReplaying() ? (isPaused ? "paused" : "replaying") : "");
    }
}

// Destroying a joinable std::thread ends the program, and the worker still writes to this object,
// so the destructor must find it joined.
void SolveTool::OnDestroy() {
    m_stop = true;
    if (m_worker.joinable()) m_worker.join();
}

void SolveTool::OnApplicationQuit() {
    // A cooperative stop: the batch commits what it kept and leaves only whole files.
    m_stop = true;
    if (m_worker.joinable()) m_worker.join();
}

} // namespace Merolk::Solitaire::Tool
