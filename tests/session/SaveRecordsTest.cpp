// The saved records in memory: exact file form, round trips, lenient reading, the version rule
// and the checks on a saved game's desks.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include "rules/DeskCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Json = RecordJson::Json;

// Keys come back in iteration order, so comparing the result with a list pins the order of the
// fields as well as their names.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The defaults are compared with literal text because a round trip alone would still pass if a
// field were renamed in the writer and the reader together.
TEST(SaveRecords, InitialRecordsHaveTheExactFileForm) {
    EXPECT_EQ(ToJson(Setting{}).dump(),
              R"({"Music":true,"Sound":true,"Noticification":false,"LeftHand":false,"Draw1":true,"ThemesPick":0,)"
              R"("AvatarPick":0,"TitlePick":0,"LanguagePick":0,"OrientationPick":1,"AskNewDeal":true,"ExactHint":true,)"
              R"("WinnableIndicator":false})");
    EXPECT_EQ(ToJson(DeskDatahistory{}).dump(),
              R"({"deskData":{"Piles":[],"Waste":[],"Foundations":[],"Stock":[]},"score":0,"rerollCount":0,)"
              R"("CardID":-1,"ParentID":-1,"LastPos":{"x":0,"y":0,"z":0},"ParentStatus":3})");
    // Five different arguments show where each one lands: the third, 3, is the high score, which
    // the file writes last, after MoneyCost 4 and MoneyWon 5.
    EXPECT_EQ(ToJson(VegasStat(1, 2, 3, 4, 5)).dump(),
              R"({"GamesPlayed":1,"GamesWon":2,"MoneyCost":4,"MoneyWon":5,"HighScore":3})");

    const std::string profile = SavedFiles::PlayerStatText(PlayerStat{});
    // find gives the first line break, so its being the last character proves that there is
    // exactly one.
    EXPECT_EQ(profile.find('\n'), profile.size() - 1) << "one line and a line break";
    // The search covers string values too, so it holds only while the initial profile has no text
    // with a space in it.
    EXPECT_EQ(profile.find(' '), std::string::npos) << "compact";
    const Json p = Json::parse(profile);
    EXPECT_EQ(Keys(p), (std::vector<std::string>{"version", "playerID", "Draw1", "Draw3", "Vegas", "dailyDatas",
                                                 "AnimatedBgUnlock", "Trophy", "Exp", "Exp1", "Lv1",
                                                 "Draw1RandomWinRate", "Draw3RandomWinRate", "GamePlayed",
                                                 "Draw1RandomGamePlayed", "Draw3RandomGamePlayed", "setting",
                                                 "isNotiProfile", "ThemesSeen", "History"}));
    EXPECT_EQ(p["version"], PlayerStat::DataVersion);
    EXPECT_EQ(p["GamePlayed"], -1);
    EXPECT_EQ(p["Draw1RandomWinRate"], 60);
    // The lists are empty here because the initial record is not padded; they grow to DaySlots
    // when a profile is read.
    EXPECT_EQ(p["dailyDatas"].dump(), R"({"CurrentYear":0,"Draw1Statuses":[],"Draw3Statuses":[]})");
    EXPECT_EQ(p["Draw1"].dump(),
              R"({"GamesPlayed":0,"GamesWon":0,"HighScore":0,"FewestMove":0,"FastestWin":0,"TotalTime":0})");

    const Json g = Json::parse(SavedFiles::CurrentGameStateText(CurrentGameState{}));
    EXPECT_EQ(Keys(g), (std::vector<std::string>{"PlayTime", "Step", "Score", "RerollCount", "isWin", "isDone",
                                                 "deskData", "isPlaying", "ModeStates", "DayPlaying",
                                                 "currentDeskPath", "isAutoPlay", "isReplay", "deskDatahistory",
                                                 "UndoCount", "HintCount", "specialMap"}));
}

