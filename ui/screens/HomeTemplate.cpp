/*
 * Builds the home screen's widgets and hands them to a HomeUI on the root, which fills in names,
 * numbers and icons later. The widgets hang under a stretched content object in three groups: the
 * player's card is tied to the top edge, the language and sign-in buttons to the bottom edge, and
 * the rest to the middle. HomeUI finds some objects by their place in this tree, so parents and
 * the order of sprites are part of the agreement between the two.
 */
#include "ui/screens/HomeTemplate.h"

#include "assets/GameArt.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/HomeUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {
// Everything lies within 1080 x 1300 around the middle, so portrait and landscape both hold it.
const eng::Color kHomeGreen{0.06f, 0.27f, 0.18f, 1.0f};
const eng::Color kCardTint{0.0f, 0.0f, 0.0f, 0.22f};
const eng::Color kGold{0.98f, 0.8f, 0.3f, 1.0f};
constexpr eng::Vector2 kTile{420.0f, 170.0f};

// For texts written by code, such as names and numbers; captions with a language key go through
// AddCaption instead.
eng::Text* PlainText(eng::GameObject* parent, const char* name, eng::Vector2 size, eng::Vector2 at, float fontSize,
                     bool bold, eng::Color colour, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
    auto* text = Child(parent, name, size, at)->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(align);
    return text;
}

// A small round badge with a number, at the top right of `parent`.
eng::Text* Badge(eng::GameObject* parent, eng::Vector2 at) {
    eng::GameObject* badge = Child(parent, "Badge", {60.0f, 60.0f}, at);
    eng::Image* disc = AddPanelImage(badge, "button_round", {0.86f, 0.2f, 0.2f, 1.0f});
    disc->SetType(eng::Image::Type::Simple);
    disc->SetColor({0.86f, 0.2f, 0.2f, 1.0f});
    // The disc takes no hits, so a tap on the badge goes to the button beneath it.
    disc->SetRaycastTarget(false);
    // The text must stay a direct child of the disc: HomeUI is given the text alone and shows or
    // hides the whole badge through its parent.
    return PlainText(badge, "Text", {60.0f, 60.0f}, {0.0f, 0.0f}, 32.0f, true, eng::Color::White());
}
} // namespace

