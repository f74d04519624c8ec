/*
 * Lays out the profile dialog and fills in the pointers ProfilesUI works with: the level bar, two
 * tabs, and a paged viewport with a titles page and an avatars page. No rows or avatar cells are
 * made here. TitleRow and AvatarCell are handed over as factories, and ProfilesUI calls them once
 * it knows how many it needs, then adds the returned toggles to the groups created here.
 */
#include "ui/screens/ProfilesTemplate.h"

#include "progression/ConfigManager.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/Xlabel.h"
#include "ui/screens/LevelSliderTemplate.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/ProfilesUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {

// Size of one page; the rows, the cells, the viewport and the offset between the two pages are all
// derived from it.
constexpr eng::Vector2 kPage{960.0f, 1000.0f};
constexpr float kRow = 54.0f;
constexpr float kAvatarStep = 230.0f;
const eng::Color kGold{0.95f, 0.72f, 0.2f, 1.0f};
const eng::Color kPicked{0.18f, 0.5f, 0.32f, 0.16f};

UserTitlePrefab TitleRow(eng::GameObject* content, int index) {
    // Rows stack down from the page's top edge: index 0 is centred at 500 - 27 = 473, index 1 at
    // 419. Eighteen whole rows take 972 of the page's 1000 units.
    const float y = kPage.y * 0.5f - kRow * 0.5f - static_cast<float>(index) * kRow;
    eng::GameObject* row = Child(content, "Title", {kPage.x, kRow}, {0.0f, y});
    row->SetName("Title" + std::to_string(index));
    UserTitlePrefab prefab;
    row->AddComponent<eng::HitArea>();
    row->AddComponent<eng::Button>();
    // The background sits on the row object itself, and ProfilesUI relies on that: it hides a
    // whole row through BgImage's game object.
    prefab.BgImage = row->AddComponent<eng::Image>();
    // Taps are left to the row's HitArea; the background is only paint.
    prefab.BgImage->SetRaycastTarget(false);
    auto* toggle = row->AddComponent<HToggle>();
    eng::GameObject* on = Child(row, "On", {kPage.x, kRow}, {0.0f, 0.0f});
    on->AddComponent<eng::Image>()->SetColor(kPicked);
    toggle->OnGo = on;
    prefab.hToggle = toggle;
    // The title spans x -460 to 160 and the condition 220 to 460, so the two texts cannot meet and
    // both keep 20 units from the page's sides.
    prefab.TitleText = AddLabel(Child(row, "Text", {620.0f, kRow}, {-150.0f, 0.0f}), 34.0f, true, kInk);
    auto* text = prefab.TitleText->GetGameObject()->GetComponent<eng::Text>();
    text->SetAlignment(eng::TextAnchor::MiddleLeft);
    toggle->TextToChangeColor = text;
    // Both colours are the same, so a picked row is marked by the "On" tint alone.
    toggle->OnTextColor = kInk;
    toggle->OffTextColor = kInk;
    eng::GameObject* condition = Child(row, "Condition", {240.0f, kRow}, {340.0f, 0.0f});
    prefab.ConditionText = condition->AddComponent<eng::Text>();
    prefab.ConditionText->SetFontSize(32.0f);
    prefab.ConditionText->SetColor(kSoftInk);
    prefab.ConditionText->SetAlignment(eng::TextAnchor::MiddleRight);
    // A locked title reads faded.
    eng::GameObject* locked = Child(row, "Locked", {kPage.x, kRow}, {0.0f, 0.0f});
    locked->AddComponent<eng::Image>()->SetColor({0.97f, 0.96f, 0.93f, 0.55f});
    // Starts hidden; ProfilesUI::BuildTitles sets the locked state of each shown row through the
    // toggle.
    locked->SetActive(false);
    toggle->DisableGo = locked;
    return prefab;
}

