/*
 * Builds the table's object tree and hands its nodes to one GameManager through that object's
 * public fields. BuildTable sets up the art, registers the card template, then creates the
 * background, the gameplay canvas with its bases, the layers above them and the pool. The order
 * matters: the template is registered before the pool names it, and the fields are filled before
 * generateCardInstance runs as the last step. At play time a click on the stock travels the other
 * way, from StockButton to GameManager::Instance().
 */
#include "table/TableScene.h"

#include "assets/GameArt.h"
#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "table/Card.h"
#include "table/CardLayoutGroup.h"
#include "table/GameManager.h"
#include "table/StockButton.h"
#include "util/MrkPrefabPool.h"
#include "util/PoolProperties.h"
#include "util/GameSession.h"

using Merolk::PrefabPool::Player::MrkPrefabPool;
using Merolk::PrefabPool::Player::PoolProperties;

// The event data is not needed, since one click means one stock press wherever it lands. With no
// GameManager alive the click is dropped.
void StockButton::OnPointerClick(eng::PointerEventData&) {
    if (GameManager* gm = GameManager::Instance()) gm->StockButtonClick();
}

namespace {

constexpr eng::Vector2 kCard = CardLayoutGroup::kCardSize;

// Everything card-sized is pivoted at its centre, so objects of different size placed at the same
// point stay concentric.
eng::GameObject* CardSized(const char* name, eng::GameObject* parent) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetSizeDelta(kCard);
    go->Transform()->SetPivot({0.5f, 0.5f});
    return go;
}

// A base cards stand on (a pile, a foundation, the waste, a holder).
eng::GameObject* Base(const std::string& name, eng::GameObject* parent, int sprite, const char* tag, bool dropTarget) {
    // A negative sprite makes a base with no picture: it still gets its tag and layout group, but
    // draws nothing. The tag, not the name, tells the kinds of base apart.
    eng::GameObject* go = CardSized(name.c_str(), parent);
    go->SetTag(tag);
    if (sprite >= 0) {
        auto* img = go->AddComponent<eng::Image>();
        img->SetSprite(GameArt::CardSprite(0, sprite));
        // The picture takes no pointer hits. A base that accepts drops gets a collider for that
        // instead.
        img->SetRaycastTarget(false);
    }
    go->AddComponent<CardLayoutGroup>();
    if (dropTarget) {
        // Cards made from the template carry this same layer and a box too, so one query on the
        // layer can find both a card and an empty base.
        go->SetLayer(eng::LayerMask::NameToLayer("Card"));
        go->AddComponent<eng::BoxCollider2D>();
    }
    return go;
}

void RegisterCardTemplate() {
    // Only the recipe is stored here. It runs on a root object that it is given, so all it sets
    // must go on that root and nothing may be kept between cards.
    eng::Templates::Register("Prefabs/CardPrefab", [](eng::GameObject& root) {
        root.SetTag("Card");
        root.SetLayer(eng::LayerMask::NameToLayer("Card"));
        root.Transform()->SetSizeDelta(kCard);
        root.Transform()->SetPivot({0.5f, 0.5f});
        auto* img = root.AddComponent<eng::Image>();
        auto* group = root.AddComponent<eng::CanvasGroup>();
        auto* layout = root.AddComponent<CardLayoutGroup>();
        auto* box = root.AddComponent<eng::BoxCollider2D>();
        auto* card = root.AddComponent<Card>();
        // Card reads these pointers instead of looking its neighbours up. They point to components
        // on the same root, so they must be set again here if a component is replaced.
        card->CardImage = img;
        card->CardCanvasGroup = group;
        card->gridLayout = layout;
        card->boxCollider2D = box;
        card->moveSpeed = 25.0f;
        card->ClickThreshold = 0.25f;
    });
}

} // namespace

