#pragma once
// The statistics dialog (screen Statistic): the player's level bar, three swipeable pages
// (draw-one, draw-three, Vegas) with every figure the game keeps and a chart of the recent games,
// arrows and a page title, and a reset that asks first.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/routine/Routine.h"

namespace eng {
class Button;
class PagedScrollView;
class RectTransform;
class Text;
} // namespace eng
class Draw1Stats;
class Draw3Stats;
class LevelSliderView;
class VegasStats;
class Xlabel;

class StattisticUI : public GUIBaseDialogHandler {
public:
    eng::Text* nameText = nullptr;
    eng::Text* titleText = nullptr;
    eng::Text* user_Noti_Text = nullptr;
    LevelSliderView* levelSliderView = nullptr;
    eng::PagedScrollView* StatScroll = nullptr;
    Draw1Stats* draw1StatsScript = nullptr;
    Draw3Stats* draw3StatsScript = nullptr;
    VegasStats* vegasStatScript = nullptr;
    eng::Button* lefthToggle = nullptr;
    eng::Button* righthToggle = nullptr;
    Xlabel* scrollText = nullptr;
    eng::RectTransform* BG = nullptr;
    eng::RectTransform* PagesRect = nullptr;
    eng::RectTransform* ResetRect = nullptr;
    eng::RectTransform* TitleRect = nullptr;

    void OnInit() override;
    void OnStart() override;
    void OnBeginShow(const std::any& parameter) override;

    void OnPageChanged(int page);
    void MovePage(int step);
    void ResetClick();
    // The three pages filled again from the profile.
    void RefreshPages();
    void OnOrientationHaveChanged();

protected:
    void OnDestroy() override;

private:
    eng::Routine refreshWhenReady();
    void ShowArrows(int page);
};
