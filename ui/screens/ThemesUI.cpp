/*
 * Fills the themes dialog from ThemeConfig and handles the choice of a theme. OnInit makes the
 * pages, tiles and dots once; each show then selects the saved theme and scrolls to its page a
 * frame later. Taps arrive through the toggle group at listToggleClickAction, which stores and
 * applies the choice and marks the theme as seen. Update polls the scroll view for the current
 * page and the asset loader for running downloads. A theme's number is at once its place in
 * ThemeConfig, in the toggle group and in m_tiles, so the three have to stay in the same order.
 */
#include "ui/screens/ThemesUI.h"

#include "assets/LoadAssetBundles.h"
#include "presentation/OrientationManager.h"
#include "presentation/ThemeConfig.h"
#include "presentation/ThemesManager.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenActions.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

void ThemesUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    HEventSystem::Instance()->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
    HToggleGroup* group = ListThemesTogglesGroup.Get();
    if (group)
        group->ToggleClickAction.Subscribe([this](int index, bool isActionClick) { listToggleClickAction(index, isActionClick); },
                                           this);
    // The icons are loaded before the loop, which reads SmallIcon for each tile.
    themeConfig = &ThemeConfig::Shared();
    themeConfig->LoadIcons();
    const GameStates* states = Existing<GameStates>();
    eng::GameObject* content = ThemePageContent.Get();
    for (int i = 0; i < themeConfig->Count(); ++i) {
        // Each multiple of ThemesPerPage opens a new page, and go1 stays the parent of the tiles
        // that follow until the next one.
        if (i % ThemesPerPage == 0) {
            go1 = eng::Templates::Instantiate(ThemePagePrefab, content);
            if (eng::GameObject* page = go1.Get()) {
                page->SetName("Page" + std::to_string(i / ThemesPerPage));
                // Page n lies n steps to the right. Without a scroll view the step is 0 and the
                // pages lie on top of each other.
                const float step = horizontalScrollSnap.Get() ? horizontalScrollSnap.Get()->PageStep() : 0.0f;
                page->Transform()->SetAnchoredPosition({step * static_cast<float>(i / ThemesPerPage), 0.0f});
            }
        }
        eng::GameObject* tile = eng::Templates::Instantiate(ThemePrefab, go1.Get() ? go1.Get() : content);
        // Ends the list at the first tile that cannot be made; those already built stay usable.
        if (!tile) break;
        tile->SetName("Theme" + std::to_string(i));
        const ThemeItem& item = themeConfig->ThemeItems[static_cast<std::size_t>(i)];
        if (auto* image = tile->GetComponent<eng::Image>(); image && item.SmallIcon) image->SetSprite(item.SmallIcon);
        if (eng::GameObject* name = tile->FindChild("Name"))
            if (auto* label = name->GetComponent<Xlabel>()) label->SetKey("Theme_Name_" + std::to_string(i));
        // The toggle's place in the group is the index that comes back with a click, so the
        // toggles are added in theme order. Each starts switched off, and OnBeginShow selects the
        // right one.
        if (auto* toggle = tile->GetComponent<HToggle>(); toggle && group) {
            toggle->hToggleGroup = group;
            toggle->ChangeStatus(false);
            group->hToggles.push_back(toggle);
        }
        // Without GameStates no theme counts as seen and the badges stay on.
        const bool seen = states && std::find(states->playerStat.ThemesSeen.begin(), states->playerStat.ThemesSeen.end(),
                                              i) != states->playerStat.ThemesSeen.end();
        if (!tile->Children().empty() && seen) tile->Children().front()->SetActive(false);
        // Kept for themes without a picture too, since Update and the click handler use the
        // position in this list as the theme number.
        m_tiles.emplace_back(tile);
    }
    // The page dots, one per page.
    if (eng::GameObject* row = PageDots.Get()) {
        // Rounds up: with 4 themes per page, 9 themes give (9 + 3) / 4 = 3 pages.
        const int pages = (themeConfig->Count() + ThemesPerPage - 1) / ThemesPerPage;
        // Centres the row on x = 0: three pages with a step of 56 put the dots at -56, 0 and 56.
        const float left = -DotStep * static_cast<float>(pages - 1) * 0.5f;
        // A single page gets no dots at all.
        for (int page = 0; page < pages && pages > 1; ++page) {
            eng::GameObject* dot = eng::GameObject::Create("Dot" + std::to_string(page), row);
            dot->Transform()->SetSizeDelta({DotSize, DotSize});
            dot->Transform()->SetAnchoredPosition({left + DotStep * static_cast<float>(page), 0.0f});
            auto* image = dot->AddComponent<eng::Image>();
            image->SetColor({0.18f, 0.5f, 0.32f, 1.0f});
            image->SetRaycastTarget(false);
            m_dots.emplace_back(image);
        }
    }
    // The event reports only later changes, so the present orientation is applied once here.
    OnOrientationHaveChanged();
}

