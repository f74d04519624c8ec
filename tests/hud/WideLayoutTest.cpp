// The table with a long face-up run on wide, short and tall screens, in the booted game with its
// HUD: every covered face still shows its whole corner index (rank and suit), the run stays on
// screen and clear of the bars, and in landscape the piles take the room the bars leave when they
// slide away, with a tab that brings them back. Pictures go to "layout-screens" in the test's
// working folder, for looking at.
#include "tests/session/SessionHost.h"
#include "tests/table/TableHost.h"

#include "engine/scene/GameObject.h"
#include "engine/platform/InputEvent.h"
#include "presentation/OrientationManager.h"
#include "table/CardLayoutGroup.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

// Pile 6: six face-down cards under a whole run from King to Ace, the longest pile a game can
// have; pile 0 a shorter run that fits at full size anywhere.
DeskData LongRunDesk() {
    tabletest::DeskSpec spec;
    for (int id : {Id(0, 0), Id(1, 0), Id(2, 0), Id(3, 0), Id(4, 0), Id(5, 0)}) spec.piles[6].push_back({id, false});
    for (int rank = 12; rank >= 0; --rank) spec.piles[6].push_back({Id(rank, rank % 2 == 0 ? 2 : 1), true});
    spec.piles[0] = {{Id(6, 0), false}, {Id(12, 0), true}, {Id(11, 3), true}, {Id(10, 0), true}};
    spec.piles[3] = {{Id(7, 0), false}, {Id(8, 0), false}, {Id(9, 0), true}};
    return tabletest::MakeDesk(spec);
}

struct Screen {
    int w, h;
    bool portrait;
    const char* name;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class WideLayout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        run = std::make_unique<session_test::SessionRun>(data.Path(), true);
        ASSERT_TRUE(run->Boot());
        Host().Step(5);
        ASSERT_TRUE(Host().WaitUntil([] { return !UIManager::Instance()->IsInputBlocked(); }, 1200));
        Host().WaitUntilSettled(1200);
        ui = GameplayUI::Instance();
        gm = GameManager::Instance();
    }
    eng::TestHost& Host() { return *run->host; }

    void ShowOn(const Screen& s) {
        eng::InputEvent resize;
        resize.type = eng::InputEventType::Resize;
        resize.width = s.w;
        resize.height = s.h;
        Host().App().GetInput().Push(resize);
        run->States()->playerStat.setting.OrientationPick =
            s.portrait ? Setting::OrientationPortrait : Setting::OrientationLandscape;
        OrientationManager::Instance()->OnOrientationChanges();
        Host().Step(6);
        gm->LoadLvFormDeskData(LongRunDesk(), false, false);
        Settle();
    }
    void Settle() {
        Host().Step(20);
        Host().WaitUntilSettled(600);
        Host().Step(2);
    }
    // Screen pixels per table unit.
    float Unit() const { return gm->DragHolder->Transform()->LossyScale().y; }
    static eng::Rect RectOf(const eng::GameObject* go) { return go->Transform()->WorldRect(); }
    static eng::Rect RectOf(const eng::RectTransform* t) { return t->WorldRect(); }

    // Checks the long pile between two screen heights (y up): each face-up card shows its corner
    // index under the next, the pile stays between `low` and `high`, and it either stands at
    // full size and spacing or reaches down close to `low` (it uses the room it has).
    void ExpectLongPileFits(float low, float high, const std::string& what) {
        SCOPED_TRACE(what);
        const std::vector<Card*>& pile = gm->PileList[6];
        ASSERT_EQ(pile.size(), 19u);
        const float cardH = RectOf(pile.back()->GetGameObject()).height;
        const float corner = cardH * CardLayoutGroup::kCornerIndexHeight / CardLayoutGroup::kCardSize.y;
        float least = 1e9f;
        for (std::size_t j = 6; j + 1 < pile.size(); ++j) {
            const float step = RectOf(pile[j]->GetGameObject()).Max().y - RectOf(pile[j + 1]->GetGameObject()).Max().y;
            least = std::min(least, step);
        }
        EXPECT_GE(least, corner - 0.5f) << "a face-up step cuts the corner index (card " << cardH << " px high)";
        const float top = RectOf(pile.front()->GetGameObject()).Max().y;
        const float bottom = RectOf(pile.back()->GetGameObject()).y;
        EXPECT_LE(top, high + 0.5f) << "the pile starts under the bar";
        EXPECT_GE(bottom, low - 0.5f) << "the lowest card is hidden";
        const bool fullSize = std::abs(cardH - CardLayoutGroup::kCardSize.y * Unit()) < 0.5f;
        const bool fullSpacing = least >= float(gm->BaseShowPaddingtop) * Unit() - 0.5f;
        if (!(fullSize && fullSpacing)) {
            EXPECT_LT(bottom - low, 80.0f * Unit()) << "the pile leaves room unused";
        }
        // Only the long pile gives way.
        EXPECT_NEAR(RectOf(gm->PileList[0].back()->GetGameObject()).height, CardLayoutGroup::kCardSize.y * Unit(), 0.5f);
        RecordProperty(what + "_step_px", std::to_string(least));
        RecordProperty(what + "_corner_px", std::to_string(corner));
        std::printf("%s: card %.0f px high, step %.1f px, corner index %.1f px\n", what.c_str(), cardH, least, corner);
    }
    void Shot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::current_path() / "layout-screens";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Host().SaveScreenshot(dir / (name + ".png")));
    }

    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    GameplayUI* ui = nullptr;
    GameManager* gm = nullptr;
};

