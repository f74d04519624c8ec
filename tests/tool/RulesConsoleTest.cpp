// Drives the real `solitaire-tool rules` binary through pipes: every op answers what the rules
// core answers for the same records, one line per request, in order, flushed at once (each
// request here waits for its answer before the next is sent); bad lines answer {"error":...}
// and the console goes on.
#include "tests/tool/ConsolePipe.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <thread>

namespace {

// Gives a deck of card IDs 0 to 51. Seed 0 keeps them in rising order, the identity deal, which
// the tests with exact card numbers rely on. A nonzero seed shuffles the same way on each run, but
// the order std::shuffle makes can differ between standard libraries, so tests on such decks
// compare with in-process results or with counts, not with named cards.
std::vector<std::int32_t> Code(std::uint32_t seed) {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    if (seed != 0) {
        std::mt19937 rng(seed);
        std::shuffle(code.begin(), code.end(), rng);
    }
    return code;
}

Json ToJ(const DeskData& desk) { return Json(desk); }
Json MovesJ(const std::vector<MoveData>& moves) {
    // Starting from an explicit array makes an empty move list come out as [], where a default
    // Json would be null and match no answer.
    Json list = Json::array();
    for (const MoveData& m : moves) list.push_back(m);
    return list;
}

// Positions met in play: deals, and the desks after random moves and stock clicks from them.
std::vector<DeskData> Positions() {
    // Yields 20 desks: for each of the four seeds the fresh deal, then the desk after 15, 30, 45
    // and 60 turns. The generator is seeded here, so each call in a run returns the same list and
    // a test may pick one by its index.
    std::vector<DeskData> positions;
    std::mt19937 rng(314);
    for (std::uint32_t seed : {0u, 1u, 2u, 3u}) {
        DeskData desk = GamePlayTool::MakeDeskData(Code(seed));
        positions.push_back(desk);
        int reroll = 0;
        int score = 0;
        int step = 0;
        for (int turn = 0; turn < 60; ++turn) {
            // Every third turn passes true for the foundation-down flag, so the walk can also
            // bring cards back from the foundations and reach desks that plain forward play would
            // not.
            const auto moves = GamePlayTool::findAllMove(desk, turn % 3 == 0);
            // With moves at hand, about two turns in three make one and the rest click the stock.
            // A desk without moves clicks the stock without drawing a random number, because the
            // && stops at the first test.
            if (!moves.empty() && rng() % 3 != 0) {
                const MoveData& m = moves[rng() % moves.size()];
                GameRules::MoveDeskData(desk, m.from, m.to, false);
            } else {
                // Seeds 0 and 2 play draw-one, seeds 1 and 3 draw-three. The recycle count, score
                // and step are passed by reference and carry over from click to click within one
                // deal.
                GameRules::StockButtonClick(desk, seed % 2 == 0, false, false, reroll, score, step);
            }
            if (turn % 15 == 14) positions.push_back(desk);
        }
    }
    return positions;
}

// A finished desk: every card on its suit's foundation.
DeskData Finished() {
    DeskData desk;
    desk.Makenew();
    for (int id = 0; id < 52; ++id) {
        auto& f = desk.Foundations[static_cast<std::size_t>(id % 4)]._list;
        // The index is the list's size before the card is added, so it counts up from 0 on each
        // foundation: card 0 gets index 0 on the first one, card 4 index 1, and card 48 index 12.
        f.emplace_back(id, cardStatus::inFoundation, Location::FirstFoundation + id % 4,
                       static_cast<std::int32_t>(f.size()));
    }
    return desk;
}

// GoogleTest builds a new fixture for each test, so each has a console process of its own. That
// lets a test close the console's input or kill it without disturbing the others.
class RulesConsoleTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so a binary that does not start gives one
    // clear message instead of a failure for each request.
    void SetUp() override { ASSERT_TRUE(m_console.Running()) << "cannot start " << SOLITAIRE_TOOL; }
    Console m_console;
};