// Remembers the page, so that Update calls this again only after the page has changed. A missing
// sprite leaves the dot's image as it is, and the alpha alone then marks the current page.
void ThemesUI::ShowDots(int page) {
    m_shownPage = page;
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        eng::Image* dot = m_dots[i].Get();
        if (!dot) continue;
        const bool current = static_cast<int>(i) == page;
        if (const auto& sprite = DotsSprite[current ? 1 : 0]) dot->SetSprite(sprite);
        dot->SetAlpha(current ? 1.0f : 0.45f);
    }
}

void ThemesUI::OnDestroy() {
    // Looks for an existing hub instead of using Instance(), because the hub may already be gone
    // when the dialog is destroyed.
    if (HEventSystem* hub = Existing<HEventSystem>()) hub->OnOrientationHaveChanged.UnsubscribeOwner(this);
    if (HToggleGroup* group = ListThemesTogglesGroup.Get()) group->ToggleClickAction.UnsubscribeOwner(this);
}

void ThemesUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const GameStates* states = Existing<GameStates>();
    // Without GameStates theme 0 is selected. The saved number is checked against the toggle list
    // below, and one outside it gives a null toggle that cannot match the last choice.
    const int pick = states ? states->playerStat.setting.ThemesPick : 0;
    if (HToggleGroup* group = ListThemesTogglesGroup.Get()) {
        // Shown again with the same choice: the group sees no change, but the theme still counts as seen.
        if (group->lastHToggle && group->lastHToggle == (pick >= 0 && pick < static_cast<int>(group->hToggles.size())
                                                               ? group->hToggles[static_cast<std::size_t>(pick)]
                                                               : nullptr))
            listToggleClickAction(pick, false);
        else group->ToggleClick(pick, false, true);
    }
    // A frame later, once the pages are laid out.
    StartRoutine(DeferredScroll(pick));
}

eng::Routine ThemesUI::DeferredScroll(int index) {
    co_await eng::NextFrame{};
    ScrollToPageOf(index);
}

// The division drops the remainder: with 4 per page, theme 5 is on page 1. Nothing happens when
// that page is already current, so choosing a theme on the visible page does not restart a scroll.
void ThemesUI::ScrollToPageOf(int index) {
    eng::PagedScrollView* view = horizontalScrollSnap.Get();
    if (view && view->CurrentPage() != index / ThemesPerPage) view->SetPage(index / ThemesPerPage);
}

// Called for the player's taps and also for the selection made when the dialog opens. Only with
// isActionClick set does it play the sound, report, save and change the theme; in both cases the
// theme counts as seen and loses its badge.
void ThemesUI::listToggleClickAction(int index, bool isActionClick) {
    GameStates* states = Existing<GameStates>();
    if (isActionClick) {
        ScreenActions::PlaySound("Button");
        ScreenActions::SendButton(gameScreen, fmt::format("_{}_pick", index));
        if (states) {
            // The choice is written to the profile before the save is requested, so the save
            // includes it.
            states->playerStat.setting.ThemesPick = index;
            ScreenActions::SaveProfile();
        }
        ThemesManager::Instance()->ChangeThemes(index);
        ScrollToPageOf(index);
    }
    if (states) states->AddThemesSeen(index);
    // The index may come from the saved profile, so it is checked against the tiles before the
    // badge, the tile's first child, is hidden.
    if (index >= 0 && index < static_cast<int>(m_tiles.size()))
        if (eng::GameObject* tile = m_tiles[static_cast<std::size_t>(index)].Get(); tile && !tile->Children().empty())
            tile->Children().front()->SetActive(false);
}

void ThemesUI::OnBntCloseClick() {
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::Themes);
}

void ThemesUI::OnOrientationHaveChanged() {
    // Without an OrientationManager the dialog counts as portrait.
    const bool portrait = Existing<OrientationManager>() ? OrientationManager::Instance()->IsPortrait : true;
    const float s = portrait ? 1.0f : 1.3f;
    for (const auto& ref : scaleObj)
        if (eng::GameObject* go = ref.Get()) go->Transform()->SetLocalScale({s, s, 0.0f});
}

void ThemesUI::Update() {
    // Swipes are noticed here by comparing pages each frame; this class does not subscribe to the
    // scroll view's page event.
    if (eng::PagedScrollView* view = horizontalScrollSnap.Get(); view && view->CurrentPage() != m_shownPage)
        ShowDots(view->CurrentPage());
    // A bar on the tile of a theme that is downloading.
    LoadAssetBundles* loader = Existing<LoadAssetBundles>();
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        eng::GameObject* tile = m_tiles[i].Get();
        eng::GameObject* bar = tile ? tile->FindChild("Progress") : nullptr;
        if (!bar) continue;
        // An empty value, from a missing loader or from one with no progress to give for this
        // theme, hides the bar.
        const auto progress = loader ? loader->LoadingProgress(static_cast<int>(i)) : std::nullopt;
        bar->SetActive(progress.has_value());
        if (!progress) continue;
        // Never less than 5 percent, so a download that has just begun is visible: progress 0.01
        // is drawn as 0.05.
        if (eng::GameObject* fill = bar->FindChild("Fill"))
            if (auto* image = fill->GetComponent<eng::Image>()) image->SetFillAmount(std::max(0.05f, *progress));
    }
}