TEST_P(WideLayout, ALongRunReadsAndLandscapePilesTakeTheBarsRoom) {
    const Screen& s = GetParam();
    ShowOn(s);
    ASSERT_EQ(OrientationManager::Instance()->IsPortrait, s.portrait);
    Shot(s.name);
    if (s.portrait) {
        ExpectLongPileFits(RectOf(ui->footerButton).Max().y, float(s.h), s.name);
        return;
    }
    // Bars in view: the piles stand between them.
    ASSERT_TRUE(ui->isShowLandScapebottom);
    const float barBottom = RectOf(ui->LandScapeTopBar).y;
    ExpectLongPileFits(RectOf(ui->LandScapebottom).Max().y, barBottom, std::string(s.name) + "_bars");
    EXPECT_FALSE(ui->LandscapeBarsTab->ActiveInHierarchy());
    const float pileTop = RectOf(gm->PilesLayout[0]).Max().y;

    // Bars away: the table moves into their room, and the tab that brings them back shows.
    ui->BgClick();
    Settle();
    Shot(std::string(s.name) + "_bars_away");
    EXPECT_GE(RectOf(ui->LandScapeTopBar).y, float(s.h) - 0.5f);
    EXPECT_LE(RectOf(ui->LandScapebottom).Max().y, 0.5f);
    ASSERT_TRUE(ui->LandscapeBarsTab->ActiveInHierarchy());
    const eng::Rect tab = RectOf(ui->LandscapeBarsTab);
    EXPECT_GT(RectOf(gm->PilesLayout[0]).Max().y, pileTop + 80.0f * Unit()) << "the piles stay where they were";
    ExpectLongPileFits(0.0f, tab.y, std::string(s.name) + "_bars_away");
    // The waste fan's slots follow the table (a stock draw lands where the waste stands).
    EXPECT_NEAR(gm->wastePos[0].y, gm->WasteLayout->Transform()->Position().y, 0.5f);

    // The automatic finish is offered in the bottom bar, so its offer brings the bars back.
    ui->SetActiveAutoCompleteBt(true);
    Settle();
    EXPECT_TRUE(ui->isShowLandScapebottom);
    EXPECT_FALSE(ui->LandscapeBarsTab->ActiveInHierarchy());
    ui->SetActiveAutoCompleteBt(false);
    ui->BgClick();
    Settle();
    ASSERT_FALSE(ui->isShowLandScapebottom);

    // The tab brings the bars back, and the table returns under them.
    ASSERT_TRUE(Host().TapAt(tab.Center()));
    Settle();
    EXPECT_TRUE(ui->isShowLandScapebottom);
    EXPECT_FALSE(ui->LandscapeBarsTab->ActiveInHierarchy());
    EXPECT_NEAR(RectOf(gm->PilesLayout[0]).Max().y, pileTop, 0.5f);
    ExpectLongPileFits(RectOf(ui->LandScapebottom).Max().y, barBottom, std::string(s.name) + "_bars_back");

    // Left with the bars away, a turn to portrait and back brings them (and the table) back.
    ui->BgClick();
    Settle();
    ASSERT_FALSE(ui->isShowLandScapebottom);
    ShowOn({s.h, s.w, true, "turned"});
    ShowOn(s);
    EXPECT_TRUE(ui->isShowLandScapebottom);
    EXPECT_FALSE(ui->LandscapeBarsTab->ActiveInHierarchy());
    EXPECT_NEAR(RectOf(gm->PilesLayout[0]).Max().y, pileTop, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, WideLayout,
                         ::testing::Values(Screen{2400, 1080, false, "phone_landscape_2400x1080"},
                                           Screen{1920, 1080, false, "landscape_1920x1080"},
                                           Screen{2048, 1536, false, "tablet_landscape_2048x1536"},
                                           Screen{1080, 2400, true, "phone_portrait_1080x2400"}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

} // namespace
