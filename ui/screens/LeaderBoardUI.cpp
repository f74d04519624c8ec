/*
 * Shows three top-five lists: best score, fewest moves and level. OnInit makes the rows once, and
 * Refresh fills them: it posts the player's own figures first and then reads each board, so the
 * lists can already hold them. Refresh runs on each showing, after a name is entered and after a
 * login. The boards, figures, row lists and empty texts share one index, 0 to 2, and must keep the
 * same order.
 */
#include "ui/screens/LeaderBoardUI.h"

#include "presentation/AudioManager.h"
#include "services/LeaderboardManager.h"
#include "services/SqliteCloud.h"
#include "services/TrackingLog.h"
#include "session/GameStates.h"
#include "ui/HToggleGroup.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

// The direction goes along both when a score is posted and when the top is read, so the two calls
// agree on what counts as better.
struct Board {
    const char* id;
    bool lowerIsBetter;
};
constexpr Board kBoards[] = {{LeaderboardManager::BestScoreBoard, false},
                             {LeaderboardManager::FewestMoveBoard, true},
                             {LeaderboardManager::LeaderboardId, false}};

void CloseBox() {
    if (auto* ui = Existing<UIManager>()) ui->DoNoThing();
}

} // namespace

// Gives the figures in the order of kBoards, taking the better of the two draw modes. With high
// scores of 1200 and 900 the first is 1200. A FewestMove of 0 means there is no result yet and is
// passed over, so 0 and 130 give 130; two zeros leave 0.
std::array<long long, 3> LeaderBoardUI::PlayerFigures(const PlayerStat& stat) {
    const long long best = std::max(stat.Draw1.HighScore, stat.Draw3.HighScore);
    long long fewest = 0;
    for (std::int32_t f : {stat.Draw1.FewestMove, stat.Draw3.FewestMove})
        if (f > 0 && (fewest == 0 || f < fewest)) fewest = f;
    return {best, fewest, stat.Lv1};
}

void LeaderBoardUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    if (tabHtoggleGroup)
        tabHtoggleGroup->ToggleClickAction.Subscribe([this](int index, bool action) { ToggleClick(index, action); }, this);
    if (nameField) nameField->OnEndEdit().Subscribe([this](const std::string& name) { NameEntered(name); }, this);
    // Without a row factory the lists stay empty, but the tabs and the name field are already
    // connected.
    if (!prefab) return;
    const std::pair<eng::GameObject*, std::vector<LeaderBoardUIPrefab*>*> lists[] = {
        {BestScoreParent, &bestScoreContent}, {FewestmoveParent, &fewestmoveContent}, {BestlevelParent, &bestlevelContent}};
    for (const auto& [parent, list] : lists) {
        list->clear();
        if (!parent) continue;
        // Five rows, matching the five scores that Refresh asks for.
        for (int n = 1; n <= 5; ++n) {
            LeaderBoardUIPrefab* row = prefab(parent);
            if (!row) continue;
            list->push_back(row);
            if (row->rank) {
                row->rank->SetText(std::to_string(n));
                row->rank->SetColor(RankTextColor[n <= 3 ? 0 : 1]);
            }
            // Ranks 1 to 3 have a colour each; 4 and 5 share the fourth, as the index is held at
            // 3.
            if (row->RankImage) row->RankImage->SetColor(RankColor[std::size_t(std::clamp(n - 1, 0, 3))]);
            // Rows start out invisible, and Refresh shows those that get a score.
            if (row->canvasGroup) row->canvasGroup->SetAlpha(0.0f);
        }
    }
}

void LeaderBoardUI::OnStart() {
    GUIBaseDialogHandler::OnStart();
    if (tabHtoggleGroup) tabHtoggleGroup->ToggleClick(0, false, false);
}

void LeaderBoardUI::OnDestroy() {
    if (tabHtoggleGroup) tabHtoggleGroup->ToggleClickAction.UnsubscribeOwner(this);
    if (nameField) nameField->OnEndEdit().UnsubscribeOwner(this);
}

void LeaderBoardUI::NameEntered(const std::string& name) {
    auto* manager = Existing<LeaderboardManager>();
    // An empty entry is ignored, so it can't replace the name.
    if (!manager || name.empty()) return;
    manager->SetPlayerName(name);
    Refresh();
}

void LeaderBoardUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    Refresh();
}

