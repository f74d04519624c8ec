// The sound player: names ignoring case, the switch, auto-play, the foundation series and the
// win music, heard through the audio device's play listener.
#include "presentation/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "session/GameStates.h"
#include "rules/LocationCodes.h"
#include "ui/HEventSystem.h"
#include "tests/presentation/PresentationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives a real AudioManager in a stepped application and judges it by the clip names that reach
// the audio device. The play listener appends each started clip to a list, a log sink collects
// warnings, and the tests compare those lists after calling the manager directly or raising events
// on the hub. SetUp steps the application once and then clears the played list, so start-up sounds
// don't count. The parameterised series test inherits this fixture and feeds it rows of pauses,
// while the last test builds its own application because it needs two managers.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AudioDevice::SetPlayListener([this](const eng::AudioClip& clip, bool loop) {
            played.push_back(clip.Name());
            if (clip.Name() == "Win") winLooped = loop;
        });
        // The replaced sink is kept so that TearDown can put it back for the tests that follow.
        previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
        });
        audio = eng::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        app.Step();
        ASSERT_FALSE(audio->sounds.empty()) << "the generated sounds were not found";
        // One clip for each note from Foundation_01 to Foundation_13. The series that climbs to
        // the top note depends on this count.
        ASSERT_EQ(audio->FoundationSound.size(), 13u);
        played.clear();
    }
    void TearDown() override {
        // The listener and the sink both capture this fixture, so they must be detached before its
        // members are destroyed. Otherwise a later sound or log line would write into dead
        // vectors.
        eng::AudioDevice::SetPlayListener(nullptr);
        eng::Log::SetSink(previousSink);
    }
    void Wait(float seconds) {
        // Counts sixty steps to the second and rounds to the nearest, so 0.15 s is 9 steps. Plain
        // truncation could lose a step when the product lands just under a whole number.
        const int frames = int(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) app.Step();
    }

    // Declared before the application so that it outlives it: members are destroyed in reverse
    // order.
    TempDataFolder data;
    eng::Application app;
    AudioManager* audio = nullptr;
    std::vector<std::string> played;
    std::vector<std::string> warnings;
    // Starts as true so that a later false can only have come from the listener seeing the win
    // clip.
    bool winLooped = true;
    eng::Log::Sink previousSink;
};

TEST_F(AudioManagerTest, NamesMatchIgnoringCaseAndAMissingNameWarns) {
    audio->Play("button");
    audio->Play("CARDFLICK_01");
    audio->Play("Refill stock 2");
    // The listener reports each clip's own spelling, not the one asked for, so "button" comes back
    // as "Button".
    EXPECT_EQ(played, (std::vector<std::string>{"Button", "CardFlick_01", "Refill stock 2"}));
    played.clear();
    audio->Play("Trumpet");
    EXPECT_TRUE(played.empty());
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "Sound: Trumpet not found!");
}

TEST_F(AudioManagerTest, EffectsOffSilenceEverythingButStillStopTheWinMusic) {
    audio->PlayWin();
    ASSERT_TRUE(audio->winAudioSource->IsPlaying());
    // The win music is already running here. Clearing the list leaves only what is started after
    // the switch goes off.
    played.clear();
    audio->SoundEffect(false);
    audio->Play("Button");
    audio->PlayFoundation();
    audio->PlayWin();
    EXPECT_TRUE(played.empty());
    audio->endWinSound();
    // Waits a little longer than the fade, so that a last partial frame can't fail the check.
    Wait(AudioManager::kWinFade + 0.1f);
    EXPECT_FALSE(audio->winAudioSource->IsPlaying());
}

