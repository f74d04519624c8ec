// The table reader, the manager and its labels, and the game's own localization table.
#include "ui/CSVReader.h"
#include "ui/LocalizationManager.h"
#include "ui/Xlabel.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Diverts the log into a list for as long as it lives and then puts the earlier sink back. The
// sink holds a pointer to this object, so it must not be copied or moved, and nested captures have
// to end in reverse order.
struct LogCapture {
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
    eng::Log::Sink previous;
    LogCapture() {
        // The message arrives as a view; emplace_back builds a string from it, so the lines stay
        // valid after the logging call returns.
        previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view m) { lines.emplace_back(level, m); });
    }
    ~LogCapture() { eng::Log::SetSink(previous); }
    // Counts lines of exactly this level that contain the given part. The total covers the whole
    // capture, so later checks in a test see earlier lines too.
    std::size_t Count(eng::LogLevel level, std::string_view part) const {
        std::size_t n = 0;
        for (const auto& [l, m] : lines)
            if (l == level && m.find(part) != std::string::npos) ++n;
        return n;
    }
};

// Keeps a column that the row lacks apart from one that is present but empty: the first gives
// "<absent>", the second an empty string.
std::string TextOf(const CSVReader::Row& row, const std::string& column) {
    std::string out;
    return CSVReader::TryGetText(row, column, out) ? out : "<absent>";
}

// --- CSVReader ---

TEST(CSVReader, EveryLineEndingSeparatesLinesAndEmptyLinesAreSkipped) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text is the same table of a header and two rows, so one set of checks serves all the
    // line endings. The LF CR and CR cases also end without a final break, which must not lose the
    // last row.
    const std::vector<Case> cases = {
        {"LF", "Key,EN\na,A\nb,B\n"},
        {"CR LF", "Key,EN\r\na,A\r\nb,B\r\n"},
        {"LF CR", "Key,EN\n\ra,A\n\rb,B"},
        {"CR", "Key,EN\ra,A\rb,B"},
        {"mixed, with blank lines", "Key,EN\r\n\r\na,A\n\n\rb,B\r\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = CSVReader::Read(c.text);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(TextOf(rows[0], "Key"), "a");
        EXPECT_EQ(TextOf(rows[0], "EN"), "A");
        EXPECT_EQ(TextOf(rows[1], "Key"), "b");
        EXPECT_EQ(TextOf(rows[1], "EN"), "B");
    }
    // CR LF CR LF is two breaks (one empty line between), not three.
    EXPECT_EQ(CSVReader::SplitLines("a\r\n\r\nb").size(), 3u);
    // Whichever neighbour the middle CR pairs with, there are two breaks here and so three lines:
    // "a", an empty one and "b".
    EXPECT_EQ(CSVReader::SplitLines("a\n\r\nb").size(), 3u);
}