TEST_F(RulesConsoleTest, MakeDeskDataLaysTheDeal) {
    for (std::uint32_t seed : {0u, 9u}) {
        const auto code = Code(seed);
        Json deck = Json::array();
        for (int id : code) deck.push_back(id);
        EXPECT_EQ(m_console.Ask({{"op", "MakeDeskData"}, {"deck", deck}}),
                  Json({{"desk", ToJ(GamePlayTool::MakeDeskData(code))}}));
    }
    // Not a permutation of 0-51: an error, no desk.
    Json bad = Json::array();
    // Card 0 stands in for 51: the deck still has 52 entries, all in range, so only the repeated
    // card can be the reason for the error.
    for (int i = 0; i < 52; ++i) bad.push_back(i == 51 ? 0 : i);
    EXPECT_TRUE(m_console.Ask({{"op", "MakeDeskData"}, {"deck", bad}}).contains("error"));
    EXPECT_TRUE(m_console.Ask({{"op", "MakeDeskData"}, {"deck", "0,1,2"}}).contains("error"));
}

// Every desk op on positions met in play gives what the rules core gives for the same records.
TEST_F(RulesConsoleTest, EveryDeskOpAnswersAsTheRulesCore) {
    // Counts the cards probed, so that the check at the end can tell a real run from one whose
    // loops had little or nothing to go through.
    int compared = 0;
    for (const DeskData& desk : Positions()) {
        // The console answers an invalid desk with an error, so a position that went wrong in
        // Positions() should stop the test here and not look like a difference in some op.
        ASSERT_EQ(DeskCheck::Check(desk), "");
        const Json d = ToJ(desk);
        for (bool down : {false, true}) {
            ASSERT_EQ(m_console.Ask({{"op", "findAllMove"}, {"desk", d}, {"isFoudationMoveDown", down}}),
                      Json({{"moves", MovesJ(GamePlayTool::findAllMove(desk, down))}}));
        }
        // Every card of the desk, as it lies and as a waste probe.
        std::vector<CardData> cards;
        // Piles, foundations and waste are gathered; cards still in the stock are not probed.
        for (const auto& p : desk.Piles) cards.insert(cards.end(), p._list.begin(), p._list.end());
        for (const auto& f : desk.Foundations) cards.insert(cards.end(), f._list.begin(), f._list.end());
        cards.insert(cards.end(), desk.Waste.begin(), desk.Waste.end());
        for (const CardData& card : cards) {
            const Json c = card;
            ASSERT_EQ(m_console.Ask({{"op", "findMove"}, {"card", c}, {"desk", d}}),
                      Json({{"moves", MovesJ(GamePlayTool::findMove(card, desk))}}));
            ASSERT_EQ(m_console.Ask({{"op", "findMoveClick"}, {"card", c}, {"desk", d}}),
                      Json({{"move", Json(GamePlayTool::findMoveClick(card, desk))}}));
            // Only cards lying on a foundation are put to this op here; the random test below also
            // sends it cards from elsewhere.
            if (Location::IsFoundation(card.LocationCode)) {
                ASSERT_EQ(m_console.Ask({{"op", "findMoveFromFoudation"}, {"card", c}, {"desk", d}}),
                          Json({{"moves", MovesJ(GamePlayTool::findMoveFromFoudation(card, desk))}}));
            }
            ++compared;
        }
        for (const MoveData& m : GamePlayTool::findAllMove(desk, true)) {
            for (bool vegas : {false, true}) {
                // The move is made on a copy, since the console is sent the untouched desk and the
                // next round, in the other scoring mode, must start from the same position.
                DeskData after = desk;
                const MoveOutcome outcome = GameRules::MoveDeskData(after, m.from, m.to, vegas);
                ASSERT_EQ(m_console.Ask({{"op", "MoveDeskData"}, {"desk", d}, {"from", m.from}, {"to", m.to},
                                         {"Vegas", vegas}}),
                          Json({{"desk", ToJ(after)}, {"turned", outcome.turned}, {"points", outcome.points}}));
            }
        }
        for (bool draw1 : {false, true}) {
            for (bool vegas : {false, true}) {
                for (int reroll : {0, 2, 3}) {
                    DeskData after = desk;
                    // These locals are changed in place by the click and then hold the expected
                    // answer. Their starting values 30 and 4 must match the Score and Step written
                    // in the request.
                    int r = reroll;
                    int score = 30;
                    int step = 4;
                    const StockClickResult click = GameRules::StockButtonClick(after, draw1, vegas, false, r, score, step);
                    ASSERT_EQ(m_console.Ask({{"op", "StockButtonClick"}, {"desk", d}, {"Draw1", draw1}, {"Vegas", vegas},
                                             {"RerollCount", reroll}, {"Score", 30}, {"Step", 4}}),
                              Json({{"desk", ToJ(after)}, {"RerollCount", r}, {"Score", score}, {"Step", step},
                                    {"image", click.image}, {"stored", click.stored}, {"ignored", click.ignored}}));

                    // GetHint has three outcomes that the answer folds into two fields. A list of
                    // moves gives those moves with stock false, an empty list gives [] with stock
                    // true, and the no-move marker gives [] with stock false. The marker is itself
                    // a non-empty list, so it has to be recognised before the list is turned into
                    // JSON.
                    std::vector<MoveData> hint = GameRules::GetHint(desk, draw1, vegas, reroll);
                    const bool marker = GameRules::IsNoMoveMarker(hint);
                    ASSERT_EQ(m_console.Ask({{"op", "GetHint"}, {"desk", d}, {"Draw1", draw1}, {"Vegas", vegas},
                                             {"RerollCount", reroll}}),
                              Json({{"moves", marker ? Json::array() : MovesJ(hint)}, {"stock", !marker && hint.empty()}}));

                    // A move takes precedence: stock is reported as true only when there is no
                    // move. With neither, the answer is a null move and stock false.
                    const AutoCompleteChoice choice = GameRules::AutoCompleteStep(desk, draw1, vegas, reroll);
                    ASSERT_EQ(m_console.Ask({{"op", "AutoCompleteStep"}, {"desk", d}, {"Draw1", draw1},
                                             {"Vegas", vegas}, {"RerollCount", reroll}}),
                              Json({{"move", choice.move ? Json(*choice.move) : Json(nullptr)},
                                    {"stock", !choice.move && choice.stock}}));
                }
            }
            // The request leaves Vegas out, which has to mean the same as the false passed in
            // process.
            ASSERT_EQ(m_console.Ask({{"op", "IsSureWin"}, {"desk", d}, {"isDraw1", draw1}}),
                      Json({{"result", GamePlayTool::IsSureWin(desk, draw1, false)}}));
        }
        ASSERT_EQ(m_console.Ask({{"op", "CheckisDone"}, {"desk", d}}),
                  Json({{"result", GamePlayTool::CheckisDone(desk)}}));
    }
    // The 20 positions each have at least 28 cards outside the stock, so a full run compares 560
    // or more. A count near 200 would mean positions or cards have gone missing.
    EXPECT_GT(compared, 200);
}

