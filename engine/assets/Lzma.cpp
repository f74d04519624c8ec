/*
 * Packs and unpacks whole byte strings with liblzma's raw LZMA1 coder behind a small header
 * written and read by hand. CompressMemory writes the header and appends the encoder's stream;
 * DecompressMemory checks the header fields first, then sets up a decoder from them. Both drive
 * the coder through RunCoder and release it with lzma_end before judging the result. The file
 * variants add a read before and an atomic write after.
 */
#include "engine/assets/Lzma.h"

#include "engine/core/FileIO.h"

#include <lzma.h>

#include <limits>

namespace eng {
namespace {

constexpr std::uint8_t kLc = 3, kLp = 0, kPb = 2;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Needs at + 4 <= s.size(). The unsigned char casts stop a byte of 0x80 or more from being
// sign-extended over the higher bytes. The bytes 00 00 40 00 give 0x40 << 16 = 4194304.
std::uint32_t ReadU32(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

void WriteU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Runs a raw coder over all of `input` into `out`, which must already have its final capacity
// for the decoder (the header's size); the encoder grows it.
lzma_ret RunCoder(lzma_stream& strm, std::string_view input, std::string& out, bool grow) {
    strm.next_in = reinterpret_cast<const std::uint8_t*>(input.data());
    strm.avail_in = input.size();
    std::size_t produced = 0;
    lzma_ret ret = LZMA_OK;
    while (true) {
        // No room left: the encoder's buffer goes from 0 to 4096 and then doubles, while the
        // decoder stops, since its buffer already has the full size.
        if (produced == out.size()) {
            if (!grow) break;
            out.resize(out.size() < 4096 ? 4096 : out.size() * 2);
        }
        // Set anew on each pass, because resize may have moved the buffer.
        strm.next_out = reinterpret_cast<std::uint8_t*>(out.data()) + produced;
        strm.avail_out = out.size() - produced;
        // All the input is present from the start, so LZMA_FINISH can be passed on the first call;
        // LZMA_OK means the coder has not finished yet.
        ret = lzma_code(&strm, LZMA_FINISH);
        produced = out.size() - strm.avail_out;
        if (ret != LZMA_OK) break;
    }
    out.resize(produced);
    return ret;
}

} // namespace

std::optional<std::string> Lzma::CompressMemory(std::string_view input, std::string* error) {
    // The header stores the size as a signed 32-bit number; a larger one would read back as
    // negative.
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        SetError(error, "input larger than 2 GiB");
        return std::nullopt;
    }
    lzma_options_lzma options{};
    // The preset also writes the dictionary, lc, lp, pb, mode and match finder fields, so it has
    // to come before the settings below or it would overwrite them.
    lzma_lzma_preset(&options, 6);
    options.dict_size = DictionarySize;
    options.lc = kLc;
    options.lp = kLp;
    options.pb = kPb;
    options.mode = LZMA_MODE_NORMAL;
    options.nice_len = 32;
    options.mf = LZMA_MF_BT4;
    options.ext_flags = 0;  // no end marker: the header carries the size
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK) {
        SetError(error, "the LZMA encoder could not start");
        return std::nullopt;
    }
    std::string out;
    out.reserve(HeaderSize + input.size() / 2 + 64);
    // With lc 3, lp 0 and pb 2 this is (2 * 5 + 0) * 9 + 3 = 93.
    out.push_back(static_cast<char>((kPb * 5 + kLp) * 9 + kLc));
    WriteU32(out, DictionarySize);
    WriteU32(out, static_cast<std::uint32_t>(input.size()));
    // A separate string, because RunCoder writes from offset 0 and would overwrite the header.
    std::string body;
    const lzma_ret ret = RunCoder(strm, input, body, true);
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END) {
        SetError(error, "the LZMA encoder failed (" + std::to_string(static_cast<int>(ret)) + ")");
        return std::nullopt;
    }
    out += body;
    return out;
}

