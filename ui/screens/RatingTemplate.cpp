/*
 * Builds the rating dialog inside the common frame: a text, five stars in a row, and the Later and
 * Rate buttons. Every tap goes to RatingUI, which also receives the star images so it can recolour
 * them.
 */
#include "ui/screens/RatingTemplate.h"

#include "ui/Xlabel.h"
#include "ui/screens/RatingUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace ScreenWidgets;

void BuildRatingTemplate(eng::GameObject& root) {
    eng::GameObject* content = BuildDialogFrame(root, GameScreen::Rating, {940.0f, 900.0f}, "Rating_Title");
    auto* ui = root.AddComponent<RatingUI>();
    ui->gameScreen = GameScreen::Rating;

    AddLabel(Child(content, "txtContent", {820.0f, 250.0f}, {0.0f, 165.0f}), 42.0f, false, kSoftInk)
        ->SetKey("Rating_Text");

    eng::GameObject* row = Child(content, "Stars", {5 * 150.0f, 150.0f}, {0.0f, -65.0f});
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        // Centred on the third star: i from 0 to 4 gives x of -300, -150, 0, 150 and 300 in the
        // 750 wide row.
        eng::GameObject* star = Child(row, name.c_str(), {MinTouchSide + 20.0f, MinTouchSide + 20.0f},
                                      {(i - 2) * 150.0f, 0.0f});
        eng::Image* image = AddPanelImage(star, "icon_star", kButtonPlain);
        image->SetType(eng::Image::Type::Simple);
        ui->starImages[std::size_t(i)] = image;
        auto* button = star->AddComponent<eng::Button>();
        button->SetTargetGraphic(image);
        // StarClick takes a count from 1 to 5, hence i + 1; i is captured by value because the
        // loop moves on.
        button->OnClick().Subscribe([ui, i] { ui->StarClick(i + 1); });
    }

    Xlabel* laterLabel = nullptr;
    Xlabel* rateLabel = nullptr;
    AddButton(content, "btnLater", "button_light", kButtonLightPlain, kInk, {380.0f, 132.0f}, {-205.0f, -300.0f},
              &laterLabel)
        ->OnClick()
        .Subscribe([ui] { ui->LaterClick(); });
    AddButton(content, "btnRate", "button", kButtonPlain, eng::Color::White(), {380.0f, 132.0f}, {205.0f, -300.0f},
              &rateLabel)
        ->OnClick()
        .Subscribe([ui] { ui->RateClick(); });
    // The labels are filled in by the AddButton calls, so the keys can be set only after them.
    laterLabel->SetKey("Rating_Later");
    rateLabel->SetKey("Rating_Rate");
}
