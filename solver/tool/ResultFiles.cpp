/*
 * Turns a solved deal into a pair of JSON files under the output root, and reads deck codes and
 * other input files back within fixed limits. SaveResult gets both paths from ResultPathsOf,
 * creates their folders and hands each text to WriteWhole, which fills a temporary file and
 * renames it over the target. A caller that passes sync as false gets no flush per file and needs
 * SyncTree before it counts the files as on disk. XzCompress and XzDecompress each start their own
 * coder and leave the loop, the output limit and the clean-up to RunXz. No state is kept between
 * calls.
 */
#include "solver/tool/ResultFiles.h"

#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "solver/SolveLogic.h"

#include <fmt/format.h>
#include <lzma.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solver {

namespace fs = std::filesystem;

fs::path ToolRoot(const std::string& out) {
    if (!out.empty()) return fs::path(out);
    return eng::Folders::Documents() / "SolitaireTool";
}

std::string DeckCodeText(const std::vector<int>& code) {
    nlohmann::ordered_json j;
    j["list"] = code;
    return j.dump();
}

// Success yields exactly 52 entries, so an empty vector already tells of a failure; `error` says
// which check refused the text and is cleared at the very end.
std::vector<int> ParseDeckCode(const std::string& text, std::string* error) {
    auto json = ParseBoundedJson(text);
    if (json.is_discarded()) {
        if (error) *error = "the deck code is not JSON (or nests deeper than " + std::to_string(kMaxJsonDepth) + ")";
        return {};
    }
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        if (!json.contains("list")) {
            if (error) *error = "the deck code object has no \"list\"";
            return {};
        }
        // The contains check above has to come first: operator[] on a non-const object would
        // insert a null "list", and the message would then be about an array. The pointer refers
        // into `json`, which lives to the end of the function.
        list = &json["list"];
    }
    if (!list->is_array()) {
        if (error) *error = "the deck code \"list\" is not an array";
        return {};
    }
    std::vector<int> code;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& v = (*list)[i];
        const auto value = ExactInteger(v);
        if (!value) {
            if (error) *error = fmt::format("deck code position {} is not an integer", i);
            return {};
        }
        // Out of range is refused, never wrapped into 0-51.
        if (*value < 0 || *value > 51) {
            if (error) *error = fmt::format("deck code position {} holds {}, not a card 0-51", i, *value);
            return {};
        }
        code.push_back(static_cast<int>(*value));
        // Stops at the 53rd card, so a huge array is not converted in full. The size check below
        // then reports 53 cards whatever the real length.
        if (code.size() > 52) break;
    }
    if (code.size() != 52) {
        if (error) *error = fmt::format("the deck code holds {} cards, not 52", code.size());
        return {};
    }
    // With exactly 52 values, each in 0-51, finding no repeat is enough to prove that every card
    // is there once.
    bool seen[52] = {};
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] < 0 || code[i] > 51) {
            if (error) *error = fmt::format("deck code position {} holds {}, not a card 0-51", i, code[i]);
            return {};
        }
        if (seen[code[i]]) {
            if (error) *error = fmt::format("deck code position {} repeats card {}", i, code[i]);
            return {};
        }
        seen[code[i]] = true;
    }
    if (error) error->clear();
    return code;
}

ResultPaths ResultPathsOf(const fs::path& root, const std::string& deskName, int subpath, int draw) {
    // Draw 3, subpath 7 and name "desk3_0000042_71" give DeskData/3/7/desk3_0000042_71.json and
    // the same tail under DeskData_DeskCode.
    const std::string sub = fmt::format("{}/{}", draw, subpath);
    return {root / "DeskData" / sub / (deskName + ".json"), root / "DeskData_DeskCode" / sub / (deskName + ".json")};
}

std::string SaveResult(const fs::path& root, const SavedDeskData& record, const std::string& deskName, int subpath, int draw,
                       bool sync) {
    const ResultPaths paths = ResultPathsOf(root, deskName, subpath, draw);
    for (const fs::path& file : {paths.record, paths.code}) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message());
    }
    // The record goes first, so when the code file fails the record may already be in place; the
    // error return covers the pair, not one file.
    if (!WriteWhole(paths.record, ToJsonLine(record), sync)) return "cannot write " + paths.record.string();
    if (!WriteWhole(paths.code, DeckCodeText(record.DeskCode), sync)) return "cannot write " + paths.code.string();
    return {};
}

