#pragma once
// The leaderboard screen (screen Leaderboard): three tabs (best score, fewest moves, best level)
// paged side by side, five rows each, filled from the local leaderboard with the players who
// posted to this data folder's database, the local player's own row marked. A player who is not
// signed in is invited to sign in once per loaded dialog. On a desktop it also stands for the
// platform's leaderboard screen.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/core/Color.h"
#include "engine/scene/Ref.h"

#include <array>
#include <functional>
#include <vector>

namespace eng {
class CanvasGroup;
class InputField;
class GameObject;
class Image;
class PagedScrollView;
class Text;
} // namespace eng
class HToggle;
class HToggleGroup;
class PlayerStat;

// One row view.
class LeaderBoardUIPrefab : public eng::Component {
public:
    eng::CanvasGroup* canvasGroup = nullptr;
    eng::Image* BGImage = nullptr;
    eng::Image* RankImage = nullptr;
    eng::Text* rank = nullptr;
    eng::Image* Avatar = nullptr;
    eng::Text* uid = nullptr;
    eng::Text* UserTitle = nullptr;
    eng::Text* score = nullptr;
};

class LeaderBoardUI : public GUIBaseDialogHandler {
public:
    std::vector<HToggle*> toggles;
    eng::PagedScrollView* horizontalScrollSnap = nullptr;
    std::vector<LeaderBoardUIPrefab*> bestScoreContent;
    std::vector<LeaderBoardUIPrefab*> fewestmoveContent;
    std::vector<LeaderBoardUIPrefab*> bestlevelContent;
    // The row template: builds one row under its parent.
    std::function<LeaderBoardUIPrefab*(eng::GameObject* parent)> prefab;
    eng::GameObject* BestScoreParent = nullptr;
    eng::GameObject* FewestmoveParent = nullptr;
    eng::GameObject* BestlevelParent = nullptr;
    std::array<eng::Color, 4> RankColor{};
    std::array<eng::Color, 2> RankTextColor{};
    std::array<eng::Color, 2> BgColor{};
    std::array<eng::Color, 2> UserTitleColor{};
    HToggleGroup* tabHtoggleGroup = nullptr;
    std::array<eng::Text*, 3> emptyTexts{};
    bool isShowPopupLogin = false;
    // The local player's name, asked for once while it is still "Guest".
    eng::GameObject* nameRow = nullptr;
    eng::InputField* nameField = nullptr;

    void OnInit() override;
    void OnStart() override;
    void OnBeginShow(const std::any& parameter) override;
    void OnEndShow() override;
    void LeaderdoardChange(int index);
    void ToggleClick(int index, bool isActionClick);
    void bntBackClick();
    void SetItemColor(LeaderBoardUIPrefab* row, int rank, bool isYou);
    // The name typed into the name field: kept once, then the rows show it.
    void NameEntered(const std::string& name);

    // The local player's figures as posted to the three boards: best score (the higher of the two
    // draws), fewest moves of a win (the lower non-zero one; 0 when no win yet), level.
    static std::array<long long, 3> PlayerFigures(const PlayerStat& stat);
    // Posts the signed-in player's figures and fills the rows from the boards.
    void Refresh();

protected:
    void OnDestroy() override;
};