TEST_F(RulesConsoleTest, UncoveringAFaceDownCardTurnsItAndScoresOutsideVegas) {
    // Identity deal: pile 1 holds card 1 face down under the Ace 2; the Ace goes home.
    const DeskData desk = GamePlayTool::MakeDeskData(Code(0));
    // The arguments are ID, status, location and index: card 2 lies at index 1 of pile 1, above
    // card 1. The target, location 7 index 0, is the empty first foundation.
    const Json from = CardData(2, cardStatus::topOfPile, 1, 1);
    const Json to = CardData(2, cardStatus::topOfPile, 7, 0);
    for (bool vegas : {false, true}) {
        const Json answer =
            m_console.Ask({{"op", "MoveDeskData"}, {"desk", ToJ(desk)}, {"from", from}, {"to", to}, {"Vegas", vegas}});
        // Fatal because the lines below index a const Json, where reading a key that is not there
        // is undefined behaviour and not a test failure.
        ASSERT_TRUE(answer.contains("desk")) << answer.dump();
        EXPECT_EQ(answer["turned"], true);
        // The points cover only the card turned up. The 10 for reaching a foundation is not in
        // them; the Score op gives that, as its 3 to 8 case shows.
        EXPECT_EQ(answer["points"], vegas ? 0 : 5);
        const Json& pile1 = answer["desk"]["Piles"][1]["_list"];
        ASSERT_EQ(pile1.size(), 1u);
        EXPECT_EQ(pile1[0], Json(CardData(1, cardStatus::topOfPile, 1, 0)));
        // The target record said topOfPile, yet the card must arrive as inFoundation: the status
        // follows from where the card lands, not from what the request claims.
        EXPECT_EQ(answer["desk"]["Foundations"][0]["_list"][0], Json(CardData(2, cardStatus::inFoundation, 7, 0)));
    }
    // A pile-to-pile record whose source and target are the same pile changes nothing.
    const Json same = m_console.Ask({{"op", "MoveDeskData"},
                                     {"desk", ToJ(desk)},
                                     {"from", CardData(9, cardStatus::topOfPile, 3, 3)},
                                     {"to", CardData(9, cardStatus::topOfPile, 3, 4)}});
    // Card 9 really is the top of pile 3 in the identity deal, so only the matching source and
    // target can make this move void.
    EXPECT_EQ(same, Json({{"desk", ToJ(desk)}, {"turned", false}, {"points", 0}}));
    // So does a record naming a card that is not where it says.
    const Json absent = m_console.Ask({{"op", "MoveDeskData"},
                                       {"desk", ToJ(desk)},
                                       {"from", CardData(40, cardStatus::inWaste, 11, 0)},
                                       {"to", CardData(40, cardStatus::inWaste, 2, 3)}});
    EXPECT_EQ(absent, Json({{"desk", ToJ(desk)}, {"turned", false}, {"points", 0}}));
}