// The game file is written by a direct writer (it is large); it must stay the record's JSON form.
TEST(SaveRecords, GameTextIsTheRecordJsonForm) {
    // The second argument of Game sets the number of undo records, up to the cap, so these games
    // cover an empty history and a long one.
    std::vector<CurrentGameState> games = {CurrentGameState{}, SampleGames::Game(1, 0), SampleGames::Game(2, 40)};
    CurrentGameState odd = SampleGames::Game(3, 2);
    odd.PlayTime = 1234.567f;
    // The lowest 32-bit int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    odd.Score = -2147483647 - 1;
    odd.DayPlaying = -5;
    // Quotes, a backslash, a tab and the control byte 01 must be escaped exactly as the library
    // does it, while the two-byte UTF-8 letter passes through unchanged.
    odd.currentDeskPath = "3/0/\"quoted\" \\ tab\t \xC3\xA9 \x01";
    odd.isWin = odd.isDone = odd.isAutoPlay = odd.isReplay = true;
    odd.ModeStates = gamesModeState::Vegas;
    // These floats test number formatting: -0.1 has no exact binary form, 3e-7 is small enough for
    // an exponent, and 65536.5 is exact with a fraction.
    odd.deskDatahistory[1].LastPos = Vector3{-0.1f, 3e-7f, 65536.5f};
    odd.deskDatahistory[1].ParentStatus = cardStatus::showedInPlieButNotTop;
    games.push_back(odd);
    CurrentGameState badText = SampleGames::Game(4, 1);
    // The space after FF also ends the hex escape; without it the b of "byte" would be read as
    // another hex digit.
    badText.currentDeskPath = "bad \xFF byte";  // not UTF-8: replaced, never a failed save
    games.push_back(badText);
    for (const CurrentGameState& game : games) {
        // The first three arguments of dump ask for compact text with non-ASCII letters left as
        // they are. The replace handler is needed for the FF byte, on which the library's default
        // handler throws.
        EXPECT_EQ(SavedFiles::CurrentGameStateText(game),
                  ToJson(game).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
    }
}

TEST(SaveRecords, FloatsAndLongsKeepTheirValues) {
    CurrentGameState game = SampleGames::Game(5, 1);  // a saved game always holds its deal
    game.PlayTime = 0.1f;
    game.DayPlaying = 639012096000000000;  // needs all 64 bits
    const std::string text = SavedFiles::CurrentGameStateText(game);
    // Widened to double, 0.1f would print as 0.10000000149011612. The comma in the searched text
    // makes sure that the digits stop after 0.1.
    EXPECT_NE(text.find(R"("PlayTime":0.1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("DayPlaying":639012096000000000,)"), std::string::npos) << text;

    CurrentGameState back;
    ASSERT_TRUE(SavedFiles::ParseCurrentGameState(text, back).ok);
    EXPECT_EQ(back.PlayTime, 0.1f);
    EXPECT_EQ(back.DayPlaying, 639012096000000000);
}

TEST(SaveRecords, RoundTripKeepsEveryField) {
    const PlayerStat profile = SampleGames::Profile();
    PlayerStat profileBack;
    auto parsed = SavedFiles::ParsePlayerStat(SavedFiles::PlayerStatText(profile), profileBack);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // Checked apart from ok, because a reading that skips unusable values still succeeds and only
    // names them in dropped.
    EXPECT_TRUE(parsed.dropped.empty()) << parsed.dropped;
    EXPECT_EQ(profileBack, profile);

    CurrentGameState game = SampleGames::Game(7, 30);
    game.isAutoPlay = true;
    game.isReplay = true;
    // A field at its default would compare equal even if it were never read, so the last undo
    // record gets values away from the defaults of -1 for both IDs and inFoundation for the
    // status.
    game.deskDatahistory.back().LastPos = Vector3{412.5f, -96.25f, 0.0f};
    game.deskDatahistory.back().CardID = 17;
    game.deskDatahistory.back().ParentID = 30;
    game.deskDatahistory.back().ParentStatus = cardStatus::unshowedInPlie;
    CurrentGameState gameBack;
    parsed = SavedFiles::ParseCurrentGameState(SavedFiles::CurrentGameStateText(game), gameBack);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.dropped.empty()) << parsed.dropped;
    EXPECT_EQ(gameBack, game);
}

// Reading lays the text over the record: what the text lacks, or holds in an unusable form,
// keeps the record's value; what the record lacks is ignored.
struct LenientCase {
    const char* name;
    const char* text;
    // Runs on the record after the text has been read into a fresh PlayerStat, so a kept value is
    // an initial one, such as GamePlayed -1.
    std::function<void(const PlayerStat&)> check;
    // True when the reader must report at least one unusable value. Missing and unknown keys do
    // not count, so those cases expect an empty report.
    bool dropsSomething;
};