TEST_F(AudioManagerTest, WinMusicPlaysOnceAndFadesOut) {
    audio->PlayWin();
    EXPECT_EQ(played, (std::vector<std::string>{"Win"}));
    EXPECT_FALSE(winLooped);
    EXPECT_FLOAT_EQ(audio->winAudioSource->Volume(), 1.0f);
    audio->endWinSound();
    // Nine frames in, the volume must lie between the two ends, which rules out an abrupt stop.
    // The next wait brings the total to 0.35 s, by which time the source must have stopped.
    Wait(0.15f);
    EXPECT_TRUE(audio->winAudioSource->IsPlaying());
    EXPECT_GT(audio->winAudioSource->Volume(), 0.2f);
    EXPECT_LT(audio->winAudioSource->Volume(), 0.8f);
    Wait(0.2f);
    EXPECT_FALSE(audio->winAudioSource->IsPlaying());
    // A new win after a fade plays at full volume again.
    audio->PlayWin();
    // Longer than the whole fade above took, so a fade left running from the first win would lower
    // the volume or stop the source before the checks.
    Wait(0.5f);
    EXPECT_TRUE(audio->winAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(audio->winAudioSource->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, AutoPlaySilencesEffectsButNotFoundationNotes) {
    auto* states = eng::GameObject::Create("GameStates")->AddComponent<GameStates>();
    states->currentGameState.isAutoPlay = true;
    audio->Play("CardDown_01");
    audio->PlayFoundation();
    EXPECT_EQ(played, (std::vector<std::string>{"Foundation_01"}));
    // The flag counts at the moment of the call: the next Play sounds without a step in between.
    states->currentGameState.isAutoPlay = false;
    audio->Play("CardDown_01");
    EXPECT_EQ(played.back(), "CardDown_01");
}

// The sound follows what the table shows and the dialogs' showing, as the hub reports them.
TEST_F(AudioManagerTest, TheTablesCuesAndTheDialogsPlayTheirSounds) {
    auto cue = [](TableCue::Kind kind, int to = Location::None, int count = 0) {
        TableCue c;
        c.kind = kind;
        c.card = 0;
        c.to = to;
        c.count = count;
        return c;
    };
    struct Case {
        TableCue cue;
        const char* sound; // "" for none
    };
    // The rows pin down where the choice forks. Landed at 3 gives CardDown_01 but at the first
    // foundation a note, AutoLanded gives a note even at 2, and StockDealt and Recycled choose by
    // count, so recycling 1 sounds like drawing 1.
    const Case cases[] = {
        {cue(TableCue::Kind::Picked), "CardPick_01"},
        {cue(TableCue::Kind::Refused), "Error feedback"},
        {cue(TableCue::Kind::Landed, 3), "CardDown_01"},
        {cue(TableCue::Kind::Landed, Location::FirstFoundation), "Foundation_01"},
        {cue(TableCue::Kind::AutoLanded, 2), "Foundation_01"},
        {cue(TableCue::Kind::Dealt), "New Deal"},
        {cue(TableCue::Kind::StockDealt, Location::None, 1), "CardDraw1_01"},
        {cue(TableCue::Kind::StockDealt, Location::None, 3), "CardDraw3_01"},
        {cue(TableCue::Kind::Recycled, Location::None, 1), "CardDraw1_01"},
        {cue(TableCue::Kind::Recycled, Location::None, 9), "Refill stock 2"},
        {cue(TableCue::Kind::Undone), "Undo"},
        {cue(TableCue::Kind::Turned), ""}, // the turn's animation plays its own sound
    };
    HEventSystem* hub = HEventSystem::Instance();
    for (const Case& c : cases) {
        played.clear();
        Wait(AudioManager::kResetTime + 0.2f); // every foundation note starts the series again
        // The list is compared with no step in between, so the sound must start while the cue is
        // being raised.
        hub->TableCued.Raise(c.cue);
        const std::vector<std::string> expected = *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{};
        EXPECT_EQ(played, expected) << "cue " << int(c.cue.kind) << " to " << c.cue.to << " count " << c.cue.count;
    }
    played.clear();
    hub->DialogShown.Raise(true);
    hub->DialogShown.Raise(false);
    EXPECT_EQ(played, (std::vector<std::string>{"UI Open", "UI Close"}));
    // Without the remote value's consent, auto-complete lays its cards silently.
    auto* states = eng::GameObject::Create("GameStates")->AddComponent<GameStates>();
    // The AutoLanded row above sounded its note before this test had created a GameStates. Several
    // long waits have passed since that note, so silence here can't come from two notes falling
    // too close together.
    states->auto_complete_sound = false;
    played.clear();
    hub->TableCued.Raise(cue(TableCue::Kind::AutoLanded, Location::FirstFoundation));
    EXPECT_TRUE(played.empty());
}

// Arrivals on the foundations separated by the given pauses, and the note each one sounds ("" for
// silence).
struct SeriesCase {
    // Becomes the last part of the test's name, so it must be unique and hold only characters that
    // a test name allows.
    const char* name;
    // One entry fewer than the notes, because the first arrival has no pause before it.
    std::vector<float> gaps; // seconds before each arrival after the first
    std::vector<std::string> notes;
};

class FoundationSeriesTest : public AudioManagerTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(FoundationSeriesTest, NotesClimbResetAndSkip) {
    const SeriesCase& c = GetParam();
    std::vector<std::string> heard;
    // Records an empty entry for a silent arrival, so that what was heard stays lined up with the
    // expected notes.
    auto arrive = [&] {
        played.clear();
        audio->PlayFoundation();
        heard.push_back(played.empty() ? "" : played.front());
    };
    arrive();
    for (float gap : c.gaps) {
        Wait(gap);
        arrive();
    }
    EXPECT_EQ(heard, c.notes);
}

// The 6.5 s and 7.2 s rows bracket the reset time from both sides. In the too-close row, 0.05 s is
// 3 frames: that arrival is silent, and the next one sounds Foundation_02, not 03. In the last row
// 13 pauses make 14 arrivals, one more than there are notes, so Foundation_13 sounds twice.
INSTANTIATE_TEST_SUITE_P(
    Audio, FoundationSeriesTest,
    ::testing::Values(
        SeriesCase{"FiveQuickArrivalsClimb", {0.3f, 0.3f, 0.3f, 0.3f},
                   {"Foundation_01", "Foundation_02", "Foundation_03", "Foundation_04", "Foundation_05"}},
        SeriesCase{"SevenSecondsOfSilenceStartOver", {0.3f, 7.2f, 0.3f},
                   {"Foundation_01", "Foundation_02", "Foundation_01", "Foundation_02"}},
        SeriesCase{"AShorterPauseKeepsClimbing", {0.3f, 6.5f}, {"Foundation_01", "Foundation_02", "Foundation_03"}},
        SeriesCase{"TooCloseIsSilentAndDoesNotAdvance", {0.05f, 0.3f}, {"Foundation_01", "", "Foundation_02"}},
        SeriesCase{"TheTopNoteRepeats",
                   {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
                   {"Foundation_01", "Foundation_02", "Foundation_03", "Foundation_04", "Foundation_05",
                    "Foundation_06", "Foundation_07", "Foundation_08", "Foundation_09", "Foundation_10",
                    "Foundation_11", "Foundation_12", "Foundation_13", "Foundation_13"}}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

TEST(AudioManagerSingle, ALaterManagerRemovesItself) {
    TempDataFolder data;
    eng::Application app;
    auto* first = eng::GameObject::Create("A")->AddComponent<AudioManager>();
    auto* second = eng::GameObject::Create("B")->AddComponent<AudioManager>();
    app.Step();
    app.Step();
    EXPECT_EQ(AudioManager::instance.Get(), first);
    EXPECT_EQ(AudioManager::Instance(), first);
    // Looks the object up by name instead of using the second pointer, which must not be followed
    // once its object is gone.
    EXPECT_EQ(eng::GameObject::Find("B"), nullptr);
    (void)second;
}

} // namespace
