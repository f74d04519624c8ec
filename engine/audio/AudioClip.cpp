/*
 * Loads sounds into shared clips around an SDL_mixer chunk. Load tries the cache first, then
 * finds, checks and decodes the file and registers the new clip. With no audio device the chunk
 * stays null, so the clip still exists but its length is 0.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>

namespace eng {

// Takes over the chunk, which the destructor frees; null means a clip without sound data.
AudioClip::AudioClip(std::string name, std::string path, Mix_Chunk* chunk)
    : m_name(std::move(name)), m_path(std::move(path)), m_chunk(chunk) {}

AudioClip::~AudioClip() {
    if (m_chunk && AudioDevice::IsOpen()) Mix_FreeChunk(m_chunk);
}

float AudioClip::Length() const {
    if (!m_chunk) return 0.0f;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0.0f;
    // SDL_mixer converts a chunk to the device's format on loading, so alen is measured in that
    // format: at 44100 Hz, 16 bits and 2 channels, one second takes 2 * 2 * 44100 = 176400 bytes.
    const int bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return static_cast<float>(m_chunk->alen) / static_cast<float>(bytesPerSample * frequency);
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadFolder(std::string_view folder) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const std::string& name : Resources::List(folder, ResourceKind::Audio)) {
        const std::string path = folder.empty() ? name : std::string(folder) + "/" + name;
        // Load logs a clip it refuses; it is left out here and the others still load.
        if (auto clip = Load(path)) clips.push_back(std::move(clip));
    }
    return clips;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    if (auto cached = AudioDevice::Cached(resourcePath)) return cached;
    const auto file = Resources::Find(resourcePath, ResourceKind::Audio);
    if (file.empty()) {
        Log::Warning("Audio: clip \"{}\" not found", resourcePath);
        return nullptr;
    }
    // Only something that looks like a WAV or an Ogg stream counts as a clip, with or without a
    // device, so a broken file behaves the same everywhere.
    const auto bytes = Resources::LoadBytes(resourcePath, ResourceKind::Audio);
    const bool known = bytes && bytes->size() > 12 &&
                       (bytes->compare(0, 4, "RIFF") == 0 || bytes->compare(0, 4, "OggS") == 0);
    if (!known) {
        Log::Warning("Audio: clip \"{}\" is not a WAV or Ogg file", resourcePath);
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    if (AudioDevice::Open()) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
            // The 0 leaves the stream open for SDL_RWclose below. The stream only points into
            // bytes; the chunk holds its own decoded samples, so it may outlive them.
            chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!chunk) {
            Log::Warning("Audio: clip \"{}\" could not be decoded: {}", resourcePath, Mix_GetError());
            return nullptr;
        }
    }
    auto clip = std::make_shared<AudioClip>(file.stem().string(), std::string(resourcePath), chunk);
    AudioDevice::Track(clip);
    return clip;
}

} // namespace eng