TEST(SaveRecords, ProfileReadingIsLenient) {
    const PlayerStat initial;
    const std::vector<LenientCase> cases = {
        {"missing keys keep values", R"({"Exp":250})",
         [&](const PlayerStat& s) {
             EXPECT_EQ(s.Exp, 250);
             EXPECT_EQ(s.GamePlayed, -1);
             EXPECT_EQ(s.setting, Setting{});
             EXPECT_TRUE(s.ThemesSeen.empty());
         },
         false},
        {"a file from before ThemesSeen", R"({"version":1,"Trophy":2,"setting":{"Music":false}})",
         [&](const PlayerStat& s) {
             EXPECT_EQ(s.Trophy, 2);
             EXPECT_FALSE(s.setting.Music);
             // Nested objects are laid over field by field: the text's setting holds only Music,
             // so Sound keeps its initial true.
             EXPECT_TRUE(s.setting.Sound);
             EXPECT_TRUE(s.ThemesSeen.empty());
         },
         false},
        {"unknown keys are ignored", R"({"Coins":99,"setting":{"Vibrate":true},"Exp":3})",
         [&](const PlayerStat& s) { EXPECT_EQ(s.Exp, 3); }, false},
        {"wrong types keep values",
         R"({"Exp":"lots","Trophy":1.5,"GamePlayed":null,"setting":7,"Draw1":{"GamesWon":true,"GamesPlayed":4},"isNotiProfile":1})",
         [&](const PlayerStat& s) {
             // Nothing is converted between types: 1.5 is not a whole number, null is no value,
             // true is not a count and 1 is not a bool. Inside Draw1 only GamesWon is lost, and
             // GamesPlayed 4 is still taken.
             EXPECT_EQ(s.Exp, 0);
             EXPECT_EQ(s.Trophy, 0);
             EXPECT_EQ(s.GamePlayed, -1);
             EXPECT_EQ(s.setting, Setting{});
             EXPECT_EQ(s.Draw1.GamesWon, 0);
             EXPECT_EQ(s.Draw1.GamesPlayed, 4);
             EXPECT_FALSE(s.isNotiProfile);
         },
         true},
        {"integral floats and out-of-range ints", R"({"Exp":12.0,"Trophy":4294967296,"Lv1":-2147483648})",
         [&](const PlayerStat& s) {
             // 12.0 is accepted because it is a whole number. 4294967296 is 2^32 and does not fit
             // an int; -2147483648 does fit, but is refused as a level.
             EXPECT_EQ(s.Exp, 12);
             EXPECT_EQ(s.Trophy, 0);
             EXPECT_EQ(s.Lv1, 0) << "levels are never negative";
         },
         true},
        {"picks the game cannot show", R"({"setting":{"LanguagePick":7,"OrientationPick":2,"ThemesPick":-1,"Draw1":false,"AskNewDeal":"no"}})",
         [&](const PlayerStat& s) {
             // Each bad pick falls back alone: Draw1 in the same object is still read as false.
             EXPECT_TRUE(s.setting.AskNewDeal);
             EXPECT_EQ(s.setting.LanguagePick, Language::English);
             EXPECT_EQ(s.setting.OrientationPick, Setting::OrientationPortrait);
             EXPECT_EQ(s.setting.ThemesPick, 0);
             EXPECT_FALSE(s.setting.Draw1);
         },
         true},
        {"win rates outside 0-100", R"({"Draw1RandomWinRate":250,"Draw3RandomWinRate":35})",
         [&](const PlayerStat& s) {
             // An out-of-range rate is dropped rather than clamped: 250 leaves the initial 60, not
             // 100.
             EXPECT_EQ(s.Draw1RandomWinRate, 60);
             EXPECT_EQ(s.Draw3RandomWinRate, 35);
         },
         true},
        {"bad list elements", R"({"ThemesSeen":[1,"two",3,null],"AnimatedBgUnlock":"none"})",
         [&](const PlayerStat& s) {
             // Bad elements are removed and the rest close up, unlike in the daily lists, where
             // the position carries meaning.
             EXPECT_EQ(s.ThemesSeen, (std::vector<std::int32_t>{1, 3}));
             EXPECT_TRUE(s.AnimatedBgUnlock.empty());
         },
         true},
        {"daily entries keep their slots", R"({"dailyDatas":{"CurrentYear":2025,"Draw1Statuses":[1,"x",7,1]}})",
         [&](const PlayerStat& s) {
             // The four entries are padded to DaySlots. This is an ASSERT because the lines below
             // index the list; on failure it leaves only this lambda.
             ASSERT_EQ(s.dailyDatas.Draw1Statuses.size(), DailyDatas::DaySlots);
             EXPECT_EQ(s.dailyDatas.Draw1Statuses[0], DayStatus::done);
             // A bad entry becomes undone instead of being removed. If "x" were taken out, the
             // final 1 would move from slot 3 to slot 2 and mark another day.
             EXPECT_EQ(s.dailyDatas.Draw1Statuses[1], DayStatus::undone);
             EXPECT_EQ(s.dailyDatas.Draw1Statuses[2], DayStatus::undone);
             EXPECT_EQ(s.dailyDatas.Draw1Statuses[3], DayStatus::done);
             EXPECT_EQ(s.dailyDatas.CurrentYear, 2025);
         },
         true},
        {"only the first line is read", "{\"Exp\":5}\n{\"Exp\":6}\n",
         [&](const PlayerStat& s) { EXPECT_EQ(s.Exp, 5); }, false},
        {"a CR line break and a byte-order mark", "\xEF\xBB\xBF{\"Exp\":8}\r\n",
         [&](const PlayerStat& s) { EXPECT_EQ(s.Exp, 8); }, false},
    };
    for (const LenientCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerStat stat;
        const auto result = SavedFiles::ParsePlayerStat(c.text, stat);
        ASSERT_TRUE(result.ok) << result.error;
        // Compared in both directions, so a reader that reports harmless input as dropped fails
        // just like one that stays silent about a loss.
        EXPECT_EQ(!result.dropped.empty(), c.dropsSomething) << result.dropped;
        // Holds whatever the text says, including the case whose file gives version 1 and those
        // that give none.
        EXPECT_EQ(stat.version, PlayerStat::DataVersion);
        c.check(stat);
    }
}