TEST_F(RulesConsoleTest, StockClicksFollowTheModes) {
    // Empty the stock of a draw-one deal onto the waste.
    DeskData desk = GamePlayTool::MakeDeskData(Code(5));
    // Needed as reference arguments for the clicks that empty the stock. They are not sent on; the
    // requests below name their own Score and Step.
    int reroll = 0;
    int score = 0;
    int step = 0;
    while (!desk.Stock.empty()) GameRules::StockButtonClick(desk, true, false, false, reroll, score, step);
    const Json d = ToJ(desk);

    // Standard draw-one: the recycle is stored, not counted, and costs 25 (floored at 0).
    Json a = m_console.Ask({{"op", "StockButtonClick"}, {"desk", d}, {"Draw1", true}, {"Score", 10}, {"Step", 7}});
    EXPECT_EQ(a["Score"], 0);
    EXPECT_EQ(a["Step"], 7);
    EXPECT_EQ(a["stored"], true);
    EXPECT_EQ(a["ignored"], false);
    EXPECT_EQ(a["image"], 0);
    // All 24 cards left after the deal are back in the stock, so the recycle loses none.
    EXPECT_EQ(a["desk"]["Stock"].size(), 24u);
    EXPECT_TRUE(a["desk"]["Waste"].empty());

    // Vegas draw-one: the waste is never turned over; the refused click leaves no undo record.
    a = m_console.Ask({{"op", "StockButtonClick"}, {"desk", d}, {"Draw1", true}, {"Vegas", true}, {"Score", 10},
                       {"Step", 7}});
    EXPECT_EQ(a["desk"], d);
    EXPECT_EQ(a["Step"], 7);
    EXPECT_EQ(a["stored"], false);
    EXPECT_EQ(a["image"], 2);
    // A click on image 2 is ignored and changes nothing.
    a = m_console.Ask({{"op", "StockButtonClick"}, {"desk", d}, {"Draw1", true}, {"Vegas", true},
                       {"RerollCount", 1}, {"Score", 10}, {"Step", 7}});
    // The request differs from the refused one only in RerollCount, 1 where that one had the
    // default 0, and this is what turns a refusal into an ignored click. Comparing the whole
    // answer also shows that the count does not rise again.
    EXPECT_EQ(a, Json({{"desk", d}, {"RerollCount", 1}, {"Score", 10}, {"Step", 7}, {"image", 2}, {"stored", false},
                       {"ignored", true}}));

    // A deal from a full stock counts one move and shows image 0.
    a = m_console.Ask({{"op", "StockButtonClick"},
                       {"desk", ToJ(GamePlayTool::MakeDeskData(Code(5)))},
                       {"Draw1", false},
                       {"Score", 0},
                       {"Step", 0}});
    EXPECT_EQ(a["Step"], 1);
    // Draw-three moves three cards to the waste with one click, and the step above still rises by
    // one only.
    EXPECT_EQ(a["desk"]["Waste"].size(), 3u);
    EXPECT_EQ(a["image"], 0);
}

