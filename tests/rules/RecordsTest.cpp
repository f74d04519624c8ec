// Card encoding, deal layout, JSON forms and the desk check.
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"
#include "rules/RulesLog.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Puts ID i at position i, so a card's ID in a dealt desk tells which position of the code it came
// from. The layout tests below read their expected numbers from this.
std::vector<std::int32_t> IdentityCode() {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    return code;
}

// An ID is rank * 4 + suit with the rank counted from 0, so the Aces are 0-3 and the Kings 48-51.
// IDs 4 and 47 are the nearest cards outside those two groups and pin the edges.
TEST(CardEncoding, RanksSuitsAndColours) {
    EXPECT_TRUE(Cards::IsAce(0) && Cards::IsAce(3) && !Cards::IsAce(4));
    EXPECT_TRUE(Cards::IsKing(48) && Cards::IsKing(51) && !Cards::IsKing(47));
    // The Two of suit 0 goes on the Ace of suit 0 in a foundation: same suit, next rank.
    EXPECT_EQ(Cards::Suit(4), Cards::Suit(0));
    EXPECT_EQ(Cards::Rank(4), Cards::Rank(0) + 1);
    // ID 13 (rank 3, suit 1) goes on 18 or 19 (rank 4, suits 2 and 3), never on 16 or 17.
    EXPECT_TRUE(Cards::OppositeColour(13, 18));
    EXPECT_TRUE(Cards::OppositeColour(13, 19));
    EXPECT_FALSE(Cards::OppositeColour(13, 16));
    EXPECT_FALSE(Cards::OppositeColour(13, 17));
}

// Pile p takes the next p + 1 cards of the code, so it starts at p * (p + 1) / 2: pile 1 at
// position 1, pile 6 at 21. The piles use 28 cards and the stock gets positions 28 to 51.
TEST(MakeDeskData, IdentityCodeLaysPilesThenStock) {
    const auto code = IdentityCode();
    const auto copy = code;
    DeskData desk = GamePlayTool::MakeDeskData(code);
    EXPECT_EQ(code, copy);
    ASSERT_EQ(desk.Piles.size(), 7u);
    ASSERT_EQ(desk.Foundations.size(), 4u);
    EXPECT_EQ(desk.Piles[0]._list, (std::vector<CardData>{{0, cardStatus::topOfPile, 0, 0}}));
    EXPECT_EQ(desk.Piles[1]._list,
              (std::vector<CardData>{{1, cardStatus::unshowedInPlie, 1, 0}, {2, cardStatus::topOfPile, 1, 1}}));
    const auto& p6 = desk.Piles[6]._list;
    ASSERT_EQ(p6.size(), 7u);
    // The fields are ID, status, location code and index. Six face-down cards, 21 to 26, lie under
    // the face-up 27, and the index counts from the deepest card.
    for (int j = 0; j < 6; ++j) EXPECT_EQ(p6[j], CardData(21 + j, cardStatus::unshowedInPlie, 6, j));
    EXPECT_EQ(p6[6], CardData(27, cardStatus::topOfPile, 6, 6));
    ASSERT_EQ(desk.Stock.size(), 24u);
    // Location 12 is the stock. Its index runs from the front, which is the end the stock button
    // deals from first.
    for (int j = 0; j < 24; ++j) EXPECT_EQ(desk.Stock[j], CardData(28 + j, cardStatus::inStock, 12, j));
    EXPECT_TRUE(desk.Waste.empty());
    EXPECT_EQ(DeskCheck::Check(desk), "");
}

