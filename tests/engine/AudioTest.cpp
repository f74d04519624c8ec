/*
 * Drives clips, sources and the audio device with generated WAV files. A play listener records
 * what was requested rather than what was heard, so most checks hold on machines without sound
 * output. Each test owns an Application, whose Step moves fades and pending destruction forward.
 * The device, listener, log sink and resource folder are shared by the whole process, so TearDown
 * detaches them from the fixture before it goes away.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 16-bit mono PCM WAV of a quiet tone.
void WriteWav(const fs::path& path, float seconds) {
    const std::uint32_t rate = 22050;
    // Two seconds give 44100 samples and half a second gives 11025; a fraction of a sample is cut
    // off.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> data(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        data[i] = static_cast<std::int16_t>(2000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / rate));
    // Copies the value's bytes as they lie in memory, which is the little-endian order WAV needs
    // when the host is little-endian too.
    auto put32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    fs::create_directories(path.parent_path());
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus two per
    // sample, so 11025 samples give 22086.
    put32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second
    // (44100 here), bytes per frame and bits per sample. The order and widths are fixed by the
    // format.
    put32(o, 16);
    put16(o, 1);
    put16(o, 1);
    put32(o, rate);
    put32(o, rate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples * 2));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("audio-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        // WriteWav also creates the Sounds folder, so it has to run before Broken.wav is written
        // with a plain stream.
        WriteWav(m_dir / "Sounds" / "Button.wav", 2.0f);
        WriteWav(m_dir / "Sounds" / "Win.wav", 0.5f);
        { std::ofstream(m_dir / "Sounds" / "Broken.wav") << "not a sound"; }
        eng::Folders::SetResources(m_dir);
        m_previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            m_log.emplace_back(level, std::string(line));
        });
        // Records one entry per play request, in order, marking looped ones: "Win" played in a
        // loop becomes "Win(loop)". The volume is not recorded.
        eng::AudioDevice::SetPlayListener([this](const eng::AudioClip& clip, bool loop) {
            m_played.push_back(clip.Name() + (loop ? "(loop)" : ""));
        });
        m_app.Scenes().CreateScene("Audio");
    }
    void TearDown() override {
        // The listener captures this fixture, so it is emptied first, before anything else here or
        // in a later test can call it.
        eng::AudioDevice::SetPlayListener({});
        eng::AudioDevice::Close();
        eng::AudioDevice::SetMuted(false);
        eng::Log::SetSink(m_previousSink);
        eng::Folders::Reset();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    std::vector<std::pair<eng::LogLevel, std::string>> m_log;
    std::vector<std::string> m_played;
    eng::Log::Sink m_previousSink;
    // Built with the fixture, before SetUp, and destroyed after TearDown, when the listener and
    // sink no longer point into these members.
    eng::Application m_app;
};

TEST_F(AudioTest, ClipsLoadByPathAndPlayOnSources) {
    auto button = eng::AudioClip::Load("Sounds/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), "Button");
    EXPECT_EQ(eng::AudioClip::Load("Sounds/Button"), button); // loaded once
    auto* source = eng::GameObject::Create("Fx")->AddComponent<eng::AudioSource>();
    source->PlayOneShot(button);
    source->PlayOneShot(button, 0.5f); // overlapping
    auto* win = eng::GameObject::Create("WinMusic")->AddComponent<eng::AudioSource>();
    win->SetClip(eng::AudioClip::Load("Sounds/Win"));
    win->SetLoop(true);
    win->Play();
    EXPECT_TRUE(win->IsPlaying());
    win->Stop();
    EXPECT_FALSE(win->IsPlaying());
    // Both one-shots on the same source count, since the second does not replace the first, and
    // Stop adds no entry.
    EXPECT_EQ(m_played, (std::vector<std::string>{"Button", "Button", "Win(loop)"}));
    // The length comes from decoded samples, and a clip loaded without a device has none, so this
    // is checked only when one is open.
    if (eng::AudioDevice::IsOpen()) {
        EXPECT_NEAR(button->Length(), 2.0f, 0.05f);
    }
}

TEST_F(AudioTest, MissingOrBrokenClipIsALogLineAndSilence) {
    EXPECT_EQ(eng::AudioClip::Load("Sounds/Nothing"), nullptr);
    ASSERT_FALSE(m_log.empty());
    EXPECT_NE(m_log.back().second.find("Sounds/Nothing"), std::string::npos);
    auto* source = eng::GameObject::Create("Fx")->AddComponent<eng::AudioSource>();
    // A null clip and a source without a clip must both be tolerated, so callers can pass on the
    // result of a failed Load unchecked.
    source->PlayOneShot(nullptr);
    source->Play(); // no clip
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(eng::AudioClip::Load("Sounds/Broken"), nullptr);
}

TEST_F(AudioTest, FadeTweensTheVolumeAndDestroyStopsTheSource) {
    auto* go = eng::GameObject::Create("WinMusic");
    auto* win = go->AddComponent<eng::AudioSource>();
    win->SetClip(eng::AudioClip::Load("Sounds/Win"));
    win->SetLoop(true);
    win->Play();
    auto fade = win->FadeVolume(0.0f, 0.3f);
    int stopped = 0;
    // The callback holds references to locals of this test, which is fine because the fade
    // completes within the loops below.
    fade->OnComplete([&] {
        win->Stop();
        ++stopped;
    });
    // At 60 steps a second the 0.3 second fade takes 18 steps: 10 leave it partway, and 15 more
    // carry it past the end. The callback must still run only once.
    for (int i = 0; i < 10; ++i) m_app.Step();
    EXPECT_GT(win->Volume(), 0.0f);
    EXPECT_LT(win->Volume(), 1.0f);
    for (int i = 0; i < 15; ++i) m_app.Step();
    EXPECT_FLOAT_EQ(win->Volume(), 0.0f);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(win->IsPlaying());

    // A fade running when its source is destroyed dies with it.
    win->SetVolume(1.0f);
    win->Play();
    auto second = win->FadeVolume(0.0f, 1.0f);
    eng::Object::Destroy(go);
    // Destruction is carried out by the step, so the fade is checked after it. From here on go and
    // win must not be used, while the fade's own handle stays valid.
    m_app.Step();
    EXPECT_FALSE(second->IsActive());
    // The fade would have lasted 60 steps; 70 run past its natural end, so one that survived would
    // touch the destroyed source here.
    for (int i = 0; i < 70; ++i) m_app.Step();
}

TEST_F(AudioTest, FolderLoadingAndApplicationPause) {
    const auto clips = eng::AudioClip::LoadFolder("Sounds"); // Broken.wav is left out
    // Asserted, not just expected, because the lines below index into the list. They also rely on
    // the clips coming in name order.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->Name(), "Button");
    EXPECT_EQ(clips[1]->Name(), "Win");
    auto* win = eng::GameObject::Create("WinMusic")->AddComponent<eng::AudioSource>();
    win->SetClip(clips[1]);
    win->SetLoop(true);
    win->Play();
    m_app.SetPaused(true);
    EXPECT_TRUE(win->IsPlaying()); // paused, not stopped
    m_app.SetPaused(false);
    EXPECT_TRUE(win->IsPlaying());
    win->Stop();
}

TEST_F(AudioTest, MasterMuteAndVolume) {
    // Values above 1 are clamped to 1.
    eng::AudioDevice::SetMasterVolume(2.0f);
    EXPECT_FLOAT_EQ(eng::AudioDevice::MasterVolume(), 1.0f);
    eng::AudioDevice::SetMasterVolume(0.5f);
    eng::AudioDevice::SetMuted(true);
    // Muting brings only the effective volume to 0; the 0.5 set before is kept and returns once
    // mute is lifted.
    EXPECT_FLOAT_EQ(eng::AudioDevice::EffectiveMasterVolume(), 0.0f);
    auto* source = eng::GameObject::Create("Fx")->AddComponent<eng::AudioSource>();
    source->PlayOneShot(eng::AudioClip::Load("Sounds/Button")); // muted, still requested
    EXPECT_EQ(m_played.size(), 1u);
    eng::AudioDevice::SetMuted(false);
    EXPECT_FLOAT_EQ(eng::AudioDevice::EffectiveMasterVolume(), 0.5f);
    // TearDown resets mute but not the master volume, so the test restores it for those that
    // follow.
    eng::AudioDevice::SetMasterVolume(1.0f);
}

TEST_F(AudioTest, NoAudioDeviceIsSilentAndLoggedOnceAsInformation) {
    // Starts from a closed device so that Open has to try again, this time with the driver named
    // in the environment.
    eng::AudioDevice::Close();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the text getenv points to; afterwards previous is only
    // tested for null.
    const std::string saved = previous ? previous : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(eng::AudioDevice::Open());
    // The second attempt fails as well but must not log again, which the count of "silent" lines
    // below checks.
    EXPECT_FALSE(eng::AudioDevice::Open());
    auto clip = eng::AudioClip::Load("Sounds/Win");
    ASSERT_NE(clip, nullptr); // found by name even without samples
    EXPECT_FALSE(clip->HasSamples());
    auto* source = eng::GameObject::Create("WinMusic")->AddComponent<eng::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    // Playing is tracked by the source itself, so a looping one reports it until Stop even with no
    // device behind it.
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    int infos = 0;
    for (const auto& [level, line] : m_log) {
        EXPECT_NE(level, eng::LogLevel::Error) << line;
        if (line.find("silent") != std::string::npos) ++infos;
    }
    EXPECT_EQ(infos, 1);
    eng::AudioDevice::Close();
    if (previous) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
