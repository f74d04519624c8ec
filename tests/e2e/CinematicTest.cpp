// The win show on the real table: each of the seven cinematics after a real win, the result screen
// (the win box until the result dialog exists) exactly once after its delay, the end that leaves the
// cards put away, screen turns, new deals in the middle of a show, and the choice of show.
#include "tests/e2e/E2EHost.h"

#include "presentation/CinematicTool.h"
#include "progression/RemoteConfig.h"
#include "services/LocalRemoteConfigSource.h"
#include "ui/GUIDialogBase.h"
#include "ui/HEventSystem.h"
#include "table/Card.h"
#include "util/Existing.h"

#include "engine/core/Preferences.h"
#include "engine/scene/GameObject.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using tabletest::DeskSpec;
using tabletest::MakeDesk;
constexpr int Id(int rank, int suit) { return rank * 4 + suit; }

struct ShowCase {
    int index;
    const char* name;
    float resultDelay; // seconds from the last card home to the result screen
};
constexpr ShowCase kShows[] = {{0, "classic", 8.0f}, {1, "line", 3.0f},  {2, "rotate", 4.0f}, {3, "clubs", 3.0f},
                               {4, "heart", 3.0f},   {5, "spade", 3.0f}, {6, "diamond", 3.0f}};

class CinematicTest : public ::testing::Test {
protected:
    void Boot(int width, int height, bool render = false) {
        // The profile's orientation follows the screen the test asks for (a fixed one would turn it).
        const int pick = width > height ? 3 : 1;
        GameStates::SettingsOverride = [pick](Setting& setting) { setting.OrientationPick = pick; };
        run = std::make_unique<session_test::SessionRun>(data.Path(), render);
        run->host->App().GetScreen().SetSize(width, height);
        ASSERT_TRUE(run->Boot());
        gs = run->States();
        gm = GameManager::Instance();
        tool = Existing<CinematicTool>();
        ASSERT_NE(tool, nullptr);
        Host().WaitUntilSettled(1200);
    }
    void TearDown() override {
        run.reset();
        GameStates::SettingsOverride = nullptr;
    }
    eng::TestHost& Host() { return *run->host; }
    UIManager* Ui() { return UIManager::Instance(); }

    // Lays a desk one move from the end and plays that move: the show starts when the card lands.
    void WinNow(std::optional<int> show) {
        DeskSpec spec;
        spec.foundationTops = {12, 12, 12, 11};
        spec.piles[2] = {{Id(12, 3), true}};
        DeskData desk = MakeDesk(spec);
        gs->currentGameState.isDone = false;
        gs->currentGameState.isPlaying = true;
        gm->LoadLvFormDeskData(desk, false, false);
        Host().Step(2);
        Host().WaitUntilSettled(600);
        tool->test = show;
        ASSERT_TRUE(TapCard(Id(12, 3)));
        ASSERT_TRUE(Host().WaitUntil([this] { return tool->RunningIndex() >= 0; }, 120)) << "no show started";
        // Count the result screen's openings from here.
        resultShown = std::make_shared<int>(0);
        std::function<void()> inner = std::move(tool->ShowWinPopup);
        ASSERT_TRUE(inner) << "the end of the game leaves the result screen to the show";
        tool->ShowWinPopup = [inner, count = resultShown] {
            ++*count;
            inner();
        };
    }
    bool TapCard(int id) {
        Card* card = gm->cardsList[std::size_t(id)];
        return card && Host().Tap(card->GetGameObject()->Path());
    }
    int ActiveCards() const {
        int n = 0;
        for (Card* c : gm->cardsList)
            if (c && c->GetGameObject()->ActiveInHierarchy()) ++n;
        return n;
    }
    bool WinBoxShown() {
        // The result dialog (the win box until it existed).
        return Ui()->IsActiveDialog(GameScreen::Result) || Ui()->IsActiveDialog(GameScreen::PopUp);
    }

