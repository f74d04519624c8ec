/*
 * Builds the HUD's object tree in code. BuildHud creates the GameplayUI component, then fills a
 * portrait and a landscape canvas through shared helpers for places, images, labels and buttons.
 * The builders store the pieces GameplayUI needs later in its fields, with index 0 for portrait
 * and 1 for landscape in the paired ones, and taps return to it through callbacks that hold its
 * raw pointer. Captions go into localizedLabels together with their text keys.
 */
#include "ui/HudScene.h"

#include "assets/GameArt.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/GameplayUI.h"
#include "ui/HButtonAnim.h"

#include <functional>
#include <string>

namespace {

using eng::GameObject;
using eng::TextAnchor;
using eng::Vector2;

// Looks of the HUD, in canvas units.
constexpr int kTheme = 0;
constexpr float kPortraitTopBar = 150.0f;
constexpr float kPortraitFooter = 190.0f;
constexpr float kLandscapeTopBar = 130.0f;
constexpr float kLandscapeBottomBar = 160.0f;
constexpr Vector2 kBarsTabSize{132.0f, 38.0f}; // fits the strip the table leaves at the top
constexpr float kRoundSize = 104.0f;
constexpr float kIconSize = 60.0f;
constexpr eng::Color kBarColor{0.0f, 0.0f, 0.0f, 0.30f};
constexpr eng::Color kDiscColor{1.0f, 1.0f, 1.0f, 0.16f};
constexpr eng::Color kDiscPressed{1.0f, 1.0f, 1.0f, 0.40f};
constexpr eng::Color kCaption{1.0f, 1.0f, 1.0f, 0.70f};
constexpr eng::Color kInk{0.12f, 0.10f, 0.05f, 1.0f};
constexpr eng::Color kBannerColor{0.0f, 0.0f, 0.0f, 0.62f};
constexpr eng::Color kTabColor{0.0f, 0.0f, 0.0f, 0.45f};

// Anchors that differ on an axis stretch the object with its parent, and the size is then added to
// that stretch: a bar anchored from {0, 1} to {1, 1} with size {0, 150} is as wide as its parent
// and 150 high. The position is that of the pivot, measured from the anchors.
GameObject* Rect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                 Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    eng::RectTransform* rt = go->Transform();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// Both anchors are the same point and the pivot is the centre, so pos is the offset of the
// object's centre from that point and size is its plain size.
GameObject* Point(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    return Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, size);
}

