#include "session/SavedFiles.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using RecordJson::Json;

namespace {

// Only the first line counts; a byte-order mark and a CR before the line break are tolerated.
std::string_view FirstLine(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t end = text.find('\n');
    if (end != std::string_view::npos) text = text.substr(0, end);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

bool ParseObject(std::string_view text, Json& out, std::string& error) {
    const std::string_view line = FirstLine(text);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
        error = "empty";
        return false;
    }
    auto parsed = eng::BoundedReader::ParseJson(line, eng::ReadLimits::SavedFile());
    if (!parsed) {
        error = parsed.error;
        return false;
    }
    out = std::move(*parsed.value);
    if (!out.is_object()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

// One line of compact JSON and a line break. A full game (301 desks, 15,000 card records) is
// written straight into the text from the record's field list, without a JSON tree.
template <class R>
std::string FileText(const R& record, std::size_t expectedSize) {
    std::string text;
    text.reserve(expectedSize);
    RecordJson::AppendText(text, record);
    text += '\n';
    return text;
}

using eng::BoundedReader;

std::uint64_t Hash(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a: cheap, and enough to tell two saves apart
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string HashText(std::string_view bytes) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(Hash(bytes)));
    return buffer;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) { return fs::path(path.string() + std::string(suffix)); }

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// One file of a commit, as the journal names it.
struct JournalEntry {
    std::string name;
    std::uint64_t size = 0;
    std::string hash;
};

struct Journal {
    std::int64_t commit = 0;
    std::vector<JournalEntry> files;

    const JournalEntry* Find(std::string_view name) const {
        for (const JournalEntry& e : files)
            if (e.name == name) return &e;
        return nullptr;
    }
};

std::string JournalText(const Journal& journal) {
    Json files = Json::array();
    for (const JournalEntry& e : journal.files)
        files.push_back(Json{{"name", e.name}, {"size", e.size}, {"hash", e.hash}});
    return Json{{"commit", journal.commit}, {"files", std::move(files)}}.dump() + "\n";
}

// Missing or unusable: an empty journal (commit 0), so nothing is rolled forward.
Journal ReadJournal(const fs::path& path) {
    Journal journal;
    eng::ReadLimits limits = eng::ReadLimits::DataFile();
    limits.maxBytes = 64 * 1024;
    const auto parsed = BoundedReader::ReadJson(path, limits);
    if (!parsed) {
        if (parsed.state != BoundedReader::FileState::Missing)
            eng::Log::Warning("Save journal '{}' unusable ({}); no commit is rolled forward", path.string(),
                              parsed.error);
        return journal;
    }
    const Json& j = *parsed.value;
    RecordJson::AsLong(j.value("commit", Json()), journal.commit);
    const Json* files = RecordJson::Find(j, "files");
    if (!files || !files->is_array()) return journal;
    for (const Json& f : *files) {
        JournalEntry e;
        std::int64_t size = -1;
        if (!f.is_object() || !RecordJson::AsString(f.value("name", Json()), e.name) ||
            !RecordJson::AsLong(f.value("size", Json()), size) || size < 0 ||
            !RecordJson::AsString(f.value("hash", Json()), e.hash))
            continue;
        e.size = static_cast<std::uint64_t>(size);
        journal.files.push_back(std::move(e));
    }
    return journal;
}

bool Matches(const fs::path& path, const JournalEntry& entry) {
    std::error_code ec;
    if (fs::file_size(path, ec) != entry.size || ec) return false;
    eng::ReadLimits limits;
    limits.maxBytes = SavedFiles::MaxFileSize;
    const auto text = BoundedReader::ReadText(path, limits);
    return text.state == BoundedReader::FileState::Read && HashText(text.text) == entry.hash;
}

} // namespace

SavedFiles::SavedFiles() : SavedFiles(eng::Folders::Data()) {}

SavedFiles::SavedFiles(fs::path folder, eng::FileOps* ops)
    : m_playerPath(folder / PlayerFileName), m_gamePath(folder / GameFileName),
      m_ops(ops ? ops : &eng::FileOps::System()) {}

bool SavedFiles::HasCards(const DeskData& desk) {
    if (!desk.Waste.empty() || !desk.Stock.empty()) return true;
    for (const CardDataList& pile : desk.Piles)
        if (!pile._list.empty()) return true;
    for (const CardDataList& foundation : desk.Foundations)
        if (!foundation._list.empty()) return true;
    return false;
}

std::string SavedFiles::PlayerStatText(const PlayerStat& stat) { return FileText(stat, 4096); }

std::string SavedFiles::CurrentGameStateText(const CurrentGameState& game) {
    // About 54 bytes per card record and 200 per desk and undo record around them.
    return FileText(game, 256 + (1 + game.deskDatahistory.size()) * (52 * 56 + 256));
}

SavedFiles::ParseResult SavedFiles::ParsePlayerStat(std::string_view text, PlayerStat& stat) {
    ParseResult result;
    Json j;
    if (!ParseObject(text, j, result.error)) return result;
    return ReadPlayerStat(j, stat);
}

SavedFiles::ParseResult SavedFiles::ReadPlayerStat(const Json& j, PlayerStat& stat) {
    ParseResult result;
    if (!j.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    PlayerStat read = stat;
    const std::int32_t buildVersion = read.version;
    RecordJson::JsonReadLog log;
    FromJson(j, read, &log);
    // Older layouts of the daily statuses cannot be trusted slot by slot.
    if (read.version < buildVersion) read.dailyDatas.ClearStatuses();
    read.dailyDatas.FillDaySlots();
    read.version = buildVersion;

    stat = std::move(read);
    result.ok = true;
    result.dropped = log.Summary();
    return result;
}

std::string SavedFiles::CheckCurrentGameState(CurrentGameState& game, std::string* dropped) {
    // A saved game always has its deal on the table; without one there is nothing to continue
    // and nothing that should count as a given-up game.
    if (!HasCards(game.deskData)) return "the desk holds no card";
    if (std::string fault = DeskCheck::Check(game.deskData); !fault.empty()) return "the desk is broken: " + fault;
    auto note = [&](const std::string& what) {
        if (!dropped) return;
        if (!dropped->empty()) *dropped += "; ";
        *dropped += what;
    };
    // The flags must agree with the desk: a finished game has all 52 cards home (else a restart
    // would credit a win never played), a certain win has no face-down card left.
    const bool vegas = game.ModeStates == gamesModeState::Vegas;
    if (game.isDone && !GamePlayTool::CheckisDone(game.deskData)) {
        game.isDone = false;
        note("isDone: the desk is not finished, reset");
    }
    if (game.isWin && !GamePlayTool::IsSureWin(game.deskData, true, vegas)) {
        game.isWin = false;
        note("isWin: the desk is not certainly won, reset");
    }
    // Outside Vegas the score never drops below zero.
    if (!vegas && game.Score < 0) {
        game.Score = 0;
        note("Score: negative outside Vegas, reset");
    }
    auto& history = game.deskDatahistory;
    if (history.size() > CurrentGameState::MaxHistory) {
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(CurrentGameState::MaxHistory));
    }
    // Undo walks back from the newest record, so only the records after the newest broken one
    // form a usable chain.
    for (std::size_t i = history.size(); i-- > 0;) {
        std::string fault = DeskCheck::Check(history[i].deskData);
        if (fault.empty()) continue;
        if (dropped) {
            if (!dropped->empty()) *dropped += "; ";
            *dropped += "undo record " + std::to_string(i) + " is broken (" + fault + "), it and the " +
                        std::to_string(i) + " older ones dropped";
        }
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        break;
    }
    return {};
}

SavedFiles::ParseResult SavedFiles::ParseCurrentGameState(std::string_view text, CurrentGameState& game) {
    ParseResult result;
    Json j;
    if (!ParseObject(text, j, result.error)) return result;
    return ReadCurrentGameState(j, game);
}

SavedFiles::ParseResult SavedFiles::ReadCurrentGameState(const Json& j, CurrentGameState& game) {
    ParseResult result;
    if (!j.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    const Json* desk = RecordJson::Find(j, "deskData");
    if (!desk || !desk->is_object()) {
        result.error = desk ? "the desk is not an object" : "the desk is missing";
        result.fatal = true;
        return result;
    }
    CurrentGameState read = game;
    // The desk and its history are the file's own, never laid over the ones in memory.
    read.deskData = DeskData{};
    read.deskDatahistory.clear();
    RecordJson::JsonReadLog log;
    FromJson(j, read, &log);
    result.dropped = log.Summary();
    result.error = CheckCurrentGameState(read, &result.dropped);
    if (!result.error.empty()) {
        result.fatal = true;
        return result;
    }

    game = std::move(read);
    result.ok = true;
    return result;
}

// ---- Commits ----

fs::path SavedFiles::JournalPath() const { return m_playerPath.parent_path() / JournalFileName; }

bool SavedFiles::Recover() const {
    const fs::path paths[] = {m_playerPath, m_gamePath};
    bool pending = false;
    for (const fs::path& path : paths) pending = pending || Exists(WithSuffix(path, NextSuffix));
    if (!pending) return false;  // the last commit was installed whole (or never begun)

    const Journal journal = ReadJournal(JournalPath());
    bool rolled = false;
    for (const fs::path& path : paths) {
        const fs::path next = WithSuffix(path, NextSuffix);
        if (!Exists(next)) continue;
        const JournalEntry* entry = journal.Find(path.filename().string());
        if (!entry || !Matches(next, *entry)) {
            // Staged by a save that was cut before its commit: that save never happened.
            m_ops->Remove(next);
            continue;
        }
        if (Exists(path) && !Matches(path, *entry)) m_ops->Rename(path, WithSuffix(path, PreviousSuffix));
        if (!m_ops->Rename(next, path)) {
            eng::Log::Error("Saved files: cannot complete commit {} for '{}'", journal.commit, path.string());
            continue;
        }
        rolled = true;
    }
    if (rolled) {
        m_ops->SyncFolder(m_playerPath.parent_path());
        eng::Log::Info("Saved files: commit {} completed after an interrupted save", journal.commit);
    }
    return rolled;
}

bool SavedFiles::Commit(const std::string* profileText, const std::string* gameText) const {
    struct Staged {
        const fs::path* path;
        const std::string* text;
    };
    std::vector<Staged> staged;
    if (profileText) staged.push_back({&m_playerPath, profileText});
    if (gameText) staged.push_back({&m_gamePath, gameText});
    if (staged.empty()) return true;
    std::error_code ec;
    fs::create_directories(m_playerPath.parent_path(), ec);

    // A file whose text is the one already committed is left alone: a move frame rewrites only
    // the game, and a frame that changed nothing writes nothing.
    Journal journal = ReadJournal(JournalPath());
    std::vector<Staged> changed;
    for (const Staged& s : staged) {
        const JournalEntry* last = journal.Find(s.path->filename().string());
        if (last && last->size == s.text->size() && last->hash == HashText(*s.text) && Exists(*s.path)) continue;
        changed.push_back(s);
    }
    if (changed.empty()) return true;
    staged = std::move(changed);

    // 1. The new contents beside the old files, flushed.
    journal.commit += 1;
    journal.files.erase(std::remove_if(journal.files.begin(), journal.files.end(),
                                       [&](const JournalEntry& e) {
                                           for (const Staged& s : staged)
                                               if (s.path->filename() == e.name) return true;
                                           return false;
                                       }),
                        journal.files.end());
    for (const Staged& s : staged) {
        if (!eng::FileIO::WriteDurable(WithSuffix(*s.path, NextSuffix), *s.text, *m_ops)) {
            for (const Staged& undo : staged) m_ops->Remove(WithSuffix(*undo.path, NextSuffix));
            return false;
        }
        journal.files.push_back({s.path->filename().string(), s.text->size(), HashText(*s.text)});
    }
    // 2. The commit point: once the journal names them, the new files are the saved ones.
    if (!eng::FileIO::WriteAtomic(JournalPath(), JournalText(journal), *m_ops)) {
        for (const Staged& s : staged) m_ops->Remove(WithSuffix(*s.path, NextSuffix));
        return false;
    }
    // 3. Install: the old file becomes the previous commit's copy, the new one takes its name.
    // A kill from here on is completed by Recover at the next start.
    bool installed = true;
    for (const Staged& s : staged) {
        if (Exists(*s.path)) m_ops->Rename(*s.path, WithSuffix(*s.path, PreviousSuffix));
        if (!m_ops->Rename(WithSuffix(*s.path, NextSuffix), *s.path)) {
            eng::Log::Error("Saved files: cannot install '{}'; the next start completes it", s.path->string());
            installed = false;
        }
    }
    m_ops->SyncFolder(m_playerPath.parent_path());
    return installed;
}

// ---- Loading ----

// Reads `path`, and when it cannot be used at all, sets it aside and tries the previous commit's
// copy. `parse` lays a text over the record (and leaves it as it was when it refuses).
SavedFileLoad SavedFiles::LoadWithFallback(const fs::path& path, std::string_view what,
                                           const std::function<ParseResult(std::string_view)>& parse,
                                           std::string& why) const {
    Recover();
    eng::ReadLimits limits = eng::ReadLimits::SavedFile();
    limits.maxBytes = MaxFileSize;
    BoundedReader::Text text = BoundedReader::ReadText(path, limits);
    if (text.state == BoundedReader::FileState::Missing) return SavedFileLoad::Missing;
    if (text.state == BoundedReader::FileState::Read) {
        ParseResult parsed = parse(text.text);
        if (!parsed.dropped.empty())
            eng::Log::Warning("{} '{}': ignored values: {}", what, path.string(), parsed.dropped);
        if (parsed.ok) return SavedFileLoad::Loaded;
        why = parsed.error;
        if (parsed.fatal) return SavedFileLoad::Unreadable;  // parsed, but not a game that can be played
    } else {
        why = text.error;
    }
    eng::FileIO::KeepAsideCorrupt(path, std::string(what) + " " + why);

    const fs::path previous = WithSuffix(path, PreviousSuffix);
    BoundedReader::Text old = BoundedReader::ReadText(previous, limits);
    if (old.state == BoundedReader::FileState::Read) {
        ParseResult parsed = parse(old.text);
        if (parsed.ok) {
            eng::Log::Warning("{} '{}' restored from the previous save", what, path.string());
            return SavedFileLoad::Restored;
        }
        eng::Log::Warning("{} '{}': the previous save cannot be used either ({})", what, previous.string(),
                          parsed.error);
    }
    return SavedFileLoad::Unreadable;
}

SavedFileLoad SavedFiles::LoadPlayerStat(PlayerStat& stat) const {
    std::string why;
    const SavedFileLoad outcome = LoadWithFallback(
        m_playerPath, "Profile", [&](std::string_view text) { return ParsePlayerStat(text, stat); }, why);
    if (outcome == SavedFileLoad::Loaded || outcome == SavedFileLoad::Restored) return outcome;
    if (outcome == SavedFileLoad::Missing) eng::Log::Info("No profile at '{}': new player", m_playerPath.string());
    else eng::Log::Warning("Profile '{}' replaced by a new profile", m_playerPath.string());
    // A new player's profile is on disk at once; the first-run choices reach it at the next save.
    if (!Exists(m_playerPath)) SavePlayerStat(stat);
    stat.dailyDatas.FillDaySlots();
    return outcome;
}

SavedFileLoad SavedFiles::LoadCurrentGameState(CurrentGameState& game) const {
    std::string why;
    const SavedFileLoad outcome = LoadWithFallback(
        m_gamePath, "Saved game", [&](std::string_view text) { return ParseCurrentGameState(text, game); }, why);
    if (outcome != SavedFileLoad::Unreadable) return outcome;
    eng::Log::Error("Saved game '{}' refused ({}); a new game will be dealt", m_gamePath.string(), why);
    if (Exists(m_gamePath)) eng::FileIO::KeepAsideCorrupt(m_gamePath, "saved game " + why);
    game = CurrentGameState{};
    return SavedFileLoad::Unreadable;
}

// ---- Saving ----

bool SavedFiles::GameMayBeSaved(const CurrentGameState& game) const {
    if (!HasCards(game.deskData)) return true;
    const std::string fault = DeskCheck::Check(game.deskData);
    if (fault.empty()) return true;
    eng::Log::Error("Saved game '{}' not written, the desk in play is broken ({}); the last saved game stays",
                    m_gamePath.string(), fault);
    return false;
}

bool SavedFiles::SavePlayerStat(const PlayerStat& stat) const { return SaveAll(&stat, nullptr); }

bool SavedFiles::SaveCurrentGameState(const CurrentGameState& game) const { return SaveAll(nullptr, &game); }

bool SavedFiles::SaveAll(const PlayerStat* stat, const CurrentGameState* game) const {
    const bool gameOk = !game || GameMayBeSaved(*game);
    const std::string profileText = stat ? PlayerStatText(*stat) : std::string();
    const std::string gameText = game && gameOk ? CurrentGameStateText(*game) : std::string();
    const bool committed = Commit(stat ? &profileText : nullptr, game && gameOk ? &gameText : nullptr);
    return committed && gameOk;
}
