/*
 * Keeps one process-wide output state behind static calls: whether the mixer opened, the master
 * volume and mute, the known clips and the callbacks to run on a volume change. Opening is
 * attempted once and its outcome remembered, failure included, until Close resets it. The clip
 * table holds weak pointers, so a shared clip can be found again without being kept alive, and
 * Close can still reach the samples in use. Volume setters store the new value first and then
 * notify, because listeners read it back themselves.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <utility>

namespace eng {
namespace {

constexpr int kChannels = 32;

struct DeviceState {
    bool tried = false;
    bool open = false;
    bool loggedSilent = false;
    float master = 1.0f;
    bool muted = false;
    AudioDevice::PlayListener playListener;
    // The transparent comparator lets Cached search with a string_view without building a string.
    std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> volumeListeners;
    std::uint64_t nextListener = 1;
};

// Never destroyed: SDL may already be shut down when static destructors run.
DeviceState& State() {
    static DeviceState* state = new DeviceState();
    return *state;
}

void NotifyVolume() {
    auto listeners = State().volumeListeners; // a listener may remove itself
    for (auto& [id, fn] : listeners) fn();
}

} // namespace

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.tried) return s.open;
    // Set before the attempt, so after a failure later calls return false at once and leave SDL
    // alone.
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!s.loggedSilent) Log::Info("Audio: no audio device ({}); the game runs silent", SDL_GetError());
        s.loggedSilent = true;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (!s.loggedSilent) Log::Info("Audio: no audio device ({}); the game runs silent", Mix_GetError());
        s.loggedSilent = true;
        // Undoes the steps that had succeeded, so a retry after Close starts from nothing.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    return true;
}

bool AudioDevice::IsOpen() { return State().open; }

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.open) {
        Mix_HaltChannel(-1);
        // Samples must be freed before the mixer closes. Clip objects may outlive the device, so
        // their pointer is cleared and they carry on as clips without samples.
        for (auto& [path, weak] : s.clips) {
            if (auto clip = weak.lock(); clip && clip->m_chunk) {
                Mix_FreeChunk(clip->m_chunk);
                clip->m_chunk = nullptr;
            }
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.clips.clear();
    s.open = false;
    s.tried = false;
    s.loggedSilent = false; // a later attempt reports its own outcome
}

void AudioDevice::SetMasterVolume(float volume) {
    State().master = std::clamp(volume, 0.0f, 1.0f);
    NotifyVolume();
}
float AudioDevice::MasterVolume() { return State().master; }
void AudioDevice::SetMuted(bool muted) {
    State().muted = muted;
    NotifyVolume();
}
bool AudioDevice::IsMuted() { return State().muted; }
float AudioDevice::EffectiveMasterVolume() { return State().muted ? 0.0f : State().master; }

void AudioDevice::SetPlayListener(PlayListener listener) { State().playListener = std::move(listener); }

void AudioDevice::NotifyPlay(const AudioClip& clip, bool loop) {
    if (auto& fn = State().playListener) fn(clip, loop);
}

void AudioDevice::Track(const std::shared_ptr<AudioClip>& clip) {
    DeviceState& s = State();
    // Forget clips nobody holds any more.
    for (auto it = s.clips.begin(); it != s.clips.end();) {
        if (it->second.expired()) it = s.clips.erase(it);
        else ++it;
    }
    s.clips[clip->Path()] = clip;
}

std::shared_ptr<AudioClip> AudioDevice::Cached(std::string_view path) {
    DeviceState& s = State();
    auto it = s.clips.find(path);
    // An entry can outlast its clip until the next Track sweeps it; lock then gives nullptr, the
    // same answer as for an unknown path.
    return it == s.clips.end() ? nullptr : it->second.lock();
}

std::uint64_t AudioDevice::AddVolumeListener(std::function<void()> listener) {
    DeviceState& s = State();
    // Ids count up from 1 and are not reused, so a late removal cannot hit a newer listener.
    const std::uint64_t id = s.nextListener++;
    s.volumeListeners.emplace_back(id, std::move(listener));
    return id;
}

void AudioDevice::RemoveVolumeListener(std::uint64_t id) {
    auto& v = State().volumeListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& e) { return e.first == id; }), v.end());
}

} // namespace eng
