#include "session/MainScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "presentation/CinematicScene.h"
#include "presentation/PresentationScene.h"
#include "services/ServicesScene.h"
#include "session/BootGame.h"
#include "session/ExactAdvisor.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "table/TableScene.h"
#include "ui/DialogScene.h"
#include "ui/HudScene.h"

void MainScene::Register() {
    eng::SceneManager::Register(kBootScene, [](eng::Scene& scene) { BootGame::Build(scene); });
    eng::SceneManager::Register(kMainScene, [](eng::Scene& scene) {
        // First, so every part built below that asks for the session finds this one rather than
        // making a stray instance of its own. (Awake runs after the whole scene is built.)
        auto* states = scene.CreateRoot("GameStates")->AddComponent<GameStates>();
        BuildPresentation(scene);
        // One desk: the table plays on the saved record's desk, so a save writes what is on screen.
        if (GameManager* table = BuildTable(scene)) table->BindDesk(states->currentGameState.deskData);
        BuildCinematics(scene);
        BuildHud(scene);
        BuildDialogs(scene);
        BuildServices(scene);
        // The exact solver behind the hint, "still winnable?" and "no more moves".
        scene.CreateRoot("ExactAdvisor")->AddComponent<ExactAdvisor>();
    });
}
