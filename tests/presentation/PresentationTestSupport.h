#pragma once
// Shared by the presentation tests: a data folder of their own, so nothing a test builds can
// touch the player's files.
#include "engine/core/Folders.h"

#include <filesystem>
#include <random>
#include <string>

class TempDataFolder {
public:
    TempDataFolder() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("presentation-test-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
        eng::Folders::SetData(m_path);
    }
    ~TempDataFolder() {
        eng::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
