#pragma once
// Stored preferences: small named values kept in a JSON file in the data folder
// ("preferences.json"), written atomically at the end of a frame in which something changed,
// on Save() and when the application ends. A file that cannot be parsed is kept aside as
// "preferences.json.corrupt" (logged) and the preferences start empty.
// Per application: app.Service<eng::Preferences>(), or Preferences(path) on its own.
#include "engine/core/Json.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class Application;

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    explicit Preferences(Application& app);
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes now when anything changed. False (logged) when the write failed.
    bool Save();
    const std::filesystem::path& File() const { return m_file; }

private:
    void Load();
    std::filesystem::path m_file;
    ordered_json m_values = ordered_json::object();
    bool m_dirty = false;
    Application* m_app = nullptr;
    std::uint64_t m_systemId = 0;
};

} // namespace eng
