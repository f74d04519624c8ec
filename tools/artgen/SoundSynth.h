#pragma once
// The game's sound effects, synthesised (noise through filters, sines, simple FM bells), deterministic.

#include <string>
#include <vector>

namespace artgen {

inline constexpr int kSampleRate = 44100;

struct SoundClip {
    std::string name;            // the name the game plays it by
    std::vector<float> samples;  // mono, -1..1
};

// Effect names in the order they are generated.
const std::vector<std::string>& EffectNames();
// The rising foundation series "Foundation_01".."Foundation_13" and the win music "Win".
const std::vector<std::string>& FoundationNames();
inline const char* const kWinClipName = "Win";

std::vector<SoundClip> SynthesiseClips();

// 16-bit PCM, mono, kSampleRate, canonical 44-byte header.
std::string EncodeWav(const std::vector<float>& samples);

}  // namespace artgen
