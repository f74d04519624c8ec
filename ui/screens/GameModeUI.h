#pragma once
// The new-game chooser (screen GameMode): draw one or three, then a random, winning or Vegas
// deal, the daily challenges, or the deal just played again (not in Vegas). The draw choice is not
// saved here: it travels with the deal request.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"

#include <array>
#include <memory>

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
} // namespace eng
class HToggleGroup;
class Xlabel;

class GameModeUI : public GUIBaseDialogHandler {
public:
    eng::Ref<HToggleGroup> drawHtoggleGroup; // 0 draw one, 1 draw three
    eng::Ref<Xlabel> drawText;
    bool isDraw1 = true;
    eng::Ref<eng::Button> ReplayBnt;
    eng::Ref<eng::Image> ReplayBntImage;
    std::array<std::shared_ptr<eng::Sprite>, 2> ButtonSprites{}; // 0 enabled look, 1 disabled look
    eng::Ref<eng::Text> ReplayBntText;

    // Set by the home screen's quick play in daily mode, which puts the table's cards away: closing
    // the chooser without dealing brings them back.
    bool isCardsHidden = false;

    void OnInit() override;
    void OnBeginShow(const std::any& parameter) override;
    void OnBeginHide(const std::any& parameter) override;

    void drawToggleClickAction(int index, bool isActionClick);
    void OnRandomDealClick();
    void OnWinningDealClick();
    void OnVegasDealClick();
    void OnDailyDealClick();
    void OnReplayDealClick();
    void OnBntCloseClick();

protected:
    void OnDestroy() override;

private:
    void Deal(int mode, const char* suffix, const char* journey);
    void HideAfterDeal();
};
