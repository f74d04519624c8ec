// What the table reports of play: the cues the sound and the animations follow, the change
// records the session keeps the score and saves from, in the order a player causes them.
#include "TableHost.h"

#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "session/SavedFiles.h"
#include "ui/HEventSystem.h"

#include <numeric>

using namespace tabletest;

namespace {

class TableRecordsTest : public TableTest {
protected:
    void Listen() {
        HEventSystem* hub = HEventSystem::Instance();
        hub->TableCued.Subscribe([this](const TableCue& cue) { cues.push_back(cue); }, this);
        hub->DeskChanged.Subscribe([this](const DeskChange& change) { changes.push_back(change); }, this);
    }
    void Clear() {
        cues.clear();
        changes.clear();
    }
    bool HasCue(TableCue::Kind kind) const {
        return std::any_of(cues.begin(), cues.end(), [kind](const TableCue& c) { return c.kind == kind; });
    }
    int Points() const {
        int sum = 0;
        for (const DeskChange& c : changes) sum += c.points;
        return sum;
    }
    bool SaveAsked() const {
        return std::any_of(changes.begin(), changes.end(), [](const DeskChange& c) { return c.saveDue; });
    }
    CurrentGameState OnDisk() const {
        CurrentGameState game;
        EXPECT_EQ(SavedFiles(dataDir).LoadCurrentGameState(game), SavedFileLoad::Loaded);
        return game;
    }

    std::vector<TableCue> cues;
    std::vector<DeskChange> changes;
};

} // namespace

TEST_F(TableRecordsTest, ATapTheStockAndAnUndoReportWhatTheyChangedAndTheSessionSavesIt) {
    StartHost(1080, 1920);
    Lay(OrderedDeal());
    Listen();

    // The Ace goes home: picked, the desk changed at once, the landing and its points on arrival.
    ASSERT_TRUE(TapCard(0));
    Settle();
    ASSERT_TRUE(HasCue(TableCue::Kind::Picked));
    const auto landed = std::find_if(cues.begin(), cues.end(), [](const TableCue& c) { return c.kind == TableCue::Kind::Landed; });
    ASSERT_NE(landed, cues.end());
    EXPECT_EQ(landed->card, 0);
    EXPECT_TRUE(Location::IsFoundation(landed->to));
    const auto moved = std::find_if(changes.begin(), changes.end(), [](const DeskChange& c) { return !c.moved.empty(); });
    ASSERT_NE(moved, changes.end());
    EXPECT_EQ(moved->moved, std::vector<int>{0});
    EXPECT_EQ(moved->from, 0);
    EXPECT_TRUE(Location::IsFoundation(moved->to));
    EXPECT_EQ(moved->turned, -1) << "the Ace was the pile's only card";
    EXPECT_GT(Points(), 0);
    EXPECT_EQ(Game().Score, Points()) << "the session's score is the sum of what the table reported";
    ASSERT_TRUE(SaveAsked());
    EXPECT_EQ(OnDisk().Score, Game().Score);
    EXPECT_EQ(OnDisk().deskData, gm->CurrentDeskData());

    // The stock deals: its cue carries how many cards, the desk is saved.
    Clear();
    ASSERT_TRUE(host->Tap("StockButton"));
    Settle();
    const auto dealt = std::find_if(cues.begin(), cues.end(), [](const TableCue& c) { return c.kind == TableCue::Kind::StockDealt; });
    ASSERT_NE(dealt, cues.end());
    EXPECT_EQ(dealt->count, States().playerStat.setting.Draw1 ? 1 : 3);
    ASSERT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [](const DeskChange& c) { return c.kind == DeskChange::Kind::Stock && c.saveDue; }));
    EXPECT_EQ(OnDisk().deskData, gm->CurrentDeskData());

    // The undo: its cue, the score shown again, the step counted and the restored desk saved.
    Clear();
    gm->Undo();
    Settle();
    EXPECT_TRUE(HasCue(TableCue::Kind::Undone));
    ASSERT_TRUE(std::any_of(changes.begin(), changes.end(), [](const DeskChange& c) {
        return c.kind == DeskChange::Kind::Undo && c.scoreChanged && c.stepChanged && c.saveDue;
    }));
    EXPECT_EQ(OnDisk().deskData, gm->CurrentDeskData());
    EXPECT_EQ(OnDisk().Score, Game().Score);

    // A tap that moves nothing is refused, and changes nothing.
    Clear();
    int still = -1;
    for (const auto& pile : gm->CurrentDeskData().Piles) {
        if (pile._list.empty()) continue;
        if (GamePlayTool::findMoveClick(pile._list.back(), gm->CurrentDeskData()).to.LocationCode == Location::None) {
            still = pile._list.back().ID;
            break;
        }
    }
    ASSERT_GE(still, 0) << "the ordered deal has a pile top without a move";
    ASSERT_TRUE(TapCard(still));
    Settle();
    EXPECT_TRUE(HasCue(TableCue::Kind::Refused));
    EXPECT_TRUE(changes.empty());
    HEventSystem::Instance()->UnsubscribeAll(this);
}
