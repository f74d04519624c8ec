#pragma once
// The sound output of the process, over SDL2_mixer. Opened on first use; when no audio device
// can be opened (servers, CI with a dummy driver missing) the game runs silent: that is logged
// once as information, and every play call simply does nothing audible.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip;

class AudioDevice {
public:
    // Opens the device if not yet tried. Returns whether sound can be heard.
    static bool Open();
    static bool IsOpen();
    // Stops everything, frees every clip's samples and closes the device (a later Open retries).
    static void Close();

    // Applies to every source.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    static void SetMuted(bool muted);
    static bool IsMuted();
    // Master volume with the mute applied.
    static float EffectiveMasterVolume();

    // Hears every play request, audible or not (tests, debugging): clip name and whether it loops.
    using PlayListener = std::function<void(const AudioClip& clip, bool loop)>;
    static void SetPlayListener(PlayListener listener);

    // --- used by AudioClip and AudioSource -----------------------------------------------------
    static void NotifyPlay(const AudioClip& clip, bool loop);
    static void Track(const std::shared_ptr<AudioClip>& clip);
    static std::shared_ptr<AudioClip> Cached(std::string_view path);
    // Calls every live source's volume refresh (after a master change).
    static std::uint64_t AddVolumeListener(std::function<void()> listener);
    static void RemoveVolumeListener(std::uint64_t id);
};

} // namespace eng
