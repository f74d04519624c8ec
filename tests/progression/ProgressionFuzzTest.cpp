// Seeded, bounded mutations of the inputs that come from outside: the deal index and the remote
// configuration document. Whatever they hold, the game gets sound values and safe paths.
#include "progression/DealPicker.h"
#include "progression/RemoteConfig.h"
#include "services/LocalRemoteConfigSource.h"
#include "rules/PlayerStat.h"

#include "engine/core/Folders.h"
#include "engine/core/Random.h"

#include "ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Applies a few random edits: cutting out a short stretch, inserting one of the pieces, or
// overwriting one character. The pieces mix JSON syntax, extreme numbers and path fragments, so a
// result may no longer parse, or may parse and carry awkward values.
std::string Mutate(std::string text, eng::Random& random) {
    static const char* pieces[] = {"\"", "{", "}", "[", "]", ",", ":", "..", "/", "\\", "-1", "1e999",
                                   "null", "true", "\"../../x\"", "99999999999", "\"a/b\"", "0.5", "\x01"};
    const int edits = random.Range(1, 6);
    // Erasing can empty the text early. The loop then ends, because there is no position left to
    // overwrite.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())));
        switch (random.Range(0, 3)) {
        case 0: text.erase(at, static_cast<std::size_t>(random.Range(1, 8))); break;
        // This relies on Range leaving out its upper bound, since the array's size is not a valid
        // index into it.
        case 1: text.insert(at, pieces[random.Range(0, static_cast<int>(std::size(pieces)))]); break;
        default: text[at] = static_cast<char>(random.Range(32, 127)); break;
        }
    }
    return text;
}

} // namespace

TEST(ProgressionFuzzTest, MutatedIndexesGiveOnlySafePaths) {
    const std::string base =
        R"({"List1":[{"list":["a_0000001","b_0000002"]},{"list":["c_0000003"]},{"list":[]}],)"
        R"("List3":[{"list":["d_0000004"]}],"DailyData":[{"list":["1/0/a_0000001","1/1/c_0000003"]},{"list":["3/0/d_0000004"]}]})";
    // The fixed seed makes a failing round repeatable. Mutations and call arguments draw from this
    // one generator, so an added draw changes the rounds after it.
    eng::Random random(2024);
    progression_test::LogCapture quiet;
    for (int i = 0; i < 400; ++i) {
        ResourcesDeskPath index;
        index.FromJson(Mutate(base, random));
        // The unmutated text has three List1 entries and one List3 entry, yet the index must come
        // out with ten, ten and two whatever was read.
        ASSERT_EQ(index.List1.size(), 10u);
        ASSERT_EQ(index.List3.size(), 10u);
        ASSERT_EQ(index.DailyData.size(), 2u);
        DealPicker picker(index, "/nonexistent-resources", random);
        for (bool draw1 : {true, false}) {
            // The first number may fall below 0 or above 100, so the picker has to cope with a
            // rate that is no percentage.
            const DealChoice choice = picker.ChooseRandom(draw1, random.Range(-50, 150), random.Range(0, 30),
                                                          MapPickingConfig());
            for (const std::string& path :
                 {choice.path, picker.DailyPath(draw1, static_cast<unsigned>(random.Range(0, 14)),
                                                static_cast<unsigned>(random.Range(0, 33)))}) {
                // An empty path is an accepted answer, as a mutation can leave nothing to choose.
                if (path.empty()) continue;
                ASSERT_TRUE(ResourcesDeskPath::ParsePath(path, nullptr, nullptr, nullptr)) << path;
                const auto joined = eng::Folders::SafeJoin("res", path + ".json");
                ASSERT_FALSE(joined.empty()) << path;
                // For example 1/0/a_0000001 becomes res, 1, 0 and a_0000001.json. An extra slash
                // inside a name would raise the count.
                ASSERT_EQ(std::distance(joined.begin(), joined.end()), 4) << path;  // res/draw/bucket/name
            }
        }
    }
}

TEST(ProgressionFuzzTest, MutatedRemoteDocumentsGiveUsableValues) {
    const std::string base =
        R"({"map_picking_config":{"P":50,"B":3,"O":4},"card_flip_duration":"0.2","card_move_duration":0.1,)"
        R"("ratting_interval":"6.5","ratting_start":1,"first_install_cinematic_sequence1":"1,2,3"})";
    eng::Random random(77);
    progression_test::LogCapture quiet;
    for (int i = 0; i < 150; ++i) {
        progression_test::TempFolder folder;
        folder.Write("r.json", Mutate(base, random));
        LocalRemoteConfigSettings settings;
        settings.file = "r.json";
        RemoteConfig config(std::make_unique<LocalRemoteConfigSource>(settings, folder.Path()));
        bool called = false;
        config.FetchDataAsync([&] { called = true; });
        // The frame limit turns a chain that does not call back into a failed assertion instead of
        // a hang.
        for (int frame = 0; frame < 20 && !called; ++frame) config.Update();
        ASSERT_TRUE(called);
        // An inserted 1e999 is beyond the range of a float, so infinity must be filtered out
        // before it reaches a duration.
        ASSERT_TRUE(std::isfinite(config.CardFlipDuration));
        ASSERT_GE(config.CardFlipDuration, 0.0f);
        ASSERT_LE(config.CardFlipDuration, 5.0f);
        ASSERT_GE(config.CardMoveDuration, 0.0f);
        ASSERT_LE(config.CardMoveDuration, 5.0f);
        PlayerStat stat;
        config.ApplyFirstInstall(stat);
        ASSERT_GE(stat.Draw1RandomWinRate, 0);
        ASSERT_LE(stat.Draw1RandomWinRate, 99);
        (void)config.first_install_cinematic_sequence1();
        (void)config.GetJson("map_picking_config");
    }
}
