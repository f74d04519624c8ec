#pragma once
// Sound effects by name, the rising foundation series and the win music.
//
// Effects play once on one overlapping source; the foundation series climbs one note per card laid
// in quick succession (closer than 0.1 s apart: silent, 7 s of silence: back to the first note);
// the win music has its own source. The table's moments (TableCue) and the dialogs' showing and
// hiding come from the event hub. The player's sound switch silences all three; effects (not
// the foundation notes) are also silent while the game plays itself (auto-complete, replay).
#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"
#include "rules/TableCue.h"
#include "util/MonoSingleton.h"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
}

class AudioManager : public MonoSingleton<AudioManager> {
public:
    // The first manager to wake; a later one removes its own object.
    static inline eng::Ref<AudioManager> instance;

    std::vector<eng::AudioClipPtr> sounds;          // the named effects
    std::vector<eng::AudioClipPtr> FoundationSound; // the foundation series, in playing order
    eng::AudioSource* fxAudioSource = nullptr;
    eng::AudioSource* winAudioSource = nullptr;
    int FoundationSoundIndex = 0;
    // Seconds since the last foundation note, each counted only up to its cap. They start past
    // their caps, so the first note of a run plays at once and from the bottom.
    float FoundationSoundTime = kQuickCap + 1.0f;
    float FoundationSoundResetTime = kResetTime + 1.0f;
    bool isSoundOn = true;
    bool isMusicOn = true; // kept for the settings; nothing reads it

    void Play(const std::string& sound);
    void PlayFoundation();
    void PlayWin();
    void endWinSound();
    void SoundEffect(bool on);
    void Music(bool on);

    // (Re)loads the clips from "sounds/" on the resource search path (done once at wake).
    void LoadClips();

    static constexpr float kMinGap = 0.1f;     // closer foundation notes are silent
    static constexpr float kQuickCap = 0.25f;  // FoundationSoundTime stops counting past this
    static constexpr float kResetTime = 7.0f;  // silence that restarts the series
    static constexpr float kWinFade = 0.3f;
    static constexpr int kFoundationNotes = 13;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsAutoPlaying();
    // The sound of what the table shows.
    void OnTableCue(const TableCue& cue);
};
