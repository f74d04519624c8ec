#pragma once
// Reading and writing the two saved files of the game: the profile "player.data" and the game in
// progress "currentGameState.data", one line of compact JSON each, in the data folder.
//
// - Both files are committed as one (docs/saved-data.md): the new contents are written beside
//   the old files as "<name>.next" and flushed, then the journal "saves.journal" names them
//   (size and hash) and becomes the commit point, then each old file becomes "<name>.prev" and
//   the new one takes its name. A start after a kill or a power loss at any instant completes
//   the journal's commit or drops a save that never reached it, so both files always come from
//   the same commit. Every rename is followed by a folder sync.
// - Reading is bounded (BoundedReader) and lenient: missing keys keep their values, unknown
//   keys are ignored, values of the wrong type or out of bounds fall back and are logged, field
//   by field. A file that cannot be used at all is kept aside as "<name>.corrupt-<time>" (the
//   newest three of each) and the previous commit's copy "<name>.prev" is read instead; only
//   when that fails too do the initial values take its place. A game whose desk is not a sound
//   deal is set aside and never played; flags that disagree with the desk are reset.
// - A game whose in-memory desk is broken is not written, so the last good saved game survives.
//
// When to load and save (start, pause, quit) is the session owner's business; this class only
// does the files.
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"

#include "engine/core/FileOps.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

enum class SavedFileLoad {
    Missing,     // no file: the record keeps its initial values
    Loaded,      // the file was laid over the record
    Restored,    // the file was unusable and kept aside; the previous commit's copy was read
    Unreadable,  // the file (and its previous copy) kept aside; the record has its initial values
};

class SavedFiles {
public:
    static constexpr std::string_view PlayerFileName = "player.data";
    static constexpr std::string_view GameFileName = "currentGameState.data";
    static constexpr std::string_view JournalFileName = "saves.journal";
    static constexpr std::string_view NextSuffix = ".next";
    static constexpr std::string_view PreviousSuffix = ".prev";
    // A full game with 300 undo records is about a megabyte; anything far beyond is not ours.
    static constexpr std::uintmax_t MaxFileSize = 64u * 1024u * 1024u;

    // The files live in eng::Folders::Data().
    SavedFiles();
    // `ops` replaces the system calls (tests: kills and power losses); null for the real ones.
    explicit SavedFiles(std::filesystem::path folder, eng::FileOps* ops = nullptr);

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
    // Both records as one commit; null leaves that file as it is. A game that may not be saved
    // (broken desk) is left out of the commit and the answer is false. A failed write leaves both
    // files as they were.
    bool SaveAll(const PlayerStat* stat, const CurrentGameState* game) const;

    // Completes a commit that a kill or power loss interrupted, or drops a save that never
    // reached its commit point. The loads call it; true when files were moved.
    bool Recover() const;
    std::filesystem::path JournalPath() const;

    // ---- In memory (the files' contents), shared with tests and tools ----

    struct ParseResult {
        bool ok = false;
        std::string error;    // why the text was refused
        std::string dropped;  // values that were ignored while reading (logged as a warning)
        bool fatal = false;   // it parsed, but the game may not be played (no fallback copy)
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
    bool Commit(const std::string* profileText, const std::string* gameText) const;
    bool GameMayBeSaved(const CurrentGameState& game) const;
    SavedFileLoad LoadWithFallback(const std::filesystem::path& path, std::string_view what,
                                   const std::function<ParseResult(std::string_view)>& parse, std::string& why) const;

    std::filesystem::path m_playerPath;
    std::filesystem::path m_gamePath;
    eng::FileOps* m_ops;
};