// Sliced drawing keeps the sprite's corners unstretched, so one sprite serves bars and pills of
// different sizes. The image is returned so that callers can turn its raycasts off.
eng::Image* Sliced(GameObject* go, const char* sprite, eng::Color color) {
    auto* image = go->AddComponent<eng::Image>();
    image->SetSprite(GameArt::UiSprite(kTheme, sprite));
    image->SetType(eng::Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

eng::Text* Label(GameObject* go, float fontSize, TextAnchor align, bool bold, eng::Color color) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(align);
    text->SetBold(bold);
    text->SetColor(color);
    // Each label is one line in a box of fixed or stretched width; a longer translation must not
    // break into a second line.
    text->SetWrap(false);
    return text;
}

// A round icon button with its name under it. The whole of disc and name takes taps.
GameObject* RoundButton(GameplayUI* ui, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                        const char* icon, const std::string& labelKey, std::function<void()> onClick) {
    GameObject* go = Point(name, parent, anchor, pos, {kRoundSize, kRoundSize});
    auto* disc = go->AddComponent<eng::Image>();
    disc->SetSprite(GameArt::UiSprite(kTheme, "button_round"));
    disc->SetColor(kDiscColor);
    auto* button = go->AddComponent<eng::Button>();
    // The undo button passes nullptr here and listens to press and release instead.
    if (onClick) button->OnClick().Subscribe(std::move(onClick));
    // The colors can be set after the component is added because HButtonAnim reads them when a
    // press or release arrives. Left at their defaults, the first release would turn the faint
    // disc opaque white.
    auto* anim = go->AddComponent<HButtonAnim>();
    anim->NormalColor = kDiscColor;
    anim->PressedColor = kDiscPressed;

    GameObject* iconGo = Point("Icon", go, {0.5f, 0.5f}, {0, 0}, {kIconSize, kIconSize});
    auto* iconImage = iconGo->AddComponent<eng::Image>();
    iconImage->SetSprite(GameArt::UiSprite(kTheme, icon));
    // The icon is only drawn; taps on it are left to the button.
    iconImage->SetRaycastTarget(false);
    if (!labelKey.empty()) {
        // The label's centre lies 52 + 22 = 74 below the disc's centre and it is 34 high, so it
        // runs from 57 to 91 below, 5 clear of the disc's edge.
        GameObject* labelGo = Point("Label", go, {0.5f, 0.5f}, {0, -kRoundSize * 0.5f - 22.0f}, {200, 34});
        ui->localizedLabels.emplace_back(Label(labelGo, 25, TextAnchor::MiddleCenter, false, eng::Color::White()),
                                         labelKey);
    }
    // With a label the area is 164 high and centred 22 below the disc's centre, so it runs from 60
    // above to 104 below and takes in both disc (52) and label (91). Without one it is 120 high
    // around the disc. The width of 190 has to stay under the spacing of the buttons in a row,
    // which is 200 at the closest.
    GameObject* hit = Point("Hit", go, {0.5f, 0.5f}, {0, labelKey.empty() ? 0.0f : -22.0f},
                            {190, labelKey.empty() ? kRoundSize + 16.0f : kRoundSize + 60.0f});
    hit->AddComponent<eng::HitArea>();
    return go;
}

// The undo button undoes on press and again after each restoring animation while it is held.
GameObject* UndoButton(GameplayUI* ui, GameObject* parent, Vector2 anchor, Vector2 pos) {
    GameObject* go = RoundButton(ui, "UndoButton", parent, anchor, pos, "icon_undo", "Gameplay_UndoBt", nullptr);
    // HButtonAnim asks for its trigger on this object in the same way, so both share one. The
    // owner tag ui keeps these entries apart from the animation's, which are removed by their own
    // owner.
    eng::EventTrigger* trigger = eng::EventTrigger::GetOrAdd(go);
    trigger->AddEntry(eng::EventTriggerType::PointerDown, [ui](eng::PointerEventData&) { ui->UndoDown(); }, ui);
    trigger->AddEntry(eng::EventTriggerType::PointerUp, [ui](eng::PointerEventData&) { ui->UndoUp(); }, ui);
    return go;
}

// The badge is handed back through noti, which must not be null, because each canvas stores its
// own badge in a separate field of GameplayUI.
GameObject* ThemesButton(GameplayUI* ui, GameObject* parent, Vector2 anchor, Vector2 pos, GameObject** noti) {
    GameObject* go = RoundButton(ui, "ThemesButton", parent, anchor, pos, "icon_themes", "", [ui] { ui->ThemesClick(); });
    // The corner of the square lies outside the round disc, so the badge is pulled in by 14 each
    // way. Its centre is then 38 right of and 38 above the disc's centre, about 54 away, close to
    // the disc's radius of 52.
    GameObject* badge = Point("ThemesNoti", go, {1, 1}, {-14, -14}, {30, 30});
    auto* image = badge->AddComponent<eng::Image>();
    image->SetSprite(GameArt::UiSprite(kTheme, "badge"));
    image->SetRaycastTarget(false);
    *noti = badge;
    return go;
}

// The pill that offers the automatic finish (hidden until the game is certainly won).
GameObject* AutoCompleteButton(GameplayUI* ui, GameObject* parent, Vector2 anchor, Vector2 pos) {
    GameObject* go = Point("AutoCompleteButton", parent, anchor, pos, {400, 112});
    Sliced(go, "button", eng::Color::White());
    go->AddComponent<eng::Button>()->OnClick().Subscribe([ui] { ui->AutoComplete(); });
    // The pill is white, so the default colors of HButtonAnim fit and none are set.
    go->AddComponent<HButtonAnim>();
    GameObject* icon = Point("Icon", go, {0, 0.5f}, {62, 4}, {56, 56});
    auto* iconImage = icon->AddComponent<eng::Image>();
    iconImage->SetSprite(GameArt::UiSprite(kTheme, "icon_autocomplete"));
    iconImage->SetColor(kInk);
    iconImage->SetRaycastTarget(false);
    // The label stretches over the 400 wide pill, less 110 and shifted right by 40, so it runs
    // from 95 to 385. The icon ends at 62 + 28 = 90, which keeps the two apart.
    GameObject* labelGo = Rect("Label", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 4}, {-110, 0});
    ui->localizedLabels.emplace_back(Label(labelGo, 34, TextAnchor::MiddleCenter, true, kInk), "Gameplay_AutoBt");
    go->SetActive(false);
    return go;
}

