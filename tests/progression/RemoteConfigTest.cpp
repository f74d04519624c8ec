/*
 * Checks how a configuration document turns into the typed values the game reads. Each test builds
 * a RemoteConfig over a LocalRemoteConfigSource, starts FetchDataAsync and then drives frames
 * until the callback arrives, because values change only through that chain. The helpers differ in
 * what they drive: RunFetch calls Update alone, while RunFetchWithNetwork also polls the web
 * layer. Temporary folders hold the documents and are declared first, so they outlive the
 * configuration that reads them.
 */
#include "progression/RemoteConfig.h"
#include "rules/PlayerStat.h"
#include "services/LocalRemoteConfigSource.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/net/NetManager.h"

#include <chrono>
#include <thread>

#include "ProgressionTestSupport.h"

#include <gtest/gtest.h>

using progression_test::LogCapture;
using progression_test::TempFolder;

namespace {

// Runs the whole fetch chain to its end, as the frame loop would.
int RunFetch(RemoteConfig& config) {
    // The callback writes to this local by reference, so the loop below has to run the chain to
    // its end before the function returns.
    bool called = false;
    config.FetchDataAsync([&] { called = true; });
    int frames = 0;
    while (!called && frames < 100) {
        config.Update();
        ++frames;
    }
    // EXPECT is used because this function returns a value, and a fatal ASSERT may only stand in a
    // function returning void.
    EXPECT_TRUE(called);
    return frames;
}

// Writes the document into the folder and returns a source whose settings name that file. The file
// name is relative to the folder, which is passed to the source as its data folder.
std::unique_ptr<LocalRemoteConfigSource> FileSource(const TempFolder& folder, const std::string& document) {
    folder.Write("remote.json", document);
    LocalRemoteConfigSettings settings;
    settings.file = "remote.json";
    return std::make_unique<LocalRemoteConfigSource>(settings, folder.Path());
}

} // namespace

