/*
 * Builds the leaderboard dialog's object tree under the given root and hands LeaderBoardUI
 * pointers to the parts it drives. The frame comes first, since its content object is the parent
 * of the tabs, the paged view and the name field. Tabs, pages, row parents and empty labels share
 * one index from 0 to 2, so their arrays must keep the same order. The pages start without rows:
 * BuildRow is stored as the row factory and makes one row under the parent it is given.
 */
#include "ui/screens/LeaderboardTemplate.h"

#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/Xlabel.h"
#include "ui/screens/LeaderBoardUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {

constexpr eng::Vector2 kPanel{980.0f, 1240.0f};
constexpr float kPageWidth = 900.0f;
constexpr float kPageHeight = 900.0f;
constexpr float kRowHeight = 140.0f;
// Distance between row centres, not the space between rows: with 140 high rows it leaves 20 free.
constexpr float kRowGap = 160.0f;
const eng::Color kGold = eng::Color::FromHex(0xE8B923);
const eng::Color kSilver = eng::Color::FromHex(0xB8BEC6);
const eng::Color kBronze = eng::Color::FromHex(0xC77B3B);
const eng::Color kPlainRank = eng::Color::FromHex(0x6C7A89);
const eng::Color kYouBack = eng::Color::FromHex(0xDDEFD9);
const eng::Color kRowBack = eng::Color::FromHex(0xECEAE4);

eng::Text* Text(eng::GameObject* parent, const char* name, eng::Vector2 size, eng::Vector2 at, float fontSize,
                bool bold, eng::Color colour, eng::TextAnchor align) {
    eng::GameObject* go = Child(parent, name, size, at);
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(align);
    return text;
}

// The row's place comes from how many children the parent already has, so rows must be built in
// order and nothing else may be put under that parent. Centres run 320, 160, 0, -160 and -320 for
// five rows; the last ends at -390, inside the page's lower edge of -450, while a sixth would
// reach -550 and be cut by the mask.
LeaderBoardUIPrefab* BuildRow(eng::GameObject* parent) {
    const int index = static_cast<int>(parent->Children().size());
    eng::GameObject* go =
        Child(parent, ("Row" + std::to_string(index + 1)).c_str(), {kPageWidth - 20.0f, kRowHeight},
              {0.0f, kPageHeight / 2.0f - 130.0f - float(index) * kRowGap});
    auto* row = go->AddComponent<LeaderBoardUIPrefab>();
    row->canvasGroup = go->AddComponent<eng::CanvasGroup>();
    row->BGImage = AddPanelImage(go, "button_light", kRowBack);
    // Across the 880 wide row, whose edges are at -440 and 440, the badge covers -422 to -318 and
    // the picture -296 to -224. The two name lines start at -170, and the right-aligned score ends
    // at 420.
    eng::GameObject* badge = Child(go, "RankImage", {104.0f, 104.0f}, {-kPageWidth / 2.0f + 80.0f, 0.0f});
    row->RankImage = AddPanelImage(badge, "button_round", kPlainRank);
    row->RankImage->SetType(eng::Image::Type::Simple);
    row->rank = Text(badge, "rank", {104.0f, 104.0f}, {0.0f, 0.0f}, 46.0f, true, eng::Color::White(),
                     eng::TextAnchor::MiddleCenter);
    eng::GameObject* avatar = Child(go, "Avatar", {72.0f, 72.0f}, {-kPageWidth / 2.0f + 190.0f, 0.0f});
    row->Avatar = AddPanelImage(avatar, "icon_trophy", kInk);
    row->Avatar->SetType(eng::Image::Type::Simple);
    row->Avatar->SetColor(kInk);
    row->uid = Text(go, "uid", {420.0f, 64.0f}, {40.0f, 20.0f}, 44.0f, true, kInk, eng::TextAnchor::MiddleLeft);
    row->UserTitle = Text(go, "UserTitle", {420.0f, 48.0f}, {40.0f, -34.0f}, 34.0f, false, kSoftInk,
                          eng::TextAnchor::MiddleLeft);
    row->score = Text(go, "score", {220.0f, 80.0f}, {kPageWidth / 2.0f - 140.0f, 0.0f}, 50.0f, true, kInk,
                      eng::TextAnchor::MiddleRight);
    return row;
}

} // namespace

