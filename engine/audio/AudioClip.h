#pragma once
// A sound loaded from the resources ("Sounds/Button" finds Sounds/Button.wav or .ogg). Its name
// is the file name without extension. Without an audio device a clip still exists (so the game
// can find it by name) but holds no samples.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, std::string path, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip at a resource path, loaded once and shared; nullptr (and a log line) when the
    // resource does not exist or cannot be decoded.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);

    // Every clip directly inside a resource folder, by name order ("Sounds" -> Button, Hint, ...).
    static std::vector<std::shared_ptr<AudioClip>> LoadFolder(std::string_view folder);

    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    // Length in seconds (0 without samples).
    float Length() const;
    bool HasSamples() const { return m_chunk != nullptr; }

private:
    friend class AudioDevice;
    friend class AudioSource;
    std::string m_name;
    std::string m_path;
    Mix_Chunk* m_chunk = nullptr;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace eng
