/*
 * Stores a tree of JSON values in SQLite, one row per leaf keyed by its slash-separated path,
 * beside a leaderboard table. A read collects the rows under a path and rebuilds the nested
 * object; a write replaces whole subtrees inside one transaction. The database work is done within
 * the call, but its callback waits in a queue until Update runs it. When the database cannot be
 * opened, m_db stays null and the operations report failure or return nothing.
 */
#include "services/SqliteCloud.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

namespace {

// How long a statement waits for another connection's lock before it fails; the calling thread is
// blocked meanwhile.
constexpr int kBusyTimeoutMs = 250;
constexpr std::size_t kMaxValueBytes = 64 * 1024;

// Owns one prepared statement and finalizes it on scope exit. A failed prepare leaves the pointer
// null, which Step reports as SQLITE_ERROR, so callers need only check the step result.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    explicit operator bool() const { return m_stmt != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may die before the statement
        // runs.
        sqlite3_bind_text(m_stmt, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    std::string Text(int col) const {
        // The text must be fetched before its byte count: the fetch may convert the column, and
        // the count then belongs to the converted text. SQL NULL becomes an empty string.
        const auto* p = sqlite3_column_text(m_stmt, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, col)))
                 : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

// Checks the path with its outer slashes removed, so "/a/b/" is valid, while "a//b" fails on its
// empty middle segment and "/" fails because nothing is left.
bool CloudNodeStore::IsValidPath(const std::string& path) {
    const std::string p = Normalise(path);
    if (p.empty() || p.size() > 768) return false;
    std::size_t start = 0;
    while (start <= p.size()) {
        const std::size_t end = p.find('/', start);
        const std::string segment = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment.find_first_of(".#$[]") != std::string::npos) return false;
        for (char c : segment)
            if (static_cast<unsigned char>(c) < 0x20) return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

std::string CloudNodeStore::Normalise(const std::string& path) {
    std::size_t b = 0, e = path.size();
    while (b < e && path[b] == '/') ++b;
    while (e > b && path[e - 1] == '/') --e;
    return path.substr(b, e - b);
}

SqliteCloud::SqliteCloud(std::filesystem::path file) : m_file(std::move(file)) {
    if (!Open()) {
        // Not a database (or a broken one): keep it aside and start an empty one.
        eng::FileIO::KeepAsideCorrupt(m_file, "not a readable cloud database");
        if (!Open()) eng::Log::Error("cloud: cannot open {}; the game plays on without the cloud copy", m_file.string());
    }
}

SqliteCloud::~SqliteCloud() {
    if (m_db) sqlite3_close(m_db);
}

// Can be called again after a failure: it closes an old handle first, and on every failing path
// leaves m_db null.
bool SqliteCloud::Open() {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    if (m_file.empty()) return false;
    if (sqlite3_open_v2(m_file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        eng::Log::Warning("cloud: cannot open {}: {}", m_file.string(), m_db ? sqlite3_errmsg(m_db) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // SQLite opens lazily, so a file that is not a database is noticed only when a statement
    // touches it. These statements therefore also serve as the check of the file, and the first
    // failure stops the chain.
    const bool ok = Exec("PRAGMA journal_mode=WAL") &&
                    Exec("CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL)") &&
                    Exec("CREATE TABLE IF NOT EXISTS leaderboard (board TEXT NOT NULL, player TEXT NOT NULL, "
                         "name TEXT NOT NULL, score INTEGER NOT NULL, PRIMARY KEY (board, player))") &&
                    Exec("SELECT count(*) FROM nodes");
    if (!ok) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    return ok;
}

bool SqliteCloud::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    eng::Log::Warning("cloud: {} ({}): {}", m_file.string(), sql, error ? error : "error");
    sqlite3_free(error);
    return false;
}

CloudNodeStore::Snapshot SqliteCloud::Read(const std::string& rawPath) {
    Snapshot snapshot;
    const std::string path = Normalise(rawPath);
    if (!m_db || !IsValidPath(path)) {
        snapshot.faulted = true;
        snapshot.error = m_db ? "invalid path \"" + rawPath + "\"" : "no database";
        return snapshot;
    }
    // Matches the node itself or anything below it. Comparing with the slash included keeps "a/bc"
    // out of a read of "a/b", and substr is used because LIKE would treat "_" and "%" in a path as
    // wildcards. The order puts the node's own row before its descendants.
    Statement q(m_db, "SELECT path, value FROM nodes WHERE path = ?1 OR substr(path, 1, length(?1) + 1) = ?1 || '/' "
                      "ORDER BY path");
    q.Bind(1, path);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        const std::string leaf = q.Text(0);
        nlohmann::json value = nlohmann::json(eng::BoundedReader::ParseOrDiscard(q.Text(1)));
        if (value.is_discarded()) continue;  // a row another client broke: left out
        if (leaf == path) {
            snapshot.value = std::move(value);
            continue;
        }
        // Descendants win over a plain value stored at the node itself, or over the initial value:
        // it is replaced by an object that can hold them.
        if (!snapshot.value.is_object()) snapshot.value = nlohmann::json::object();
        nlohmann::json* node = &snapshot.value;
        // Walks the rest of the leaf's path and creates objects on the way. Reading "users/7" with
        // the leaf "users/7/save/level" starts at index 8, enters "save", then stores the value
        // under "level".
        std::size_t start = path.size() + 1;
        while (true) {
            const std::size_t end = leaf.find('/', start);
            const std::string key = leaf.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (end == std::string::npos) {
                (*node)[key] = std::move(value);
                break;
            }
            nlohmann::json& child = (*node)[key];
            if (!child.is_object()) child = nlohmann::json::object();
            node = &child;
            start = end + 1;
        }
    }
    // The loop ends on any code but a row; only SQLITE_DONE means that all rows were seen.
    // Otherwise the value may be partial, so faulted must be tested before it is used.
    if (rc != SQLITE_DONE) {
        snapshot.faulted = true;
        snapshot.error = sqlite3_errmsg(m_db);
    }
    return snapshot;
}

bool SqliteCloud::RemoveSubtree(const std::string& path) {
    Statement del(m_db, "DELETE FROM nodes WHERE path = ?1 OR substr(path, 1, length(?1) + 1) = ?1 || '/'");
    del.Bind(1, path);
    return del.Step() == SQLITE_DONE;
}

// Recurses to the leaves: {"a":{"b":1},"c":[2]} at "p" writes "p/a/b" as 1 and "p/c" as [2].
// Arrays and empty objects are stored whole in one row, and null writes nothing. A false result
// can leave some rows written, so it must run within the caller's transaction.
bool SqliteCloud::InsertLeaves(const std::string& path, const nlohmann::json& value) {
    if (value.is_null()) return true;
    if (value.is_object() && !value.empty()) {
        for (const auto& [key, child] : value.items()) {
            const std::string childPath = path + "/" + key;
            if (!IsValidPath(childPath) || !InsertLeaves(childPath, child)) return false;
        }
        return true;
    }
    const std::string text = value.dump();
    if (text.size() > kMaxValueBytes) return false;
    Statement ins(m_db, "INSERT OR REPLACE INTO nodes (path, value) VALUES (?1, ?2)");
    ins.Bind(1, path).Bind(2, text);
    return ins.Step() == SQLITE_DONE;
}

bool SqliteCloud::Write(const std::map<std::string, nlohmann::json>& updates, std::string* error) {
    if (!m_db) {
        if (error) *error = "no database";
        return false;
    }
    // All paths are checked before the transaction begins, so an invalid one refuses the whole
    // update without touching the database.
    for (const auto& [key, value] : updates) {
        (void)value;
        if (!IsValidPath(key)) {
            if (error) *error = "invalid path \"" + key + "\"";
            return false;
        }
    }
    // IMMEDIATE takes the write lock at once, so a busy database is reported here and not halfway
    // through the changes.
    if (!Exec("BEGIN IMMEDIATE")) {
        if (error) *error = sqlite3_errmsg(m_db);
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : updates) {
        const std::string path = Normalise(key);
        // Removing first makes the update a replacement, not a merge: old children missing from
        // the new value disappear, and a null value is simply a deletion.
        ok = RemoveSubtree(path) && InsertLeaves(path, value);
        if (!ok) break;
    }
    if (ok && Exec("COMMIT")) return true;
    // The message is copied before the rollback, because the next statement on the connection
    // overwrites it.
    if (error) *error = sqlite3_errmsg(m_db);
    Exec("ROLLBACK");
    return false;
}

void SqliteCloud::GetValueAsync(const std::string& path, ReadDone done) {
    // The value is read now and kept with the callback, so writes made before delivery do not show
    // in it.
    Snapshot snapshot = Read(path);
    m_completions.push_back([done = std::move(done), snapshot = std::move(snapshot)] {
        if (done) done(snapshot);
    });
}

void SqliteCloud::UpdateChildrenAsync(const std::map<std::string, nlohmann::json>& updates, WriteDone done) {
    std::string error;
    const bool ok = Write(updates, &error);
    if (!ok) eng::Log::Warning("cloud: update refused: {}", error);
    m_completions.push_back([done = std::move(done), ok, error] {
        if (done) done(ok, error);
    });
}

void SqliteCloud::RemoveValueAsync(const std::string& path, WriteDone done) {
    UpdateChildrenAsync({{path, nullptr}}, std::move(done));
}

void SqliteCloud::Update() {
    // Completions queued while delivering wait for the next frame.
    std::deque<std::function<void()>> due;
    // Swapping also empties the queue before any callback runs, so a callback may start new
    // requests without disturbing this loop.
    due.swap(m_completions);
    for (auto& completion : due) completion();
}

// Keeps one row per board and player with the best score so far. With lowerIsBetter, a stored 120
// becomes 95 when 95 is posted and stays 95 when 130 follows; the name is updated each time.
bool SqliteCloud::PostScore(const std::string& board, const std::string& player, const std::string& name,
                            std::int64_t score, bool lowerIsBetter) {
    if (!m_db || board.empty() || player.empty()) return false;
    Statement up(m_db, lowerIsBetter
                           ? "INSERT INTO leaderboard (board, player, name, score) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT (board, player) DO UPDATE SET name = excluded.name, "
                             "score = min(score, excluded.score)"
                           : "INSERT INTO leaderboard (board, player, name, score) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT (board, player) DO UPDATE SET name = excluded.name, "
                             "score = max(score, excluded.score)");
    up.Bind(1, board).Bind(2, player).Bind(3, name).Bind(4, score);
    const bool ok = up.Step() == SQLITE_DONE;
    if (!ok) eng::Log::Warning("cloud: leaderboard post failed: {}", sqlite3_errmsg(m_db));
    return ok;
}

std::vector<SqliteCloud::Score> SqliteCloud::Top(const std::string& board, int count, bool lowerIsBetter) {
    std::vector<Score> out;
    // SQLite takes a negative LIMIT as no limit, so such counts are turned away here. Equal scores
    // are ordered by player, which keeps the ranking stable between calls.
    if (!m_db || count <= 0) return out;
    Statement q(m_db, lowerIsBetter ? "SELECT player, name, score FROM leaderboard WHERE board = ?1 "
                                      "ORDER BY score ASC, player LIMIT ?2"
                                    : "SELECT player, name, score FROM leaderboard WHERE board = ?1 "
                                      "ORDER BY score DESC, player LIMIT ?2");
    q.Bind(1, board).Bind(2, std::int64_t{count});
    while (q.Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Text(1), q.Int(2)});
    return out;
}
