#pragma once
// Reading and writing the two saved files of the game: the profile "player.data" and the game in
// progress "currentGameState.data", one line of compact JSON each, in the data folder.
//
// - Writing goes through a temporary file that is flushed and renamed over the old one, so a
//   crash leaves the old file or the new one, never half of one.
// - Reading is lenient (missing keys keep their values, unknown keys are ignored, values of the
//   wrong type are dropped and logged). A file that exists but cannot be used (not JSON, not an
//   object, too large, or a game whose desk breaks the desk invariants) is kept aside as
//   "<name>.corrupt" and logged before the initial values take its place; such a desk is never
//   played.
// - A game whose in-memory desk is broken is not written, so the last good saved game survives.
//
// When to load and save (start, pause, quit) is the session owner's business; this class only
// does the files.
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

enum class SavedFileLoad {
    Missing,     // no file: the record keeps its initial values
    Loaded,      // the file was laid over the record
    Unreadable,  // the file was kept aside as ".corrupt"; the record has its initial values
};

class SavedFiles {
public:
    static constexpr std::string_view PlayerFileName = "player.data";
    static constexpr std::string_view GameFileName = "currentGameState.data";
    // A full game with 300 undo records is about a megabyte; anything far beyond is not ours.
    static constexpr std::uintmax_t MaxFileSize = 64u * 1024u * 1024u;

    // The files live in eng::Folders::Data().
    SavedFiles();
    explicit SavedFiles(std::filesystem::path folder);

    const std::filesystem::path& PlayerPath() const { return m_playerPath; }
    const std::filesystem::path& GamePath() const { return m_gamePath; }

    // Missing or unreadable profile: `stat` keeps the values it has (the initial ones) and is
    // written at once, then its daily lists are padded. Loaded: the file is laid over `stat`;
    // a version below the build's clears the daily lists; the lists are padded to 372 entries
    // and `version` becomes the build's.
    SavedFileLoad LoadPlayerStat(PlayerStat& stat) const;
    // Missing: `game` is untouched. Unreadable (including a broken desk): `game` is reset to
    // its initial values, so the session deals anew.
    SavedFileLoad LoadCurrentGameState(CurrentGameState& game) const;

    bool SavePlayerStat(const PlayerStat& stat) const;
    // Refuses (false, logged) a game whose desk holds cards but breaks the desk invariants.
    bool SaveCurrentGameState(const CurrentGameState& game) const;
    // Profile first, then the game; null skips a record. A failed profile write skips the game.
    bool SaveAll(const PlayerStat* stat, const CurrentGameState* game) const;

    // ---- In memory (the files' contents), shared with tests and tools ----

    struct ParseResult {
        bool ok = false;
        std::string error;    // why the text was refused
        std::string dropped;  // values that were ignored while reading (logged as a warning)
    };

    // The file's contents: one line of compact JSON and a line break.
    static std::string PlayerStatText(const PlayerStat& stat);
    static std::string CurrentGameStateText(const CurrentGameState& game);

    // Lays the first line of `text` over `stat` and applies the version and padding rules.
    // On failure `stat` is unchanged.
    static ParseResult ParsePlayerStat(std::string_view text, PlayerStat& stat);
    // Lays the first line of `text` over `game`, then checks it (CheckCurrentGameState).
    // On failure `game` is unchanged.
    static ParseResult ParseCurrentGameState(std::string_view text, CurrentGameState& game);
    // The same two steps on text already parsed (a JSON object).
    static ParseResult ReadPlayerStat(const RecordJson::Json& j, PlayerStat& stat);
    static ParseResult ReadCurrentGameState(const RecordJson::Json& j, CurrentGameState& game);

    // Empty when `game` may be played, else why not: a desk that holds cards must satisfy the
    // desk invariants. Undo records whose desk is broken cannot be undone into: the history keeps
    // only the records newer than the newest broken one (noted in `dropped`).
    static std::string CheckCurrentGameState(CurrentGameState& game, std::string* dropped = nullptr);

    // True when the desk holds at least one card anywhere.
    static bool HasCards(const DeskData& desk);

private:
    std::filesystem::path m_playerPath;
    std::filesystem::path m_gamePath;
};
