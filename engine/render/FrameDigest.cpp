/*
 * Folds the drawing commands of a frame into one 64-bit number. Clear starts the sum again from
 * the output size and the background, then each DrawQuad and SetClip mixes in its arguments in
 * call order. Value is therefore meant to be read after the last draw of a frame.
 */
#include "engine/render/FrameDigest.h"

#include "engine/render/Texture.h"

namespace eng {

namespace {
constexpr std::uint64_t kOffset = 1469598103934665603ull; // FNV-1a
constexpr std::uint64_t kPrime = 1099511628211ull;
} // namespace

void FrameDigest::Mix(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) m_hash = (m_hash ^ bytes[i]) * kPrime;
}

void FrameDigest::Clear(Color color) {
    m_hash = kOffset;
    m_draws = 0;
    MixValue(m_width);
    MixValue(m_height);
    MixValue(color);
}

void FrameDigest::DrawQuad(const Texture* texture, const PixelRect& source, const Vector2 corners[4], Color tint) {
    ++m_draws;
    // A picture is known by its id and the version of its pixels (a glyph atlas grows).
    const std::uint64_t id = texture ? texture->Id() : 0, version = texture ? texture->Version() : 0;
    MixValue(id);
    MixValue(version);
    MixValue(source);
    for (int i = 0; i < 4; ++i) MixValue(corners[i]);
    MixValue(tint);
}

void FrameDigest::SetClip(std::optional<ClipRect> clip) {
    const bool on = clip.has_value();
    // The flag goes in first, so that lifting a clip changes the digest as well.
    MixValue(on);
    if (on) MixValue(*clip);
}

} // namespace eng
