#pragma once
// The local cloud database and leaderboard: one SQLite file in the data folder, shared by every
// client that opens it. The node tree is kept as one row per leaf (its path and its JSON value);
// every write is one transaction, so a crash never leaves half a profile. A file that is not a
// database is set aside (logged) and a fresh one made: the cloud copy is rebuilt from the local
// profile by the next upload.
#include "services/CloudNodeStore.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

class SqliteCloud : public CloudNodeStore {
public:
    struct Score {
        std::string player;
        std::string name;
        std::int64_t score = 0;
    };

    explicit SqliteCloud(std::filesystem::path file);
    ~SqliteCloud() override;
    SqliteCloud(const SqliteCloud&) = delete;
    SqliteCloud& operator=(const SqliteCloud&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    const std::filesystem::path& File() const { return m_file; }

    void GetValueAsync(const std::string& path, ReadDone done) override;
    void UpdateChildrenAsync(const std::map<std::string, nlohmann::json>& updates, WriteDone done) override;
    void RemoveValueAsync(const std::string& path, WriteDone done) override;
    void Update() override;

    // The leaderboard table: a player's best on a board (the higher, or with `lowerIsBetter` the
    // lower, score is kept), and a board's first `count` entries in rank order.
    bool PostScore(const std::string& board, const std::string& player, const std::string& name, std::int64_t score,
                   bool lowerIsBetter = false);
    std::vector<Score> Top(const std::string& board, int count, bool lowerIsBetter = false);

    // Synchronous forms (the tool, tests).
    Snapshot Read(const std::string& path);
    bool Write(const std::map<std::string, nlohmann::json>& updates, std::string* error);

private:
    bool Open();
    bool Exec(const char* sql);
    bool RemoveSubtree(const std::string& path);
    bool InsertLeaves(const std::string& path, const nlohmann::json& value);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::deque<std::function<void()>> m_completions;
};
