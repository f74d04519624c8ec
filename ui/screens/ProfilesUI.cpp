/*
 * Runs the profile dialog: it makes the avatar cells once in OnStart, updates the title rows
 * against the player's level at each show, and rearranges the parts when the orientation changes.
 * Toggle groups report clicks by index, and that index is also the title or avatar number, so
 * toggles must be added in config order. A pick is written to GameStates, queued for saving and
 * then announced through HEventSystem. Most parts are optional pointers, checked before use.
 */
#include "ui/screens/ProfilesUI.h"

#include "presentation/OrientationManager.h"
#include "progression/ConfigManager.h"
#include "progression/Experience.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

// Everything that differs between the two orientations: the panel's size, the level bar's position
// and scale, the position of the tabs, and the title's x.
struct Layout {
    eng::Vector2 bg, avatar;
    float scale;
    eng::Vector2 tabs;
    float titleX;
};
constexpr Layout kPortrait{{1080.0f, 1610.0f}, {-261.0f, 540.0f}, 1.1f, {0.0f, -170.0f}, 0.0f};
constexpr Layout kLandscape{{1800.0f, 1200.0f}, {-510.0f, 210.0f}, 1.6f, {380.0f, -40.0f}, -510.0f};

// Rows past the last unlocked title: a glimpse of what comes next.
constexpr std::size_t kRowsAhead = 5;

} // namespace

void UserTitlePrefab::Init(eng::Color colour) {
    if (BgImage) BgImage->SetColor(colour);
}

void ProfilesUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem* hub = HEventSystem::Instance();
    // Shared by login and profile loading, since either may change the player's data while the
    // dialog exists. The name is refreshed even when there is no GameStates to read a level from.
    auto refresh = [this] {
        if (GameStates* states = Existing<GameStates>(false); states && levelSliderView)
            levelSliderView->SetSlider(states->GetLevelInfo());
        if (levelSliderView) levelSliderView->RefreshName();
    };
    // Passing this as the subscriber lets OnDestroy drop all the hub subscriptions with one call.
    hub->LoginSuccess.Subscribe(refresh, this);
    hub->LoadUserProfileSuccess.Subscribe(refresh, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    if (tabHtoggleGroup) tabHtoggleGroup->ToggleClickAction.Subscribe([this](int i, bool click) { OnTabClick(i, click); }, this);
    if (userTitleHToggleGroup)
        userTitleHToggleGroup->ToggleClickAction.Subscribe([this](int i, bool click) { OnTitlePicked(i, click); }, this);
    if (userAvatarHToggleGroup)
        userAvatarHToggleGroup->ToggleClickAction.Subscribe([this](int i, bool click) { OnAvatarPicked(i, click); }, this);
}

void ProfilesUI::OnStart() {
    GUIBaseDialogHandler::OnStart();
    // One avatar toggle per sprite of the atlas.
    const int count = ConfigManager::Instance()->AvatarCount();
    // An empty list means the cells were not built yet, so a second call cannot add duplicates.
    if (AvatarList.empty() && userAvatarPrefab && userAvatarContent) {
        for (int i = 0; i < count; ++i) {
            UserAvatarPrefab avatar = userAvatarPrefab(userAvatarContent, i);
            if (avatar.AvatarIcon) avatar.AvatarIcon->SetSprite(ConfigManager::Instance()->AvatarSprite(i));
            if (avatar.hToggle && userAvatarHToggleGroup) {
                // The link goes both ways: the toggle knows its group, and the group lists it at
                // position i, the number OnAvatarPicked later saves.
                avatar.hToggle->hToggleGroup = userAvatarHToggleGroup;
                userAvatarHToggleGroup->hToggles.push_back(avatar.hToggle);
                avatar.hToggle->ChangeStatus(false);
            }
            AvatarList.push_back(avatar);
        }
    }
    const GameStates* states = Existing<GameStates>(false);
    const int pick = states ? states->playerStat.setting.AvatarPick : 0;
    // A saved pick may lie outside the present atlas, for instance 12 with only 10 avatars; then
    // no cell is marked and the saved value stays as it is.
    if (userAvatarHToggleGroup && pick >= 0 && pick < static_cast<int>(AvatarList.size()))
        userAvatarHToggleGroup->ToggleClick(pick, false, false);
    if (tabHtoggleGroup) tabHtoggleGroup->ToggleClick(0, false, false);
}

void ProfilesUI::OnDestroy() {
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void ProfilesUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    // The pointer form of any_cast gives null for an empty parameter or another type, so
    // ParentScreen then keeps its earlier value.
    if (const auto* from = std::any_cast<GameScreen>(&parameter)) ParentScreen = *from;
    if (GameStates* states = Existing<GameStates>(false); states && levelSliderView) {
        levelSliderView->SetSlider(states->GetLevelInfo());
        // Opening the profile is seeing what was unlocked.
        states->playerStat.isNotiProfile = false;
        if (levelSliderView->AvatarNoti) levelSliderView->AvatarNoti->SetActive(false);
    }
    if (levelSliderView) levelSliderView->RefreshName();
    // Repeated at each show because the level may have risen since the last one, which opens
    // titles and uncovers more rows.
    BuildTitles();
    OnOrientationHaveChanged();
}

