#pragma once
// A sound source on a scene object: one clip played (optionally looping) with a volume, plus any
// number of overlapping one-shots. Disabling or destroying the source stops its sounds; the
// application going to the background pauses them until it returns.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/tween/ValueTween.h"

#include <cstdint>
#include <vector>

namespace eng {

class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    void SetClip(AudioClipPtr clip) { m_clip = std::move(clip); }
    const AudioClipPtr& Clip() const { return m_clip; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    // 0..1; applies at once to what is playing.
    void SetVolume(float volume);
    float Volume() const { return m_volume; }

    // Plays the clip from the start (stopping the previous play of this source's clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever is playing, at volume * volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // The main clip is playing (a looping clip counts as playing while silent too, so fades and
    // stops behave the same without a device).
    bool IsPlaying() const;

    // Tweens the volume (a tween on this source: killed with it).
    ValueTweenPtr<float> FadeVolume(float to, float duration);

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Voice {
        int channel = -1;
        const void* chunk = nullptr;
        float scale = 1.0f;
    };
    bool VoiceAlive(const Voice& voice) const;
    void ApplyVolume();
    void StopAll();

    AudioClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_playing = false; // logical state of the main clip
    Voice m_main;
    std::vector<Voice> m_oneShots;
    std::vector<AudioClipPtr> m_oneShotClips; // keeps samples alive while they play
    std::uint64_t m_volumeListener = 0;
};

} // namespace eng