TEST(RemoteConfigTest, WithoutAnyDocumentEveryValueIsItsDefault) {
    TempFolder folder;
    // The folder is empty, so Load finds no services file and the settings name no document.
    RemoteConfig config(std::make_unique<LocalRemoteConfigSource>(LocalRemoteConfigSettings::Load(folder.Path()),
                                                                  folder.Path()));
    // The chain takes several frames: nothing completes inside the call that starts it.
    EXPECT_GT(RunFetch(config), 1);
    EXPECT_TRUE(config.IsDone());
    EXPECT_FLOAT_EQ(config.CardFlipDuration, 0.125f);
    EXPECT_FLOAT_EQ(config.CardMoveDuration, 0.18f);
    EXPECT_EQ(config.ratting_interval, 5);
    EXPECT_EQ(config.ratting_start, 2);
    EXPECT_EQ(config.mapPickingConfig, MapPickingConfig());
    // The exact text pins the order of the keys as well as their default values.
    EXPECT_EQ(config.mapPickingConfig.ToText(),
              R"({"P":60,"X":10,"Y":10,"M":3,"N":2,"F":40,"L":40,"G":70,"H":20,"C":0,"D":5,"E":5,"Z":0,"O":5,"B":4})");
    EXPECT_EQ(config.minimum_app_version(), "2.1.0");
    EXPECT_TRUE(config.auto_complete_sound());
    EXPECT_EQ(config.interstitial_interval(), 119);
    EXPECT_EQ(config.first_install_cinematic_sequence1(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(config.GetJson("ad_flow_config")["interstitialAdConfigs"][0]["interval"], 2);
    // A key added to the defaults has to be counted here too.
    EXPECT_EQ(RemoteConfig::Defaults().size(), 12u);

    // Asking again while a fetch runs is answered too, at the end of that fetch.
    int answers = 0;
    // Both requests are made before any Update, so the second arrives while the first is still
    // running. Exactly two answers are expected: neither request may be dropped or answered twice.
    config.FetchDataAsync([&] { ++answers; });
    config.FetchDataAsync([&] { ++answers; });
    for (int frame = 0; frame < 20; ++frame) config.Update();
    EXPECT_EQ(answers, 2);

    PlayerStat fresh;
    // Starting from a value other than the expected one proves that ApplyFirstInstall really
    // writes the orientation.
    fresh.setting.OrientationPick = Setting::OrientationAuto;
    config.ApplyFirstInstall(fresh);
    EXPECT_EQ(fresh.setting.ThemesPick, 0);
    EXPECT_EQ(fresh.setting.OrientationPick, Setting::OrientationPortrait);
    // Both rates come out as 60, the default of P in the picking configuration.
    EXPECT_EQ(fresh.Draw1RandomWinRate, 60);
    EXPECT_EQ(fresh.Draw3RandomWinRate, 60);
}

TEST(RemoteConfigTest, FetchedDocumentOverlaysOnlyItsKeys) {
    TempFolder folder;
    // The document mixes quoted and bare numbers, and both forms have to be read. B is 0 here to
    // show that a zero counts as a given value and does not fall back to the default 4.
    RemoteConfig config(FileSource(folder, R"({"map_picking_config":{"B":0,"P":75},"ratting_interval":"7.9",
        "card_move_duration":0.3,"first_install_orientation":"1","first_install_themes":2,
        "first_install_cinematic_sequence1":"3, 1,4"})"));
    RunFetch(config);
    // Starting from a default object means that the keys the document leaves out are compared too.
    MapPickingConfig expected;
    expected.B = 0;
    expected.P = 75;
    EXPECT_EQ(config.mapPickingConfig, expected);
    // The fraction is cut off, not rounded: the text 7.9 gives 7.
    EXPECT_EQ(config.ratting_interval, 7);
    EXPECT_FLOAT_EQ(config.CardMoveDuration, 0.3f);
    EXPECT_FLOAT_EQ(config.CardFlipDuration, 0.125f);
    // The blank after the first comma in the list text is tolerated.
    EXPECT_EQ(config.first_install_cinematic_sequence1(), (std::vector<std::int32_t>{3, 1, 4}));
    PlayerStat fresh;
    config.ApplyFirstInstall(fresh);
    EXPECT_EQ(fresh.setting.ThemesPick, 2);
    EXPECT_EQ(fresh.setting.OrientationPick, Setting::OrientationLandscape);
    EXPECT_EQ(fresh.Draw1RandomWinRate, 75);
}

TEST(RemoteConfigTest, BadValuesKeepTheirDefaultsAndWarn) {
    TempFolder folder;
    // Each value fails in its own way: words where numbers belong, a fraction or 1e12 for an
    // integer key, a negative duration, trailing characters, and text that does not parse. Compare
    // interstitial_interval, which refuses 12.5, with ratting_interval, which accepts a fraction
    // and cuts it.
    RemoteConfig config(FileSource(folder, R"({"map_picking_config":{"B":"often","O":2.5,"X":1e12,"Y":7},
        "card_flip_duration":"fast","card_move_duration":-1,"ratting_interval":"1e300","ratting_start":"nan",
        "auto_complete_sound":"1x","interstitial_interval":"12.5","first_install_themes":"-4",
        "first_install_orientation":"", "first_install_cinematic_sequence1":"0,,2","ad_flow_config":"{oops",
        "minimum_app_version":""})"));
    // The capture has to be in place before the fetch, since the warnings are raised while values
    // are read.
    LogCapture log;
    RunFetch(config);
    MapPickingConfig expected;
    expected.Y = 7;  // the one usable key is taken
    EXPECT_EQ(config.mapPickingConfig, expected);
    EXPECT_FLOAT_EQ(config.CardFlipDuration, 0.125f);
    EXPECT_FLOAT_EQ(config.CardMoveDuration, 0.18f);
    EXPECT_EQ(config.ratting_interval, 5);
    EXPECT_EQ(config.ratting_start, 2);
    EXPECT_TRUE(config.auto_complete_sound());
    EXPECT_EQ(config.interstitial_interval(), 119);
    EXPECT_EQ(config.first_install_cinematic_sequence1(), (std::vector<std::int32_t>{0, 2}));
    // Text that is not valid JSON must still yield an object, so callers can look up keys without
    // checking the type first.
    EXPECT_TRUE(config.GetJson("ad_flow_config").is_object());
    PlayerStat fresh;
    config.ApplyFirstInstall(fresh);
    EXPECT_EQ(fresh.setting.ThemesPick, 0);
    EXPECT_EQ(fresh.setting.OrientationPick, Setting::OrientationPortrait);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "card_flip_duration"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "map_picking_config"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "interstitial_interval"));
}