void LeaderBoardUI::Refresh() {
    auto* manager = Existing<LeaderboardManager>();
    // The cloud is set up on first need. It is asked for again below, since it may still be null
    // after this call.
    if (manager && !manager->Cloud()) manager->InitializeFirebase();
    SqliteCloud* cloud = manager ? manager->Cloud() : nullptr;
    if (cloud && manager->Authenticated())
        if (auto* states = Existing<GameStates>(false)) {
            const auto figures = PlayerFigures(states->playerStat);
            for (std::size_t b = 0; b < 3; ++b)
                if (figures[b] > 0 || b != 1)
                    cloud->PostScore(kBoards[b].id, manager->userID, manager->userName, figures[b], kBoards[b].lowerIsBetter);
        }
    if (nameRow)
        nameRow->SetActive(manager && manager->Authenticated() && !LeaderboardManager::HasPlayerName());
    auto* localization = Existing<LocalizationManager>();
    const std::string you = localization ? localization->GetLocalizedValue("Leaderboard_You") : "You";
    if (nameField && localization) nameField->SetPlaceholder(localization->GetLocalizedValue("Leaderboard_NamePlaceholder"));
    const std::array<std::vector<LeaderBoardUIPrefab*>*, 3> lists = {&bestScoreContent, &fewestmoveContent,
                                                                     &bestlevelContent};
    for (std::size_t b = 0; b < 3; ++b) {
        // Without a cloud each board counts as empty: its empty text is shown and its rows are
        // hidden.
        const auto top = cloud ? cloud->Top(kBoards[b].id, 5, kBoards[b].lowerIsBetter) : std::vector<SqliteCloud::Score>{};
        if (emptyTexts[b]) emptyTexts[b]->GetGameObject()->SetActive(top.empty());
        for (std::size_t r = 0; r < lists[b]->size(); ++r) {
            LeaderBoardUIPrefab* row = (*lists[b])[r];
            if (!row) continue;
            const bool filled = r < top.size();
            if (row->canvasGroup) row->canvasGroup->SetAlpha(filled ? 1.0f : 0.0f);
            if (!filled) continue;
            // Compared by id, because names need not be unique.
            const bool isYou = manager && manager->Authenticated() && top[r].player == manager->userID;
            if (row->uid) row->uid->SetText(top[r].name);
            if (row->UserTitle) row->UserTitle->SetText(isYou ? you : std::string());
            if (row->score) row->score->SetText(std::to_string(top[r].score));
            SetItemColor(row, int(r) + 1, isYou);
        }
    }
}

void LeaderBoardUI::OnEndShow() {
    GUIBaseDialogHandler::OnEndShow();
    auto* manager = Existing<LeaderboardManager>();
    // Asks once per dialog object: the flag is set before the popup is raised, and a player who is
    // logged in isn't asked at all.
    if (isShowPopupLogin || (manager && manager->isLogin)) return;
    auto* ui = Existing<UIManager>();
    if (!ui) return;
    isShowPopupLogin = true;
    const GameScreen screen = gameScreen;
    // Captures the screen by value and not `this`, because the login may end after the dialog is
    // gone. The callbacks look up each manager again for the same reason.
    ui->ShowPopUp("Popup_Login_text", "Popup_Login_title", [screen] {
        if (auto* log = Existing<TrackingLog>())
            log->Send("ux_screenflow", {{"screen_action", "scr_ap_" + GameScreenName(screen) + "_login_click"}});
        if (auto* m = Existing<LeaderboardManager>())
            m->Activate([] {
                if (auto* u = Existing<UIManager>())
                    u->ShowPopUp("Popup_Login_fail_text", "Popup_Login_fail_title", CloseBox, "Popup_Login_fail_yes_text",
                                 false);
            }, [] {
                // The profile is loaded before the refresh, which posts and marks rows by the
                // manager's user data.
                if (auto* m2 = Existing<LeaderboardManager>()) m2->LoadUserProfile();
                if (auto* u = Existing<UIManager>())
                    if (auto* dialog = u->leaderBoardUIScript.Get())
                        if (auto* board = dynamic_cast<LeaderBoardUI*>(dialog)) board->Refresh();
            });
        CloseBox();
    }, CloseBox, "Popup_Login_yes_text", "Popup_Login_no_text", false);
}

void LeaderBoardUI::LeaderdoardChange(int index) {
    // Follows a page change by marking the matching tab, then tracks it and plays the sound. Index
    // 0 is best score, 1 fewest moves, and any other counts as level.
    if (tabHtoggleGroup) tabHtoggleGroup->ToggleClick(index, false, false);
    if (horizontalScrollSnap) horizontalScrollSnap->SetPage(index);
    const char* suffix = index == 0 ? "_bestscore_show" : index == 1 ? "_fewestmove_show" : "_level_show";
    if (auto* log = Existing<TrackingLog>())
        log->Send("ux_screenflow", {{"screen_action", "scr_ap_" + GameScreenName(gameScreen) + suffix}});
    if (auto* audio = Existing<AudioManager>()) audio->Play("UI Move");
}

void LeaderBoardUI::ToggleClick(int index, bool isActionClick) {
    // Turns the page only for a real tap on a tab. A tab marked from code arrives without the
    // action flag and leaves the page alone.
    if (isActionClick && horizontalScrollSnap) horizontalScrollSnap->SetPage(index);
}

void LeaderBoardUI::bntBackClick() {
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Leaderboard);
}

// The rank is not used. Mind that the two palettes are ordered the opposite way: the player's own
// row takes entry 0 of BgColor but entry 1 of UserTitleColor.
void LeaderBoardUI::SetItemColor(LeaderBoardUIPrefab* row, int, bool isYou) {
    if (!row) return;
    if (row->BGImage) row->BGImage->SetColor(BgColor[isYou ? 0 : 1]);
    if (row->UserTitle) row->UserTitle->SetColor(UserTitleColor[isYou ? 1 : 0]);
}