TEST(CSVReader, FieldsAreCleanedAndNumbersBecomeNumbers) {
    struct Case {
        std::string field;
        std::string text; // what the field reads back as
        int kind;         // 0 int, 1 float, 2 text
    };
    // Quotes go only from the ends of a field, however many there are, while backslashes go from
    // everywhere: in"side keeps its quote, back\sl\ash becomes backslash. A quote, a backslash and
    // a quote therefore leave nothing. The inf and NaN cases matter because the C library's float
    // parsing accepts both words, yet here they must stay text.
    const std::vector<Case> cases = {
        {"007", "7", 0},
        {"-12", "-12", 0},
        {"+5", "5", 0},
        {"1.50", "1.5", 1},
        {"0.25", "0.25", 1},
        {"2147483648", "2147483600", 1}, // past 32 bits: a float, with a float's precision
        {"\"quoted\"", "quoted", 2},
        {"\"\"\"many\"\"", "many", 2},
        {"in\"side", "in\"side", 2},
        {"back\\sl\\ash", "backslash", 2},
        {"\"\\\"", "", 2},
        {"12abc", "12abc", 2},
        {"inf", "inf", 2},
        {"NaN", "NaN", 2},
        {"Tháng 3", "Tháng 3", 2},
        {"", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Cleaning comes before parsing, so a number in quotes would be judged by what is inside
        // them.
        const CSVReader::Value v = CSVReader::ParseValue(CSVReader::CleanField(c.field));
        // The kind is the variant's index, so the order of the alternatives in Value (int, float,
        // text) is part of what this checks.
        EXPECT_EQ(static_cast<int>(v.index()), c.kind);
        EXPECT_EQ(CSVReader::ToText(v), c.text);
    }
}

TEST(CSVReader, CommasAlwaysSplitAndRowsFollowTheHeaderByPosition) {
    const auto rows = CSVReader::Read("Key,EN,VN\n"
                                      "a,\"x,y\",z\n"   // quotes do not protect the comma
                                      ",ignored,row\n"  // empty first field
                                      "short,only\n"    // VN absent
                                      "long,1,2,3,4\n"  // extra fields dropped
                                      "\"\",empty,key"); // a quoted empty key is not an empty field
    // Five lines follow the header and four become rows: the one whose first field is empty is
    // dropped.
    ASSERT_EQ(rows.size(), 4u);
    // The field "x,y" is cut at its comma into two pieces with one stray quote each. Cleaning
    // strips those, so EN gets x, VN gets y, and z becomes a fourth field with no column to go to.
    EXPECT_EQ(TextOf(rows[0], "EN"), "x");
    EXPECT_EQ(TextOf(rows[0], "VN"), "y");
    EXPECT_EQ(TextOf(rows[1], "Key"), "short");
    EXPECT_EQ(TextOf(rows[1], "VN"), "<absent>");
    // Three entries for Key, EN and VN show that the surplus values 3 and 4 were not kept under
    // any name.
    EXPECT_EQ(rows[2].size(), 3u);
    EXPECT_EQ(TextOf(rows[2], "VN"), "2");
    // The test for an empty first field looks at the raw text. Two quotes are not empty, so the
    // row survives, and cleaning then turns its key into an empty string.
    EXPECT_EQ(TextOf(rows[3], "Key"), "");

    EXPECT_TRUE(CSVReader::Read("").empty());
    // A header alone gives no rows, with or without a line break after it.
    EXPECT_TRUE(CSVReader::Read("Key,EN").empty());
    EXPECT_TRUE(CSVReader::Read("Key,EN\n").empty());
}

// --- LocalizationManager ---

class LocalizationTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests running in parallel
    // processes do not write into each other's tables.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("localization-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        eng::Folders::SetResources(m_dir);
    }
    // The resource folder setting is restored before its directory goes away. The error code
    // overload of remove_all keeps a failed clean-up from throwing out of TearDown.
    void TearDown() override {
        eng::Folders::Reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Takes the name as dataAsset has it, without an extension: "Loc/t" is written to Loc/t.csv,
    // and the Loc folder is made first.
    void WriteTable(const std::string& name, const std::string& text) {
        fs::create_directories((m_dir / name).parent_path());
        // Binary mode keeps the line endings exactly as given. The temporary stream closes at the
        // end of the statement, so the file is complete before a load reads it.
        std::ofstream(m_dir / (name + ".csv"), std::ios::binary) << text;
    }
    static LocalizationManager* Manager() { return LocalizationManager::Instance(); }

    fs::path m_dir;
    eng::Application m_app;
};