TEST(MakeDeskData, BadCodesGiveAnEmptyDeskInsteadOfCrashing) {
    std::vector<std::string> logged;
    // The sink writes into a local vector through a reference, so the previous sink has to be put
    // back before the test returns. Otherwise a later log line would go to a destroyed vector.
    auto previous = RulesLog::SetSink([&](RulesLog::Level, std::string_view t) { logged.emplace_back(t); });
    auto dup = IdentityCode();
    // ID 4 now stands at positions 4 and 5, and ID 5 is gone. The length is still 52 and each
    // value is in range, so just the uniqueness rule can refuse this code.
    dup[5] = 4;
    auto outOfRange = IdentityCode();
    // 52 is the first value past the last card, 51.
    outOfRange[0] = 52;
    for (const auto& code : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{1, 2, 3}, dup, outOfRange}) {
        EXPECT_NE(GamePlayTool::CheckDeckCode(code), "");
        DeskData desk = GamePlayTool::MakeDeskData(code);
        // A refused code still yields seven piles, all empty, so callers can index the piles
        // without testing for failure first.
        EXPECT_EQ(desk.Piles.size(), 7u);
        for (const auto& p : desk.Piles) EXPECT_TRUE(p._list.empty());
        EXPECT_TRUE(desk.Stock.empty());
    }
    // Four refused codes leave four lines in total, although each code also goes through
    // CheckDeckCode. A second line for the same refusal would break this count.
    EXPECT_EQ(logged.size(), 4u);
    RulesLog::SetSink(previous);
}