// Reports only what the header claims: neither a limit nor the stream is checked, and a negative
// size comes back as negative.
std::optional<std::int64_t> Lzma::HeaderSizeOf(std::string_view input) {
    if (input.size() < HeaderSize) return std::nullopt;
    const auto props = static_cast<unsigned char>(input[0]);
    if (props >= 9 * 5 * 5) return std::nullopt;
    return static_cast<std::int32_t>(ReadU32(input, 5));
}

std::optional<std::string> Lzma::DecompressMemory(std::string_view input, std::size_t maxUnpacked, std::string* error) {
    if (input.size() < HeaderSize) {
        SetError(error, "shorter than its 9-byte header");
        return std::nullopt;
    }
    const auto props = static_cast<unsigned char>(input[0]);
    if (props >= 9 * 5 * 5) {
        SetError(error, "bad LZMA properties byte " + std::to_string(props));
        return std::nullopt;
    }
    const std::uint32_t dict = ReadU32(input, 1);
    const auto size = static_cast<std::int32_t>(ReadU32(input, 5));
    if (size < 0) {
        SetError(error, "negative uncompressed size in the header");
        return std::nullopt;
    }
    // Has to come before the output string is allocated, which takes the claimed size at once.
    if (static_cast<std::size_t>(size) > maxUnpacked) {
        SetError(error, "the header claims " + std::to_string(size) + " bytes, over the limit of " +
                            std::to_string(maxUnpacked));
        return std::nullopt;
    }
    // A dictionary larger than the output is never needed; bounding it bounds the coder's memory.
    if (dict > (1u << 27)) {
        SetError(error, "dictionary of " + std::to_string(dict) + " bytes is too large");
        return std::nullopt;
    }
    lzma_options_lzma options{};
    // 4096 is the smallest dictionary liblzma accepts; a larger window does not change what a
    // valid stream decodes to.
    options.dict_size = dict < 4096 ? 4096 : dict;
    // Undoes the packing in CompressMemory: 93 gives 93 % 9 = 3, 10 % 5 = 0 and 93 / 45 = 2.
    options.lc = props % 9;
    options.lp = (props / 9) % 5;
    options.pb = props / 45;
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(options, static_cast<std::uint64_t>(size));
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&strm, filters) != LZMA_OK) {
        SetError(error, "the LZMA decoder could not start (lc+lp too large?)");
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    const lzma_ret ret = RunCoder(strm, input.substr(HeaderSize), out, false);
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END || out.size() != static_cast<std::size_t>(size)) {
        SetError(error, ret == LZMA_OK || ret == LZMA_BUF_ERROR
                            ? "the stream ends before its " + std::to_string(size) + " bytes"
                            : "corrupt LZMA data (" + std::to_string(static_cast<int>(ret)) + ")");
        return std::nullopt;
    }
    return out;
}

// Nothing is written until the whole result is in memory, so a failed read or compression does not
// touch the output path.
bool Lzma::CompressFile(const std::filesystem::path& source, const std::filesystem::path& output, std::string* error) {
    const auto bytes = FileIO::ReadText(source);
    if (!bytes) {
        SetError(error, "cannot read " + source.string());
        return false;
    }
    auto packed = CompressMemory(*bytes, error);
    if (!packed) return false;
    if (!FileIO::WriteAtomic(output, *packed)) {
        SetError(error, "cannot write " + output.string());
        return false;
    }
    return true;
}

bool Lzma::DecompressFile(const std::filesystem::path& source, const std::filesystem::path& output,
                          std::size_t maxUnpacked, std::string* error) {
    const auto bytes = FileIO::ReadText(source);
    if (!bytes) {
        SetError(error, "cannot read " + source.string());
        return false;
    }
    auto unpacked = DecompressMemory(*bytes, maxUnpacked, error);
    if (!unpacked) return false;
    if (!FileIO::WriteAtomic(output, *unpacked)) {
        SetError(error, "cannot write " + output.string());
        return false;
    }
    return true;
}

} // namespace eng
