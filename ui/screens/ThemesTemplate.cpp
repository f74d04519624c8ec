/*
 * Builds the fixed parts of the themes dialog and registers the templates for its tiles and pages.
 * The list itself is left empty: ThemesUI instantiates pages and tiles into the content object,
 * adds the toggles to the group and makes the dots. The two sides are tied by names and order,
 * since ThemesUI looks for the children "Name", "Progress" and "Fill" and takes a tile's first
 * child for the new-theme badge. Renaming or reordering those children needs the same change
 * there.
 */
#include "ui/screens/ThemesTemplate.h"

#include "assets/GameArt.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/UIManager.h"
#include "ui/screens/ScreenWidgets.h"
#include "ui/screens/ThemesUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "ui/Xlabel.h"

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanel{900.0f, 1200.0f};
constexpr eng::Vector2 kViewport{860.0f, 950.0f};
constexpr float kViewportY = -25.0f;
constexpr float kDotsY = -545.0f;
constexpr float kDotStep = 56.0f;
constexpr float kDotSize = 34.0f;
// A tile is the theme's picture (3:4), its name below it.
constexpr eng::Vector2 kTile{276.0f, 368.0f};
// Two columns take 2 × 276 + 84 = 636 of the viewport's 860 units. Two rows take 2 × 368 + 104 =
// 840, and the name under the lower row reaches 70 further, to 910 of 950. The vertical gap of 104
// has to hold the name of the tile above.
constexpr eng::Vector2 kTileSpacing{84.0f, 104.0f};
// Counted from the tile's centre: -184 - 38 = -222, which puts the 64-high name 6 units below the
// picture.
constexpr float kNameY = -kTile.y * 0.5f - 38.0f;
const eng::Color kTrack{0.0f, 0.0f, 0.0f, 0.45f};

// The grid places the tiles by itself in two columns, so ThemesUI only has to parent them to the
// page, in list order.
void BuildThemePage(eng::GameObject& root) {
    root.Transform()->SetSizeDelta(kViewport);
    auto* grid = root.AddComponent<eng::GridLayoutGroup>();
    grid->SetCellSize(kTile);
    grid->SetSpacing(kTileSpacing);
    grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, 2);
    grid->SetChildAlignment(eng::TextAnchor::UpperCenter);
    grid->SetPadding({0, 0, 12, 0});
}

void BuildThemeTile(eng::GameObject& root) {
    root.Transform()->SetSizeDelta(kTile);
    auto* picture = root.AddComponent<eng::Image>();
    // White leaves the theme's picture untinted; ThemesUI sets the picture on this image.
    picture->SetColor(eng::Color::White());
    root.AddComponent<eng::Button>();
    auto* toggle = root.AddComponent<HToggle>();
    const int theme = UIManager::CurrentTheme();

    // The first child is the new-theme badge (the dialog clears it once the theme is seen).
    eng::GameObject* badge = Child(&root, "NewBadge", {54.0f, 54.0f}, {kTile.x * 0.5f - 10.0f, kTile.y * 0.5f - 10.0f});
    auto* badgeImage = badge->AddComponent<eng::Image>();
    // Without art for the badge a plain red square takes its place.
    if (auto sprite = GameArt::UiSprite(theme, "badge")) badgeImage->SetSprite(sprite);
    else badgeImage->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    // The badge, the frame, the check mark and the progress bar lie over the tile. None of them
    // takes pointer hits, so a tap on them still reaches the tile's button.
    badgeImage->SetRaycastTarget(false);

    // The chosen theme: a glowing frame around the picture and a check mark.
    eng::GameObject* on = Child(&root, "Selected", {kTile.x + 28.0f, kTile.y + 28.0f}, {0.0f, 0.0f});
    // Off until the toggle is chosen; the frame stands 14 units out from the picture on each side.
    on->SetActive(false);
    auto* frame = on->AddComponent<eng::Image>();
    if (auto sprite = GameArt::UiSprite(theme, "hint_frame")) {
        frame->SetSprite(sprite);
        // Sliced keeps the corners of the frame undistorted at the tile's size.
        frame->SetType(eng::Image::Type::Sliced);
    } else {
        // The substitute covers the whole picture, so it is half transparent to let the picture
        // show through.
        frame->SetColor({1.0f, 0.8f, 0.2f, 0.5f});
    }
    frame->SetRaycastTarget(false);
    eng::GameObject* check = Child(on, "Check", {76.0f, 76.0f}, {kTile.x * 0.5f - 30.0f, -kTile.y * 0.5f + 30.0f});
    auto* disc = AddPanelImage(check, "button_round", kButtonPlain);
    disc->SetType(eng::Image::Type::Simple);
    disc->SetColor(kButtonPlain);
    disc->SetRaycastTarget(false);
    eng::GameObject* tick = Child(check, "Icon", {44.0f, 44.0f}, {0.0f, 0.0f});
    auto* tickImage = AddPanelImage(tick, "icon_check", eng::Color::White());
    tickImage->SetType(eng::Image::Type::Simple);
    tickImage->SetColor(eng::Color::White());
    tickImage->SetRaycastTarget(false);
    // The toggle switches this object with its state, and the check mark goes with it as a child.
    toggle->OnGo = on;

    // The name is a localized text; ThemesUI gives it the theme's key.
    AddLabel(Child(&root, "Name", {kTile.x + 70.0f, 64.0f}, {0.0f, kNameY}), 40.0f, true, kInk);

    // Shown while the theme downloads (ThemesUI fills it).
    eng::GameObject* progress = Child(&root, "Progress", {kTile.x - 60.0f, 22.0f}, {0.0f, -kTile.y * 0.5f + 40.0f});
    // Hidden until ThemesUI::Update finds a download in progress for this theme.
    progress->SetActive(false);
    auto* track = progress->AddComponent<eng::Image>();
    track->SetColor(kTrack);
    track->SetRaycastTarget(false);
    eng::GameObject* fill = eng::GameObject::Create("Fill", progress);
    // The fill covers the whole track and is cut by its fill amount: at 0.25 it shows 54 of the
    // 216 units.
    fill->Transform()->StretchToParent();
    auto* bar = fill->AddComponent<eng::Image>();
    bar->SetColor(eng::Color::White());
    bar->SetType(eng::Image::Type::Filled);
    bar->SetFillMethod(eng::Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.0f);
    bar->SetRaycastTarget(false);
}

} // namespace

