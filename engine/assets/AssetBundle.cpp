/*
 * Packs named byte strings into one block and reads such a block back, refusing it at the first
 * inconsistency. The block is a header (magic, entry count at byte 8, digest at byte 12) followed
 * by the entries, each a two-byte name length, the name, a four-byte size and the bytes. Writing
 * builds the entries first, because the header carries their digest; reading checks the digest
 * before it parses any entry. Both directions go through Add, so the name rules and the replacing
 * of duplicates hold for loaded bundles too. Scrambling is a separate step that neither direction
 * performs.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/Hash128.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// Lowest byte first, whatever the machine's own order: 0x0102 in two bytes is written as 02 01.
// Higher bytes that do not fit are dropped.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t Get(std::string_view s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // The cast to unsigned char matters: where char is signed, a byte of 0xFF would widen to
    // 0xFFFFFFFF and overwrite the other bytes. The caller must have checked the range.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

} // namespace

// XOR undoes itself, so a second call with the same key restores the bytes. The key is not
// repeated: a 10-byte key changes only the first 10 bytes, and 1024 is the most that change.
void AssetBundle::Scramble(std::string& bytes, std::string_view key) {
    const std::size_t n = std::min({bytes.size(), key.size(), std::size_t{1024}});
    for (std::size_t i = 0; i < n; ++i) {
        // Both slashes count as a dash, so a path used as key gives the same result with either
        // separator.
        const char k = (key[i] == '\\' || key[i] == '/') ? '-' : key[i];
        bytes[i] = static_cast<char>(bytes[i] ^ k);
    }
}

bool AssetBundle::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/') return false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty segment and refuses the name.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    for (char c : name) {
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool AssetBundle::Add(std::string entryName, std::string bytes) {
    if (!IsSafeName(entryName)) return false;
    for (auto& e : m_entries) {
        if (e.name == entryName) {
            // A known name keeps its place in the order and only its bytes are replaced, so names
            // stay unique.
            e.bytes = std::move(bytes);
            return true;
        }
    }
    m_entries.push_back({std::move(entryName), std::move(bytes)});
    return true;
}

// Null means no such entry, while an empty entry gives a pointer to an empty string. The pointer
// leads into the bundle, so a later Add may invalidate it.
const std::string* AssetBundle::Find(std::string_view entryName) const {
    for (const auto& e : m_entries)
        if (e.name == entryName) return &e.bytes;
    return nullptr;
}

std::size_t AssetBundle::ByteSize() const {
    std::size_t size = HeaderSize;
    // The 6 is the two-byte name length plus the four-byte size: an entry "a" of 3 bytes takes 6 +
    // 1 + 3 = 10.
    for (const auto& e : m_entries) size += 6 + e.name.size() + e.bytes.size();
    return size;
}

std::string AssetBundle::ToBytes() const {
    std::string body;
    body.reserve(ByteSize());
    for (const auto& e : m_entries) {
        Put(body, static_cast<std::uint32_t>(e.name.size()), 2);
        body += e.name;
        Put(body, static_cast<std::uint32_t>(e.bytes.size()), 4);
        body += e.bytes;
    }
    std::string out(Magic);
    Put(out, static_cast<std::uint32_t>(m_entries.size()), 4);
    // The digest covers the entries but not the count in the header; a wrong count shows up in
    // reading as a cut-short entry or trailing bytes.
    const Hash128 digest = Hash128::Of(body);
    for (std::uint8_t b : digest.Bytes()) out.push_back(static_cast<char>(b));
    out += body;
    return out;
}

std::optional<AssetBundle> AssetBundle::FromBytes(std::string_view bytes, std::string name, std::string* error) {
    if (bytes.size() < HeaderSize || bytes.substr(0, Magic.size()) != Magic) {
        Fail(error, "not an asset bundle (no header)");
        return std::nullopt;
    }
    const std::uint32_t count = Get(bytes, 8, 4);
    if (count > MaxEntries) {
        Fail(error, "claims " + std::to_string(count) + " entries");
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(HeaderSize);
    std::array<std::uint8_t, 16> stored{};
    std::memcpy(stored.data(), bytes.data() + 12, stored.size());
    if (!(Hash128::Of(body) == Hash128::FromBytes(stored))) {
        Fail(error, "its contents do not match its digest (damaged or cut short)");
        return std::nullopt;
    }
    AssetBundle bundle(std::move(name));
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The position never passes the end of the body, so this subtraction cannot wrap, whereas
        // adding an untrusted size to the position might.
        if (body.size() - at < 2) {
            Fail(error, "entry " + std::to_string(i) + " is cut short");
            return std::nullopt;
        }
        const std::uint32_t nameLen = Get(body, at, 2);
        at += 2;
        // The extra 4 covers the size field after the name, so both reads below stay inside the
        // body.
        if (body.size() - at < nameLen + 4u) {
            Fail(error, "entry " + std::to_string(i) + " is cut short");
            return std::nullopt;
        }
        std::string entryName(body.substr(at, nameLen));
        at += nameLen;
        const std::uint32_t size = Get(body, at, 4);
        at += 4;
        if (body.size() - at < size) {
            Fail(error, "entry '" + entryName + "' is cut short");
            return std::nullopt;
        }
        if (!bundle.Add(entryName, std::string(body.substr(at, size)))) {
            Fail(error, "entry name '" + entryName + "' is not a safe relative path");
            return std::nullopt;
        }
        at += size;
    }
    if (at != body.size()) {
        Fail(error, "trailing bytes after the last entry");
        return std::nullopt;
    }
    return bundle;
}

} // namespace eng
