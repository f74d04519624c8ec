#pragma once
// Whole-file LZMA compression as the bundle cache stores it, through liblzma's raw LZMA1 coder
// (lc 3, lp 0, pb 2, 4 MiB dictionary, 32 fast bytes, bt4 match finder, no end marker), behind a
// 9-byte header: the properties byte, the dictionary size (4 bytes LE) and the uncompressed size
// as a signed 32-bit LE number. (The LZMA-alone format would give the size 8 bytes.)
// Reading is bounded: a header that claims more than the caller's limit, a negative size or bad
// properties is refused before anything is decoded, so a tiny file cannot expand into gigabytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Lzma {
public:
    static constexpr std::size_t HeaderSize = 9;
    static constexpr std::uint32_t DictionarySize = 4u << 20;
    // Far above any bundle of the game (a few MiB), far below what would hurt the phone.
    static constexpr std::size_t DefaultMaxUnpacked = 64u << 20;

    // Header and stream; nullopt (with `error`) if the coder fails or the input exceeds 2 GiB.
    static std::optional<std::string> CompressMemory(std::string_view input, std::string* error = nullptr);
    // The original bytes; nullopt (with `error`) for a short or lying header, a size above
    // `maxUnpacked`, or a stream that is corrupt or ends early.
    static std::optional<std::string> DecompressMemory(std::string_view input, std::size_t maxUnpacked = DefaultMaxUnpacked,
                                                       std::string* error = nullptr);

    // The same on files. The output is written to a temporary file beside it and renamed, so a
    // reader never sees half a file; false (with `error`) on any failure, leaving no output.
    static bool CompressFile(const std::filesystem::path& source, const std::filesystem::path& output,
                             std::string* error = nullptr);
    static bool DecompressFile(const std::filesystem::path& source, const std::filesystem::path& output,
                               std::size_t maxUnpacked = DefaultMaxUnpacked, std::string* error = nullptr);

    // The uncompressed size the header of `input` claims, or nullopt when there is no valid header.
    static std::optional<std::int64_t> HeaderSizeOf(std::string_view input);
};

} // namespace eng
