#pragma once
// A renderer that draws nothing and sums up what it is asked to draw (every quad's picture,
// corners and tint, every clip): two frames with the same digest look the same, so the desktop
// loop can skip showing a frame that changed nothing on screen. Walking the scene into it costs
// a small part of drawing the pixels.
#include "engine/render/Renderer.h"

#include <cstdint>

namespace eng {

class FrameDigest : public Renderer {
public:
    FrameDigest(int width, int height) : m_width(width), m_height(height) {}

    std::uint64_t Value() const { return m_hash; }

    int OutputWidth() const override { return m_width; }
    int OutputHeight() const override { return m_height; }
    void Clear(Color color) override;
    void DrawQuad(const Texture* texture, const PixelRect& source, const Vector2 corners[4], Color tint) override;
    void SetClip(std::optional<ClipRect> clip) override;
    void Present() override {}
    std::shared_ptr<Texture> ReadPixels() override { return nullptr; }
    bool IsAccelerated() const override { return false; }
    int DrawCount() const override { return m_draws; }

private:
    void Mix(const void* data, std::size_t size);
    template <typename T>
    void MixValue(const T& value) {
        Mix(&value, sizeof value);
    }

    int m_width;
    int m_height;
    std::uint64_t m_hash = 0;
    int m_draws = 0;
};

} // namespace eng