TEST_F(RulesConsoleTest, ScoreGoesThroughChangeScore) {
    struct Case {
        int from, to;
        bool open, vegas;
        int score, expected;
    };
    // Waste to pile adds 5 and pile to foundation adds 10. Taking a card off a foundation leads
    // from 10 to 0 in standard play, which stops at zero, but from 0 to -5 in Vegas, which may go
    // below. Vegas adds 5 for a card sent home, -5 to 0. Between piles, 2 to 4, only an opened
    // card scores, 1 to 6, and between foundations, 7 to 8, nothing does.
    for (const Case c : {Case{11, 3, false, false, 0, 5}, Case{3, 8, false, false, 5, 15}, Case{8, 3, false, false, 10, 0},
                         Case{8, 3, false, true, 0, -5}, Case{11, 9, false, true, -5, 0}, Case{2, 4, true, false, 1, 6},
                         Case{2, 4, false, false, 7, 7}, Case{7, 8, false, false, 7, 7}}) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << (c.vegas ? " Vegas" : ""));
        EXPECT_EQ(m_console.Ask({{"op", "Score"}, {"FromLocationCode", c.from}, {"ToLocationCode", c.to},
                                 {"isOpenCardScore", c.open}, {"Vegas", c.vegas}, {"Score", c.score}}),
                  Json({{"Score", c.expected}}));
    }
}

TEST_F(RulesConsoleTest, FinishedAndSureDesks) {
    const Json done = ToJ(Finished());
    EXPECT_EQ(m_console.Ask({{"op", "CheckisDone"}, {"desk", done}}), Json({{"result", true}}));
    EXPECT_EQ(m_console.Ask({{"op", "IsSureWin"}, {"desk", done}, {"isDraw1", false}, {"Vegas", true}}),
              Json({{"result", true}}));
    // A finished desk has neither a move nor a useful stock click, so a caller that steps until
    // both are absent comes to an end.
    EXPECT_EQ(m_console.Ask({{"op", "AutoCompleteStep"}, {"desk", done}, {"Draw1", true}}),
              Json({{"move", nullptr}, {"stock", false}}));
    // Empty moves with stock false is the no-move outcome, not the advice to click the stock.
    EXPECT_EQ(m_console.Ask({{"op", "GetHint"}, {"desk", done}, {"Draw1", true}}),
              Json({{"moves", Json::array()}, {"stock", false}}));
    const Json deal = ToJ(GamePlayTool::MakeDeskData(Code(0)));
    EXPECT_EQ(m_console.Ask({{"op", "IsSureWin"}, {"desk", deal}, {"isDraw1", true}}), Json({{"result", false}}));
    EXPECT_EQ(m_console.Ask({{"op", "CheckisDone"}, {"desk", deal}}), Json({{"result", false}}));
}

