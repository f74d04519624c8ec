/*
 * Puts together the tutorial dialog: the frame, a masked strip of pictures, a row of dots, two
 * arrows and the description, and hands the parts to a HowToPlayUI on the same root. The page
 * count is taken once and used for both pictures and dots, so the two stay in step. The arrows
 * call the HowToPlayUI, which passes the step on to the paged view.
 */
#include "ui/screens/HowToPlayTemplate.h"

#include "assets/GameArt.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/HowToPlayUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanel{960.0f, 1180.0f};
// The margin is 10 units on the left and right and 6.5 above and below. The width is also the
// distance between pages.
constexpr eng::Vector2 kViewport{860.0f, 553.0f}; // the pictures' 840 x 540, with a margin
constexpr float kViewportY = 160.0f;
constexpr float kDotsY = -190.0f;
constexpr float kDotStep = 56.0f;
constexpr float kDotSize = 36.0f;
} // namespace

void BuildHowToPlayTemplate(eng::GameObject& root) {
    eng::GameObject* panel = BuildDialogFrame(root, GameScreen::Tutorial, kPanel, "Tutorial_Title");
    auto* tutorial = root.AddComponent<HowToPlayUI>();
    tutorial->gameScreen = GameScreen::Tutorial;
    const int pages = HowToPlayUI::PageCount();
    const int theme = UIManager::CurrentTheme();

    // The viewport takes drags anywhere on it; the pages lie side by side on its content.
    eng::GameObject* viewport = Child(panel, "PageView", kViewport, {0.0f, kViewportY});
    viewport->AddComponent<eng::HitArea>();
    viewport->AddComponent<eng::RectMask>();
    eng::GameObject* content = Child(viewport, "Content", kViewport, {0.0f, 0.0f});
    for (int page = 0; page < pages; ++page) {
        // Page n sits n * 860 units to the right, so page 2 is at 1720. The mask on the viewport
        // hides the pages beside the current one.
        eng::GameObject* picture =
            Child(content, fmt::format("Page{}", page).c_str(), {840.0f, 540.0f}, {kViewport.x * float(page), 0.0f});
        auto* image = picture->AddComponent<eng::Image>();
        if (auto sprite = eng::Resources::LoadSprite(fmt::format("tutorial/page{}", page)))
            image->SetSprite(sprite);
        else
            image->SetColor({0.1f, 0.36f, 0.24f, 1.0f});
        image->SetPreserveAspect(true);
        // The pictures take no touches, which leaves drags to the hit area of the viewport.
        image->SetRaycastTarget(false);
    }
    auto* view = viewport->AddComponent<eng::PagedScrollView>();
    view->SetContent(content->Transform());
    view->SetHorizontal(true);
    // Has to equal the distance between the pictures, or the view would come to rest between two
    // pages.
    view->SetPageStep(kViewport.x);
    tutorial->horizontalScrollSnap = view;

    // Centres the row: 8 pages have 7 gaps of 56, so the dots run from -196 to 196. A single page
    // gives 0.
    const float dotsLeft = -kDotStep * float(pages - 1) * 0.5f;
    for (int page = 0; page < pages; ++page) {
        eng::GameObject* dot = Child(panel, fmt::format("Dot{}", page).c_str(), {kDotSize, kDotSize},
                                     {dotsLeft + kDotStep * float(page), kDotsY});
        auto* image = dot->AddComponent<eng::Image>();
        image->SetColor(kButtonPlain);
        image->SetRaycastTarget(false);
        // Added in page order, since HowToPlayUI takes the position in this list as the page
        // number.
        tutorial->Dots.emplace_back(image);
    }
    // The order matters: index 0 is for the other pages, index 1 for the current one.
    tutorial->DotsSprite = {GameArt::UiSprite(theme, "dot_off"), GameArt::UiSprite(theme, "dot_on")};

    // Sets the outer edges of the arrows level with the sides of the viewport, 430 units from the
    // middle.
    const float arrowX = kViewport.x * 0.5f - MinTouchSide * 0.5f;
    eng::Button* previous = AddIconButton(panel, "btnPrevious", "icon_back", "", {MinTouchSide, MinTouchSide},
                                          {-arrowX, kDotsY}, false);
    previous->OnClick().Subscribe([tutorial] { tutorial->PreviousPage(); }, tutorial);
    eng::Button* next = AddIconButton(panel, "btnNext", "icon_next", "", {MinTouchSide, MinTouchSide},
                                      {arrowX, kDotsY}, false);
    next->OnClick().Subscribe([tutorial] { tutorial->NextPage(); }, tutorial);

    Xlabel* description = AddCaption(panel, "txtDescription", "Tutorial_0", {840.0f, 290.0f}, {0.0f, -400.0f}, 44.0f);
    tutorial->descriptionText = description;
}