TEST(RemoteConfigTest, UnusableDocumentsChangeNothingAndTheChainStillEnds) {
    // The list holds broken JSON, valid JSON that is not an object, an empty file, and 2 << 20 =
    // 2,097,152 blanks, which is 2 MiB.
    const std::vector<std::string> documents = {"not json", "[1,2,3]", "\"text\"", "", std::string(2 << 20, ' ')};
    for (const auto& document : documents) {
        // The trace is cut to 20 characters so that the huge document does not flood a failure
        // message.
        SCOPED_TRACE(document.substr(0, 20));
        TempFolder folder;
        LogCapture log;
        RemoteConfig config(FileSource(folder, document));
        RunFetch(config);
        EXPECT_EQ(config.mapPickingConfig, MapPickingConfig());
        EXPECT_FLOAT_EQ(config.CardMoveDuration, 0.18f);
        EXPECT_GE(log.Count(eng::LogLevel::Warning), 1u);
    }
    // A missing file, and a file setting that tries to leave the data folder.
    for (const std::string file : {"missing.json", "../outside.json", "/etc/passwd"}) {
        TempFolder folder;
        LocalRemoteConfigSettings settings;
        settings.file = file;
        RemoteConfig config(std::make_unique<LocalRemoteConfigSource>(settings, folder.Path()));
        // RunFetch itself expects the callback, so this also checks that a file that cannot be
        // used does not stall the chain.
        RunFetch(config);
        EXPECT_EQ(config.GetString("minimum_app_version"), "2.1.0") << file;
    }
}

TEST(RemoteConfigTest, ServicesFileChoosesTheDocument) {
    TempFolder folder;
    // The document's path is relative to the data folder and may include a subfolder.
    folder.Write("services.json", R"({"remote_config":{"file":"conf/remote.json"},"analytics":{}})");
    folder.Write("conf/remote.json", R"({"auto_complete_sound":0,"interstitial_interval":5000000000})");
    RemoteConfig config(std::make_unique<LocalRemoteConfigSource>(LocalRemoteConfigSettings::Load(folder.Path()),
                                                                  folder.Path()));
    EXPECT_TRUE(config.auto_complete_sound());  // not fetched yet: the default
    RunFetch(config);
    EXPECT_FALSE(config.auto_complete_sound());
    // The value is above 4,294,967,295, the largest 32-bit number, so it survives only if it is
    // kept in 64 bits throughout.
    EXPECT_EQ(config.interstitial_interval(), 5000000000LL);
    // The origin is tracked for each key: one fetched document leaves the keys it does not name
    // marked as defaults.
    EXPECT_EQ(config.Source().GetSource("auto_complete_sound"), RemoteConfigValueSource::Remote);
    EXPECT_EQ(config.Source().GetSource("card_flip_duration"), RemoteConfigValueSource::Default);

    TempFolder broken;
    broken.Write("services.json", "{remote");
    LogCapture log;
    // A services file that does not parse acts like one that names no document, apart from the
    // warning.
    EXPECT_TRUE(LocalRemoteConfigSettings::Load(broken.Path()).file.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "services.json"));
}

