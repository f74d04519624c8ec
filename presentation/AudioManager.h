#pragma once
// Sound effects by name, the rising foundation series and the win music.
#include "util/MonoSingleton.h"

#include <string>

class AudioManager : public MonoSingleton<AudioManager> {
public:
    bool isSoundOn = true;
    bool isMusicOn = true;

    void Play(const std::string& sound);
    void PlayFoundation();
    void PlayWin();
    void endWinSound();
    void SoundEffect(bool on);
    void Music(bool on);
};
