#pragma once
// The files the generator writes for a kept deal, and the small helpers the tool's file
// commands share. `root` is the tool's output tree (the documents folder's "SolitaireTool").
#include "solver/SolveLogic.h"
#include "solver/SolverTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solver {

// The documents folder's "SolitaireTool" tree, or `out` when one was given.
std::filesystem::path ToolRoot(const std::string& out);

// Writes the result record to root/DeskData/<draw>/<subpath>/<deskName>.json and the deck code
// file to root/DeskData_DeskCode/<draw>/<subpath>/<deskName>.json, each whole (temporary file and
// rename). With `sync` each is flushed to disk first; the batch driver instead syncs once per
// commit (FileSyncer). Empty on success, else what failed (then the
// batch must stop: a kept deal that is not on disk is lost).
std::string SaveResult(const std::filesystem::path& root, const SavedDeskData& record, const std::string& deskName,
                       int subpath, int draw, bool sync = true);

// The two files SaveResult writes for a deal: the result record, then the deck code.
struct ResultPaths {
    std::filesystem::path record;
    std::filesystem::path code;
};
ResultPaths ResultPathsOf(const std::filesystem::path& root, const std::string& deskName, int subpath, int draw);

// Writes `contents` to a temporary file beside `path` and renames it over `path`; flushed to disk
// first when `sync`. False (and logged) on failure, the old file untouched.
bool WriteWhole(const std::filesystem::path& path, const std::string& contents, bool sync);

// Flushes every file written below `root` to disk (one call for the whole file system).
bool SyncTree(const std::filesystem::path& root);

// Limits of what the tool reads from outside: far above any real file, far below harm.
constexpr std::size_t kMaxInputFile = 64u << 20;        // a deck, a layout, a result record, an index
constexpr std::size_t kMaxPackedFile = 256u << 20;      // a packed results file as stored
constexpr std::size_t kMaxUnpackedResults = 256u << 20; // ... and once decompressed

// Reads a whole regular file of at most `maxBytes`. A FIFO, a device or a folder is refused
// without blocking; so is a larger file. Nothing and `error` set when refused.
std::optional<std::string> ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* error);


// The deck code file's text: {"list":[...]} on one line.
std::string DeckCodeText(const std::vector<int>& code);

// Reads a deck code file ({"list": [...]}) or a bare JSON array; checks it is a permutation of
// 0-51. Empty `error` on success.
std::vector<int> ParseDeckCode(const std::string& text, std::string* error);

// .NET-style ticks (100 ns since 0001-01-01) of the current time, for the tool's file names.
std::int64_t NowTicks();

// "desk" + draw + "_" + number (7 digits at least) + "_" + winrate.
std::string DeskName(int draw, long long number, int winRate);

// Compresses / decompresses with xz (liblzma). Empty `error` on success. Decompression reads
// every concatenated stream, refuses trailing bytes that are not xz, and stops with an error
// when the output would pass `maxOutput` bytes.
std::string XzCompress(const std::string& data, std::string* error);
std::string XzDecompress(const std::string& data, std::string* error, std::size_t maxOutput = kMaxUnpackedResults);

} // namespace solver