UserAvatarPrefab AvatarCell(eng::GameObject* content, int index) {
    const float x = (static_cast<float>(index % 4) - 1.5f) * kAvatarStep;
    const float y = kPage.y * 0.5f - 130.0f - static_cast<float>(index / 4) * kAvatarStep;
    eng::GameObject* cell = Child(content, "Avatar", {200.0f, 200.0f}, {x, y});
    cell->SetName("Avatar" + std::to_string(index));
    cell->AddComponent<eng::HitArea>();
    cell->AddComponent<eng::Button>();
    auto* toggle = cell->AddComponent<HToggle>();
    // The ring is 212 wide against the icon's 180, so 16 units of it show on each side of a picked
    // avatar.
    eng::GameObject* ring = Child(cell, "On", {212.0f, 212.0f}, {0.0f, 0.0f});
    auto* ringImage = ring->AddComponent<eng::Image>();
    ringImage->SetSprite(ConfigManager::ProgressionSprite("ring"));
    ringImage->SetColor(kGold);
    ringImage->SetRaycastTarget(false);
    toggle->OnGo = ring;
    UserAvatarPrefab prefab;
    prefab.hToggle = toggle;
    prefab.AvatarIcon = Child(cell, "Icon", {180.0f, 180.0f}, {0.0f, 0.0f})->AddComponent<eng::Image>();
    prefab.AvatarIcon->SetPreserveAspect(true);
    prefab.AvatarIcon->SetRaycastTarget(false);
    return prefab;
}

} // namespace

void BuildProfilesTemplate(eng::GameObject& root) {
    eng::GameObject* content = BuildDialogFrame(root, GameScreen::Profiles, {1080.0f, 1610.0f}, "Profile_Title");
    auto* ui = root.AddComponent<ProfilesUI>();
    ui->gameScreen = GameScreen::Profiles;
    // A default only: ProfilesUI::OnBeginShow replaces it when the caller passes the screen it
    // came from.
    ui->ParentScreen = GameScreen::Menu;
    ui->BG = content->Transform();
    // The title is looked up by the name the common frame gives it; if it is not found, TitleRect
    // stays null and the orientation code leaves the title alone.
    if (eng::GameObject* title = content->FindChild("txtTitle")) ui->TitleRect = title->Transform();
    // This position and the one of the tabs below match the portrait layout in ProfilesUI.cpp;
    // change them together.
    ui->levelSliderView = BuildLevelSlider(content, {-261.0f, 540.0f});
    ui->ButtonAvatar = ui->levelSliderView->GetGameObject()->Transform();

    eng::GameObject* tabs = Child(content, "Tabs", {kPage.x, kPage.y + 140.0f}, {0.0f, -170.0f});
    ui->TabsRect = tabs->Transform();
    auto* tabGroup = tabs->AddComponent<HToggleGroup>();
    // The order matters: index 0 is titles and 1 is avatars, both in ProfilesUI::OnTabClick and in
    // the order of the pages below.
    tabGroup->hToggles = {AddChoice(tabs, "tabTitles", "Profile_TabTitles", {330.0f, 100.0f}, {-180.0f, kPage.y * 0.5f + 40.0f}),
                          AddChoice(tabs, "tabAvatars", "Profile_TabAvatars", {330.0f, 100.0f}, {180.0f, kPage.y * 0.5f + 40.0f})};
    ui->tabHtoggleGroup = tabGroup;

    const PagedViewport viewport = AddPagedViewport(tabs, kPage, {0.0f, -60.0f});
    eng::GameObject* pages = viewport.content;
    ui->horizontalScrollSnap = viewport.scroll;

    ui->userTitleContent = Child(pages, "Titles", kPage, {0.0f, 0.0f});
    ui->userTitleHToggleGroup = ui->userTitleContent->AddComponent<HToggleGroup>();
    ui->userTitlePrefab = TitleRow;
    // Exactly one page width to the right, so page 1 of the viewport shows the avatars.
    ui->userAvatarContent = Child(pages, "Avatars", kPage, {kPage.x, 0.0f});
    ui->userAvatarHToggleGroup = ui->userAvatarContent->AddComponent<HToggleGroup>();
    ui->userAvatarPrefab = AvatarCell;
}