TEST_F(LocalizationTest, LoadsTheChosenColumnWithCommasRestoredAndTheReaderRulesApplied) {
    // Every row carries one rule: a comma written as <comma>, a number that loses its zeros in one
    // language but not in the other, a row with no key, and a key given twice.
    WriteTable("Loc/t", "Key,EN,VN\n"
                        "greet,Hi<comma> there,Xin chào<comma> bạn\n"
                        "code,007,\"0 0 7\"\n"
                        ",ghost,ma\n"
                        "twice,first,một\n"
                        "twice,second,hai\n");
    LocalizationManager* m = Manager();
    m->dataAsset = "Loc/t";
    int raised = 0;
    m->ChangeLanguageAction.Subscribe([&] { ++raised; });

    m->LoadLocalizedText(0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(m->currentLanguage, Language::English);
    EXPECT_EQ(m->GetLocalizedValue("greet"), "Hi, there");
    // The English 007 parses as an int and reads back as 7. The Vietnamese field has spaces
    // between its digits, so it stays text and keeps its zeros.
    EXPECT_EQ(m->GetLocalizedValue("code"), "7");
    // With a repeated key the first row wins; the later one does not overwrite it.
    EXPECT_EQ(m->GetLocalizedValue("twice"), "first");
    EXPECT_FALSE(m->ContainsKeyLocalized("ghost"));
    EXPECT_FALSE(m->ContainsKeyLocalized(""));

    m->LoadLocalizedText(1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(m->currentLanguage, Language::Vietnamese);
    EXPECT_EQ(m->GetLocalizedValue("greet"), "Xin chào, bạn");
    EXPECT_EQ(m->GetLocalizedValue("code"), "0 0 7");

    // Any value other than 1 is English, and the map holds English texts only.
    m->LoadLocalizedText(7);
    EXPECT_EQ(m->currentLanguage, Language::English);
    EXPECT_EQ(m->GetLocalizedValue("greet"), "Hi, there");
    EXPECT_EQ(m->GetLocalizedValue("twice"), "first");
    // Greet, code and twice. The load replaces the map rather than adding to it, and the repeated
    // key counts once.
    EXPECT_EQ(m->localizedText->size(), 3u);
}

TEST_F(LocalizationTest, MissingKeysGiveTheMissingTextAndAreLoggedOncePerLoad) {
    LogCapture log;
    LocalizationManager* m = Manager();
    // Before any load: the missing text, and no warning (labels exist before the boot loads).
    EXPECT_FALSE(m->localizedText.has_value());
    EXPECT_EQ(m->GetLocalizedValue("Home_Level"), "Localized text not found: Home_Level");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Home_Level"), 0u);

    m->LoadLocalizedTextFrom("Key,EN,VN\nyes,Yes,Có\n", 0);
    // Asking three times must return the same text three times but log only one warning, so a
    // label that keeps asking cannot flood the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m->GetLocalizedValue("nope"), "Localized text not found: nope");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "\"nope\""), 1u);
    // A new load forgets which keys were already reported, so the next miss is logged again. The
    // capture still holds the first warning, hence the total of 2 below.
    m->LoadLocalizedTextFrom("Key,EN,VN\nyes,Yes,Có\n", 1);
    m->GetLocalizedValue("nope");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "\"nope\""), 2u);
}

TEST_F(LocalizationTest, MalformedRowsAreSkippedWithOneWarningAndTheRestLoads) {
    LogCapture log;
    LocalizationManager* m = Manager();
    // Loaded as Vietnamese, so a row needs a third field. "shortrow" stops after English and
    // "alone" after its key, which makes two of the four rows unusable.
    m->LoadLocalizedTextFrom("Key,EN,VN\n"
                             "good,Good,Tốt\n"
                             "shortrow,Only English\n"
                             "alone\n"
                             "later,Later,Để sau\n",
                             1);
    EXPECT_EQ(m->GetLocalizedValue("good"), "Tốt");
    EXPECT_EQ(m->GetLocalizedValue("later"), "Để sau");
    EXPECT_FALSE(m->ContainsKeyLocalized("shortrow"));
    EXPECT_FALSE(m->ContainsKeyLocalized("alone"));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "2 of 4 entries"), 1u);

    // In English the short row is whole.
    m->LoadLocalizedTextFrom("Key,EN,VN\nshortrow,Only English\n", 0);
    // The same row is accepted here because only the Key column and the chosen language's column
    // have to be present.
    EXPECT_EQ(m->GetLocalizedValue("shortrow"), "Only English");

    // A table without a Key column loads nothing, logged, and does not throw.
    m->LoadLocalizedTextFrom("Name,EN\na,A\n", 0);
    // The map exists but is empty, so the texts of the load before are gone. An unreadable file is
    // treated differently: it leaves the old texts in place.
    EXPECT_TRUE(m->localizedText->empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no Key field"), 1u);
}

TEST_F(LocalizationTest, AnUnreadableTableKeepsTheTextsAlreadyLoaded) {
    WriteTable("Loc/t", "Key,EN,VN\nnew,New game,Ván mới\n");
    LogCapture log;
    LocalizationManager* m = Manager();
    m->dataAsset = "Loc/t";
    m->LoadLocalizedText(1);
    int raised = 0;
    // Subscribed after the good load, so the counter sees only what the failing one raises.
    m->ChangeLanguageAction.Subscribe([&] { ++raised; });

    fs::remove(m_dir / "Loc/t.csv");
    // Asks for English on purpose. If the failed load changed anything, the language or the text
    // below would no longer be Vietnamese.
    m->LoadLocalizedText(0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "could not be read"), 1u);
    EXPECT_EQ(m->GetLocalizedValue("new"), "Ván mới");
    EXPECT_EQ(m->currentLanguage, Language::Vietnamese);
    EXPECT_EQ(raised, 0);
}

TEST_F(LocalizationTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    // The first manager has to exist before the second is added, since the order decides which of
    // them stays.
    LocalizationManager* first = Manager();
    auto* second = eng::GameObject::Create("OtherLocalization")->AddComponent<LocalizationManager>();
    // The extra manager's object is gone only after a frame, so the Find below needs this Step.
    m_app.Step();
    EXPECT_EQ(Manager(), first);
    EXPECT_EQ(eng::GameObject::Find("OtherLocalization"), nullptr);
    (void)second;
}