// A current GameSession must exist before this is called, because the picked theme is read from
// its profile straight away.
GameManager* BuildTable(eng::Scene&) {
    // The built-in look until the theme loader hands over the player's theme.
    const int picked = GameSession::Current()->Profile().setting.ThemesPick;
    // A picked theme that is not built in gives 0 here, so the table can be drawn before any
    // download.
    const int theme = GameArt::IsBuiltInTheme(picked) ? picked : 0;
    GameArt::Setup(theme);
    RegisterCardTemplate();

    // Background (sorting order 0): cover-scaled, re-chosen with the orientation.
    eng::GameObject* bgRoot = eng::GameObject::Create("BackgroundCanvas");
    bgRoot->SetSortingOrder(0);
    auto* bgCanvas = bgRoot->AddComponent<eng::Canvas>();
    bgCanvas->SetMatchWidthOrHeight(1.0f);
    // A touch on the bare table reaches this picture (the HUD listens to it).
    eng::GameObject* bgGo = eng::GameObject::Create("TableBackground", bgRoot);
    auto* bgImage = bgGo->AddComponent<eng::Image>();
    // A plain table colour; the theme's background picture is laid over it (ThemesManager).
    bgImage->SetColor(eng::Color::FromHex(0x1E6B3C));

    // The gameplay canvas (sorting order 10).
    eng::GameObject* canvasGo = eng::GameObject::Create("GameplayCanvas");
    canvasGo->SetSortingOrder(10);
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->SetMatchWidthOrHeight(0.0f);

    // Whatever stands under Gameplay is clipped by this mask. The drag and animation layers
    // further down hang on the canvas itself, so a card in flight is not cut off at the mask's
    // edge.
    eng::GameObject* mask = eng::GameObject::CreateStretched("GamePlayMask", canvasGo);
    mask->AddComponent<eng::RectMask>();
    eng::GameObject* table = eng::GameObject::CreateStretched("Gameplay", mask);
    eng::GameObject* foundations = eng::GameObject::CreateStretched("Foundations", table);
    eng::GameObject* wasteGo = eng::GameObject::CreateStretched("WasteAndStock", table);
    eng::GameObject* tableau = eng::GameObject::Create("Tableau", table);

    auto* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->GamePlayCanvas = canvas;
    gm->BackgroundCanvas = bgCanvas;
    gm->BackgroundImage = bgImage;
    gm->gameplayTranform = table;
    gm->GamePlayMask = mask;
    gm->TableauRectTransform = tableau;
    gm->FoundationGo = foundations;
    gm->WasteGo = wasteGo;
    // The landscape fields get the same two nodes as FoundationGo and WasteGo, so moving one
    // through either field moves it for both.
    gm->LandscapeFoundations = foundations;
    gm->LandscapeWaste = wasteGo;

    // The push order gives the index: FoundationsLayout[2] is "Foundation2". The piles below
    // follow the same rule.
    for (int k = 0; k < 4; ++k)
        gm->FoundationsLayout.push_back(Base("Foundation" + std::to_string(k), foundations, 53, "Foundation", true));
    // These three have neither picture nor collider, so they hold cards but are no drop targets.
    gm->WasteHolder = Base("WasteHolder", wasteGo, -1, "Untagged", false);
    gm->WasteLayout = Base("Waste", wasteGo, -1, "Waste", false);
    gm->StocksHolder = Base("StocksHolder", wasteGo, -1, "Untagged", false);

    eng::GameObject* shadow = CardSized("StockShadow", wasteGo);
    // Sixteen units more than the card in each direction leaves a rim of 8 on every side when both
    // share a centre.
    shadow->Transform()->SetSizeDelta({kCard.x + 16, kCard.y + 16});
    auto* shadowImg = shadow->AddComponent<eng::Image>();
    shadowImg->SetSprite(GameArt::UiSprite(theme, "card_shadow"));
    shadowImg->SetType(eng::Image::Type::Sliced);
    shadowImg->SetRaycastTarget(false);
    gm->StockBtShadow = shadow;

    eng::GameObject* stockBt = CardSized("StockButton", wasteGo);
    // Raycasts are not switched off on this image, unlike on the shadow, because it has to receive
    // the click.
    stockBt->AddComponent<eng::Image>();
    stockBt->AddComponent<StockButton>();
    gm->StockBtImage = stockBt;
    // StockSprites and StockBtImage are both filled before SetStockImage is called, so that it has
    // a list to choose from and an image to put the choice on.
    gm->StockSprites = {GameArt::CardSprite(theme, 52), GameArt::UiSprite(theme, "stock_1"),
                        GameArt::UiSprite(theme, "stock_2")};
    gm->SetStockImage(0);

    for (int k = 0; k < 7; ++k) gm->PilesLayout.push_back(Base("Pile" + std::to_string(k), tableau, 54, "Pile", true));

    // Layers above the table, in this order.
    gm->DragHolder = eng::GameObject::CreateStretched("DragHolder", canvasGo);
    gm->GhostCard = CardSized("GhostCard", gm->DragHolder);
    gm->fakecardHolder = eng::GameObject::CreateStretched("fakecardHolder", canvasGo);
    gm->fakecardHolder->AddComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
    gm->AnimationHolder = eng::GameObject::CreateStretched("AnimationHolder", canvasGo);
    gm->HintHolder = eng::GameObject::CreateStretched("HintHolder", canvasGo);
    gm->LoadHolder = eng::GameObject::CreateStretched("LoadHolder", canvasGo);
    auto* loadGroup = gm->LoadHolder->AddComponent<eng::CanvasGroup>();
    loadGroup->SetAlpha(0.0f);
    // An alpha of 0 hides the layer but does not by itself let touches through. Without this line
    // the unseen top layer could swallow clicks meant for the table.
    loadGroup->SetBlocksRaycasts(false);

    // The pool of card copies for every animation (and the score popups once their template exists).
    eng::GameObject* poolGo = eng::GameObject::Create("GamePlayPrefabPool");
    auto* pool = poolGo->AddComponent<MrkPrefabPool>();
    // The path must equal the name used in RegisterCardTemplate, or the pool has no recipe to make
    // cards from.
    pool->AddPool(PoolProperties("CardPrefab", PoolProperties::Source::Prefab, "", "Prefabs/CardPrefab", 24, 120,
                                 PoolProperties::Behaviour::ExpandIfFull));
    // The test is made once, while the table is built. A template registered later does not bring
    // the pool into being here.
    if (eng::Templates::Exists("Prefabs/ScoreFx")) {
        pool->AddPool(PoolProperties("ScoreFx", PoolProperties::Source::Prefab, "", "Prefabs/ScoreFx", 4, 20,
                                     PoolProperties::Behaviour::ExpandIfFull));
    } else {
        eng::Log::Info("Table: no score popup template yet; the ScoreFx pool is left out");
    }
    gm->GamePlayPrefabPool = pool;

    gm->generateCardInstance();
    return gm;
}
