/*
 * Swaps the background and the card pictures of the table when a theme is chosen. A request goes
 * out through ChangeThemes, and the results come in separately through ChangeBG and ChangeCard, so
 * neither relies on the other having run. The current background and its index are remembered,
 * because PlaceBackground needs both again at each change of orientation. The table is looked up
 * when it is needed, and its absence is handled in both paths.
 */
#include "presentation/ThemesManager.h"

#include "assets/LoadAssetBundles.h"
#include "presentation/OrientationManager.h"
#include "presentation/ThemeConfig.h"
#include "rules/CardData.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

void ThemesManager::Awake() {
    themeConfig = &ThemeConfig::Shared();
    // Subscribed with this object as the owner, which is the key OnDestroy uses to take the
    // handler off again; without that the hub would keep a callback to a destroyed object.
    HEventSystem::Instance()->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
}

void ThemesManager::OnDestroy() {
    if (HEventSystem* hub = Existing<HEventSystem>()) hub->OnOrientationHaveChanged.UnsubscribeOwner(this);
}

// The pool object is inactive, so backgrounds parked under it are not shown whatever their own
// active state is. It is made again if the reference no longer finds it.
eng::GameObject* ThemesManager::Pool() {
    if (!BgPoolGO.Get()) {
        eng::GameObject* pool = eng::GameObject::Create("BgPool", GetGameObject());
        pool->SetActive(false);
        BgPoolGO = pool;
    }
    return BgPoolGO.Get();
}

// The lookup is repeated on each call until a table with a background image is found. Until then
// the result is null, and callers must check for it.
eng::GameObject* ThemesManager::Parent() {
    if (!BgParentGO.Get()) {
        // The table's background picture: the theme's background fills it, cover-scaled by the table.
        if (GameManager* gm = Existing<GameManager>(); gm && gm->BackgroundImage) BgParentGO = gm->BackgroundImage->GetGameObject();
    }
    return BgParentGO.Get();
}

void ThemesManager::ChangeThemes(int index) {
    LoadAssetBundles* loader = LoadAssetBundles::Instance();
    if (!loader) return;
    loader->LoadBgAsset(index);
    loader->LoadCFAsset(index);
}

void ThemesManager::ChangeBG(eng::GameObject* go, int index) {
    if (!go) return;
    eng::GameObject* parent = Parent();
    if (!parent) {
        eng::Log::Warning("ThemesManager: no table to show background {} on", index);
        return;
    }
    // The children are copied to a list first, because SetParent changes the collection that would
    // otherwise be walked. If go is already on show, it moves to the pool here and comes straight
    // back below.
    std::vector<eng::GameObject*> shown;
    for (const auto& child : parent->Children()) shown.push_back(child.get());
    for (eng::GameObject* child : shown) child->SetParent(Pool(), false);
    go->SetParent(parent, false);
    go->Transform()->StretchToParent();
    currentBg = go;
    currentBgIndex = index;
    // Must come after currentBg and currentBgIndex are set, as it reads both.
    PlaceBackground();
}

void ThemesManager::PlaceBackground() {
    eng::GameObject* bg = currentBg.Get();
    if (!bg) return;
    // Portrait is assumed while there is no orientation manager.
    const bool portrait = Existing<OrientationManager>() ? OrientationManager::Instance()->IsPortrait : true;
    const ThemeConfig& config = themeConfig ? *themeConfig : ThemeConfig::Shared();
    eng::Vector2 pos;
    // An index outside the list keeps the default position: with 3 themes, both -1 and 3 end up
    // there.
    if (currentBgIndex >= 0 && currentBgIndex < config.Count()) {
        const ThemeItem& item = config.ThemeItems[static_cast<std::size_t>(currentBgIndex)];
        pos = portrait ? item.PortraitPos : item.LandscapePos;
    }
    bg->Transform()->SetAnchoredPosition(pos);
    // The template holds one picture per orientation.
    if (eng::GameObject* p = bg->FindChild("Portrait")) p->SetActive(portrait);
    if (eng::GameObject* l = bg->FindChild("Landscape")) l->SetActive(!portrait);
}

void ThemesManager::OnOrientationHaveChanged() { PlaceBackground(); }

// Gives the new set to cards, stock and empty places. Sprites are found by number as text: a
// card's ID for its front, "52" for the back, "53" for foundation bases and "54" for pile bases.
// Without a table the atlas is still remembered and registered, and the rest is left out.
void ThemesManager::ChangeCard(const std::shared_ptr<eng::SpriteAtlas>& cardFaceAtlas) {
    if (!cardFaceAtlas) return;
    currentCardAtlas = cardFaceAtlas;
    // Registered by name, so every part that asks for "card/<n>" sprites gets this set.
    eng::SpriteAtlas::Register(cardFaceAtlas);
    GameManager* gm = Existing<GameManager>();
    if (!gm) return;
    const auto back = cardFaceAtlas->Get("52");
    for (Card* card : gm->cardsList) {
        if (!card) continue;
        card->frontTexture = cardFaceAtlas->Get(std::to_string(card->cardData.ID));
        card->backTexture = back;
        // Showing the side again puts the new picture on the card; only the status unshowedInPlie
        // gets the back.
        if (card->cardData.status != cardStatus::unshowedInPlie) card->ShowFront();
        else card->ShowBack();
    }
    gm->StockSprites[0] = back;
    // The stock image is set again even when its number stays the same, because the sprite behind
    // slot 0 has just changed. Values other than 1 and 2 become 0.
    if (gm->stockImage != 1 && gm->stockImage != 2) gm->SetStockImage(0);
    else gm->SetStockImage(gm->stockImage);
    auto setBase = [&](eng::GameObject* base, const char* sprite) {
        if (auto* img = base ? base->GetComponent<eng::Image>() : nullptr) img->SetSprite(cardFaceAtlas->Get(sprite));
    };
    for (eng::GameObject* base : gm->FoundationsLayout) setBase(base, "53");
    for (eng::GameObject* base : gm->PilesLayout) setBase(base, "54");
}