// The one-line banner of hints: a dark pill with a fading group.
void Announcement(GameplayUI* ui, int index, GameObject* parent, Vector2 anchor, Vector2 pos) {
    GameObject* go = Point("Announcement", parent, anchor, pos, {720, 76});
    Sliced(go, "bar", kBannerColor)->SetRaycastTarget(false);
    ui->AnnouncementTextCanvas[index] = go->AddComponent<eng::CanvasGroup>();
    // The banner lies over other parts of the screen, so taps have to pass through it.
    ui->AnnouncementTextCanvas[index]->SetBlocksRaycasts(false);
    GameObject* textGo = Rect("Text", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
    ui->AnnouncementText[index] = Label(textGo, 34, TextAnchor::MiddleCenter, true, eng::Color::White());
    go->SetActive(false);
}

// Caption over value ("Moves" / "12").
eng::Text* Stat(GameplayUI* ui, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                const std::string& captionKey, const std::string& initial) {
    GameObject* go = Point(name, parent, anchor, pos, {210, 96});
    // Of the 96 units of height the caption takes the top 34 and the value the bottom 58, which
    // leaves 4 between them. Only the value's text is returned; the caption is reached through
    // localizedLabels.
    GameObject* caption = Rect("Caption", go, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 34});
    ui->localizedLabels.emplace_back(Label(caption, 24, TextAnchor::MiddleCenter, false, kCaption), captionKey);
    GameObject* value = Rect("Value", go, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 58});
    eng::Text* text = Label(value, 44, TextAnchor::MiddleCenter, true, eng::Color::White());
    text->SetText(initial);
    return text;
}

// The canvas is created without a parent, so GameplayUI reaches it only through the pointer that
// the builder stores.
GameObject* CanvasRoot(const std::string& name, Vector2 reference, float match) {
    GameObject* root = GameObject::Create(name);
    root->SetSortingOrder(20);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution(reference);
    canvas->SetMatchWidthOrHeight(match);
    return root;
}