bool WriteWhole(const fs::path& path, const std::string& contents, bool sync) {
    if (sync) return eng::FileIO::WriteAtomic(path, contents);
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system. Its name is fixed, so a path may have just one writer at a time; a
    // leftover from an interrupted run is truncated by the open below.
    const fs::path temp = fs::path(path.string() + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::Log::Error("Cannot write '{}': {}", temp.string(), std::strerror(errno));
        return false;
    }
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        // A write may take fewer bytes than asked, and the loop then goes on from there. Zero
        // bytes counts as a failure, since retrying it could spin for ever.
        if (n <= 0) {
            eng::Log::Error("Cannot write '{}': {}", temp.string(), std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // close can still report a delayed write error, so it is checked before the rename; if it
    // fails the rename is skipped and the old file stays.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        eng::Log::Error("Cannot replace '{}': {}", path.string(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool SyncTree(const fs::path& root) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // syncfs flushes the whole file system that holds the descriptor, so the folder's own
    // descriptor is enough however many files lie below it.
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> ReadInputFile(const fs::path& path, std::size_t maxBytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO with no writer must not hang; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    // Type and size are taken from the open descriptor, not from the path, so what is checked is
    // what gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(fmt::format("{} bytes, more than the {} this tool reads", st.st_size, maxBytes));
    }
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows and reads once more until
        // read returns 0. It can grow to one byte past the limit: with a limit of 100 and a file
        // that grew to 150, it stops at 101 bytes and the check after the loop refuses it.
        if (got == out.size()) {
            // The file may have grown since fstat: read on, within the limit.
            if (out.size() >= maxBytes + 1) break;
            out.resize(std::min(maxBytes + 1, out.size() + 65536));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return fail(fmt::format("more than the {} bytes this tool reads", maxBytes));
    // Cuts off the spare room that the last growth added.
    out.resize(got);
    if (error) error->clear();
    return out;
}



std::int64_t NowTicks() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The constant is the tick count at the Unix epoch, and one tick is 100 ns. One second after
    // the epoch gives 621355968000000000 + 10000000 = 621355968010000000.
    return 621355968000000000LL + ns / 100;
}

// Draw 1, number 42 and win rate 65 give "desk1_0000042_65". The padding keeps names in number
// order up to 9999999; a longer number is written in full.
std::string DeskName(int draw, long long number, int winRate) { return fmt::format("desk{}_{:07d}_{}", draw, number, winRate); }

namespace {

// Runs a started coder over the whole input, growing the output as needed up to `maxOutput`, and
// ends it.
std::string RunXz(lzma_stream& strm, const std::string& data, std::size_t initialSize, std::size_t maxOutput, const char* failure,
                  std::string* error) {
    std::string out;
    // The buffer may reach one byte past the limit, which tells output that just fits from output
    // that is too long. With a limit of 1000 and a first size of 400 it grows 400, 800, 1001, and
    // filling byte 1001 is the overflow. `initialSize` must be above zero, because doubling zero
    // gives no room.
    out.resize(std::min(initialSize, maxOutput + 1));
    strm.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    strm.avail_in = data.size();
    std::size_t written = 0;
    lzma_ret ret = LZMA_OK;
    do {
        if (written == out.size()) {
            if (out.size() > maxOutput) break;
            out.resize(std::min(out.size() * 2, maxOutput + 1));
        }
        // Set again each round, because a resize can move the buffer. LZMA_FINISH is right from
        // the first call since the whole input is already in place.
        strm.next_out = reinterpret_cast<std::uint8_t*>(out.data()) + written;
        strm.avail_out = out.size() - written;
        ret = lzma_code(&strm, LZMA_FINISH);
        written = out.size() - strm.avail_out;
    } while (ret == LZMA_OK);
    // Ended before the result is judged, so each return below has released the coder; the caller
    // must not use the stream again.
    lzma_end(&strm);
    if (written > maxOutput) {
        if (error) *error = fmt::format("the data unpacks to more than {} bytes", maxOutput);
        return {};
    }
    // Anything but a proper stream end, such as input cut short, discards what was already
    // unpacked.
    if (ret != LZMA_STREAM_END) {
        if (error) *error = ret == LZMA_MEMLIMIT_ERROR ? "the xz stream needs more memory than allowed" : failure;
        return {};
    }
    out.resize(written);
    if (error) error->clear();
    return out;
}

} // namespace

std::string XzCompress(const std::string& data, std::string* error) {
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_easy_encoder(&strm, 9, LZMA_CHECK_CRC64) != LZMA_OK) {
        if (error) *error = "cannot start the xz encoder";
        return {};
    }
    // Half the input is a first guess that RunXz doubles when the data packs badly, and the added
    // 1024 gives empty input room for its headers. The limit is SIZE_MAX - 1 because RunXz adds
    // one to it, which would wrap SIZE_MAX to 0.
    return RunXz(strm, data, data.size() / 2 + 1024, SIZE_MAX - 1, "xz compression failed", error);
}

std::string XzDecompress(const std::string& data, std::string* error, std::size_t maxOutput) {
    lzma_stream strm = LZMA_STREAM_INIT;
    // Every concatenated stream, and no bytes after them that are not one (padding aside); the
    // decoder's own memory is bounded too.
    if (lzma_stream_decoder(&strm, 256u << 20, LZMA_CONCATENATED) != LZMA_OK) {
        if (error) *error = "cannot start the xz decoder";
        return {};
    }
    // Four times the packed size is just the first guess; `maxOutput` is what bounds the result.
    return RunXz(strm, data, data.size() * 4 + 1024, maxOutput, "the data is not whole xz streams", error);
}

} // namespace solver