// Rows are created on the first pass and reused later; each pass refreshes their visibility, texts
// and locks. Without GameStates there is no level to compare with, so the rows are left as they
// are.
void ProfilesUI::BuildTitles() {
    const GameStates* states = Existing<GameStates>(false);
    if (!states || !userTitlePrefab || !userTitleContent) return;
    const auto& titles = ConfigManager::Instance()->TitlesConfig;
    const int level = states->GetLevelInfo()[0];
    const int unlocked = titles.UnlockedCount(level);
    // Index of the last unlocked title, plus the rows ahead, plus one to turn an index into a
    // count, capped at the number of titles. Three unlocked gives 2 + 5 + 1 = 8 rows; none
    // unlocked counts as one and gives 6.
    m_shownRows = std::min(titles.data.size(), static_cast<std::size_t>(std::max(unlocked, 1)) - 1 + kRowsAhead + 1);
    LocalizationManager* loc = LocalizationManager::Instance();
    for (std::size_t i = 0; i < titles.data.size(); ++i) {
        // A row is made for every title, even those hidden for now, so positions in titleList and
        // in the toggle group stay equal to the title's index.
        if (i >= titleList.size()) {
            UserTitlePrefab row = userTitlePrefab(userTitleContent, static_cast<int>(i));
            row.Init(i % 2 == 0 ? userTitleColor0 : userTitleColor1);
            if (row.hToggle && userTitleHToggleGroup) {
                row.hToggle->hToggleGroup = userTitleHToggleGroup;
                userTitleHToggleGroup->hToggles.push_back(row.hToggle);
            }
            titleList.push_back(row);
        }
        UserTitlePrefab& row = titleList[i];
        const bool shown = i < m_shownRows;
        if (row.BgImage) row.BgImage->GetGameObject()->SetActive(shown);
        // A hidden row keeps its old texts and lock; it gets fresh ones in the pass that first
        // shows it.
        if (!shown) continue;
        const TitleInfo& title = titles.data[i];
        const bool open = Experience::IsUnlocked(titles, i, level);
        if (row.TitleText) row.TitleText->SetKey(open ? title.Title : title.Title_before_unlock);
        // This text is composed here rather than set by key, so its wording follows the language
        // in use when the dialog is shown.
        if (row.ConditionText) row.ConditionText->SetText(fmt::format("{} {}", loc->GetLocalizedValue("Home_Level"), title.Level));
        if (row.hToggle) row.hToggle->DisableToggle(!open);
    }
    const int pick = states->playerStat.setting.TitlePick;
    // The limit is the number of shown rows, not of all titles, so a hidden row is never marked.
    if (userTitleHToggleGroup && pick >= 0 && static_cast<std::size_t>(pick) < m_shownRows) {
        // The toggle remembered from an earlier show is forgotten first, so the saved pick is
        // applied afresh.
        userTitleHToggleGroup->lastHToggle = nullptr;
        userTitleHToggleGroup->ToggleClick(pick, false, false);
    }
}

// Keeps the tab and the page in step. Tracking and sound belong to a player's tap only, while the
// marking and the page change happen in either case.
void ProfilesUI::OnTabClick(int index, bool isActionClick) {
    if (isActionClick) {
        ScreenActions::SendButton(GameScreen::Profiles, std::string("_") + (index == 0 ? "title" : "avatar") + "_on");
        ScreenActions::PlaySound("UI Move");
    }
    if (tabHtoggleGroup) tabHtoggleGroup->ToggleClick(index, false, false);
    if (horizontalScrollSnap) horizontalScrollSnap->SetPage(index, isActionClick);
}

void ProfilesUI::OnTitlePicked(int index, bool isActionClick) {
    // Only a player's tap is tracked, saved and announced; with the flag false the stored pick is
    // not touched.
    if (!isActionClick) return;
    ScreenActions::SendButton(GameScreen::Profiles, fmt::format("_title_{}_pick", index));
    ScreenActions::PlaySound("Button");
    if (GameStates* states = Existing<GameStates>(false)) {
        states->playerStat.setting.TitlePick = index;
        states->SaveSoon();
    }
    // Raised after the new value is stored, so a listener that reads GameStates finds the new
    // pick.
    HEventSystem::Instance()->OnTitlePick.Raise();
}

void ProfilesUI::OnAvatarPicked(int index, bool isActionClick) {
    if (!isActionClick) return;
    ScreenActions::SendButton(GameScreen::Profiles, fmt::format("_avatar_{}_pick", index));
    ScreenActions::PlaySound("Button");
    if (GameStates* states = Existing<GameStates>(false)) {
        states->playerStat.setting.AvatarPick = index;
        states->SaveSoon();
    }
    HEventSystem::Instance()->OnAvatarPick.Raise();
}

void ProfilesUI::BackClick() {
    if (auto* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Profiles);
}

void ProfilesUI::OnOrientationHaveChanged() {
    auto* orientation = Existing<OrientationManager>();
    // Portrait is also the fallback when there is no orientation manager.
    const Layout& l = !orientation || orientation->IsPortrait ? kPortrait : kLandscape;
    if (BG) BG->SetSizeDelta(l.bg);
    if (ButtonAvatar) {
        ButtonAvatar->SetAnchoredPosition(l.avatar);
        ButtonAvatar->SetLocalScale({l.scale, l.scale, 1.0f});
    }
    if (TabsRect) TabsRect->SetAnchoredPosition(l.tabs);
    // In landscape the dialog's title heads the player's column, clear of the tabs.
    if (TitleRect) TitleRect->SetAnchoredPosition({l.titleX, TitleRect->AnchoredPosition().y});
}