TEST(RemoteConfigTest, VersionsCompareByNumberedParts) {
    struct Case {
        const char* app;
        const char* minimum;
        bool update;
    };
    // Parts compare as numbers, so 2.10.0 is newer than 2.9.0 although plain text order says
    // otherwise. An absent part counts as zero, which makes 2.1 equal to 2.1.0, and suffixes that
    // differ only in letter case ask for no update.
    const Case cases[] = {
        {"2.1.0", "2.1.1", true},  {"2.1.0", "2.1.0", false}, {"2.10.0", "2.9.0", false},
        {"2.9.0", "2.10.0", true}, {"2.1", "2.1.0", false},   {"3.0.0", "2.1.0", false},
        {"1.9.9", "2.1.0", true},  {"2.1.0-RC", "2.1.0-rc", false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // The minimum is pasted into the JSON unescaped, so the versions in the table must not
        // contain quotes or backslashes.
        folder.Write("remote.json", std::string(R"({"minimum_app_version":")") + c.minimum + "\"}");
        LocalRemoteConfigSettings settings;
        settings.file = "remote.json";
        RemoteConfig config(std::make_unique<LocalRemoteConfigSource>(settings, folder.Path()));
        RunFetch(config);
        EXPECT_EQ(config.IsUpdateRequired(c.app), c.update) << c.app << " vs " << c.minimum;
    }
}

namespace {

// Runs the chain with the web layer polled as a frame loop would, for at most a few seconds.
bool RunFetchWithNetwork(RemoteConfig& config) {
    bool called = false;
    config.FetchDataAsync([&] { called = true; });
    // At most 500 frames with a 10 ms pause each give about five seconds. A timeout is returned as
    // false, which lets the caller stop with ASSERT.
    for (int frame = 0; frame < 500 && !called; ++frame) {
        eng::NetManager::Default().Poll();
        config.Update();
        if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return called;
}

} // namespace

TEST(RemoteConfigTest, DocumentFromAUrlAndAFailedFetch) {
    TempFolder folder;
    // Here map_picking_config is a string that itself contains JSON, unlike the plain object used
    // in the tests above. Both forms must be read, and keys the inner text leaves out keep their
    // defaults, such as B at 4.
    folder.Write("served.json", R"({"card_flip_duration":"0.25","map_picking_config":"{\"O\":9}"})");
    LocalRemoteConfigSettings settings;
    // A file URL sends the request through the web layer without needing a server.
    settings.url = "file://" + (folder.Path() / "served.json").string();
    RemoteConfig config(std::make_unique<LocalRemoteConfigSource>(settings, folder.Path()));
    ASSERT_TRUE(RunFetchWithNetwork(config));
    EXPECT_FLOAT_EQ(config.CardFlipDuration, 0.25f);
    EXPECT_EQ(config.mapPickingConfig.O, 9);
    EXPECT_EQ(config.mapPickingConfig.B, 4);

    LogCapture log;
    settings.url = "file://" + (folder.Path() / "absent.json").string();
    RemoteConfig offline(std::make_unique<LocalRemoteConfigSource>(settings, folder.Path()));
    // A failed transfer must still end in the callback. The duration then stays at its default and
    // a warning is logged.
    ASSERT_TRUE(RunFetchWithNetwork(offline));
    EXPECT_FLOAT_EQ(offline.CardFlipDuration, 0.125f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "failed"));
}

TEST(RemoteConfigTest, AsAnApplicationServiceTheFrameLoopDeliversTheChain) {
    TempFolder folder;
    folder.Write("services.json", R"({"remote_config":{"file":"r.json"}})");
    folder.Write("r.json", R"({"ratting_start":"3.7"})");
    // The service is created by the application and gets no folder from the test, so the data
    // folder has to be set before the service is first asked for.
    eng::Folders::SetData(folder.Path());
    {
        // The inner scope destroys the application while the data folder is still set and its
        // files still exist.
        eng::Application app;
        auto& config = app.Service<RemoteConfig>();
        bool called = false;
        config.FetchDataAsync([&] { called = true; });
        EXPECT_FALSE(called);
        // The test does not call Update itself: stepping the application has to drive the service.
        for (int frame = 0; frame < 20 && !called; ++frame) app.Step(1.0f / 60.0f);
        EXPECT_TRUE(called);
        EXPECT_EQ(config.ratting_start, 3);
    }
    // Without the reset, later tests in the same process would be left with a data folder that is
    // about to be deleted. The checks above use EXPECT, which carries on after a failure, so this
    // line is still reached.
    eng::Folders::Reset();
}