TEST(SaveRecords, VersionRuleAndPadding) {
    PlayerStat saved = SampleGames::Profile();
    saved.dailyDatas.Draw1Statuses.resize(100);  // shorter than the calendar
    struct Case {
        int versionInFile;
        // False only for a file older than DataVersion, whose daily statuses are cleared on
        // reading.
        bool keepsStatuses;
    };
    // One version below the limit, one on it and one above it, so an off-by-one in the comparison
    // shows.
    for (const Case c : {Case{PlayerStat::DataVersion - 1, false}, Case{PlayerStat::DataVersion, true},
                         Case{PlayerStat::DataVersion + 3, true}}) {
        SCOPED_TRACE(c.versionInFile);
        saved.version = c.versionInFile;
        PlayerStat stat;
        ASSERT_TRUE(SavedFiles::ParsePlayerStat(SavedFiles::PlayerStatText(saved), stat).ok);
        EXPECT_EQ(stat.version, PlayerStat::DataVersion) << "a newer file is marked with the build's version";
        ASSERT_EQ(stat.dailyDatas.Draw1Statuses.size(), DailyDatas::DaySlots);
        ASSERT_EQ(stat.dailyDatas.Draw3Statuses.size(), DailyDatas::DaySlots);
        // Counts done days over both lists after padding, so filler entries that were wrongly done
        // would push the total above 2.
        const auto doneDays = std::count(stat.dailyDatas.Draw1Statuses.begin(), stat.dailyDatas.Draw1Statuses.end(),
                                         DayStatus::done) +
                              std::count(stat.dailyDatas.Draw3Statuses.begin(), stat.dailyDatas.Draw3Statuses.end(),
                                         DayStatus::done);
        EXPECT_EQ(doneDays, c.keepsStatuses ? 2 : 0);
        EXPECT_EQ(stat.Exp, saved.Exp) << "only the daily statuses are lost";
    }

    // A list from elsewhere longer than the calendar is cut, so no index runs past it.
    Json j = ToJson(PlayerStat{});
    j["dailyDatas"]["Draw3Statuses"] = Json::array();
    for (int i = 0; i < 1000; ++i) j["dailyDatas"]["Draw3Statuses"].push_back(1);
    PlayerStat stat;
    ASSERT_TRUE(SavedFiles::ParsePlayerStat(j.dump(), stat).ok);
    EXPECT_EQ(stat.dailyDatas.Draw3Statuses.size(), DailyDatas::DaySlots);
}