TEST_F(RulesConsoleTest, OptionalFieldsDefaultToFalseAndZero) {
    // The fourth position is the identity deal after 45 turns, a game under way. The two answers
    // are compared with each other, so the test holds whatever the desk's hint or click result is.
    const Json d = ToJ(Positions()[3]);
    EXPECT_EQ(m_console.Ask({{"op", "GetHint"}, {"desk", d}, {"Draw1", false}}),
              m_console.Ask({{"op", "GetHint"}, {"desk", d}, {"Draw1", false}, {"Vegas", false}, {"RerollCount", 0}}));
    EXPECT_EQ(m_console.Ask({{"op", "StockButtonClick"}, {"desk", d}, {"Draw1", true}, {"Score", 3}, {"Step", 3}}),
              m_console.Ask({{"op", "StockButtonClick"}, {"desk", d}, {"Draw1", true}, {"Score", 3}, {"Step", 3},
                             {"Vegas", false}, {"RerollCount", 0}}));
}

TEST_F(RulesConsoleTest, BadLinesAnswerAnErrorAndTheConsoleGoesOn) {
    DeskData duplicate = GamePlayTool::MakeDeskData(Code(0));
    // The stock keeps its length, but one ID now occurs twice and another is gone, so a check that
    // merely counts cards would not notice.
    duplicate.Stock[0].ID = duplicate.Stock[1].ID;
    DeskData misplaced = GamePlayTool::MakeDeskData(Code(0));
    // The third card of pile 4 should have index 2, its place in the list. The IDs are still a
    // full deck, so only the position check can reject this desk.
    misplaced.Piles[4]._list[2].index = 7;
    const Json deal = ToJ(GamePlayTool::MakeDeskData(Code(0)));
    // Each entry is a case name and the raw line to send. Lines that are broken as text are
    // written by hand; those with sound JSON but wrong content are built from a real deal, so that
    // one field alone is at fault. The names also select extra checks below, so renaming a case
    // there would drop its check without a failure.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"not JSON", "{\"op\":\"findAllMove\",\"desk\":"},
        {"empty line", ""},
        {"not an object", "[1,2,3]"},
        {"no op", "{\"desk\":{}}"},
        {"unknown op", "{\"op\":\"DealMeAWinner\"}"},
        {"duplicate card", Json({{"op", "findAllMove"}, {"desk", ToJ(duplicate)}, {"isFoudationMoveDown", false}}).dump()},
        {"misplaced card", Json({{"op", "CheckisDone"}, {"desk", ToJ(misplaced)}}).dump()},
        {"desk not an object", "{\"op\":\"CheckisDone\",\"desk\":7}"},
        {"missing field", Json({{"op", "findAllMove"}, {"desk", deal}}).dump()},
        {"bool of the wrong type", Json({{"op", "IsSureWin"}, {"desk", deal}, {"isDraw1", 1}}).dump()},
        {"card ID out of range",
         Json({{"op", "findMove"}, {"desk", deal}, {"card", CardData(52, cardStatus::topOfPile, 0, 0)}}).dump()},
        {"card without index", Json({{"op", "findMove"}, {"desk", deal}, {"card", {{"ID", 3}, {"status", 0}, {"LocationCode", 2}}}}).dump()},
        {"score too large", "{\"op\":\"Score\",\"FromLocationCode\":11,\"ToLocationCode\":3,\"isOpenCardScore\":false,\"Score\":1e12}"},
    };
    for (const auto& [name, line] : lines) {
        SCOPED_TRACE(name);
        const Json answer = m_console.AskLine(line);
        ASSERT_TRUE(answer.is_object()) << answer.dump();
        // The error must be the only field, so a caller can tell failure from success by that key
        // and never gets a partial result with it.
        ASSERT_EQ(answer.size(), 1u) << answer.dump();
        ASSERT_TRUE(answer.contains("error")) << answer.dump();
        EXPECT_TRUE(answer["error"].is_string());
        if (name == "duplicate card" || name == "misplaced card" || name == "desk not an object") {
            EXPECT_NE(answer["error"].get<std::string>().find("invalid desk"), std::string::npos) << answer.dump();
        }
        if (name == "unknown op") {
            EXPECT_NE(answer["error"].get<std::string>().find("unknown op"), std::string::npos) << answer.dump();
        }
        // The console goes on.
        EXPECT_EQ(m_console.Ask({{"op", "CheckisDone"}, {"desk", deal}}), Json({{"result", false}}));
    }
}

