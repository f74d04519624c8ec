#pragma once
// The files the generator writes for a kept deal, and the small helpers the tool's file
// commands share. `root` is the tool's output tree (the documents folder's "SolitaireTool").
#include "solver/SolverTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace solver {

// The documents folder's "SolitaireTool" tree, or `out` when one was given.
std::filesystem::path ToolRoot(const std::string& out);

// Writes the result record to root/DeskData/<draw>/<subpath>/<deskName>.json and the deck code
// file to root/DeskData_DeskCode/<draw>/<subpath>/<deskName>.json, each atomically. Empty on
// success, else what failed (then the batch must stop: a kept deal that is not on disk is lost).
std::string SaveResult(const std::filesystem::path& root, const SavedDeskData& record, const std::string& deskName,
                       int subpath, int draw);

// The deck code file's text: {"list":[...]} on one line.
std::string DeckCodeText(const std::vector<int>& code);

// Reads a deck code file ({"list": [...]}) or a bare JSON array; checks it is a permutation of
// 0-51. Empty `error` on success.
std::vector<int> ParseDeckCode(const std::string& text, std::string* error);

// .NET-style ticks (100 ns since 0001-01-01) of the current time, for the tool's file names.
std::int64_t NowTicks();

// "desk" + draw + "_" + number (7 digits at least) + "_" + winrate.
std::string DeskName(int draw, long long number, int winRate);

// Compresses / decompresses with xz (liblzma). Empty `error` on success.
std::string XzCompress(const std::string& data, std::string* error);
std::string XzDecompress(const std::string& data, std::string* error);

} // namespace solver
