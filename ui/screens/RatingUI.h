#pragma once
// Our rating dialog (screen Rating): five stars the player may tap, "Rate now", which opens the
// game's store page when the player gave four or five stars (a lower mark is thanked and kept
// off the store), and "Later".
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <array>

namespace eng {
class Image;
}

class RatingUI : public GUIBaseDialogHandler {
public:
    std::array<eng::Ref<eng::Image>, 5> starImages;
    int stars = 5;

    void StarClick(int count);
    void RateClick();
    void LaterClick();

    void OnBeginShow(const std::any& parameter) override;

private:
    void PaintStars();
};