TEST(LocalizationFormat, PlaceholdersAreReplacedAndAnythingElseIsKept) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // Arguments may be used in any order and more than once. A brace group that is not a plain
    // index with a matching argument is copied through as it stands, including an opening brace
    // that is never closed.
    const std::vector<Case> cases = {
        {"Hint {0}/{1}", {"2", "5"}, "Hint 2/5"},
        {"{1} then {0}, {0}", {"a", "b"}, "b then a, a"},
        {"Gợi ý {0}/{1}", {"1"}, "Gợi ý 1/{1}"}, // no second argument: left visible, no throw
        {"{x} {} {-1} {", {"a"}, "{x} {} {-1} {"},
        {"plain", {}, "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizationManager::FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

// --- Xlabel ---

class XlabelTest : public LocalizationTest {
protected:
    // The Text component is added before the Xlabel, so it is already there when the label looks
    // for it. An empty key leaves SetKey uncalled, for tests that set the key later.
    Xlabel* MakeLabel(const std::string& name, const std::string& key, eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        go->AddComponent<eng::Text>();
        auto* label = go->AddComponent<Xlabel>();
        if (!key.empty()) label->SetKey(key);
        return label;
    }
    // The last row ends in a comma, so its Vietnamese text is present but empty. That is not the
    // same as a short row, which would be skipped as malformed.
    static constexpr const char* kTable = "Key,EN,VN\n"
                                          "Gameplay_NewGame,New game,Ván mới\n"
                                          "Gameplay_UndoBt,Undo,Hoàn tác\n"
                                          "Gameplay_HintBt,Hint,Gợi ý\n"
                                          "Blank,Shown,\n";
};

TEST_F(XlabelTest, ALabelShowsTheMissingTextUntilTheTableIsLoaded) {
    Xlabel* label = MakeLabel("L", "Gameplay_NewGame");
    EXPECT_EQ(label->Text(), "Localized text not found: Gameplay_NewGame");
    // No Step follows: the label is retexted during the load itself, through the language change
    // event.
    Manager()->LoadLocalizedTextFrom(kTable, 0);
    EXPECT_EQ(label->Text(), "New game");
}

TEST_F(XlabelTest, ChangingTheLanguageRetextsEveryLabelAtOnceHiddenOnesIncluded) {
    Manager()->LoadLocalizedTextFrom(kTable, 0);
    eng::GameObject* dialog = eng::GameObject::Create("Dialog");
    std::vector<Xlabel*> labels = {MakeLabel("A", "Gameplay_NewGame"), MakeLabel("B", "Gameplay_UndoBt"),
                                   MakeLabel("C", "Gameplay_HintBt", dialog)};
    // Hiding the parent makes label C inactive too. It must still be listening, or the dialog
    // would open later in the old language.
    dialog->SetActive(false);
    m_app.Step();
    EXPECT_EQ(labels[0]->Text(), "New game");

    Manager()->LoadLocalizedTextFrom(kTable, 1);
    EXPECT_EQ(labels[0]->Text(), "Ván mới");
    EXPECT_EQ(labels[1]->Text(), "Hoàn tác");
    EXPECT_EQ(labels[2]->Text(), "Gợi ý");

    // A destroyed label hears no more; the others still do.
    eng::Object::Destroy(labels[1]->GetGameObject());
    m_app.Step();
    Manager()->LoadLocalizedTextFrom(kTable, 0);
    EXPECT_EQ(labels[0]->Text(), "New game");
    EXPECT_EQ(labels[2]->Text(), "Hint");
    // Three labels had subscribed and one was destroyed. A count of 2 shows that it removed its
    // own subscription and took no other with it.
    EXPECT_EQ(Manager()->ChangeLanguageAction.Count(), 2u);
}

TEST_F(XlabelTest, SettingTheKeyShowsAtOnceAndAnEmptyTextKeepsThePreviousOne) {
    Manager()->LoadLocalizedTextFrom(kTable, 1);
    Xlabel* label = MakeLabel("L", "");
    // Stands for text already on the label before any key is set, which an empty translation must
    // not wipe out.
    label->SetText("Scene default");
    label->SetKey("Blank"); // empty in Vietnamese
    EXPECT_EQ(label->Key(), "Blank");
    EXPECT_EQ(label->Text(), "Scene default");
    label->SetKey("Gameplay_UndoBt");
    EXPECT_EQ(label->Text(), "Hoàn tác");
    Manager()->LoadLocalizedTextFrom(kTable, 0);
    label->SetKey("Blank");
    // The same key has a text in English, so the label now changes. Emptiness is judged by the
    // loaded language, not by the key.
    EXPECT_EQ(label->Text(), "Shown");
}

TEST_F(XlabelTest, ALabelWithoutATextComponentLogsOnceAndDoesNothing) {
    LogCapture log;
    Manager()->LoadLocalizedTextFrom(kTable, 0);
    auto* label = eng::GameObject::Create("Bare")->AddComponent<Xlabel>();
    label->SetKey("Gameplay_NewGame");
    // A second SetKey runs into the same missing component, yet the count below must stay at one
    // warning.
    label->SetKey("Gameplay_UndoBt");
    EXPECT_EQ(label->Text(), "");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "has no Text"), 1u);
}