void BuildPortrait(GameplayUI* ui) {
    GameObject* root = CanvasRoot("HudPortrait", {1080, 1920}, 0.0f);
    ui->PortraitCanvas = root;

    GameObject* top = Rect("TopBar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kPortraitTopBar});
    Sliced(top, "bar", kBarColor)->SetRaycastTarget(false);
    RoundButton(ui, "MenuButton", top, {0, 0.5f}, {76, 0}, "icon_menu", "", [ui] { ui->MenuClick(); });
    ThemesButton(ui, top, {1, 0.5f}, {-76, 0}, &ui->themes_Noti);

    // The mode's right edge ends 16 left of the centre and the draw text starts 16 right of it,
    // with the dot between. Aligned towards the dot, both texts grow outwards when a translation
    // is longer.
    GameObject* mode = Rect("Mode", top, {0.5f, 1}, {0.5f, 1}, {1, 0.5f}, {-16, -30}, {360, 40});
    ui->GamemodeText[0] = Label(mode, 28, TextAnchor::MiddleRight, true, eng::Color::White());
    GameObject* dot = Point("Dot", top, {0.5f, 1}, {0, -30}, {20, 40});
    Label(dot, 28, TextAnchor::MiddleCenter, true, kCaption)->SetText("\u2022");
    GameObject* draw = Rect("Draw", top, {0.5f, 1}, {0.5f, 1}, {0, 0.5f}, {16, -30}, {360, 40});
    ui->DrawmodeText[0] = Label(draw, 28, TextAnchor::MiddleLeft, false, eng::Color::White());

    // The boxes are 210 wide and 230 apart, leaving 20 between them. Centred 98 below the top and
    // 96 high, they run from 50 to 146: right under the line above, which ends at 50, and inside
    // the bar's 150.
    ui->TimeText[0] = Stat(ui, "Time", top, {0.5f, 1}, {-230, -98}, "Gameplay_Time", "00:00");
    ui->StepText[0] = Stat(ui, "Moves", top, {0.5f, 1}, {0, -98}, "Gameplay_Moves", "0");
    ui->ScoreText[0] = Stat(ui, "Score", top, {0.5f, 1}, {230, -98}, "Gameplay_Score", "0");

    GameObject* footer = Rect("Footer", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kPortraitFooter});
    Sliced(footer, "bar", kBarColor)->SetRaycastTarget(false);
    ui->footerButton = footer->Transform();
    // Height of the disc centres above the footer's bottom edge. At 112 the hit areas reach from 8
    // to 172, inside the footer's 190.
    const float y = 112.0f;
    // The row's centres run from -432 to 432 in steps of 216. With hit areas 190 wide it spans
    // 1054 of the 1080 reference units and leaves 26 between neighbours.
    RoundButton(ui, "NewGameButton", footer, {0.5f, 0}, {-432, y}, "icon_newgame", "Gameplay_NewGame",
                [ui] { ui->NewGameButtonClick(); });
    RoundButton(ui, "GameModeButton", footer, {0.5f, 0}, {-216, y}, "icon_mode", "Gameplay_Mode",
                [ui] { ui->GameModeClick(); });
    RoundButton(ui, "DailyButton", footer, {0.5f, 0}, {0, y}, "icon_daily", "Gameplay_DailyBt", [ui] { ui->DailyClick(); });
    RoundButton(ui, "HintButton", footer, {0.5f, 0}, {216, y}, "icon_hint", "Gameplay_HintBt", [ui] { ui->HintsClick(); });
    UndoButton(ui, footer, {0.5f, 0}, {432, y});

    // Kept at the footer's position (and raised with it over a banner): the offers above it.
    GameObject* offers = Rect("GamePlayButton", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kPortraitFooter});
    ui->GamePlayButton = offers->Transform();
    // Measured from the footer's top edge, this pill covers 24 to 136 and the announcement 162 to
    // 238, so both can show at once.
    ui->AutoCompleteBt[0] = AutoCompleteButton(ui, offers, {0.5f, 1}, {0, 80});
    Announcement(ui, 0, offers, {0.5f, 1}, {0, 200});
}

// While the landscape bars are slid away: a small tab hanging from the top edge, over the thin
// strip the table leaves free, that brings them back (as does another tap on the bare table).
void BarsTab(GameplayUI* ui, GameObject* root) {
    GameObject* tab = Rect("BarsTab", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kBarsTabSize.x, kBarsTabSize.y});
    Sliced(tab, "bar", kTabColor);
    tab->AddComponent<eng::Button>()->OnClick().Subscribe([ui] { ui->BgClick(); });
    tab->AddComponent<eng::CanvasGroup>();
    GameObject* chevron = Point("Icon", tab, {0.5f, 0.5f}, {0, 0}, {30, 30});
    chevron->Transform()->SetLocalEulerAngles({0, 0, -90}); // the "next" arrow, pointing down
    auto* image = chevron->AddComponent<eng::Image>();
    image->SetSprite(GameArt::UiSprite(kTheme, "icon_next"));
    image->SetRaycastTarget(false);
    // A wider touch area, kept inside the strip so it never covers a pile's top card.
    GameObject* hit = Point("Hit", tab, {0.5f, 0.5f}, {0, 3}, {kBarsTabSize.x + 80, kBarsTabSize.y + 6});
    // The area is 38 + 6 = 44 high and raised by 3, so its lower edge meets the tab's and the
    // extra 6 go upwards. The width grows by 40 on each side.
    hit->AddComponent<eng::HitArea>();
    tab->SetActive(false);
    ui->LandscapeBarsTab = tab;
}

