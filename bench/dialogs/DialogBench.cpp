// The dialog framework's costs: the per-frame work with nothing open (back key and screen watch),
// opening and closing the message box (texts, buttons, tweens), and a whole animated open/close
// of it through the frame loop.
#include "ui/DialogScene.h"
#include "ui/GUIDialogBase.h"
#include "ui/UIManager.h"

#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kScene = "DialogBenchScene";

UIManager* Start(eng::Application& app) {
    eng::SceneManager::Register(kScene, [](eng::Scene& scene) { BuildDialogs(scene); });
    app.Scenes().LoadScene(kScene);
    app.Step();
    UIManager* ui = UIManager::Instance();
    // Load the message box once, as the boot does.
    ui->ShowPopUp("Popup_Login_text", "Popup_Login_title", nullptr, "Popup_Login_yes_text", false);
    for (int i = 0; i < 30; ++i) app.Step();
    ui->DoNoThing();
    for (int i = 0; i < 30; ++i) app.Step();
    return ui;
}

void BM_IdleFrameWithDialogs(benchmark::State& state) {
    eng::Application app;
    Start(app);
    for (auto _ : state) app.Step();
}
BENCHMARK(BM_IdleFrameWithDialogs);

void BM_ShowAndHideMessageBox(benchmark::State& state) {
    eng::Application app;
    UIManager* ui = Start(app);
    for (auto _ : state) {
        ui->ShowPopUp("Popup_QuitGame_key", "Popup_QuitGame_title", [] {}, [] {}, "Popup_QuitGame_no_text",
                      "Popup_QuitGame_yes_text", false);
        ui->DoNoThing();
        benchmark::DoNotOptimize(ui->IsAnyDialogShowed());
    }
}
BENCHMARK(BM_ShowAndHideMessageBox);

// Shown (0.22 s) and hidden (0.14 s) through the frame loop: about 23 frames a round.
void BM_AnimatedMessageBoxRound(benchmark::State& state) {
    eng::Application app;
    UIManager* ui = Start(app);
    GUIDialogBase* box = ui->GetDialog(GameScreen::PopUp);
    for (auto _ : state) {
        ui->ShowPopUp("Popup_Login_text", "Popup_Login_title", nullptr, "Popup_Login_yes_text", false);
        while (box->status != GUIDialogBase::Shown) app.Step();
        ui->DoNoThing();
        while (box->status != GUIDialogBase::Hidden) app.Step();
    }
}
BENCHMARK(BM_AnimatedMessageBoxRound);

} // namespace