// --- The game's table ---

// Every key the game's code looks up, in both languages.
std::vector<std::string> KeysTheGameUses() {
    std::vector<std::string> keys = {
        "Popup_QuitGame_key", "Popup_QuitGame_title", "Popup_QuitGame_yes_text", "Popup_QuitGame_no_text",
        "Popup_Update_text", "Popup_Update_title", "Popup_Update_yes_text", "Popup_ResetStatistics_text",
        "Popup_ResetStatistics_title", "Popup_ResetStatistics_yes_text", "Popup_ResetStatistics_no_text",
        "Popup_Login_text", "Popup_Login_title", "Popup_Login_yes_text", "Popup_Login_no_text",
        "Popup_Login_fail_text", "Popup_Login_fail_title", "Popup_Login_fail_yes_text", "Popup_Login_repeated_text",
        "Popup_Login_repeated_text1", "Popup_Login_repeated_title", "Popup_Login_repeated_yes_text",
        "Popup_LeaderBoard_NoInternet_Text", "Popup_LeaderBoard_NoInternet_Title", "Popup_LeaderBoard_NoInternet_Yes",
        "Popup_LeaderBoard_Login_text_GG", "Popup_LeaderBoard_Login_Title", "Popup_LeaderBoard_Login_Yes",
        "Popup_LeaderBoard_Login_No", "Close", "Popup_Win_title", "Popup_Win_text", "Popup_Win_yes_text",
        "Gameplay_Random", "Gameplay_Winning", "Gameplay_Vegas", "Gameplay_Daily", "Gameplay_Draw1", "Gameplay_Draw3",
        "Gameplay_Hint_NoMove", "Gameplay_Hint_Text",
        "Gameplay_Time", "Gameplay_Moves", "Gameplay_Score", "Gameplay_NewGame", "Gameplay_Mode", "Gameplay_DailyBt",
        "Gameplay_HintBt", "Gameplay_UndoBt", "Gameplay_AutoBt", "Gameplay_Menu", "Gameplay_Themes",
        "Daily_Solved", "Daily_Unsolved", "Play_Button_Label", "Replay_Button_Label",
        "Gamemode_Draw1", "Gamemode_Draw3", "Tutorial_0",
        "Home_Level", "Stattistic_Draw1", "Stattistic_Draw3", "Stattistic_Vegas",
    };
    // Months run from 1 to 12 without padding, from Home_month_1 to Home_month_12, and likewise
    // for Daily_month.
    for (int m = 1; m <= 12; ++m) {
        keys.push_back("Home_month_" + std::to_string(m));
        keys.push_back("Daily_month_" + std::to_string(m));
    }
    return keys;
}

// Reads the table from the source tree instead of a temporary folder, so these tests fail when the
// data is edited wrongly, not only when the code is.
class GameTableTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Folders::SetResources(fs::path(SOLITAIRE_SOURCE_DIR) / "resources"); }
    void TearDown() override { eng::Folders::Reset(); }
    eng::Application m_app;
};

