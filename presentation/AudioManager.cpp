#include "presentation/AudioManager.h"

// Placeholder bodies; the sound player replaces them.
void AudioManager::Play(const std::string&) {}
void AudioManager::PlayFoundation() {}
void AudioManager::PlayWin() {}
void AudioManager::endWinSound() {}
void AudioManager::SoundEffect(bool on) { isSoundOn = on; }
void AudioManager::Music(bool) {}