// Has to run before ThemesUI::OnInit, which instantiates both templates by name.
void RegisterThemeTileTemplates() {
    eng::Templates::Register("Prefabs/ThemeTile", BuildThemeTile);
    eng::Templates::Register("Prefabs/ThemePage", BuildThemePage);
}

void BuildThemesTemplate(eng::GameObject& root) {
    RegisterThemeTileTemplates();
    eng::GameObject* panel = BuildDialogFrame(root, GameScreen::Themes, kPanel, "Themes_Title");
    auto* themes = root.AddComponent<ThemesUI>();
    themes->gameScreen = GameScreen::Themes;

    // The pages lie side by side on the viewport's content, one viewport width apart.
    eng::GameObject* viewport = Child(panel, "ThemePageView", kViewport, {0.0f, kViewportY});
    // The hit area lets a swipe start in the gaps between the tiles, where nothing is drawn; the
    // mask cuts off the neighbouring pages.
    viewport->AddComponent<eng::HitArea>();
    viewport->AddComponent<eng::RectMask>();
    eng::GameObject* content = Child(viewport, "Content", kViewport, {0.0f, 0.0f});
    auto* view = viewport->AddComponent<eng::PagedScrollView>();
    view->SetContent(content->Transform());
    view->SetHorizontal(true);
    // ThemesUI reads this step back to place its pages, so page positions and scrolling stay in
    // agreement.
    view->SetPageStep(kViewport.x);
    themes->ThemePageContent = content;
    themes->horizontalScrollSnap = view;
    // Starts without toggles; ThemesUI adds one per tile and listens to the group for the choice.
    themes->ListThemesTogglesGroup = panel->AddComponent<HToggleGroup>();
    // Empty, so the scaling in ThemesUI::OnOrientationHaveChanged has nothing to act on in this
    // dialog.
    themes->scaleObj = {};

    // One dot per page (ThemesUI makes them, as many as the list needs), the current one bright.
    eng::GameObject* dots = Child(panel, "PageDots", {kViewport.x, kDotSize}, {0.0f, kDotsY});
    themes->PageDots = dots;
    themes->DotStep = kDotStep;
    themes->DotSize = kDotSize;
    const int theme = UIManager::CurrentTheme();
    // Index 0 is the sprite of the other pages and index 1 that of the current one, as
    // ThemesUI::ShowDots picks them.
    themes->DotsSprite = {GameArt::UiSprite(theme, "dot_off"), GameArt::UiSprite(theme, "dot_on")};
}
