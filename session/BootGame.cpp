#include "session/BootGame.h"

#include "assets/GameArt.h"
#include "assets/LoadAssetBundles.h"
#include "assets/LoadingGameView.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/GameStates.h"
#include "session/SceneNames.h"
#include "ui/HEventSystem.h"
#include "util/Existing.h"

#include <memory>

namespace {

// The classic theme's table green, so the table seems to appear out of the boot screen.
const eng::Color kBootBackground = eng::Color::FromHex(0x1E6B3C);
const eng::Color kBootInk = eng::Color::FromHex(0xF4F1E6);

eng::Text* AddLabel(eng::GameObject* parent, const char* name, float y, float size, std::string text) {
    auto* go = eng::GameObject::Create(name, parent);
    auto* rt = go->Transform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0.0f, y});
    rt->SetSizeDelta({1000.0f, size * 1.6f});
    auto* label = go->AddComponent<eng::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(kBootInk);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    return label;
}

// Portrait fits the width, landscape the height, like the game's canvases.
class BootCanvasFitter : public eng::Component {
protected:
    void Update() override {
        auto* canvas = GetGameObject()->GetComponent<eng::Canvas>();
        const eng::Screen& screen = eng::Application::Get().GetScreen();
        const float match = screen.Width() > screen.Height() ? 1.0f : 0.0f;
        if (canvas && canvas->MatchWidthOrHeight() != match) canvas->SetMatchWidthOrHeight(match);
    }
};

} // namespace

void BootGame::Build(eng::Scene& scene) {
    auto* root = scene.CreateRoot("BootCanvas");
    root->SetSortingOrder(2000);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<BootCanvasFitter>();
    auto* group = root->AddComponent<eng::CanvasGroup>();

    auto* background = eng::GameObject::Create("Background", root);
    background->Transform()->StretchToParent();
    auto* image = background->AddComponent<eng::Image>();
    image->SetColor(kBootBackground);  // a plain box; it also keeps touches off the table below

    AddLabel(root, "Title", 80.0f, 96.0f, "Solitaire");
    auto* progress = AddLabel(root, "Progress", -60.0f, 40.0f, "Loading");

    // The loading bar: a dim track and a bright fill that grows from the left.
    auto* track = eng::GameObject::Create("LoadingTrack", root);
    track->Transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    track->Transform()->SetAnchoredPosition({0.0f, -150.0f});
    track->Transform()->SetSizeDelta({600.0f, 18.0f});
    track->AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.3f});
    auto* fill = eng::GameObject::Create("LoadingFill", track);
    fill->Transform()->StretchToParent();
    auto* bar = fill->AddComponent<eng::Image>();
    bar->SetColor(kBootInk);
    bar->SetType(eng::Image::Type::Filled);
    bar->SetFillMethod(eng::Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.0f);
    auto* view = root->AddComponent<LoadingGameView>();
    view->txtLoading = progress;
    view->sliderLoading = bar;

    auto* boot = root->AddComponent<BootGame>();
    boot->bootGameCanvas = group;
    boot->progressText = progress;
    boot->loadingView = view;
}

void BootGame::Start() { StartRoutine(bootGameProcess()); }

void BootGame::Progress(const std::string& text) {
    if (progressText) progressText->SetText(text);
}

eng::Routine BootGame::bootGameProcess() {
    co_await eng::NextFrame{};
    co_await eng::WaitSeconds{0.5f};

    // The art first: the table and the sounds look for it while the main scene wakes.
    Progress("Loading the cards");
    if (!GameArt::Setup(0)) eng::Log::Error("Boot: the game's art is missing; cards show as plain boxes");
    eng::Application& app = eng::Application::Get();
    if (!app.Scenes().LoadScene(MainScene::kMainScene, eng::LoadSceneMode::Additive)) {
        eng::Log::Error("Boot: the scene '{}' could not be loaded", MainScene::kMainScene);
        Progress("The game could not start");
        co_return;
    }
    co_await eng::NextFrame{};

    Progress("Dealing");
    GameStates* states = GameStates::Instance();
    states->DoneBooting = true;
    co_await eng::WaitUntil([] {
        GameStates* s = GameStates::Instance();
        return s && s->DoneInit;
    });
    // The theme's first background and card set. The loader falls back to the built-in theme
    // on any failure; the bound here only guards against a server that trickles for ever.
    m_themeWaitStart = app.GetTime().RealtimeSinceStartup();
    co_await eng::WaitUntil([this] {
        LoadAssetBundles* themes = Existing<LoadAssetBundles>();
        if (!themes || themes->doneLoading) return true;
        if (loadingView.Get() && themes->BootProgress() > loadingView.Get()->Value())
            loadingView.Get()->OnUpdateProcessLoading(false, themes->BootProgress());
        if (eng::Application::Get().GetTime().RealtimeSinceStartup() - m_themeWaitStart < ThemeWaitSeconds) return false;
        eng::Log::Warning("Boot: the theme is still loading after {} s; starting without waiting for it", ThemeWaitSeconds);
        return true;
    });
    if (loadingView.Get()) loadingView.Get()->OnUpdateProcessLoading(true, 1.0f);
    co_await eng::WaitSeconds{0.2f};

    if (bootGameCanvas) {
        m_faded = false;
        m_fadeStart = app.GetTime().FrameCount();
        eng::Tweens::FadeAlpha(bootGameCanvas, 0.0f, FadeSeconds)->OnComplete([this] { m_faded = true; });
        // A tween that dies without completing must not keep the boot screen up for ever. (Only
        // `this` is captured: GCC 12 destroys captured objects of a co_await temporary twice.)
        co_await eng::WaitUntil([this] {
            return m_faded || eng::Application::Get().GetTime().FrameCount() > m_fadeStart + 120;
        });
    }
    HEventSystem::Instance()->DoneLoading.Raise();
    DoneInit = true;
    eng::Object::Destroy(GetGameObject());
}