void BuildHomeTemplate(eng::GameObject& root) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kHomeGreen);
    eng::GameObject* content = eng::GameObject::Create("UIContent", &root);
    content->Transform()->StretchToParent();
    // Created before the widgets, since the callbacks below capture this pointer and its fields
    // are filled along the way.
    auto* home = root.AddComponent<HomeUI>();
    home->gameScreen = GameScreen::Home;
    home->ParentScreen = GameScreen::GamePlay;
    const int theme = UIManager::CurrentTheme();

    // The player's card.
    // The player's card hangs from the top and the last row stands on the bottom; the rest is centred.
    eng::GameObject* card = Child(content, "PlayerCard", {900.0f, 200.0f}, {0.0f, -150.0f});
    // With both anchors at the top middle, the offset of -150 counts down from the top edge,
    // whatever the height of the screen.
    card->Transform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    eng::Image* cardBack = AddPanelImage(card, "bar", kCardTint);
    cardBack->SetColor(kCardTint);
    eng::GameObject* avatar = Child(card, "btnAvatar", {150.0f, 150.0f}, {-350.0f, 0.0f});
    eng::Image* avatarDisc = AddPanelImage(avatar, "button_round", {0.2f, 0.5f, 0.34f, 1.0f});
    avatarDisc->SetType(eng::Image::Type::Simple);
    avatarDisc->SetColor({0.2f, 0.5f, 0.34f, 1.0f});
    eng::Image* face = AddPanelImage(Child(avatar, "Avatar", {96.0f, 96.0f}, {0.0f, 0.0f}), "icon_user", eng::Color::White());
    face->SetType(eng::Image::Type::Simple);
    // The face covers the middle of the disc; without this it would take the taps meant for the
    // button below.
    face->SetRaycastTarget(false);
    avatar->AddComponent<eng::Button>()->OnClick().Subscribe([home] { home->AvatarClick(); }, home);
    home->userAvatar = face;
    // Placed 55 from the middle of a 150 wide avatar, the 60 wide badge reaches 85 and so stands
    // 10 over the edge.
    home->user_Noti_Text = Badge(avatar, {55.0f, 55.0f});
    home->nameText = PlainText(card, "txtName", {600.0f, 64.0f}, {60.0f, 50.0f}, 48.0f, true, eng::Color::White(),
                               eng::TextAnchor::MiddleLeft);
    home->titleText = PlainText(card, "txtTitle", {600.0f, 44.0f}, {60.0f, 2.0f}, 34.0f, false, kGold,
                                eng::TextAnchor::MiddleLeft);
    // The bar runs from -240 to 200 and the level text from 220 to 380, which leaves 20 between
    // them.
    eng::GameObject* bar = Child(card, "LevelBar", {440.0f, 30.0f}, {-20.0f, -56.0f});
    eng::Image* track = bar->AddComponent<eng::Image>();
    track->SetColor({0.0f, 0.0f, 0.0f, 0.35f});
    eng::GameObject* fillGo = Child(bar, "Fill", {440.0f, 30.0f}, {0.0f, 0.0f});
    auto* fill = fillGo->AddComponent<eng::Image>();
    fill->SetColor(kGold);
    // The fill keeps its full width of 440 and shows a share of it: an amount of 0.25 shows 110.
    // It starts empty until HomeUI knows the level.
    fill->SetType(eng::Image::Type::Filled);
    fill->SetFillMethod(eng::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    home->levelSliderView = fill;
    home->levelText = PlainText(card, "txtLevel", {160.0f, 44.0f}, {300.0f, -56.0f}, 34.0f, true, eng::Color::White());

    // Today.
    eng::GameObject* date = Child(content, "DateTile", {220.0f, 220.0f}, {0.0f, 260.0f});
    AddPanelImage(date, "panel", kPanelPlain);
    home->dayText = PlainText(date, "txtDay", {200.0f, 130.0f}, {0.0f, 22.0f}, 110.0f, true, kInk);
    // The January key is a start value; HomeUI sets the current month's key when the screen is
    // shown.
    home->monthText = AddCaption(date, "txtMonth", "Home_month_1", {210.0f, 60.0f}, {0.0f, -72.0f}, 40.0f);

    eng::Button* play = AddIconButton(content, "btnQuickPlay", "icon_play", "Home_QuickPlay", {640.0f, 160.0f},
                                      {0.0f, 40.0f}, true);
    play->GetGameObject()->FindChild("Text")->GetComponent<eng::Text>()->SetFontSize(60.0f);
    play->OnClick().Subscribe([home] { home->QuickPlayClick(); }, home);

    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        void (HomeUI::*action)();
        eng::Vector2 at;
    };
    // Two columns and two rows: tiles 420 wide at -220 and 220 leave 20 between them, and rows 190
    // apart leave 20 between tiles 170 high.
    const Entry entries[] = {
        {"btnDaily", "icon_daily", "Daily_Title", &HomeUI::DailyChallengesClick, {-220.0f, -140.0f}},
        {"btnStatistics", "icon_stats", "Menu_Statistics", &HomeUI::StatisticsClick, {220.0f, -140.0f}},
        {"btnLeaderboard", "icon_trophy", "Menu_Leaderboard", &HomeUI::LeaderboardClick, {-220.0f, -330.0f}},
        {"btnThemes", "icon_themes", "Menu_Themes", &HomeUI::ThemeClick, {220.0f, -330.0f}},
    };
    for (const Entry& e : entries) {
        eng::Button* button = AddIconButton(content, e.name, e.icon, e.key, kTile, e.at, false);
        // The action is copied because the entry lives no longer than this function, while the
        // button keeps the callback.
        button->OnClick().Subscribe([home, action = e.action] { (home->*action)(); }, home);
        // For a tile of 420 by 170 the badge's middle is at 190, 69, so the disc stands 10 over
        // the right edge and 14 over the top.
        if (e.action == &HomeUI::ThemeClick) home->themes_Noti_Text = Badge(button->GetGameObject(), {kTile.x * 0.5f - 20.0f, kTile.y * 0.5f - 16.0f});
    }

    // The language (its icon shows the language in use) and signing in.
    eng::Button* language = AddIconButton(content, "btnLanguages", "icon_globe", "", {150.0f, 150.0f},
                                          {-250.0f, 150.0f}, false);
    // Anchored to the bottom middle, so the offset of 150 counts up from the bottom edge. The
    // sign-in button below does the same to stay in one row with it.
    language->GetGameObject()->Transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    language->OnClick().Subscribe([home] { home->LanguagesClick(); }, home);
    eng::Image* languageIcon = language->GetGameObject()->FindChild("Icon")->GetComponent<eng::Image>();
    home->languagesIcon = languageIcon;
    // The position in this list is the saved language number, so a new language's icon must go at
    // the matching index.
    home->languagesSprite = {GameArt::UiSprite(theme, "lang_0"), GameArt::UiSprite(theme, "lang_1")};
    eng::Button* login = AddIconButton(content, "btnLogin", "icon_user", "Setting_Login", {460.0f, 150.0f},
                                       {90.0f, 150.0f}, false);
    login->GetGameObject()->Transform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    login->OnClick().Subscribe([home] { home->LoginClick(); }, home);
    home->LoginBntImage = login->GetGameObject()->GetComponent<eng::Image>();
    home->AndroidLoginSprite = GameArt::UiSprite(theme, "button_light");
    // Both platforms share one sprite object.
    home->iOSLoginSprite = home->AndroidLoginSprite;
}
