#include "session/MainScene.h"

#include "engine/scene/SceneManager.h"
#include "presentation/PresentationScene.h"
#include "table/TableScene.h"
#include "ui/DialogScene.h"
#include "ui/HudScene.h"

// Placeholder composition; the boot and game session replace it.
void MainScene::Register() {
    eng::SceneManager::Register(kMainScene, [](eng::Scene& scene) {
        BuildPresentation(scene);
        BuildTable(scene);
        BuildHud(scene);
        BuildDialogs(scene);
    });
}
