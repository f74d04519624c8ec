#pragma once
// Our asset bundle container: named entries (file name and bytes) in one blob.
//   offset 0   8 bytes  magic "SOLBNDL1"
//          8   4 bytes  entry count, little-endian
//         12  16 bytes  BLAKE2b-128 digest of everything after this header
//         28  entries   name length (2 bytes LE), name (UTF-8), data length (4 bytes LE), data
// Opening checks the digest and every length against the blob, so a damaged or cut file is
// refused as a whole; entry names are relative '/' paths without "..", "." or empty segments,
// so no name can point outside wherever a caller might unpack them. docs/bundles.md has more.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetBundle {
public:
    static constexpr std::string_view Magic = "SOLBNDL1";
    static constexpr std::size_t HeaderSize = 28;
    static constexpr std::size_t MaxEntries = 4096;

    struct Entry {
        std::string name;
        std::string bytes;
    };

    AssetBundle() = default;
    explicit AssetBundle(std::string name) : m_name(std::move(name)) {}

    // Parses a blob; nullopt with the reason in `error` when anything in it is wrong.
    static std::optional<AssetBundle> FromBytes(std::string_view bytes, std::string name, std::string* error = nullptr);
    std::string ToBytes() const;

    // The byte scrambling of bundle files: '\\' and '/' in the key become '-', and the first
    // min(size, key bytes, 1024) bytes are xor-ed with the key's UTF-8 bytes. Its own inverse;
    // an empty key changes nothing.
    static void Scramble(std::string& bytes, std::string_view key);

    // A safe entry name: relative, '/' separated, no "..", ".", empty segment, '\\' or ':'.
    static bool IsSafeName(std::string_view name);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Adds or replaces an entry; false for an unsafe name.
    bool Add(std::string entryName, std::string bytes);
    const std::string* Find(std::string_view entryName) const;
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::size_t ByteSize() const;

private:
    std::string m_name;
    std::vector<Entry> m_entries;
};

} // namespace eng
