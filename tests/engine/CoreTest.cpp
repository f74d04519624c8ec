/*
 * Pins down the behaviour of the core services: random ranges, tolerant JSON reading, preferences
 * kept on disk and the application's frame loop. Most tests build their own objects and check them
 * directly. The preferences tests share a fixture that moves the data folder to a temporary place,
 * and they create the owner of the preferences twice, the second time to see what really reached
 * the disk.
 */
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(RandomTest, RangesFollowTheUsualRulesAndSeedsRepeat) {
    eng::Random random(42);
    std::set<int> seen;
    // With 2000 draws over four possible values, missing one is practically impossible, and the
    // fixed seed makes each run the same.
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7); // max excluded
        seen.insert(v);
        const float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // Unlike the integer range, the float range may return its upper bound.
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed integer range returns the minimum instead of failing.
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    eng::Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
    // The distance between these bounds is 4294967295, which does not fit in an int, so the range
    // has to be computed in a wider or unsigned type.
    EXPECT_EQ(random.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(JsonTest, LenientReadingKeepsCurrentValues) {
    auto j = eng::Json::Parse(R"({"score": 12, "name": 5, "ratio": 2, "flag": "yes", "list": [1, 2, "x"],
                                   "ok": [4, 5], "whole": 3.0, "half": 3.5, "extra": {}})");
    ASSERT_TRUE(j);
    // The starting values differ from what the JSON holds, so a refused read shows up as an
    // unchanged variable.
    int score = 0, missing = 9, whole = 0, half = 1;
    std::string name = "keep";
    float ratio = 0;
    bool flag = true;
    std::vector<int> list{7}, ok;
    EXPECT_TRUE(eng::Json::ReadField(*j, "score", score));
    EXPECT_FALSE(eng::Json::ReadField(*j, "missing", missing));
    EXPECT_FALSE(eng::Json::ReadField(*j, "name", name));
    EXPECT_TRUE(eng::Json::ReadField(*j, "ratio", ratio));
    EXPECT_FALSE(eng::Json::ReadField(*j, "flag", flag));
    // One element of the wrong type refuses the whole list: the target stays {7} and does not
    // become {1, 2}.
    EXPECT_FALSE(eng::Json::ReadField(*j, "list", list));
    EXPECT_TRUE(eng::Json::ReadField(*j, "ok", ok));
    // A float with no fraction is accepted for an integer, so 3.0 gives 3, while 3.5 is refused
    // rather than rounded.
    EXPECT_TRUE(eng::Json::ReadField(*j, "whole", whole));
    EXPECT_FALSE(eng::Json::ReadField(*j, "half", half));
    EXPECT_EQ(score, 12);
    EXPECT_EQ(missing, 9);
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(ratio, 2.0f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(list, std::vector<int>{7});
    EXPECT_EQ(ok, (std::vector<int>{4, 5}));
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(half, 1);
    // A number outside the field's range is refused, never wrapped (4294967297 is not 1).
    auto big = eng::Json::Parse(R"({"n": 4294967297, "m": -1})");
    int n = 5;
    unsigned m = 6;
    EXPECT_FALSE(eng::Json::ReadField(*big, "n", n));
    EXPECT_FALSE(eng::Json::ReadField(*big, "m", m));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(m, 6u);
    EXPECT_FALSE(eng::Json::Parse("{not json"));
    eng::ordered_json record;
    record["z"] = 1;
    record["a"] = 2;
    EXPECT_EQ(eng::Json::ToText(record), R"({"z":1,"a":2})"); // declared order, compact
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("prefs-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        // Comes before a test builds its Application, so that preferences.json lands here. The
        // folder itself is not created, so saving has to be able to make it.
        eng::Folders::SetData(m_dir);
    }
    void TearDown() override {
        eng::Folders::Reset();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

TEST_F(PreferencesTest, ValuesSurviveARestartAndAreWrittenAtTheEndOfTheFrame) {
    {
        eng::Application app;
        auto& prefs = app.Service<eng::Preferences>();
        prefs.SetInt("sessionCount", 3);
        prefs.SetString("lastSessionDay", "2026-12-23");
        prefs.SetFloat("volume", 0.25f);
        // Setters change only memory; the file appears with the step. No temporary file may remain
        // beside it afterwards.
        EXPECT_FALSE(fs::exists(m_dir / "preferences.json"));
        app.Step();
        EXPECT_TRUE(fs::exists(m_dir / "preferences.json"));
        EXPECT_FALSE(fs::exists(m_dir / "preferences.json.tmp"));
        // Done after the last step, so only the save at the end of this scope can carry the
        // deletion to disk.
        prefs.DeleteKey("volume");
    }
    eng::Application app;
    auto& prefs = app.Service<eng::Preferences>();
    EXPECT_EQ(prefs.GetInt("sessionCount"), 3);
    EXPECT_EQ(prefs.GetString("lastSessionDay"), "2026-12-23");
    EXPECT_FALSE(prefs.HasKey("volume")); // saved when the application ended
    EXPECT_EQ(prefs.GetInt("lastSessionDay", -1), -1); // wrong type gives the default
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndDefaultsUsed) {
    fs::create_directories(m_dir);
    { std::ofstream(m_dir / "preferences.json") << "{\"sessionCount\": 4, broken"; }
    std::vector<std::string> lines;
    auto previous = eng::Log::SetSink([&](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
    {
        // There is no Application here: the object reads the damaged file when built and saves
        // when the scope ends, so the new value 2 is on disk before the checks below.
        eng::Preferences prefs(m_dir / "preferences.json");
        EXPECT_EQ(prefs.GetInt("sessionCount", 1), 1);
        prefs.SetInt("sessionCount", 2);
    }
    // The sink holds a reference to the local lines, so it must be replaced before the test
    // returns.
    eng::Log::SetSink(previous);
    const auto aside = eng::FileIO::CorruptCopies(m_dir / "preferences.json");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged text is preserved byte for byte, so saving the new preferences does not cost the
    // user the old content.
    EXPECT_EQ(eng::FileIO::ReadText(aside[0]).value(), "{\"sessionCount\": 4, broken");
    EXPECT_EQ(eng::Preferences(m_dir / "preferences.json").GetInt("sessionCount"), 2);
    EXPECT_FALSE(lines.empty());
}

TEST(ApplicationTest, FixedStepsCatchUpButNoMoreThanTheCap) {
    eng::Application app;
    // Half a step runs nothing but is carried over; the second half completes one step. The extra
    // 1e-9 keeps rounding from leaving the sum just short of 1/60.
    EXPECT_EQ(app.Advance(1.0 / 120.0), 0);
    EXPECT_EQ(app.Advance(1.0 / 120.0 + 1e-9), 1);
    EXPECT_EQ(app.Advance(3.0 / 60.0 + 1e-9), 3);
    EXPECT_EQ(app.GetTime().FrameCount(), 4u);
    // A two-second stall runs only the cap and drops the rest.
    EXPECT_EQ(app.Advance(2.0), app.MaxCatchUpSteps());
    // Two seconds would be 120 steps. Any backlog kept beyond the cap would run here, so 0 shows
    // it was dropped.
    EXPECT_EQ(app.Advance(0.0), 0);
    EXPECT_NEAR(app.GetTime().UnscaledDeltaTime(), 1.0f / 60.0f, 1e-7);
}

TEST(ApplicationTest, TimeScaleAndSystemsRunInPhaseOrder) {
    eng::Application app;
    std::vector<std::string> order;
    // Registered last phase first, so the expected order can come only from the phases and not
    // from the order of adding.
    app.Systems().Add(eng::FramePhase::EndOfFrame, "end", [&](eng::Application&) { order.push_back("end"); });
    app.Systems().Add(eng::FramePhase::Tweens, "tweens", [&](eng::Application&) { order.push_back("tweens"); });
    const auto inputId = app.Systems().Add(eng::FramePhase::Input, "input", [&](eng::Application& a) {
        order.push_back("input");
        // Added while the frame is running, but to a later phase, so it still runs in this same
        // step.
        a.Systems().Add(eng::FramePhase::Routines, "late", [&](eng::Application&) { order.push_back("late"); });
    });
    // A scale of 0 stops scaled time only: systems still run and the unscaled delta keeps the full
    // 0.1.
    app.GetTime().SetTimeScale(0.0f);
    app.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "late", "tweens", "end"}));
    EXPECT_EQ(app.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(app.GetTime().UnscaledDeltaTime(), 0.1f);
    // Without the removal, the input system would add another "late" system on each step and the
    // list below would hold two.
    app.Systems().Remove(inputId);
    order.clear();
    app.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "tweens", "end"}));
}

} // namespace