// Many requests sent at once are answered in order, one line each, and the console ends with
// its input.
TEST_F(RulesConsoleTest, ABatchIsAnsweredInOrder) {
    std::string batch;
    std::vector<Json> expected;
    // The scores rise by 3 from request to request, so an answer that is lost, repeated or out of
    // order shows as a mismatch at its place.
    for (int i = 0; i < 200; ++i) {
        const int score = i * 3;
        batch += Json({{"op", "Score"}, {"FromLocationCode", 11}, {"ToLocationCode", 8}, {"isOpenCardScore", false},
                       {"Score", score}})
                     .dump();
        // After requests 49, 99, 149 and 199 comes a bad line, which must take its own place in
        // the order: 204 answers in all.
        batch += i % 50 == 49 ? "\nnot json\n" : "\n";
        expected.push_back(Json({{"Score", score + 10}}));
        if (i % 50 == 49) expected.push_back(Json({{"error", "malformed line: not valid JSON"}}));
    }
    // Without the cut the input would end in an empty line, which the console answers with one
    // more error. Sending everything before reading works here because the answers are only about
    // 3 KB; the larger batch below needs a thread.
    m_console.Send(batch.substr(0, batch.size() - 1));  // Send adds the last line break
    m_console.CloseInput();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // With exceptions turned off, text that is not JSON, such as a timeout mark, parses to a
        // discarded value and fails the comparison instead of throwing.
        ASSERT_EQ(Json::parse(m_console.ReadLine(), nullptr, false), expected[i]) << "answer " << i;
    }
    EXPECT_EQ(m_console.ReadLine(), "<eof>");
}

