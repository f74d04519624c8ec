#pragma once
// A 128-bit content hash: the BLAKE2b digest (libsodium) of a file's bytes, printed and parsed as 32
// lower-case hexadecimal characters. Bundles are named, cached and checked by it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Hash128 {
public:
    Hash128() = default;

    static Hash128 Of(std::string_view bytes);
    // Exactly 32 hexadecimal digits (either case); anything else is nullopt.
    static std::optional<Hash128> Parse(std::string_view text);

    std::string ToString() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return m_bytes; }
    static Hash128 FromBytes(const std::array<std::uint8_t, 16>& bytes);
    bool IsZero() const;
    bool operator==(const Hash128&) const = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace eng
