#include "session/SavedFiles.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "rules/DeskCheck.h"

#include <system_error>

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

enum class FileState { Missing, Present, Unreadable };

// The file's bytes when it is present and readable; `why` says what went wrong otherwise.
FileState ReadFile(const fs::path& path, std::string& text, std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) {
        if (ec && ec != std::errc::no_such_file_or_directory) {
            why = "cannot be inspected: " + ec.message();
            return FileState::Unreadable;
        }
        return FileState::Missing;
    }
    if (status.type() != fs::file_type::regular) {
        why = "not a regular file";
        return FileState::Unreadable;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = "cannot be inspected: " + ec.message();
        return FileState::Unreadable;
    }
    if (size > SavedFiles::MaxFileSize) {
        why = "too large (" + std::to_string(size) + " bytes)";
        return FileState::Unreadable;
    }
    auto contents = eng::FileIO::ReadText(path);
    if (!contents) {
        why = "cannot be read";
        return FileState::Unreadable;
    }
    text = std::move(*contents);
    return FileState::Present;
}

} // namespace

SavedFiles::SavedFiles() : SavedFiles(eng::Folders::Data()) {}

SavedFiles::SavedFiles(fs::path folder)
    : m_playerPath(folder / PlayerFileName), m_gamePath(folder / GameFileName) {}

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
    if (HasCards(game.deskData)) {
        std::string fault = DeskCheck::Check(game.deskData);
        if (!fault.empty()) return "the desk is broken: " + fault;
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
    CurrentGameState read = game;
    RecordJson::JsonReadLog log;
    FromJson(j, read, &log);
    result.dropped = log.Summary();
    result.error = CheckCurrentGameState(read, &result.dropped);
    if (!result.error.empty()) return result;

    game = std::move(read);
    result.ok = true;
    return result;
}

SavedFileLoad SavedFiles::LoadPlayerStat(PlayerStat& stat) const {
    std::string text;
    std::string why;
    SavedFileLoad outcome = SavedFileLoad::Missing;
    switch (ReadFile(m_playerPath, text, why)) {
    case FileState::Present: {
        ParseResult parsed = ParsePlayerStat(text, stat);
        if (parsed.ok) {
            if (!parsed.dropped.empty())
                eng::Log::Warning("Profile '{}': ignored values: {}", m_playerPath.string(), parsed.dropped);
            return SavedFileLoad::Loaded;
        }
        why = parsed.error;
        [[fallthrough]];
    }
    case FileState::Unreadable:
        outcome = SavedFileLoad::Unreadable;
        // If the file cannot even be moved aside, leave it be: the next save replaces it anyway,
        // and writing now would destroy it before anyone could look at it.
        if (!eng::FileIO::KeepAsideCorrupt(m_playerPath, "profile " + why)) {
            stat.dailyDatas.FillDaySlots();
            return outcome;
        }
        eng::Log::Warning("Profile '{}' replaced by a new profile", m_playerPath.string());
        break;
    case FileState::Missing:
        eng::Log::Info("No profile at '{}': new player", m_playerPath.string());
        break;
    }
    // A new player's profile is on disk at once; the first-run choices reach it at the next save.
    SavePlayerStat(stat);
    stat.dailyDatas.FillDaySlots();
    return outcome;
}

SavedFileLoad SavedFiles::LoadCurrentGameState(CurrentGameState& game) const {
    std::string text;
    std::string why;
    switch (ReadFile(m_gamePath, text, why)) {
    case FileState::Missing:
        return SavedFileLoad::Missing;
    case FileState::Present: {
        ParseResult parsed = ParseCurrentGameState(text, game);
        if (!parsed.dropped.empty())
            eng::Log::Warning("Saved game '{}': ignored values: {}", m_gamePath.string(), parsed.dropped);
        if (parsed.ok) return SavedFileLoad::Loaded;
        why = parsed.error;
        break;
    }
    case FileState::Unreadable:
        break;
    }
    eng::Log::Error("Saved game '{}' refused ({}); a new game will be dealt", m_gamePath.string(), why);
    eng::FileIO::KeepAsideCorrupt(m_gamePath, "saved game " + why);
    game = CurrentGameState{};
    return SavedFileLoad::Unreadable;
}

bool SavedFiles::SavePlayerStat(const PlayerStat& stat) const {
    return eng::FileIO::WriteAtomic(m_playerPath, PlayerStatText(stat));
}

bool SavedFiles::SaveCurrentGameState(const CurrentGameState& game) const {
    if (HasCards(game.deskData)) {
        const std::string fault = DeskCheck::Check(game.deskData);
        if (!fault.empty()) {
            eng::Log::Error("Saved game '{}' not written, the desk in play is broken ({}); the last saved game stays",
                            m_gamePath.string(), fault);
            return false;
        }
    }
    return eng::FileIO::WriteAtomic(m_gamePath, CurrentGameStateText(game));
}

bool SavedFiles::SaveAll(const PlayerStat* stat, const CurrentGameState* game) const {
    if (stat && !SavePlayerStat(*stat)) return false;
    if (game && !SaveCurrentGameState(*game)) return false;
    return true;
}