    session_test::TempDataFolder data;
    std::unique_ptr<session_test::SessionRun> run;
    GameStates* gs = nullptr;
    GameManager* gm = nullptr;
    CinematicTool* tool = nullptr;
    std::shared_ptr<int> resultShown;
};

TEST_F(CinematicTest, EveryShowEndsOnTheResultScreenOnceAfterItsDelayAndItsEndPutsTheCardsAway) {
    for (const bool portrait : {true, false}) {
        Boot(portrait ? 1080 : 1920, portrait ? 1920 : 1080);
        for (const ShowCase& show : kShows) {
            SCOPED_TRACE(std::string(show.name) + (portrait ? " portrait" : " landscape"));
            WinNow(show.index);
            // Classic becomes rotate in landscape.
            const int expected = show.index == 0 && !portrait ? 2 : show.index;
            EXPECT_EQ(tool->RunningIndex(), expected);
            const float delay = show.index == 0 && !portrait ? 4.0f : show.resultDelay;
            const int frames = int(delay * 60.0f);
            Host().Step(frames - 3);
            EXPECT_EQ(*resultShown, 0) << "not before the delay";
            EXPECT_TRUE(Ui()->HoldsInput(CinematicTool::kInputOwner)) << "nothing touchable during the show";
            ASSERT_TRUE(Host().WaitUntil([&] { return *resultShown > 0; }, 8)) << "the result screen shows on time";
            Host().Step(30);
            EXPECT_TRUE(WinBoxShown());
            EXPECT_FALSE(Ui()->HoldsInput(CinematicTool::kInputOwner)) << "the result screen gives the input back";
            // The suit shows and the classic one may have ended by themselves by now; the endless
            // ones go on behind the result screen.
            if (expected == 1 || expected == 2) {
                EXPECT_EQ(tool->RunningIndex(), expected);
            }
            Host().Step(240);
            EXPECT_EQ(*resultShown, 1) << "exactly once";
            // The result screen begins to hide: the show ends and every card is put away.
            tool->NotifyEndCinematic.Raise();
            EXPECT_EQ(tool->RunningIndex(), -1);
            EXPECT_EQ(ActiveCards(), 0);
            EXPECT_FALSE(Ui()->HoldsInput(CinematicTool::kInputOwner));
            Ui()->HideDialog(GameScreen::Result);
            Host().WaitUntilSettled(600);
        }
        run.reset();
    }
}