TEST(SaveRecords, GameReadingIsLenientButRefusesBrokenDesks) {
    // Each case changes a copy of this valid game, so a refusal comes from that case's change
    // alone.
    const CurrentGameState good = SampleGames::Game(11, 3);
    const Json goodJson = Json::parse(SavedFiles::CurrentGameStateText(good));

    struct Case {
        const char* name;
        std::function<void(Json&)> mutate;
        bool accepted;
        // Runs only for accepted texts; the refused cases pass nullptr and are compared with an
        // untouched record instead.
        std::function<void(const CurrentGameState&)> check;
    };
    // The return type is spelled out so that assignments change the document and not a copy. The
    // place must exist in the sample, since the library fills a non-const array with nulls when
    // indexed past its end.
    auto cardAt = [](Json& j, int pile, int index) -> Json& { return j["deskData"]["Piles"][pile]["_list"][index]; };
    // For a card in a pile, index must equal its position and LocationCode must match its pile. In
    // "five piles", erasing index 5 twice removes the last two, because the seventh pile moves
    // down after the first erase.
    const std::vector<Case> cases = {
        {"unknown and missing keys", [](Json& j) { j.erase("Score"); j["Bonus"] = 3; }, true,
         [](const CurrentGameState& g) { EXPECT_EQ(g.Score, 0); }},
        {"wrong types keep values",
         [](Json& j) {
             j["Step"] = "9";
             j["isPlaying"] = 1;
             j["PlayTime"] = -4;
             j["ModeStates"] = 9;
             j["specialMap"] = 4;
         },
         true,
         [&](const CurrentGameState& g) {
             // The string "9" is not converted, 1 is not a bool, and -4 is a number but not a
             // valid play time. The fallbacks are those of a fresh record, while the intact desk
             // is still taken.
             EXPECT_EQ(g.Step, 0);
             EXPECT_FALSE(g.isPlaying);
             EXPECT_EQ(g.PlayTime, 0.0f);
             EXPECT_EQ(g.ModeStates, gamesModeState::Random);
             EXPECT_EQ(g.specialMap, 0);
             EXPECT_EQ(g.deskData, good.deskData);
         }},
        {"a game with no card at all",
         [](Json& j) { j["deskData"] = Json::parse(R"({"Piles":[],"Waste":[],"Foundations":[],"Stock":[]})"); }, false,
         nullptr},
        {"duplicate card ID", [&](Json& j) { cardAt(j, 6, 6)["ID"] = cardAt(j, 0, 0)["ID"]; }, false, nullptr},
        {"index not matching the place", [&](Json& j) { cardAt(j, 3, 1)["index"] = 2; }, false, nullptr},
        {"location not matching the place", [&](Json& j) { cardAt(j, 4, 4)["LocationCode"] = 5; }, false, nullptr},
        {"a card missing", [](Json& j) { j["deskData"]["Stock"].erase(0); }, false, nullptr},
        {"five piles", [](Json& j) { j["deskData"]["Piles"].erase(5); j["deskData"]["Piles"].erase(5); }, false,
         nullptr},
        {"a card of the wrong type", [&](Json& j) { cardAt(j, 2, 0) = "card"; }, false, nullptr},
        {"a desk of the wrong type", [](Json& j) { j["deskData"] = 5; }, false, nullptr},
        {"no desk at all", [](Json& j) { j.erase("deskData"); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the changes from adding up.
        Json j = goodJson;
        c.mutate(j);
        CurrentGameState game;
        game.HintCount = 77;  // a refused text leaves the record untouched
        const auto result = SavedFiles::ParseCurrentGameState(j.dump(), game);
        EXPECT_EQ(result.ok, c.accepted) << result.error;
        if (!c.accepted) {
            // The message must name the desk, which shows that the text was refused for its cards
            // and not for its syntax.
            EXPECT_NE(result.error.find("desk"), std::string::npos) << result.error;
            // The whole record is compared, not just HintCount, so a reader that fills some fields
            // before refusing is caught.
            EXPECT_EQ(game, [] {
                CurrentGameState g;
                g.HintCount = 77;
                return g;
            }());
        } else if (c.check) {
            c.check(game);
        }
    }
}

TEST(SaveRecords, BrokenUndoRecordsCutTheHistoryThere) {
    CurrentGameState game = SampleGames::Game(5, 6);
    Json j = Json::parse(SavedFiles::CurrentGameStateText(game));
    // Record 2 of 6 holds a desk with a duplicate card: records 0-2 cannot be undone into.
    j["deskDatahistory"][2]["deskData"]["Stock"][0]["ID"] = j["deskDatahistory"][2]["deskData"]["Stock"][1]["ID"];
    CurrentGameState read;
    const auto result = SavedFiles::ParseCurrentGameState(j.dump(), read);
    // Damaged history does not refuse the game, because the desk in play is checked on its own and
    // is still good.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_NE(result.dropped.find("undo record 2"), std::string::npos) << result.dropped;
    // Of records 0 to 5, a fault at 2 leaves 3, 4 and 5, so the new front is the old record 3.
    ASSERT_EQ(read.deskDatahistory.size(), 3u);
    EXPECT_EQ(read.deskDatahistory.front(), game.deskDatahistory[3]);
    EXPECT_EQ(read.deskData, game.deskData);

    // Undo records with out-of-range animation values keep their defaults.
    j = Json::parse(SavedFiles::CurrentGameStateText(game));
    j["deskDatahistory"][5]["CardID"] = 52;
    j["deskDatahistory"][5]["ParentStatus"] = -1;
    j["deskDatahistory"][5]["LastPos"] = Json::parse(R"({"x":"left","y":1e300,"z":2})");
    ASSERT_TRUE(SavedFiles::ParseCurrentGameState(j.dump(), read).ok);
    // read still held three records from the first part, so index 5 exists only because reading
    // replaces the history instead of merging into it.
    EXPECT_EQ(read.deskDatahistory[5].CardID, -1);
    EXPECT_EQ(read.deskDatahistory[5].ParentStatus, cardStatus::inFoundation);
    // Each axis is judged alone: "left" is no number, 1e300 is beyond a float's largest value of
    // about 3.4e38, and 2 is kept.
    EXPECT_EQ(read.deskDatahistory[5].LastPos, (Vector3{0.0f, 0.0f, 2.0f}));
}

TEST(SaveRecords, HistoryIsCappedAtTheNewest300) {
    const CurrentGameState game = SampleGames::Game(9, 320);  // the sample keeps the cap itself
    ASSERT_EQ(game.deskDatahistory.size(), CurrentGameState::MaxHistory);
    Json j = Json::parse(SavedFiles::CurrentGameStateText(game));
    // A file from elsewhere with more records than the cap: the oldest are dropped.
    Json extra = j["deskDatahistory"][0];
    // The odd score marks the added records, so any that survived the cut would break the final
    // comparison.
    extra["score"] = -999;
    // Inserted at the front, where the oldest records are, making five more than the cap. Dropping
    // five from that end must give back exactly the game's own history.
    for (int i = 0; i < 5; ++i) j["deskDatahistory"].insert(j["deskDatahistory"].begin(), extra);
    CurrentGameState read;
    ASSERT_TRUE(SavedFiles::ParseCurrentGameState(j.dump(), read).ok);
    ASSERT_EQ(read.deskDatahistory.size(), CurrentGameState::MaxHistory);
    EXPECT_EQ(read.deskDatahistory, game.deskDatahistory);
}

TEST(SaveRecords, UnreadableTextsAreRefused) {
    const std::string good = SavedFiles::CurrentGameStateText(SampleGames::Game(3, 2));
    // Covers blank text, valid JSON that is not an object, cut-off text, a UTF-16 byte-order mark,
    // and a string where C3 lacks the continuation byte that UTF-8 requires.
    for (const std::string& text : {std::string(), std::string("\n"), std::string("   "), std::string("null"),
                                    std::string("[1,2,3]"), std::string("\"text\""), std::string("{\"Step\":"),
                                    good.substr(0, good.size() / 2), std::string("\xFF\xFE{}"),
                                    std::string("{\"a\":\"\xC3\x28\"}")}) {
        // Shortened because one of the texts is half a saved game.
        SCOPED_TRACE(text.substr(0, 40));
        PlayerStat stat;
        const PlayerStat before = stat;
        EXPECT_FALSE(SavedFiles::ParsePlayerStat(text, stat).ok);
        EXPECT_EQ(stat, before);
        CurrentGameState game;
        EXPECT_FALSE(SavedFiles::ParseCurrentGameState(text, game).ok);
    }
}

TEST(SaveRecords, DeeplyNestedTextDoesNotCrash) {
    // A reader that called itself once per bracket could run out of stack at this depth.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    CurrentGameState game;
    EXPECT_FALSE(SavedFiles::ParseCurrentGameState(deep, game).ok);
    // Here the outer value is a proper object, so the nesting sits where the piles are expected
    // instead of being refused for the type of the whole text.
    const std::string deepInDesk = R"({"deskData":{"Piles":)" + deep + "}}";
    const auto result = SavedFiles::ParseCurrentGameState(deepInDesk, game);
    // Either outcome is allowed, as long as an accepted text does not leave a desk with cards.
    if (result.ok) {
        EXPECT_FALSE(SavedFiles::HasCards(game.deskData));
    }
}

} // namespace
