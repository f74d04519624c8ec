/*
 * Keeps named values in one JSON object in memory and writes them back only when changed. Setters
 * and deletions raise a dirty flag; the end-of-frame system, an explicit save or the destructor
 * then writes the whole object and clears it.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace eng {

Preferences::Preferences(Application& app) : m_file(Folders::Data() / kFileName), m_app(&app) {
    Load();
    // The callback captures this object, so the registration must not outlive it.
    m_systemId = app.Systems().Add(FramePhase::EndOfFrame, "preferences", [this](Application&) {
        if (m_dirty) Save();
    });
}

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

// Unregisters first so that no later frame calls into a destroyed object, then writes pending
// changes. The path constructor leaves m_app null and has nothing to unregister.
Preferences::~Preferences() {
    if (m_app) m_app->Systems().Remove(m_systemId);
    Save();
}

void Preferences::Load() {
    std::error_code ec;
    // A first run has no file: the values stay an empty object and nothing is logged.
    if (!std::filesystem::exists(m_file, ec)) return;
    std::string error;
    auto value = Json::ReadFile(m_file, &error);
    if (value && value->is_object()) {
        m_values = std::move(*value);
        return;
    }
    FileIO::KeepAsideCorrupt(m_file, value ? "not a JSON object" : error);
    Log::Warning("Preferences start from defaults");
    m_values = ordered_json::object();
}

bool Preferences::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

// The default survives a missing key, a wrong type or an out-of-range number: a stored 3.0 reads
// as 3, a stored 3.5 gives the default.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
    int v = defaultValue;
    Json::ReadField(m_values, key, v);
    return v;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    float v = defaultValue;
    Json::ReadField(m_values, key, v);
    return v;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string v(defaultValue);
    Json::ReadField(m_values, key, v);
    return v;
}

void Preferences::SetInt(std::string_view key, int value) {
    m_values[std::string(key)] = value;
    m_dirty = true;
}

void Preferences::SetFloat(std::string_view key, float value) {
    m_values[std::string(key)] = value;
    m_dirty = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = std::string(value);
    m_dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void Preferences::DeleteAll() {
    m_values = ordered_json::object();
    m_dirty = true;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    // A failed write leaves the dirty flag set, so the next save tries again.
    if (!FileIO::WriteAtomic(m_file, m_values.dump())) return false;
    m_dirty = false;
    return true;
}

} // namespace eng