// The LeaderBoardUI component is added before the tabs because their click handlers capture its
// pointer. Those buttons live under the same root as the component.
void BuildLeaderboardTemplate(eng::GameObject& root) {
    eng::GameObject* content = BuildDialogFrame(root, GameScreen::Leaderboard, kPanel, "Leaderboard_Title");
    auto* ui = root.AddComponent<LeaderBoardUI>();
    ui->gameScreen = GameScreen::Leaderboard;
    ui->RankColor = {kGold, kSilver, kBronze, kPlainRank};
    ui->RankTextColor = {eng::Color::White(), eng::Color::White()};
    ui->BgColor = {kYouBack, kRowBack};
    ui->UserTitleColor = {kSoftInk, kButtonPlain};
    // Only the function is stored here; a row exists once the factory is called with one of the
    // three parents set below.
    ui->prefab = BuildRow;

    // The tab strip.
    eng::GameObject* tabs = Child(content, "Tabs", {900.0f, 130.0f}, {0.0f, kPanel.y / 2.0f - 240.0f});
    auto* group = tabs->AddComponent<HToggleGroup>();
    ui->tabHtoggleGroup = group;
    const char* tabKeys[] = {"Leaderboard_BestScore", "Leaderboard_FewestMove", "Leaderboard_Level"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Tab" + std::to_string(i);
        // Tab centres are at -300, 0 and 300; with a width of 290 that leaves 10 between
        // neighbours.
        eng::GameObject* tab = Child(tabs, name.c_str(), {290.0f, 124.0f}, {(i - 1) * 300.0f, 0.0f});
        eng::GameObject* on = Child(tab, "On", {290.0f, 124.0f}, {0.0f, 0.0f});
        AddPanelImage(on, "button", kButtonPlain);
        eng::GameObject* off = Child(tab, "Off", {290.0f, 124.0f}, {0.0f, 0.0f});
        AddPanelImage(off, "button_light", kButtonLightPlain);
        // The button's graphic is a fully transparent image on the tab itself rather than the On
        // or Off panel, so it does not depend on which of the two is shown.
        auto* hit = tab->AddComponent<eng::Image>();
        hit->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        auto* button = tab->AddComponent<eng::Button>();
        button->SetTargetGraphic(hit);
        button->OnClick().Subscribe([ui, i] { ui->LeaderdoardChange(i); });
        eng::GameObject* label = Child(tab, "Text", {280.0f, 124.0f}, {0.0f, 0.0f});
        AddLabel(label, 34.0f, true, kInk)->SetKey(tabKeys[i]);
        auto* toggle = tab->AddComponent<HToggle>();
        toggle->OnGo = on;
        toggle->OffGo = off;
        toggle->OnTextColor = eng::Color::White();
        toggle->OffTextColor = kInk;
        // Relies on AddLabel having put an eng::Text on the label object, so the label has to be
        // filled before this lookup.
        toggle->TextToChangeColor = label->GetComponent<eng::Text>();
        // The group and the screen list the same toggles in the same order, so position i in
        // either one is the tab that asks for page i.
        group->hToggles.push_back(toggle);
        ui->toggles.push_back(toggle);
    }

    // The three pages, side by side behind a mask.
    eng::GameObject* view = Child(content, "Scroll", {kPageWidth, kPageHeight}, {0.0f, -105.0f});
    view->AddComponent<eng::RectMask>();
    auto* snap = view->AddComponent<eng::PagedScrollView>();
    snap->SetHorizontal(true);
    // The step equals the page width, so moving by one step lines up the next page exactly with
    // the mask.
    snap->SetPageStep(kPageWidth);
    ui->horizontalScrollSnap = snap;
    eng::GameObject* pages = eng::GameObject::Create("Pages", view);
    // Anchored and pivoted at the left middle, the 2700 wide strip starts at the view's left edge
    // with page 0 in sight.
    pages->Transform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    pages->Transform()->SetPivot({0.0f, 0.5f});
    pages->Transform()->SetSizeDelta({kPageWidth * 3.0f, kPageHeight});
    pages->Transform()->SetAnchoredPosition({0.0f, 0.0f});
    snap->SetContent(pages->Transform());
    const char* pageNames[] = {"BestScore", "Fewestmove", "Bestlevel"};
    // Addresses of the component's fields, so the loop can fill each one by page index.
    eng::GameObject** parents[] = {&ui->BestScoreParent, &ui->FewestmoveParent, &ui->BestlevelParent};
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* page = eng::GameObject::Create(pageNames[i], pages);
        page->Transform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        page->Transform()->SetSizeDelta({kPageWidth, kPageHeight});
        // The half step puts the page's middle at 450, 1350 or 2250 from the strip's left edge.
        page->Transform()->SetAnchoredPosition({kPageWidth * (float(i) + 0.5f), 0.0f});
        eng::GameObject* rows = eng::GameObject::Create("Rows", page);
        rows->Transform()->StretchToParent();
        *parents[i] = rows;
        // The empty label is a child of the page and not of Rows. Under Rows it would count as a
        // child in BuildRow and push the first row down by one place.
        eng::GameObject* empty = Child(page, "Empty", {800.0f, 200.0f}, {0.0f, 0.0f});
        AddLabel(empty, 44.0f, false, kSoftInk)->SetKey("Leaderboard_Empty");
        ui->emptyTexts[std::size_t(i)] = empty->GetComponent<eng::Text>();
    }

    // The name, asked for once under the rows.
    eng::GameObject* nameRow = Child(content, "NameRow", {760.0f, 100.0f}, {0.0f, -kPanel.y / 2.0f + 70.0f});
    AddPanelImage(nameRow, "button_light", kButtonLightPlain);
    auto* field = nameRow->AddComponent<eng::InputField>();
    field->SetCharacterLimit(24);
    eng::Text* typed = Text(nameRow, "Text", {700.0f, 90.0f}, {0.0f, 0.0f}, 40.0f, false, kInk,
                            eng::TextAnchor::MiddleCenter);
    field->SetTextComponent(typed);
    ui->nameRow = nameRow;
    ui->nameField = field;
}
