#include "solver/tool/ResultFiles.h"

#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "solver/SolveLogic.h"

#include <fmt/format.h>
#include <lzma.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <system_error>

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

std::vector<int> ParseDeckCode(const std::string& text, std::string* error) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "the deck code is not JSON";
        return {};
    }
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        if (!json.contains("list")) {
            if (error) *error = "the deck code object has no \"list\"";
            return {};
        }
        list = &json["list"];
    }
    if (!list->is_array()) {
        if (error) *error = "the deck code \"list\" is not an array";
        return {};
    }
    std::vector<int> code;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& v = (*list)[i];
        if (!v.is_number_integer()) {
            if (error) *error = fmt::format("deck code position {} is not an integer", i);
            return {};
        }
        code.push_back(static_cast<int>(v.get<long long>()));
    }
    if (code.size() != 52) {
        if (error) *error = fmt::format("the deck code holds {} cards, not 52", code.size());
        return {};
    }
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

std::string SaveResult(const fs::path& root, const SavedDeskData& record, const std::string& deskName, int subpath, int draw) {
    const std::string sub = fmt::format("{}/{}", draw, subpath);
    const fs::path resultDir = root / "DeskData" / sub;
    const fs::path codeDir = root / "DeskData_DeskCode" / sub;
    std::error_code ec;
    fs::create_directories(resultDir, ec);
    if (ec) return fmt::format("cannot create {}: {}", resultDir.string(), ec.message());
    fs::create_directories(codeDir, ec);
    if (ec) return fmt::format("cannot create {}: {}", codeDir.string(), ec.message());
    const fs::path resultFile = resultDir / (deskName + ".json");
    if (!eng::FileIO::WriteAtomic(resultFile, ToJsonLine(record))) return "cannot write " + resultFile.string();
    const fs::path codeFile = codeDir / (deskName + ".json");
    if (!eng::FileIO::WriteAtomic(codeFile, DeckCodeText(record.DeskCode))) return "cannot write " + codeFile.string();
    return {};
}

std::int64_t NowTicks() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return 621355968000000000LL + ns / 100;
}

std::string DeskName(int draw, long long number, int winRate) { return fmt::format("desk{}_{:07d}_{}", draw, number, winRate); }

namespace {

// Runs a started coder over the whole input, growing the output as needed, and ends it.
std::string RunXz(lzma_stream& strm, const std::string& data, std::size_t initialSize, const char* failure,
                  std::string* error) {
    std::string out;
    out.resize(initialSize);
    strm.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    strm.avail_in = data.size();
    std::size_t written = 0;
    lzma_ret ret = LZMA_OK;
    do {
        if (written == out.size()) out.resize(out.size() * 2);
        strm.next_out = reinterpret_cast<std::uint8_t*>(out.data()) + written;
        strm.avail_out = out.size() - written;
        ret = lzma_code(&strm, LZMA_FINISH);
        written = out.size() - strm.avail_out;
    } while (ret == LZMA_OK);
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END) {
        if (error) *error = failure;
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
    return RunXz(strm, data, data.size() / 2 + 1024, "xz compression failed", error);
}

std::string XzDecompress(const std::string& data, std::string* error) {
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&strm, UINT64_MAX, 0) != LZMA_OK) {
        if (error) *error = "cannot start the xz decoder";
        return {};
    }
    return RunXz(strm, data, data.size() * 4 + 1024, "the data is not a whole xz stream", error);
}

} // namespace solver
