/*
 * Computes 16-byte BLAKE2b digests and converts them to and from 32 hexadecimal digits, high half
 * of each byte first, so that Parse reads back what ToString prints.
 */
#include "engine/assets/Hash128.h"

#include <sodium.h>

namespace eng {

Hash128 Hash128::Of(std::string_view bytes) {
    // sodium_init only matters for its random source; the hash needs no set-up, but calling it
    // once is cheap and keeps every later libsodium call safe.
    static const int ready = sodium_init();
    (void)ready;
    Hash128 hash;
    // The length asked for enters BLAKE2b itself, so this is not the front part of a longer
    // digest; the null key makes it a plain hash.
    crypto_generichash(hash.m_bytes.data(), hash.m_bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    return hash;
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Hash128 hash;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = digit(text[2 * i]);
        const int lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The text a7 gives 10 * 16 + 7 = 167; ToString splits 167 into 10 and 7 again.
        hash.m_bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return hash;
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        text[2 * i] = kDigits[m_bytes[i] >> 4];
        text[2 * i + 1] = kDigits[m_bytes[i] & 15];
    }
    return text;
}

Hash128 Hash128::FromBytes(const std::array<std::uint8_t, 16>& bytes) {
    Hash128 hash;
    hash.m_bytes = bytes;
    return hash;
}

// True for a default-constructed hash, whose bytes start out as zeros.
bool Hash128::IsZero() const {
    for (auto b : m_bytes)
        if (b != 0) return false;
    return true;
}

} // namespace eng