void BuildLandscape(GameplayUI* ui) {
    GameObject* root = CanvasRoot("HudLandscape", {1920, 1080}, 0.4f);
    ui->LandcapesCanvas = root;

    // Unlike the portrait bar this one has its pivot on the lower edge, so y = -130 shows it in
    // full and y = 0 puts it just above the screen, which makes it easy to slide away.
    GameObject* top = Rect("TopBar", root, {0, 1}, {1, 1}, {0.5f, 0}, {0, -kLandscapeTopBar}, {0, kLandscapeTopBar});
    Sliced(top, "bar", kBarColor)->SetRaycastTarget(false);
    ui->LandScapeTopBar = top->Transform();
    RoundButton(ui, "MenuButton", top, {0, 0.5f}, {80, 0}, "icon_menu", "", [ui] { ui->MenuClick(); });
    ThemesButton(ui, top, {1, 0.5f}, {-80, 0}, &ui->themes_Noti2);

    GameObject* info = Point("Info", top, {0.5f, 0.5f}, {0, 0}, {1400, 110});
    // The row places its children in the order they are created, so their own positions are left
    // at zero. The seven widths add up to 1180 and six spacings of 28 to 168, together 1348 of the
    // 1400 available.
    auto* row = info->AddComponent<eng::HorizontalLayoutGroup>();
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    row->SetSpacing(28);
    GameObject* mode = Point("Mode", info, {0, 1}, {0, 0}, {300, 50});
    ui->GamemodeText[1] = Label(mode, 32, TextAnchor::MiddleCenter, true, eng::Color::White());
    GameObject* dot = Point("Dot", info, {0, 1}, {0, 0}, {20, 50});
    Label(dot, 32, TextAnchor::MiddleCenter, true, kCaption)->SetText("\u2022");
    GameObject* draw = Point("Draw", info, {0, 1}, {0, 0}, {200, 50});
    ui->DrawmodeText[1] = Label(draw, 32, TextAnchor::MiddleCenter, false, eng::Color::White());
    // An empty child that parts the mode texts from the counters: with the spacing on both sides
    // the distance is 28 + 30 + 28 = 86 instead of 28.
    GameObject* gap = Point("Gap", info, {0, 1}, {0, 0}, {30, 50});
    (void)gap;
    ui->TimeText[1] = Stat(ui, "Time", info, {0, 1}, {0, 0}, "Gameplay_Time", "00:00");
    ui->StepText[1] = Stat(ui, "Moves", info, {0, 1}, {0, 0}, "Gameplay_Moves", "0");
    ui->ScoreText[1] = Stat(ui, "Score", info, {0, 1}, {0, 0}, "Gameplay_Score", "0");

    GameObject* bottom = Rect("BottomBar", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kLandscapeBottomBar});
    Sliced(bottom, "bar", kBarColor)->SetRaycastTarget(false);
    ui->LandScapebottom = bottom->Transform();
    // At 96 the discs end 148 above the bottom edge and the labels 5 above it, so both fit the
    // bar's 160.
    const float y = 96.0f;
    // The buttons are anchored to the two ends of the bar, three left and two right, so that the
    // middle stays free for the automatic finish on wider screens.
    RoundButton(ui, "NewGameButton", bottom, {0, 0}, {110, y}, "icon_newgame", "Gameplay_NewGame",
                [ui] { ui->NewGameButtonClick(); });
    RoundButton(ui, "GameModeButton", bottom, {0, 0}, {310, y}, "icon_mode", "Gameplay_Mode",
                [ui] { ui->GameModeClick(); });
    RoundButton(ui, "DailyButton", bottom, {0, 0}, {510, y}, "icon_daily", "Gameplay_DailyBt", [ui] { ui->DailyClick(); });
    RoundButton(ui, "HintButton", bottom, {1, 0}, {-310, y}, "icon_hint", "Gameplay_HintBt", [ui] { ui->HintsClick(); });
    UndoButton(ui, bottom, {1, 0}, {-110, y});
    // Centred at 84 and 112 high, the pill runs from 28 to 140, inside the bar.
    ui->AutoCompleteBt[1] = AutoCompleteButton(ui, bottom, {0.5f, 0}, {0, 84});
    // Above the bottom bar (and the auto-complete offer in it), where the piles rarely reach.
    Announcement(ui, 1, root, {0.5f, 0}, {0, kLandscapeBottomBar + 64});
    // The tab hangs on the root and not on the top bar, as it would otherwise slide away with the
    // bar it brings back.
    BarsTab(ui, root);
}

} // namespace

void BuildHud(eng::Scene&) {
    GameObject* holder = GameObject::Create("GameplayUI");
    // The component has to exist first because the builders write into it. While it is being added
    // its canvas and text fields are not filled yet.
    auto* ui = holder->AddComponent<GameplayUI>();
    BuildPortrait(ui);
    BuildLandscape(ui);
    // Portrait is the starting look. Landscape is still built in full, so index 1 of the paired
    // fields is already set when the orientation changes.
    ui->LandcapesCanvas->SetActive(false);
}
