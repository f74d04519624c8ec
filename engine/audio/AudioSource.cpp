/*
 * Plays one main clip and overlapping one-shots on mixer channels, remembering each as a voice of
 * channel, chunk and scale. The mixer gives a finished channel to whoever plays next, so stopping,
 * pausing and volume changes first ask VoiceAlive, which compares the voice with an owner table
 * shared by the sources. Play and PlayOneShot write that table as soon as the mixer has picked a
 * channel. The constructor registers for master volume changes, and the destructor unregisters
 * before it stops the sounds.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/tween/Tweens.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>

namespace eng {
namespace {

// Which source started the sound on each mixer channel: a channel that finished may be taken by
// another source, and only the owner may change or stop it.
std::array<const AudioSource*, 64>& Owners() {
    static std::array<const AudioSource*, 64> owners{};
    return owners;
}

// Adding 0.5 rounds to the nearest step: with the mixer's maximum of 128, 0.7 gives 89.6, then
// 90.1, cut to 90.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

} // namespace

AudioSource::AudioSource() {
    m_volumeListener = AudioDevice::AddVolumeListener([this] { ApplyVolume(); });
}

AudioSource::~AudioSource() {
    AudioDevice::RemoveVolumeListener(m_volumeListener);
    StopAll();
}

bool AudioSource::VoiceAlive(const Voice& voice) const {
    if (voice.channel < 0 || !AudioDevice::IsOpen()) return false;
    if (static_cast<std::size_t>(voice.channel) >= Owners().size()) return false;
    // The owner alone is not enough, since this source may reuse its own channel. If the main clip
    // ended on channel 3 and a one-shot now plays there, the owner still matches but the chunk
    // differs, so the main voice counts as over.
    return Owners()[static_cast<std::size_t>(voice.channel)] == this && Mix_Playing(voice.channel) &&
           Mix_GetChunk(voice.channel) == voice.chunk;
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (!AudioDevice::IsOpen()) return;
    const float master = AudioDevice::EffectiveMasterVolume();
    if (VoiceAlive(m_main)) Mix_Volume(m_main.channel, ToMixVolume(m_volume * master));
    for (const Voice& v : m_oneShots) {
        // The factors multiply: volume 0.5, scale 0.5 and master 0.8 give 0.2, which is mixer
        // volume 26.
        if (VoiceAlive(v)) Mix_Volume(v.channel, ToMixVolume(m_volume * v.scale * master));
    }
}

void AudioSource::Play() {
    if (!m_clip) return;
    if (VoiceAlive(m_main)) Mix_HaltChannel(m_main.channel);
    m_main = {};
    // The logical state and the play listener are updated before the device is checked, so a
    // silent run reports the same plays as an audible one.
    m_playing = true;
    AudioDevice::NotifyPlay(*m_clip, m_loop);
    if (!m_clip->m_chunk || !AudioDevice::IsOpen()) return;
    // The first -1 asks for any free channel; the last argument counts repeats, so -1 loops
    // without end and 0 plays once.
    const int channel = Mix_PlayChannel(-1, m_clip->m_chunk, m_loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= Owners().size()) return; // every channel busy
    Owners()[static_cast<std::size_t>(channel)] = this;
    m_main = {channel, m_clip->m_chunk, 1.0f};
    // A mixer channel keeps the volume of its previous sound, so it has to be set again for each
    // play.
    ApplyVolume();
}

void AudioSource::Stop() {
    m_playing = false;
    if (VoiceAlive(m_main)) Mix_HaltChannel(m_main.channel);
    m_main = {};
}

void AudioSource::Pause() {
    if (VoiceAlive(m_main)) Mix_Pause(m_main.channel);
}

void AudioSource::UnPause() {
    if (VoiceAlive(m_main)) Mix_Resume(m_main.channel);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    AudioDevice::NotifyPlay(*clip, false);
    if (!clip->m_chunk || !AudioDevice::IsOpen()) return;
    // Forget one-shots that have ended.
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                    [this](const Voice& v) { return !VoiceAlive(v); }),
                     m_oneShots.end());
    // Runs after the ended voices are gone: a clip reference is dropped once no remaining one-shot
    // uses its chunk. A clip played twice keeps both references until both plays have ended.
    m_oneShotClips.erase(std::remove_if(m_oneShotClips.begin(), m_oneShotClips.end(),
                                        [this](const AudioClipPtr& c) {
                                            return std::none_of(m_oneShots.begin(), m_oneShots.end(),
                                                                [&](const Voice& v) { return v.chunk == c->m_chunk; });
                                        }),
                         m_oneShotClips.end());
    const int channel = Mix_PlayChannel(-1, clip->m_chunk, 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= Owners().size()) return;
    Owners()[static_cast<std::size_t>(channel)] = this;
    const Voice voice{channel, clip->m_chunk, std::clamp(volumeScale, 0.0f, 1.0f)};
    m_oneShots.push_back(voice);
    m_oneShotClips.push_back(clip);
    Mix_Volume(channel, ToMixVolume(m_volume * voice.scale * AudioDevice::EffectiveMasterVolume()));
}

bool AudioSource::IsPlaying() const {
    if (!m_playing) return false;
    // With a device the mixer decides, so a finished single play reads as false although m_playing
    // is still set. A paused one still counts as playing.
    if (m_clip && m_clip->m_chunk && AudioDevice::IsOpen()) return VoiceAlive(m_main);
    // Silent: a looping clip plays until stopped; a single play is over at once.
    return m_loop;
}

ValueTweenPtr<float> AudioSource::FadeVolume(float to, float duration) {
    // The callbacks hold a Ref instead of a bare pointer and test it on each use, so a source
    // destroyed during the fade is not touched.
    Ref<AudioSource> self(this);
    auto tween = Tweens::Fade(
        this, [self] { return self ? self->Volume() : 0.0f; },
        [self](float v) {
            if (AudioSource* s = self.Get()) s->SetVolume(v);
        },
        to, duration);
    tween->SetAliveCheck([self] { return self.Get() != nullptr; });
    return tween;
}

void AudioSource::StopAll() {
    m_playing = false;
    // Halting comes first because VoiceAlive needs the owner entries that the loop further down
    // clears.
    if (AudioDevice::IsOpen()) {
        if (VoiceAlive(m_main)) Mix_HaltChannel(m_main.channel);
        for (const Voice& v : m_oneShots) {
            if (VoiceAlive(v)) Mix_HaltChannel(v.channel);
        }
    }
    // Forget this source as an owner even when the device is gone: another source may later
    // live at the same address.
    for (auto& owner : Owners()) {
        if (owner == this) owner = nullptr;
    }
    m_main = {};
    m_oneShots.clear();
    m_oneShotClips.clear();
}

void AudioSource::OnDisable() { StopAll(); }
void AudioSource::OnDestroy() { StopAll(); }

void AudioSource::OnApplicationPause(bool paused) {
    // A paused mixer channel still counts as playing, so the same voices are found on return.
    auto apply = [paused, this](const Voice& v) {
        if (!VoiceAlive(v)) return;
        if (paused) Mix_Pause(v.channel);
        else Mix_Resume(v.channel);
    };
    apply(m_main);
    for (const Voice& v : m_oneShots) apply(v);
}

} // namespace eng