TEST(DeckCode, FileFormRoundTripsAndBadFilesAreRefused) {
    const auto code = IdentityCode();
    const std::string text = GamePlayTool::DeckCodeText(code);
    // Fourteen characters cover the key and the first three numbers. They also pin the form: no
    // spaces, and the list directly under its key.
    EXPECT_EQ(text.substr(0, 14), R"({"list":[0,1,2)");
    std::vector<std::int32_t> back;
    ASSERT_TRUE(GamePlayTool::ReadDeckCode(text, back));
    EXPECT_EQ(back, code);
    auto dup = code;
    // ID 0 now appears twice and 51 is missing, while the text itself remains well formed. It has
    // to be refused for its content, not its syntax.
    dup[51] = 0;
    for (const std::string& bad : {std::string("{\"list\":[1,2,3]}"), std::string("{\"list\":"), std::string("[0,1]"),
                                  std::string("{\"lst\":[]}"), GamePlayTool::DeckCodeText(dup)}) {
        // The output starts with a marker value, so the check after the call shows that a refused
        // read leaves the caller's list untouched.
        std::vector<std::int32_t> kept = {7};
        std::string error;
        EXPECT_FALSE(GamePlayTool::ReadDeckCode(bad, kept, &error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(kept, std::vector<std::int32_t>{7});
    }
}

TEST(RulesJson, CompactFormsWithKeysInDeclaredOrder) {
    EXPECT_EQ(RulesJson::ToText(CardData(13, cardStatus::inWaste, 11, 2)),
              R"({"ID":13,"status":4,"LocationCode":11,"index":2})");
    MoveData m(CardData(4, cardStatus::topOfPile, 2, 3), CardData(4, cardStatus::topOfPile, 7, 1));
    EXPECT_EQ(RulesJson::ToText(m), R"({"from":{"ID":4,"status":0,"LocationCode":2,"index":3},)"
                                    R"("to":{"ID":4,"status":0,"LocationCode":7,"index":1}})");
    EXPECT_EQ(RulesJson::ToText(MoveDataList({m}, 3)).substr(0, 9), R"({"_list":)");
    EXPECT_NE(RulesJson::ToText(MoveDataList({m}, 3)).find(R"(,"SplitChoice":3})"), std::string::npos);
    EXPECT_EQ(RulesJson::ToText(intList({3, 1, 2})), R"({"list":[3,1,2]})");
    EXPECT_EQ(RulesJson::ToText(stringList({"desk1_0000001_57"})), R"({"list":["desk1_0000001_57"]})");
    ChallengeCardInfo challenge;
    // One list is filled and the other left empty, because an empty list must still be written as
    // [] and its key must not be dropped.
    challenge.onlyTopId = {5};
    EXPECT_EQ(RulesJson::ToText(challenge), R"({"onlyShowId":[],"onlyTopId":[5]})");
    DeskData desk;
    // A new desk has no piles or foundations until Makenew adds them, so without this call the
    // expected text would have two empty arrays instead.
    desk.Makenew();
    EXPECT_EQ(RulesJson::ToText(desk), R"({"Piles":[{"_list":[]},{"_list":[]},{"_list":[]},{"_list":[]},)"
                                       R"({"_list":[]},{"_list":[]},{"_list":[]}],"Waste":[],)"
                                       R"("Foundations":[{"_list":[]},{"_list":[]},{"_list":[]},{"_list":[]}],)"
                                       R"("Stock":[]})");
}

TEST(RulesJson, DeskRoundTrips) {
    DeskData desk = GamePlayTool::MakeDeskData(IdentityCode());
    // Starts without any piles, so everything that compares equal below must have come out of the
    // text.
    DeskData back;
    ASSERT_TRUE(RulesJson::FromText(RulesJson::ToText(desk), back));
    EXPECT_EQ(back, desk);
}

TEST(RulesJson, ReadingIsLenient) {
    CardData c(7, cardStatus::inStock, 12, 5);
    // Missing keys keep their values, unknown keys are ignored, wrong types keep the value.
    ASSERT_TRUE(RulesJson::FromText(R"({"ID":9,"extra":[1,2],"LocationCode":"x","index":1.5,"status":9})", c));
    EXPECT_EQ(c, CardData(9, cardStatus::inStock, 12, 5));
    // 4000000000 is above the 32-bit maximum of 2147483647, so the ID stays 9 and is not wrapped.
    // A whole number written as 2.0 is accepted and becomes status 2.
    ASSERT_TRUE(RulesJson::FromText(R"({"ID":4000000000,"status":2.0})", c));
    EXPECT_EQ(c, CardData(9, cardStatus::unshowedInPlie, 12, 5));

    DeskData desk = GamePlayTool::MakeDeskData(IdentityCode());
    const DeskData before = desk;
    // The text is a valid object, so the read reports success even though no value has the right
    // type. The cards already in the desk must survive that.
    ASSERT_TRUE(RulesJson::FromText(R"({"Piles":7,"Waste":{"a":1},"Stock":null})", desk));
    EXPECT_EQ(desk, before);

    std::string error;
    // Broken JSON and a top level that is not an object are the two refusals here. Both must leave
    // the desk as it was, which the comparison below covers for the pair.
    EXPECT_FALSE(RulesJson::FromText("{\"Piles\":[", desk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RulesJson::FromText("[1,2]", desk, &error));
    EXPECT_EQ(desk, before);

    // A bad entry of a list of numbers is skipped (a deck code then fails its own check).
    intList code({1, 2});
    ASSERT_TRUE(RulesJson::FromText(R"({"list":[1,"two",3]})", code));
    EXPECT_EQ(code.list, (std::vector<std::int32_t>{1, 3}));
}

// Each case damages its own copy of a sound desk, so faults don't add up. The test asks for some
// complaint, not for a particular text, and prints the case name when none comes.
TEST(DeskCheck, FindsEachKindOfFault) {
    const DeskData good = GamePlayTool::MakeDeskData(IdentityCode());
    ASSERT_EQ(DeskCheck::Check(good), "");
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing. A
        // case that needs to capture something would not convert to this type.
        void (*mutate)(DeskData&);
    };
    const Case cases[] = {
        {"missing pile", [](DeskData& d) { d.Piles.pop_back(); }},
        {"extra foundation", [](DeskData& d) { d.Foundations.emplace_back(); }},
        {"duplicate ID", [](DeskData& d) { d.Stock[3].ID = 0; }},
        {"ID out of range", [](DeskData& d) { d.Stock[3].ID = 60; }},
        {"missing card", [](DeskData& d) { d.Stock.pop_back(); }},
        {"wrong location", [](DeskData& d) { d.Piles[2]._list[1].LocationCode = 3; }},
        {"wrong index", [](DeskData& d) { d.Stock[4].index = 9; }},
        {"face-down top", [](DeskData& d) { d.Piles[3]._list.back().status = cardStatus::unshowedInPlie; }},
        {"stock status", [](DeskData& d) { d.Stock[0].status = cardStatus::inWaste; }},
        {"waste status", [](DeskData& d) {
             // The card takes location 11 and index 0, both right for the waste, but keeps its
             // stock status. That leaves the status as the one thing wrong, with all 52 cards
             // still present.
             d.Waste.push_back(d.Stock.back());
             d.Stock.pop_back();
             d.Waste[0].LocationCode = 11;
             d.Waste[0].index = 0;
         }},
        {"foundation without Ace", [](DeskData& d) {
             // The last stock card is ID 51, a King. Its status, location 7 and index 0 all suit
             // the first foundation, so the complaint can come just from the pile not starting
             // with an Ace.
             d.Foundations[0]._list.push_back({d.Stock.back().ID, cardStatus::inFoundation, 7, 0});
             d.Stock.pop_back();
         }},
        {"bad run", [](DeskData& d) {
             // Card 27 (rank 6) face up over card 26 face up: not one rank apart.
             d.Piles[6]._list[5].status = cardStatus::showedInPlieButNotTop;
         }},
    };
    for (const auto& c : cases) {
        DeskData d = good;
        c.mutate(d);
        EXPECT_NE(DeskCheck::Check(d), "") << c.name;
    }
}

// Addresses are compared, not contents: CardsAt must hand out the desk's own vector and not a
// copy. Codes 0-6 are piles, 7-10 foundations, 11 the waste and 12 the stock, so 13 is the first
// code past the last place.
TEST(DeskData, CardsAtNamesEveryPlaceAndNothingElse) {
    const DeskData desk = GamePlayTool::MakeDeskData(IdentityCode());
    EXPECT_EQ(desk.CardsAt(0), &desk.Piles[0]._list);
    EXPECT_EQ(desk.CardsAt(6), &desk.Piles[6]._list);
    EXPECT_EQ(desk.CardsAt(Location::FirstFoundation), &desk.Foundations[0]._list);
    EXPECT_EQ(desk.CardsAt(Location::LastFoundation), &desk.Foundations[3]._list);
    EXPECT_EQ(desk.CardsAt(Location::Waste), &desk.Waste);
    EXPECT_EQ(desk.CardsAt(Location::Stock), &desk.Stock);
    for (int code : {Location::None, 13, 1000}) EXPECT_EQ(desk.CardsAt(code), nullptr) << code;
    // A desk without its piles (read from a damaged file) has no pile or foundation to give.
    const DeskData bare;
    // Code 0 is a valid location, but this desk has no pile to match it. The lookup has to test
    // the size of the vector as well as the range of the code.
    EXPECT_EQ(bare.CardsAt(0), nullptr);
    EXPECT_EQ(bare.CardsAt(Location::FirstFoundation), nullptr);
}

TEST(DeskData, CopiesAreDeepAndMakenewGivesSevenAndFour) {
    DeskData a = GamePlayTool::MakeDeskData(IdentityCode());
    DeskData b(a);
    DeskData c;
    c._copy(a);
    // Changes the original after both copies are made, one by the copy constructor and one by
    // _copy. If either shared its cards with the original, it would show 99 instead of 0.
    a.Piles[0]._list[0].ID = 99;
    EXPECT_EQ(b.Piles[0]._list[0].ID, 0);
    EXPECT_EQ(c.Piles[0]._list[0].ID, 0);
    DeskData e;
    EXPECT_TRUE(e.Piles.empty() && e.Foundations.empty());
    e.Makenew();
    EXPECT_EQ(e.Piles.size(), 7u);
    EXPECT_EQ(e.Foundations.size(), 4u);
}

} // namespace