TEST_F(GameTableTest, EveryLineHasExactlyAKeyAndTwoTextsNoneReadAsANumber) {
    // A throwaway manager is built just to read its default asset path, so the test follows that
    // default if it changes.
    const auto text = eng::Resources::LoadText(LocalizationManager().dataAsset);
    ASSERT_TRUE(text.has_value());
    const auto lines = CSVReader::SplitLines(*text);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Key,EN,VN");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Empty lines, such as one left by a final line break, are not rows, and the reader skips
        // them as well.
        if (lines[i].empty()) continue;
        SCOPED_TRACE(std::string(lines[i]));
        const auto fields = CSVReader::SplitFields(lines[i]);
        // A stray comma would shift the Vietnamese text out of its column.
        ASSERT_EQ(fields.size(), 3u);
        // Each field must come through cleaning and parsing unchanged. A text such as 007 would be
        // shown as 7, and one with a backslash would lose it.
        for (const auto f : fields) {
            EXPECT_TRUE(std::holds_alternative<std::string>(CSVReader::ParseValue(CSVReader::CleanField(f))));
            EXPECT_EQ(CSVReader::CleanField(f), f) << "quotes or backslashes would be stripped";
        }
    }
}

TEST_F(GameTableTest, BothLanguagesHaveEveryKeyTheGameUses) {
    LocalizationManager* m = LocalizationManager::Instance();
    LogCapture log;
    std::map<std::string, std::string> english;
    for (int language : {0, 1}) {
        m->LoadLocalizedText(language);
        for (const auto& key : KeysTheGameUses()) {
            SCOPED_TRACE(key + " in " + LocalizationManager::getLanguageCode(language));
            // This check has to come first: for an unknown key GetLocalizedValue returns the
            // missing text, which is not empty and would pass the next line.
            ASSERT_TRUE(m->ContainsKeyLocalized(key));
            EXPECT_FALSE(m->GetLocalizedValue(key).empty());
        }
        // A copy, because the next load replaces the map that this would otherwise point into.
        if (language == 0) english = *m->localizedText;
    }
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    // The same keys in both columns; Vietnamese written with its diacritics.
    EXPECT_EQ(m->localizedText->size(), english.size());
    EXPECT_EQ(m->GetLocalizedValue("Gameplay_NewGame"), "Ván mới");
    EXPECT_EQ(m->GetLocalizedValue("Gameplay_UndoBt"), "Hoàn tác");
    EXPECT_EQ(m->GetLocalizedValue("Gameplay_HintBt"), "Gợi ý");
    EXPECT_EQ(m->GetLocalizedValue("Home_month_3"), "Tháng 3");
    for (const auto& [key, text] : english) {
        EXPECT_TRUE(m->ContainsKeyLocalized(key)) << key;
        if (key == "Gameplay_Hint_Text") {
            // Neither argument contains a brace, so any brace left in the result is a placeholder
            // that two arguments did not fill.
            for (const std::string& t : {text, m->GetLocalizedValue(key)})
                EXPECT_EQ(LocalizationManager::FormatText(t, {"<a>", "<b>"}).find("{"), std::string::npos) << t;
        }
    }
    // The tutorial pages run from 0 without gaps in both languages.
    int pages = 0;
    while (m->ContainsKeyLocalized("Tutorial_" + std::to_string(pages))) ++pages;
    // Pages counts the Vietnamese ones, as that language was loaded last. At least 7 means
    // Tutorial_0 to Tutorial_6 exist.
    EXPECT_GE(pages, 7);
    EXPECT_FALSE(english.count("Tutorial_" + std::to_string(pages)));
}

} // namespace

// Each row copies the column names: a long header over many short rows would cost thousands of
// times the text. The bounded read refuses it, quickly, and a real table still reads.
TEST(CSVReaderTest, AHeaderBombIsRefusedWithoutTheMemory) {
    std::string text;
    // 200 column names of just over 2,000 characters each make a header of about 400 KB.
    for (int c = 0; c < 200; ++c) text.append(std::string(2000, 'h')).append(std::to_string(c)).push_back(',');
    text.push_back('\n');
    // One letter and 199 commas give 200 fields, one for each column. The 5,000 rows add only
    // about 1 MB of text, but copying the names into each row would take 5,000 times 400 KB, or
    // about 2 GB.
    const std::string row = "k" + std::string(199, ',') + "\n";
    for (int r = 0; r < 5000; ++r) text.append(row);
    std::string error;
    EXPECT_TRUE(CSVReader::Read(text, eng::ReadLimits::DataFile(), &error).empty());
    // The refusal must give memory as its reason, so a rejection on other grounds does not pass.
    EXPECT_NE(error.find("memory"), std::string::npos) << error;

    // Cleared first, so the last check shows that a successful read leaves the error empty.
    error.clear();
    EXPECT_EQ(CSVReader::Read("Key,EN\na,b\n", eng::ReadLimits::DataFile(), &error).size(), 1u);
    EXPECT_TRUE(error.empty());
}