// Cards the console accepts need not lie on the desk, so the rules must stand any card in range
// against any desk: random requests, sent as one batch, each get exactly one answer of the op's
// shape (or an error), and nothing crashes. Run under the sanitizers this also checks bounds.
TEST_F(RulesConsoleTest, RandomRequestsAlwaysGetOneWellFormedAnswer) {
    const std::vector<DeskData> positions = Positions();
    std::mt19937 rng(99);
    // Both ends are included, so a pick used as an index must stop at size - 1.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto anyCard = [&] {
        return Json(CardData(pick(0, 51), static_cast<cardStatus>(pick(0, 5)), pick(-1, 12), pick(0, 25)));
    };
    // An op with the keys its successful answer must have, listed in the order in which they must
    // appear.
    struct Op {
        const char* name;
        std::vector<const char*> answerKeys;
    };
    const std::vector<Op> ops = {{"findMove", {"moves"}},
                                 {"findAllMove", {"moves"}},
                                 {"findMoveFromFoudation", {"moves"}},
                                 {"findMoveClick", {"move"}},
                                 {"MoveDeskData", {"desk", "turned", "points"}},
                                 {"StockButtonClick", {"desk", "RerollCount", "Score", "Step", "image", "stored", "ignored"}},
                                 {"Score", {"Score"}},
                                 {"IsSureWin", {"result"}},
                                 {"CheckisDone", {"result"}},
                                 {"GetHint", {"moves", "stock"}},
                                 {"AutoCompleteStep", {"move", "stock"}}};
    constexpr int kRequests = 3000;
    std::string batch;
    // Holds pointers into ops, which is const and never grows, so they stay valid; entry i tells
    // which shape answer i must have.
    std::vector<const Op*> sent;
    for (int i = 0; i < kRequests; ++i) {
        const Op& op = ops[static_cast<std::size_t>(pick(0, static_cast<int>(ops.size()) - 1))];
        // Each request carries the fields of all ops, whichever op it names. That keeps the
        // generator simple and also shows that fields an op does not use do no harm.
        Json r = {{"op", op.name}, {"desk", ToJ(positions[static_cast<std::size_t>(pick(0, static_cast<int>(positions.size()) - 1))])}};
        r["card"] = anyCard();
        r["from"] = anyCard();
        r["to"] = anyCard();
        r["isFoudationMoveDown"] = pick(0, 1) == 1;
        // The same flag goes by two names, isDraw1 for IsSureWin and Draw1 for the other ops that
        // take it, so both are set.
        r["Draw1"] = r["isDraw1"] = pick(0, 1) == 1;
        r["Vegas"] = pick(0, 1) == 1;
        r["RerollCount"] = pick(-3, 6);
        // Score and Step reach up to the largest 32-bit integer, so most values are huge but still
        // fit; a number too large for the type belongs to the bad lines above.
        r["Score"] = pick(-100, 2147483647);
        r["Step"] = pick(-5, 2147483647);
        r["FromLocationCode"] = pick(-20, 20);
        r["ToLocationCode"] = pick(-20, 20);
        r["isOpenCardScore"] = pick(0, 3) == 0;
        batch += r.dump() + "\n";
        sent.push_back(&op);
    }
    batch.pop_back();
    // The answers are read while the batch is still being written: both pipes hold little.
    std::thread writer([&] {
        m_console.Send(batch);
        m_console.CloseInput();
    });
    std::vector<std::string> lines;
    for (int i = 0; i <= kRequests; ++i) {  // one more: the end of the answers
        lines.push_back(m_console.ReadLine());
        // Either mark ends the reading, as no further answer will come; a console that stops early
        // thus leaves fewer lines than expected.
        if (lines.back() == "<eof>" || lines.back() == "<timeout>") break;
    }
    // After a timeout the writer may still be blocked on a full pipe. Killing the console first
    // frees it, as otherwise the join below could wait forever.
    if (lines.back() == "<timeout>") m_console.Kill();
    // The join must come before any ASSERT. A failed ASSERT returns from the function, and
    // destroying a thread that is still joinable ends the whole test program.
    writer.join();
    // Fatal, since the loop below takes lines by request number and a short list would be read
    // past its end.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRequests) + 1);
    EXPECT_EQ(lines.back(), "<eof>");
    int errors = 0;
    for (int i = 0; i < kRequests; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const Op& op = *sent[static_cast<std::size_t>(i)];
        const Json answer = Json::parse(line, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << "answer " << i << ": " << line;
        if (answer.contains("error")) {
            ++errors;
            continue;
        }
        ASSERT_EQ(answer.size(), op.answerKeys.size()) << op.name << ": " << line;
        std::size_t k = 0;
        for (auto it = answer.begin(); it != answer.end(); ++it, ++k) {
            // Keys are compared by position, so their order counts too. An order like desk,
            // turned, points is not alphabetical and needs a Json type that keeps keys as they
            // were inserted.
            ASSERT_EQ(it.key(), op.answerKeys[k]) << line;
        }
        if (answer.contains("desk")) {
            DeskData desk;
            // Reading the desk back shows that the console's output is a record it would itself be
            // able to take as input.
            from_json(answer["desk"], desk);
            ASSERT_EQ(desk.Piles.size(), 7u) << line;
        }
    }
    // An error passes the shape checks unseen, so without this limit of 300 in 3000 the test could
    // pass while hardly any op was exercised.
    EXPECT_LT(errors, kRequests / 10) << "the requests are meant to be answerable";
}

} // namespace
