/*
 * Keeps the number of chosen stars, paints the row to match, and acts on the answer. Each show
 * starts again from five stars; a tap changes the number and repaints, and the rate button reports
 * it, opens the store page for a high mark and closes the dialog.
 */
#include "ui/screens/RatingUI.h"

#include "presentation/AudioManager.h"
#include "services/PlatformServices.h"
#include "services/TrackingLog.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace {
const eng::Color kStarOn = eng::Color::FromHex(0xF5B700);
const eng::Color kStarOff{0.78f, 0.78f, 0.76f, 1.0f};
} // namespace

void RatingUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    stars = 5;
    PaintStars();
}

void RatingUI::PaintStars() {
    // Slots below the count are lit: with 3 stars, indices 0, 1 and 2 are on. An empty image
    // reference is skipped.
    for (std::size_t i = 0; i < starImages.size(); ++i)
        if (eng::Image* image = starImages[i].Get()) image->SetColor(int(i) < stars ? kStarOn : kStarOff);
}

void RatingUI::StarClick(int count) {
    stars = std::clamp(count, 1, 5);
    PaintStars();
    if (auto* audio = Existing<AudioManager>()) audio->Play("Button");
}

void RatingUI::RateClick() {
    // The mark is tracked whichever way it goes, before the branch that decides about the store.
    if (auto* log = Existing<TrackingLog>())
        log->Send("ux_screenflow", {{"screen_action", ScreenAction(gameScreen, "rate_" + std::to_string(stars))}});
    if (stars >= 4)
        PlatformServices::Get().OpenStorePage();
    else
        eng::Log::Info("RatingUI: {} stars, thanked and kept off the store", stars);
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Rating);
}

void RatingUI::LaterClick() {
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Rating);
}
