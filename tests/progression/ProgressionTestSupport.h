/*
 * Gives a test its own files on disk and its own view of the log. TempFolder creates a directory,
 * fills it through Write and deletes it when destroyed, so declare it before the objects that read
 * from it. LogCapture replaces the shared log sink while it lives, records each line with its
 * level, and then restores the former sink.
 */
#pragma once
// Shared helpers of the progression tests: a private temporary folder per test and a log capture.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace progression_test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device rd;
        // The random numbers keep parallel runs of the same test apart. Outside a running test
        // there is no test info, hence the fallback name.
        m_path = std::filesystem::temp_directory_path() /
                 ("progression_" + std::string(info ? info->name() : "x") + "_" + std::to_string(rd()) + "_" +
                  std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        const auto p = m_path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_path;
};

class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so a capture must stay where it was built.
        m_previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            m_lines.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { eng::Log::SetSink(m_previous); }
    bool Contains(eng::LogLevel level, const std::string& part) const {
        for (const auto& l : m_lines)
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::size_t Count(eng::LogLevel level) const {
        std::size_t n = 0;
        for (const auto& l : m_lines) n += l.level == level;
        return n;
    }

private:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> m_lines;
    eng::Log::Sink m_previous;
};

} // namespace progression_test
