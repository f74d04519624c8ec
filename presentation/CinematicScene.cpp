#include "presentation/CinematicScene.h"

#include "presentation/CinematicTool.h"
#include "presentation/Clip.h"
#include "presentation/OrientationManager.h"
#include "table/GameManager.h"
#include "util/Existing.h"
#include "util/MrkPrefabPool.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/spline/SplineCurve.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

using Merolk::PrefabPool::Player::MrkPrefabPool;
using Merolk::PrefabPool::Player::PoolProperties;

namespace {

// The classic ride, in the curve's own units from the foundation it leaves (y up): a hop up and
// to the left, then a fall to the floor and three bounces, each lower, out past the left edge.
// A copy is scaled to about 0.56 on a 9:16 screen, which puts the floor just above the footer.
const std::vector<eng::Vector2>& ClassicPath() {
    static const std::vector<eng::Vector2> path{
        {0, 0},         {-110, 250},    {-290, 380},    {-470, 220},    {-620, -600},   {-740, -1700},
        {-840, -2700},  {-980, -2050},  {-1130, -1720}, {-1280, -2050}, {-1400, -2700}, {-1520, -2330},
        {-1650, -2180}, {-1780, -2330}, {-1880, -2700}, {-2010, -2540}, {-2140, -2480}, {-2270, -2700},
        {-2520, -3500}};
    return path;
}

void BuildClassicCurve(eng::GameObject& root) {
    root.Transform()->SetSizeDelta({0, 0});
    root.AddComponent<eng::SplineCurve>()->SetSpline(eng::Spline(ClassicPath(), false));
    auto* clip = root.AddComponent<Clip>();
    clip->delay = 0.22f;
    clip->Speed = {{0.14f, 0.45f, eng::Ease::OutQuad}, {1.0f, 2.6f, eng::Ease::Linear}};
}

} // namespace

void BuildCinematics(eng::Scene&) {
    eng::Templates::Register(CinematicTool::kClassicCurveTemplate, BuildClassicCurve);

    // Above the HUD (20) and below the dialogs (100): the result screen opens over the show.
    eng::GameObject* canvasGo = eng::GameObject::Create("CinematicCanvas");
    canvasGo->SetSortingOrder(30);
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(1.0f);

    eng::GameObject* root = eng::GameObject::CreateStretched("CinematicRoot", canvasGo);
    root->AddComponent<UIMatchHeightHelper>();
    eng::GameObject* playHolder = eng::GameObject::CreateStretched("PlayHolder", root);
    eng::GameObject* cardHolder = eng::GameObject::CreateStretched("CardHolder", root);
    eng::GameObject* hub = eng::GameObject::Create("RotateCenter", root);
    hub->Transform()->SetSizeDelta({0, 0});

    eng::GameObject* toolGo = eng::GameObject::Create("CinematicTool", canvasGo);
    auto* pool = toolGo->AddComponent<MrkPrefabPool>();
    pool->AddPool(PoolProperties("ClassicBGCurve", PoolProperties::Source::Prefab, "",
                                 CinematicTool::kClassicCurveTemplate, 13, 64, PoolProperties::Behaviour::ExpandIfFull));
    // The template's own copy, never shown: the pool is named after its object.
    eng::GameObject* curveTemplate = eng::Templates::Instantiate(CinematicTool::kClassicCurveTemplate, toolGo);
    curveTemplate->SetName("ClassicBGCurve");
    curveTemplate->SetActive(false);

    auto* tool = toolGo->AddComponent<CinematicTool>();
    tool->CinematicCanvas = canvas;
    tool->CinematicRoot = root;
    tool->PlayHolder = playHolder;
    tool->CardHolder = cardHolder;
    tool->RotateCenter = hub;
    tool->cinematicPrefabPool = pool;
    tool->ClassicBGCurve = curveTemplate->GetComponent<eng::SplineCurve>();
    // Suit curves, in the card holder's space: 0 diamond, 1 clubs, 2 heart, 3 spade.
    constexpr const char* kSuitNames[4] = {"Diamond", "Clubs", "Heart", "Spade"};
    for (int s = 0; s < 4; ++s) {
        eng::GameObject* go = eng::GameObject::Create(fmt::format("BasicBGCurve{}", kSuitNames[s]), cardHolder);
        go->Transform()->SetSizeDelta({0, 0});
        tool->BasicBGCurve[std::size_t(s)] = go->AddComponent<eng::SplineCurve>();
        auto* info = go->AddComponent<BasicCinematicInfo>();
        info->basicCinematicdelay = 0.0f;
        info->basicCinematicduration1 = 0.5f;
        info->basicCinematicduration2 = 520.0f / 60.0f; // one point a frame at 60 Hz
        info->basicCinematicFadeOutTime = 7.0f;
        go->SetActive(false);
    }
    if (GameManager* gm = Existing<GameManager>()) tool->ghostCard = gm->GhostCard;
}