TEST_F(CinematicTest, TheWinBoxButtonEndsTheShowAndDealsATouchableGame) {
    Boot(1080, 1920);
    WinNow(1); // line: never ends by itself
    ASSERT_TRUE(Host().WaitUntil([&] { return WinBoxShown(); }, 400));
    Host().WaitUntilSettled(120);
    ASSERT_TRUE(Host().Tap("Result/UIContent/Buttons/btnContinue"));
    ASSERT_TRUE(Host().WaitUntil([&] { return !Ui()->IsInputBlocked() && !gs->currentGameState.isDone; }, 600));
    Host().WaitUntilSettled(600);
    EXPECT_EQ(tool->RunningIndex(), -1);
    EXPECT_EQ(ActiveCards(), 52) << "the new deal shows every card";
    EXPECT_TRUE(Ui()->InputHolders().empty());
    for (Card* c : gm->cardsList) {
        EXPECT_FLOAT_EQ(c->GetTransform()->LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(c->GetTransform()->LocalEulerAngles().z, 0.0f);
    }
}

TEST_F(CinematicTest, ATurnOfTheScreenBringsTheResultUpAtOnceAndLosesNoCard) {
    Boot(1080, 1920);
    for (int show : {0, 1, 6}) {
        SCOPED_TRACE(show);
        WinNow(show);
        Host().Step(60);
        const bool landscapeNow = Host().App().GetScreen().Width() < Host().App().GetScreen().Height();
        Host().App().GetScreen().SetSize(landscapeNow ? 1920 : 1080, landscapeNow ? 1080 : 1920);
        HEventSystem::Instance()->OnOrientationHaveChanged.Raise();
        Host().Step(2);
        EXPECT_EQ(*resultShown, 1) << "shown at once";
        Host().Step(60);
        EXPECT_EQ(*resultShown, 1);
        EXPECT_EQ(ActiveCards() + tool->cardDoneMove, 52) << "every card still in the show or done riding";
        tool->NotifyEndCinematic.Raise();
        Ui()->HideDialog(GameScreen::Result);
        Host().WaitUntilSettled(600);
    }
}

TEST_F(CinematicTest, ANewDealDuringTheShowEndsItAndNoResultOpensOverTheNewGame) {
    Boot(1080, 1920);
    for (int show : {1, 2, 4}) {
        SCOPED_TRACE(show);
        WinNow(show);
        Host().Step(30);
        gm->RandomDeal(gamesModeState::Random, true, false); // e.g. the new-game key
        Host().Step(2);
        EXPECT_EQ(tool->RunningIndex(), -1);
        EXPECT_FALSE(tool->IsResultPending());
        Host().Step(int(8.5f * 60.0f));
        EXPECT_EQ(*resultShown, 0);
        EXPECT_FALSE(WinBoxShown());
        EXPECT_TRUE(Ui()->InputHolders().empty()) << "the table is touchable";
        EXPECT_EQ(ActiveCards(), 52);
    }
}

TEST_F(CinematicTest, ASuitShowWithoutItsPointListGivesWayToTheClassicOne) {
    Boot(1080, 1920);
    e2e::LogCapture log;
    tool->listbasicCinematicPos = {};
    WinNow(4);
    EXPECT_EQ(tool->RunningIndex(), 0);
    EXPECT_EQ(log.Count("no point list"), 1u);
    Host().Step(8 * 60 + 4);
    EXPECT_EQ(*resultShown, 1);
}

TEST_F(CinematicTest, TheRotateShowSpreadsTheCardsEvenlyAroundTheHub) {
    Boot(1080, 1920);
    WinNow(2);
    Host().Step(int(3.2f * 60.0f)); // gathered by now
    std::set<int> angles;
    for (int f = 0; f < 4; ++f)
        for (Card* c : tool->FoundationCards(f)) {
            float z = std::fmod(c->GetTransform()->LocalEulerAngles().z + 360.0f, 360.0f);
            angles.insert(int(std::lround(z * 52.0f / 360.0f)) % 52);
        }
    EXPECT_EQ(angles.size(), 52u) << "52 directions, 360/52 degrees apart";
    // The king of foundation 0 went first and points at 353.08 degrees.
    const float first = tool->FoundationCards(0).front()->GetTransform()->LocalEulerAngles().z;
    EXPECT_NEAR(first, 51.0f / 52.0f * 360.0f, 0.01f);
}

TEST(CinematicChoice, TheRemoteSequenceThenRandomWithTheLandscapeAndRangeRules) {
    struct Case {
        std::optional<int> override;
        std::vector<int> sequence;
        int stored;
        int random;
        bool portrait;
        int expected;
        std::optional<int> nextStored;
    };
    const Case cases[] = {
        {{}, {0, 2}, 0, 5, true, 0, 1},   // a new player's first win: classic
        {{}, {0, 2}, 1, 5, true, 2, 2},   // the second: rotate
        {{}, {0, 2}, 2, 5, true, 5, {}},  // then random
        {{}, {0, 2}, 0, 5, false, 2, 1},  // classic becomes rotate in landscape
        {{}, {9, -4}, 0, 1, true, 6, 1},  // clamped
        {{}, {9, -4}, 1, 1, true, 0, 2},
        {{}, {}, 0, 3, true, 3, {}},      // no sequence at all
        {{}, {0, 2}, -2, 4, true, 4, {}}, // a stored index that makes no sense
        {4, {0, 2}, 0, 1, true, 4, {}},   // the developer's override keeps the stored index
        {12, {0, 2}, 0, 1, true, 6, {}},
    };
    for (const Case& c : cases) {
        std::optional<int> next;
        EXPECT_EQ(CinematicTool::ChooseIndex(c.override, c.sequence, c.stored, c.random, c.portrait, next), c.expected)
            << "stored " << c.stored;
        EXPECT_EQ(next, c.nextStored) << "stored " << c.stored;
    }
}

TEST(CinematicChoice, ASequenceThatDoesNotParseKeepsTheDefault) {
    for (const char* bad : {"", "a,1", "1,,2", "0.5"}) {
        session_test::TempDataFolder folder;
        std::ofstream(folder.Path() / "remote.json")
            << nlohmann::json{{"first_install_cinematic_sequence1", bad}}.dump();
        LocalRemoteConfigSettings settings;
        settings.file = "remote.json";
        RemoteConfig remote(std::make_unique<LocalRemoteConfigSource>(settings, folder.Path()));
        bool done = false;
        remote.FetchDataAsync([&done] { done = true; });
        for (int i = 0; i < 100 && !done; ++i) remote.Update();
        ASSERT_TRUE(done);
        e2e::LogCapture log;
        EXPECT_EQ(remote.first_install_cinematic_sequence1(), (std::vector<std::int32_t>{0, 2})) << bad;
        EXPECT_EQ(log.Count("first_install_cinematic_sequence1"), 1u) << bad;
    }
}

TEST(CinematicChoice, PointListsFollowTheScreenShapeAndSuitStartsAreSpreadAlongThePath) {
    EXPECT_EQ(CinematicTool::PointListResource(0.4615f, true), "CinematicData/lower9x16");
    EXPECT_EQ(CinematicTool::PointListResource(0.5625f, true), "CinematicData/higher9x16");
    EXPECT_EQ(CinematicTool::PointListResource(0.75f, true), "CinematicData/higher9x16");
    EXPECT_EQ(CinematicTool::PointListResource(0.45f, false), "CinematicData/landcape219");
    EXPECT_EQ(CinematicTool::PointListResource(0.75f, false), "CinematicData/landcape43");
    EXPECT_EQ(CinematicTool::FollowStartIndex(520, 0), 519);
    EXPECT_EQ(CinematicTool::FollowStartIndex(520, 51), 10);
    EXPECT_EQ(CinematicTool::FollowStartIndex(30, 5), 0) << "fewer points than cards";
    EXPECT_EQ(CinematicTool::FollowStartIndex(1, 0), 0);
}

// Every show drawn mid-flight, portrait and landscape: the frame must differ from the won table's
// over a good part of the screen (the cards are off the foundations and moving). With
// SOLITAIRE_E2E_SHOTS set, three moments of each are saved there for looking at.
TEST_F(CinematicTest, EveryShowIsDrawnMidFlight) {
    const char* shots = std::getenv("SOLITAIRE_E2E_SHOTS");
    for (const bool portrait : {true, false}) {
        Boot(portrait ? 1080 : 1920, portrait ? 1920 : 1080, true);
        for (const ShowCase& show : kShows) {
            if (show.index == 0 && !portrait) continue; // rotate in landscape
            SCOPED_TRACE(std::string(show.name) + (portrait ? " portrait" : " landscape"));
            WinNow(show.index);
            const auto won = Host().Screenshot();
            for (int moment : {1, 2, 3}) {
                Host().Step(moment == 1 ? 45 : 70);
                if (shots)
                    Host().SaveScreenshot(fs::path(shots) / fmt::format("cinematic_{}_{}_{}.png", show.name,
                                                                        portrait ? "portrait" : "landscape", moment));
                if (moment == 2) {
                    const auto flight = Host().Screenshot();
                    ASSERT_TRUE(won && flight);
                    EXPECT_GT(eng::TestHost::Compare(*won, *flight).differingFraction, 0.02);
                }
            }
            tool->NotifyEndCinematic.Raise();
            if (WinBoxShown()) Ui()->HideDialog(GameScreen::Result);
            tool->ShowWinPopup = nullptr;
            Ui()->ReleaseInput(CinematicTool::kInputOwner);
            Host().WaitUntilSettled(600);
        }
        run.reset();
    }
}

} // namespace
